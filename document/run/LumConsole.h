#pragma once
// One captured run at a time for an owner on the user-interface thread (the console
// panel, compile and run) or on a background check's own thread: the owner hears the
// status True when a run starts, every output line, and False when it ends, all on its
// own thread and in that order. The child runs under the owner's event loop; no thread
// reads for it.

#include "document/run/ProcessRunner.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TLumConsole : public QObject {
    Q_OBJECT
public:
    using TOutLine = std::function<void(TLumConsole* Sender, const QString& Line)>;
    using TonChangeStatus = std::function<void(TLumConsole* Sender, bool Status)>;

    explicit TLumConsole(QObject* parent = nullptr);
    // Drops both handlers and ends a running child.
    ~TLumConsole() override;

    // Starts a run; called only while Active is False. A command that cannot start is not
    // reported: the owner hears True, then False, and no line.
    void Run(const RunCommand& Command, TOutLine OutputLine);
    // Stops delivering at once and ends the child (SIGTERM, then SIGKILL).
    void Terminate();
    bool Active() const { return FRun != nullptr || FStartFailed; }
    // Hands a line to the output handler unless the console was told to stop. A handler
    // that throws hears nothing more of this run.
    void OutputLine(const QString& Line);

    TonChangeStatus OnChangeStatus;

    // The outside world and the waits of the runs, for tests and for callers with needs
    // of their own.
    void SetEnvironment(RunEnvironment Environment) { FEnvironment = std::move(Environment); }
    void SetTimings(int ExitGraceMs, int KillDelayMs);
    void SetCoding(LineCutter::Coding Coding) { FCoding = Coding; }
    // How the last run ended; empty when it could not start or was stopped.
    std::optional<RunResult> LastResult() const { return FLastResult; }
    qint64 ProcessId() const { return FRun ? FRun->ProcessId() : 0; }
    // Asked by the output handler: the line it holds was not UTF-8 and was read through
    // the code page, so it may carry letters of another code page.
    bool LineFromCodePage() const { return FRun && FRun->LineFromCodePage(); }

private:
    void StatusChanged(bool Status);
    void RunEnded();
    void DropRun();

    TOutLine fOutputLine;
    QPointer<ProcessRun> FRun;
    RunEnvironment FEnvironment = RunEnvironment::System();
    LineCutter::Coding FCoding = LineCutter::DefaultCoding();
    std::optional<RunResult> FLastResult;
    int FExitGraceMs = 5000;
    int FKillDelayMs = 2000;
    quint64 FGeneration = 0;  // tells a queued end of a stopped run from the current one
    bool fTerminate = false;
    bool fError = false;
    bool FStartFailed = false;
};
