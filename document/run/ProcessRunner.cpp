#include "document/run/ProcessRunner.h"

#include "document/run/ProbeExecutableType.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <exception>
#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#include <optional>

RunCommand RunCommand::ConsoleLine(const QString& line, const QString& folder)
{
    const bool elevated = line.startsWith(QLatin1Char('!'));
    return {elevated ? QStringLiteral("!/bin/sh") : QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), elevated ? line.mid(1) : line}, folder};
}

RunEnvironment RunEnvironment::System()
{
    RunEnvironment environment;
    environment.elevator = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    environment.openDocument = [](const QString& document) {
        // The desktop is reached from the application's own thread, whichever thread runs.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return false;
        QMetaObject::invokeMethod(app, [document] { QDesktopServices::openUrl(QUrl::fromLocalFile(document)); },
                                  Qt::QueuedConnection);
        return true;
    };
    return environment;
}

ResolvedRun ResolveRun(const RunCommand& command, const RunEnvironment& environment)
{
    QString text = command.program;
    const bool elevated = text.startsWith(QLatin1Char('!'));
    if (elevated)
        text.remove(0, 1);
    QString path;
    if (text.contains(QLatin1Char('/'))) {
        const QDir base(command.folder.isEmpty() ? QDir::currentPath() : command.folder);
        const QFileInfo info(base.absoluteFilePath(text));
        if (info.isDir())
            throw ERunError(QStringLiteral("%1 is a folder, not a program").arg(text));
        if (info.isFile())
            path = info.absoluteFilePath();
    } else if (!text.isEmpty()) {
        path = QStandardPaths::findExecutable(text);
    }
    if (path.isEmpty())
        throw ERunError(QStringLiteral("Could not find file %1").arg(text));

    ResolvedRun run;
    run.folder = command.folder;
    run.environment = command.environment;
    switch (ProbeExecutableType(path).kind) {
    case ekElf:
    case ekScript:
        if (!QFileInfo(path).isExecutable())
            throw ERunError(QStringLiteral("File is not executable: %1").arg(path));
        break;
    case ekOther:
        run.mode = ResolvedRun::Mode::OpenDocument;
        run.program = path;
        return run;
    default:
        throw ERunError(QStringLiteral("Executable image is not a supported type"));
    }
    if (elevated) {
        if (environment.elevator.isEmpty())
            throw ERunError(QStringLiteral("Running as administrator is not supported here: pkexec is missing"));
        run.program = environment.elevator;
        run.arguments = QStringList{path} + command.arguments;
    } else {
        run.program = path;
        run.arguments = command.arguments;
    }
    return run;
}

namespace {

// The child's whole group, or the child alone when it could not make a group of its own
// (it is then still in ours, which must not be signalled).
void SignalGroup(pid_t child, int signal)
{
    if (child <= 0)
        return;
    if (::getpgid(child) == child)
        ::kill(-child, signal);
    else
        ::kill(child, signal);
}

}  // namespace

ProcessRun::ProcessRun(LineCutter::Coding coding, QObject* parent)
    : QObject(parent), FCutter([this](const QString& line) {
          if (!FDone && OnLine)
              OnLine(line);
      }, coding)
{
}

ProcessRun::~ProcessRun()
{
    FDone = true;
    EndChild(true);
}

void ProcessRun::SetTimings(int exitGraceMs, int killDelayMs)
{
    FExitGraceMs = exitGraceMs;
    FKillDelayMs = killDelayMs;
}

qint64 ProcessRun::ProcessId() const
{
    return FProcess ? FProcess->processId() : 0;
}

void ProcessRun::Start(const ResolvedRun& run, const RunEnvironment& environment)
{
    FDone = false;
    FExited = false;
    if (run.mode == ResolvedRun::Mode::OpenDocument) {
        const auto open = environment.openDocument;
        const QString document = run.program;
        QTimer::singleShot(0, this, [this, open, document] {
            if (FDone)
                return;
            FDone = true;
            if (open && open(document))
                Q_EMIT Finished({RunResult::Status::Opened, 0});
            else
                Q_EMIT Failed(QStringLiteral("Could not open %1").arg(document));
        });
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        const QString message = QString::fromLocal8Bit(std::strerror(errno));
        QTimer::singleShot(0, this, [this, message] {
            if (!FDone) {
                FDone = true;
                Q_EMIT Failed(message);
            }
        });
        return;
    }
    const int writeFd = fds[1];
    FReadFd = fds[0];
    ::fcntl(FReadFd, F_SETFL, ::fcntl(FReadFd, F_GETFL) | O_NONBLOCK);
    FNotifier = new QSocketNotifier(FReadFd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &ProcessRun::ReadOutput);

    FProcess = std::make_unique<QProcess>();
    QProcess* p = FProcess.get();
    p->setProgram(run.program);
    p->setArguments(run.arguments);
    if (!run.folder.isEmpty())
        p->setWorkingDirectory(run.folder);
    if (!run.environment.isEmpty()) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (auto it = run.environment.cbegin(); it != run.environment.cend(); ++it)
            variables.insert(it.key(), it.value());
        p->setProcessEnvironment(variables);
    }
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    // In the child, between fork and exec: output and errors both go into the pipe.
    // The child leads a process group of its own: what a shell line starts (sleep, a
    // build's compilers) belongs to it, and stopping the run ends all of them, not only the
    // shell while its children run on holding the output.
    p->setChildProcessModifier([writeFd] {
        ::setpgid(0, 0);
        ::dup2(writeFd, STDOUT_FILENO);
        ::dup2(writeFd, STDERR_FILENO);
    });
    connect(p, &QProcess::finished, this, &ProcessRun::ProcessEnded);
    connect(p, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || FDone)
            return;
        FDone = true;
        const QString message = FProcess->errorString();
        EndChild(false);
        Q_EMIT Failed(message);
    });
    p->start();
    // Only the child holds the write end now, so the pipe ends when the child and whatever
    // it started have closed it.
    ::close(writeFd);
}

