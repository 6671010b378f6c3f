// taldrix-pas FILE [--check] [--time]
// Compiles a Pascal script the way the program's interpreter does; units it uses are read
// from NAME.pas beside it. --check compiles only; --time prints the compile time on stderr.
// Exit status: 0 fine, 1 a compile error (printed), 2 bad usage or an unreadable file.

#include "scripting/pascal/PascalInterpreter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool ReadText(const QString& path, QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    text = QString::fromUtf8(bytes);
    return true;
}

void Print(FILE* out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
}

}  // namespace

int main(int argc, char** argv)
{
    QString file;
    bool check = false;
    bool time = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--check")
            check = true;
        else if (arg == u"--time")
            time = true;
        else if (file.isEmpty() && !arg.startsWith(u"--"))
            file = arg;
        else {
            std::fprintf(stderr, "usage: taldrix-pas FILE [--check] [--time]\n");
            return 2;
        }
    }
    if (file.isEmpty() || !check) {
        std::fprintf(stderr, "usage: taldrix-pas FILE --check [--time]\n");
        return 2;
    }
    QString source;
    if (!ReadText(file, source)) {
        Print(stderr, QStringLiteral("cannot read %1\n").arg(file));
        return 2;
    }
    const QString folder = QFileInfo(file).absolutePath();
    PascalInterpreter interp;
    interp.OnGetUnitSource = [&](const QString& name, QString& text, bool& done) {
        for (const QString& candidate : {name, name.toLower()}) {
            if (ReadText(folder + u'/' + candidate + QStringLiteral(".pas"), text)) {
                done = true;
                return;
            }
        }
    };
    interp.SetSource(source);
    QElapsedTimer timer;
    timer.start();
    try {
        interp.Compile();
    } catch (const PascalCompileError& e) {
        Print(stderr, e.Message() + u'\n');
        return 1;
    }
    if (time)
        Print(stderr, QStringLiteral("compile: %1 ms\n").arg(timer.nsecsElapsed() / 1e6, 0, 'f', 2));
    return 0;
}
