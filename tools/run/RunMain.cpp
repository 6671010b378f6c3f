// taldrix-run [--count] PROGRAM [ARGUMENT...]
// Runs a program through the editor's runner as a background task would: output and
// errors captured, cut into lines and decoded. Prints every line, or with --count only the
// number of lines received. The exit code is the program's (1 when it could not run,
// 2 when it outlived its output, 3 when a signal ended it).

#include "document/run/ProcessRunner.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool count = !args.isEmpty() && args.first() == u"--count";
    if (count)
        args.removeFirst();
    if (args.isEmpty()) {
        std::fputs("usage: taldrix-run [--count] PROGRAM [ARGUMENT...]\n", stderr);
        return 1;
    }
    const QString program = args.takeFirst();
    qint64 lines = 0;
    try {
        const RunResult result = RunAndCapture({program, args, {}}, [&](const QString& line) {
            ++lines;
            if (!count) {
                const QByteArray bytes = line.toUtf8();
                std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
                std::fputc('\n', stdout);
            }
        });
        if (count)
            std::printf("%lld\n", static_cast<long long>(lines));
        switch (result.status) {
        case RunResult::Status::Exited:
            return int(result.exitCode & 0xFF);
        case RunResult::Status::StillRunning:
            return 2;
        case RunResult::Status::Crashed:
            return 3;
        case RunResult::Status::Opened:
            return 0;
        }
    } catch (const ERunError& e) {
        std::fprintf(stderr, "taldrix-run: %s\n", e.what());
        return 1;
    }
    return 0;
}