void ProcessRun::ReadOutput()
{
    char buffer[65536];
    // A program that writes faster than its lines are taken ("yes") keeps the pipe full:
    // a turn ends after a bounded amount, and the notifier calls again once the window
    // has had its events, its paint and the key that stops the run.
    int chunks = 0;
    while (FReadFd >= 0 && !FDone) {
        if (chunks == kChunksPerTurn)
            return;
        const ssize_t n = ::read(FReadFd, buffer, sizeof buffer);
        if (n > 0) {
            ++chunks;
            FCutter.Feed(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        CloseOutput();
        if (FExited)
            Complete();
        else if (!FDone && !FGraceTimer) {
            // The output is closed but the program runs on: it gets a while to end before
            // the run is over without it.
            FGraceTimer = new QTimer(this);
            FGraceTimer->setSingleShot(true);
            connect(FGraceTimer, &QTimer::timeout, this, [this] {
                // An end that happened but was not yet noticed still counts as an end.
                if (!FDone && FProcess && FProcess->waitForFinished(0))
                    return;
                if (FDone)
                    return;
                FCutter.Finish();
                FDone = true;
                EndChild(false);
                Q_EMIT Finished({RunResult::Status::StillRunning, 0});
            });
            FGraceTimer->start(FExitGraceMs);
        }
        return;
    }
}

void ProcessRun::CloseOutput()
{
    if (FNotifier) {
        FNotifier->setEnabled(false);
        FNotifier->deleteLater();
        FNotifier = nullptr;
    }
    if (FReadFd >= 0) {
        ::close(FReadFd);
        FReadFd = -1;
    }
}

void ProcessRun::ProcessEnded()
{
    if (FDone)
        return;
    FExited = true;
    const bool crashed = FProcess->exitStatus() == QProcess::CrashExit;
    FExit = {crashed ? RunResult::Status::Crashed : RunResult::Status::Exited,
             crashed ? 0u : static_cast<quint32>(FProcess->exitCode())};
    if (FGraceTimer)
        FGraceTimer->stop();
    // Output still in the pipe is read first; a program it started may keep the pipe open,
    // and the run lasts until that one closes it too.
    ReadOutput();
    if (FReadFd < 0)
        Complete();
}

void ProcessRun::Complete()
{
    if (FDone)
        return;
    FCutter.Finish();
    FDone = true;
    Q_EMIT Finished(FExit);
}

void ProcessRun::Terminate()
{
    FDone = true;
    EndChild(false);
}

// Ends the child and lets go of it and of the pipe. Called from inside the child's own
// signals as well (a line handler that stops the run), so the process object is deleted
// later unless the run itself is being destroyed or the thread has no loop to delete it.
void ProcessRun::EndChild(bool destroying)
{
    if (FGraceTimer)
        FGraceTimer->stop();
    CloseOutput();
    QProcess* p = FProcess.release();
    if (!p)
        return;
    QObject::disconnect(p, nullptr, this, nullptr);
    const bool direct = destroying || FEndSynchronously;
    if (p->state() == QProcess::NotRunning) {
        if (direct)
            delete p;
        else
            p->deleteLater();
        return;
    }
    const pid_t group = pid_t(p->processId());
    SignalGroup(group, SIGTERM);
    if (FEndSynchronously) {
        if (!p->waitForFinished(FKillDelayMs)) {
            SignalGroup(group, SIGKILL);
            p->waitForFinished(-1);
        }
        delete p;
        return;
    }
    connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QTimer::singleShot(FKillDelayMs, p, [group] { SignalGroup(group, SIGKILL); });
}

RunResult RunAndCapture(const RunCommand& command, const std::function<void(const QString&)>& onLine,
                        const RunEnvironment& environment, LineCutter::Coding coding)
{
    const ResolvedRun resolved = ResolveRun(command, environment);
    QEventLoop loop;
    ProcessRun run(coding);
    run.SetEndSynchronously(true);
    std::optional<RunResult> result;
    std::optional<QString> failure;
    std::exception_ptr handlerError;
    run.OnLine = [&](const QString& line) {
        // A failing handler hears no more lines; the program still runs to its end.
        if (handlerError)
            return;
        try {
            onLine(line);
        } catch (...) {
            handlerError = std::current_exception();
        }
    };
    QObject::connect(&run, &ProcessRun::Finished, &loop, [&](RunResult r) {
        result = r;
        loop.quit();
    });
    QObject::connect(&run, &ProcessRun::Failed, &loop, [&](const QString& message) {
        failure = message;
        loop.quit();
    });
    run.Start(resolved, environment);
    if (!result && !failure)
        loop.exec();
    if (failure)
        throw ERunError(*failure);
    if (handlerError)
        std::rethrow_exception(handlerError);
    return *result;
}
