// taldrix-pas FILE [--check] [--time] [--document DOC]
// Compiles and runs a Pascal script the way the program's interpreter does; units it uses are
// read from NAME.pas beside it, and the program's units (SysUtils, Classes, …, LumConfig,
// mOkno) are registered. The script prints through the host names Write and WriteLn.
// --document runs it (offscreen) over a document window holding DOC, as the main window's
// script host would: ActiveWindowEditor is that window, ActiveEditor its editor, Config a
// store in a temporary folder, and messages the script shows are printed.
// The run has a statement hook (doing nothing but the pump test a host makes) and limits on:
// 10^10 steps, 10 minutes, the default recursion and size caps.
// --check compiles only; --time prints the compile time on stderr.
// Exit status: 0 fine, 1 a compile or run error (printed), 2 bad usage or an unreadable file.

#include "document/Okno.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "scripting/testing/FakeScriptHost.h"

#include <QApplication>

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
    QString document;
    bool check = false;
    bool time = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--check")
            check = true;
        else if (arg == u"--time")
            time = true;
        else if (arg == u"--document" && i + 1 < argc && document.isEmpty())
            document = QString::fromLocal8Bit(argv[++i]);
        else if (file.isEmpty() && !arg.startsWith(u"--"))
            file = arg;
        else {
            std::fprintf(stderr, "usage: taldrix-pas FILE [--check] [--time] [--document DOC]\n");
            return 2;
        }
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: taldrix-pas FILE [--check] [--time] [--document DOC]\n");
        return 2;
    }
    QString source;
    if (!ReadText(file, source)) {
        Print(stderr, QStringLiteral("cannot read %1\n").arg(file));
        return 2;
    }
    const QString folder = QFileInfo(file).absolutePath();
    std::unique_ptr<QApplication> app;
    std::unique_ptr<FakeScriptHost> host;
    std::unique_ptr<PascalInterpreter> owned;
    if (!document.isEmpty()) {
        if (!QFileInfo(document).isFile()) {
            Print(stderr, QStringLiteral("cannot read %1\n").arg(document));
            return 2;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        host = std::make_unique<FakeScriptHost>();
        host->Print = [](const QString& text) { Print(stdout, text); };
        try {
            host->Okno->OpenFile(QFileInfo(document).absoluteFilePath());
        } catch (const std::exception& e) {
            Print(stderr, QStringLiteral("cannot read %1: %2\n").arg(document, QString::fromUtf8(e.what())));
            return 2;
        }
        owned = host->NewInterpreter();
    } else {
        owned = std::make_unique<PascalInterpreter>();
        owned->SetAdapter(&InitProgramScriptAdapter());
    }
    PascalInterpreter& interp = *owned;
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

    // Without a document the runner is the host; with one the fake host answers and pumps.
    qint64 pumps = 0;
    if (!host) {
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
        interp.OnStatement = [&pumps](PascalStatementEvent& event) {
            if (event.PumpDue)
                ++pumps;
        };
    }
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
