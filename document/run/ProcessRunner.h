#pragma once
// Runs outside programs with their output captured and cut into lines. A command is a
// program and a list of arguments, never one text for a shell to cut up: a file name or
// a setting cannot change which program runs or how many arguments it gets. The shell runs
// only a line the user typed in the console (RunCommand::ConsoleLine).
//
// A program text beginning with "!" runs with administrator rights through pkexec, its
// output captured through the same pipe; without pkexec such a run fails.

#include "document/run/LineCutter.h"
#include "platform/Exception.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;
class QSocketNotifier;
class QTimer;

TALDRIX_DECLARE_EXCEPTION(ERunError, Exception)

struct RunCommand {
    QString program;  // a name found on PATH or a path (relative to folder); "!" first: elevated
    QStringList arguments;
    QString folder;   // working folder; empty: the program's own
    QMap<QString, QString> environment;  // set for this run on top of the program's own

    // A line the user typed in the console, for the shell to run.
    static RunCommand ConsoleLine(const QString& line, const QString& folder);
};

// What a command resolves to before anything starts.
struct ResolvedRun {
    enum class Mode { Capture, OpenDocument };
    Mode mode = Mode::Capture;
    QString program;  // full path; the document for OpenDocument
    QStringList arguments;
    QString folder;
    QMap<QString, QString> environment;
};

// What the runner reaches outside itself; tests put their own in.
struct RunEnvironment {
    QString elevator;  // full path of pkexec, empty when it is missing
    std::function<bool(const QString& document)> openDocument;  // the desktop's opener

    static RunEnvironment System();
};

// Finds the program and decides how it runs. Raises ERunError for a program that is not
// found, a folder, a file without execute permission, a Windows program and an elevated
// run without pkexec.
ResolvedRun ResolveRun(const RunCommand& command, const RunEnvironment& environment);

struct RunResult {
    enum class Status {
        Exited,        // exitCode holds the program's code
        Crashed,       // ended by a signal
        StillRunning,  // closed its output but did not end in time; it was ended
        Opened,        // a document handed to the desktop; nothing captured
    };
    Status status = Status::Exited;
    quint32 exitCode = 0;
    bool operator==(const RunResult&) const = default;
};

// One captured run on the thread that owns it, driven by that thread's event loop. The
// output goes line by line to OnLine (a plain call: a signal per line cost a third of the
// time of a long output), the end arrives as Finished or Failed, once. Destroying the run
// or Terminate ends the child (SIGTERM, SIGKILL when it is still there after the kill
// delay) and nothing more is signalled.
class ProcessRun : public QObject {
    Q_OBJECT
public:
    explicit ProcessRun(LineCutter::Coding coding = LineCutter::DefaultCoding(), QObject* parent = nullptr);
    ~ProcessRun() override;

    // How long a child that closed its output may run on before it counts as still
    // running, and how long a child asked to end gets before it is killed.
    void SetTimings(int exitGraceMs, int killDelayMs);
    // Waits for the child itself when it has to be ended (for a thread without an event
    // loop once the run is over); otherwise the end goes on in the background.
    void SetEndSynchronously(bool value) { FEndSynchronously = value; }

    // Starts the run; a start failure is signalled as Failed after Start returns.
    void Start(const ResolvedRun& run, const RunEnvironment& environment);
    void Terminate();
    bool Running() const { return !FDone; }
    qint64 ProcessId() const;
    // During OnLine: the line was read through the code page (LineCutter).
    bool LineFromCodePage() const { return FCutter.LastLineFromCodePage(); }

    std::function<void(const QString& line)> OnLine;

Q_SIGNALS:
    void Finished(RunResult result);
    void Failed(const QString& message);

private:
    static constexpr int kChunksPerTurn = 16;  // of 64 KiB read at a time

    void ReadOutput();
    void CloseOutput();
    void ProcessEnded();
    void Complete();
    void EndChild(bool destroying);

    LineCutter FCutter;
    std::unique_ptr<QProcess> FProcess;
    // The read end of the pipe that holds the child's standard output and error. The run
    // reads it itself so it sees the output end even while the program runs on.
    int FReadFd = -1;
    QSocketNotifier* FNotifier = nullptr;
    bool FExited = false;
    RunResult FExit;
    QTimer* FGraceTimer = nullptr;
    int FExitGraceMs = 5000;
    int FKillDelayMs = 2000;
    bool FEndSynchronously = false;
    bool FDone = true;  // ended, failed or stopped: nothing more is signalled
};

// Runs a command on the calling thread and returns when it has ended: every output line
// goes to onLine there, the last one included (empty when the output ended with a break).
// For worker threads; the user-interface thread uses TLumConsole. Raises ERunError.
RunResult RunAndCapture(const RunCommand& command, const std::function<void(const QString&)>& onLine,
                        const RunEnvironment& environment = RunEnvironment::System(),
                        LineCutter::Coding coding = LineCutter::DefaultCoding());
