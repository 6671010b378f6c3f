// taldrix-pas FILE [--check] [--time]
// Compiles and runs a Pascal script the way the program's interpreter does; units it uses are
// read from NAME.pas beside it, and the program's standard units (SysUtils, Classes, …) are
// registered. The script prints through the host names Write and WriteLn.
// The run has a statement hook (doing nothing but the pump test a host makes) and limits on:
// 10^10 steps, 10 minutes, the default recursion and size caps.
// --check compiles only; --time prints the compile time on stderr.
// Exit status: 0 fine, 1 a compile or run error (printed), 2 bad usage or an unreadable file.

#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptUnits.h"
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
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: taldrix-pas FILE [--check] [--time]\n");
        return 2;
    }
    QString source;
    if (!ReadText(file, source)) {
        Print(stderr, QStringLiteral("cannot read %1\n").arg(file));
        return 2;
    }
    const QString folder = QFileInfo(file).absolutePath();
    PascalInterpreter interp;
    interp.SetAdapter(&GlobalScriptAdapter());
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
    if (check)
        return 0;

    interp.OnGetValue = [](const QString& name, PascalArgs& args, PascalValue&, bool& done) {
        const QString folded = name.toLower();
        if (folded != u"writeln" && folded != u"write")
            return;
        QString line;
        for (const PascalValue& v : args.Values)
            line += v.ToString();
        if (folded == u"writeln")
            line += u'\n';
        Print(stdout, line);
        done = true;
    };
    qint64 pumps = 0;
    interp.OnStatement = [&pumps](PascalStatementEvent& event) {
        if (event.PumpDue)
            ++pumps;
    };
    PascalLimits limits;
    limits.MaxSteps = 10000000000LL;
    limits.TimeLimitMs = 10 * 60 * 1000;
    interp.SetLimits(limits);
    try {
        interp.Run();
    } catch (const PascalRunError& e) {
        std::fflush(stdout);
        Print(stderr, QStringLiteral("%1 (%2 in unit '%3' on line %4)\n")
                          .arg(e.Message(), e.ClassName().isEmpty() ? QStringLiteral("stopped") : e.ClassName(), e.UnitName())
                          .arg(e.Line()));
        return 1;
    }
    return 0;
}
