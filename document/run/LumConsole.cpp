/*
 * Runs one child process for an owner and turns its signals into status and line callbacks on the
 * owner's event loop. Run drops any earlier run, resolves the command and wires a ProcessRun,
 * whose lines go through OutputLine and whose end goes through RunEnded. FRun marks the current
 * run and FGeneration the current attempt, so a late event of an earlier one is ignored.
 */
#include "document/run/LumConsole.h"

#include <QTimer>

TLumConsole::TLumConsole(QObject* parent) : QObject(parent) {}

TLumConsole::~TLumConsole()
{
    fOutputLine = nullptr;
    OnChangeStatus = nullptr;
    Terminate();
}

void TLumConsole::SetTimings(int ExitGraceMs, int KillDelayMs)
{
    FExitGraceMs = ExitGraceMs;
    FKillDelayMs = KillDelayMs;
}

void TLumConsole::Run(const RunCommand& Command, TOutLine OutputLine)
{
    DropRun();  // a run still going is ended rather than left without an owner
    fTerminate = false;
    fError = false;
    fOutputLine = std::move(OutputLine);
    FLastResult.reset();
    const quint64 generation = ++FGeneration;
    FStartFailed = false;

    ResolvedRun resolved;
    try {
        resolved = ResolveRun(Command, FEnvironment);
    } catch (const ERunError&) {
        // Nothing to start: the run still begins and ends for the owner, later, as one
        // that printed nothing.
        FStartFailed = true;
        StatusChanged(true);
        // Queued rather than called, so Run returns before the owner hears False; Active stays
        // True until then.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation != FGeneration || !FStartFailed)
                return;
            FStartFailed = false;
            StatusChanged(false);
        });
        return;
    }

    auto* run = new ProcessRun(FCoding);
    run->SetTimings(FExitGraceMs, FKillDelayMs);
    FRun = run;
    run->OnLine = [this](const QString& line) { this->OutputLine(line); };
    connect(run, &ProcessRun::Finished, this, [this, run](RunResult result) {
        if (run != FRun)
            return;
        FLastResult = result;
        RunEnded();
    });
    connect(run, &ProcessRun::Failed, this, [this, run](const QString&) {
        if (run == FRun)
            RunEnded();
    });
    StatusChanged(true);
    // The status handler just called may have stopped this run or begun another, so both are
    // checked before starting.
    if (FRun == run && !fTerminate)
        run->Start(resolved, FEnvironment);
}

void TLumConsole::OutputLine(const QString& Line)
{
    if (fTerminate || fError || !fOutputLine)
        return;
    try {
        fOutputLine(this, Line);
    } catch (...) {
        fError = true;
    }
}

void TLumConsole::StatusChanged(bool Status)
{
    if (!fTerminate && OnChangeStatus)
        OnChangeStatus(this, Status);
}

void TLumConsole::DropRun()
{
    if (ProcessRun* run = FRun) {
        // Cleared and disconnected before ending the child, so nothing it still emits arrives
        // here. Deletion is deferred because RunEnded gets here from the run's own signal.
        FRun = nullptr;
        QObject::disconnect(run, nullptr, this, nullptr);
        run->Terminate();
        run->deleteLater();
    }
}

void TLumConsole::RunEnded()
{
    // Dropped before the status goes out, so Active is already False in the handler.
    DropRun();
    StatusChanged(false);
}

void TLumConsole::Terminate()
{
    fTerminate = true;
    FStartFailed = false;
    ++FGeneration;
    DropRun();
}
