#pragma once
// The background syntax check of one document window. A few seconds after the last change
// the window calls Run; the checker copies the text and checks the copy on a thread of its
// own with the checker the document's language calls for: the HTML checker (tidy) and the
// PHP lint for "html" and "php", the XML parser for "xml", the Pascal interpreter's compile
// for "pascal". The window reads the findings, LA (messages) and LB (line numbers) in
// step, while no check runs.
//
// The thread shares only its own state with the checker: its copies, and a link to the
// checker cut when the checker stops or goes. Its result comes back as one queued call,
// dropped unless it belongs to the latest check, so a check that outlives its window or
// a stop can never touch either.

#include "document/run/ProcessRunner.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class ITextView;
class TWariantyConfigFile;
struct TParserWatek;

class TXParser : public QObject {
    Q_OBJECT
public:
    using TOnXParseDone = std::function<void(TXParser* Sender)>;

    // How long Terminate waits for the check's thread, the stopped program's end included.
    static constexpr int kTerminateWaitMs = 2000;

    // Okno and Warianty are the document window's own and outlive the checker.
    TXParser(const ITextView& Okno, TWariantyConfigFile& Warianty, QObject* parent = nullptr);
    // Stops a check still running.
    ~TXParser() override;

    // Starts a check when the document's language, variant and checkers allow one; returns
    // whether it started. A started check always ends with onParseDone, unless Terminate
    // came first. Called only while Active is False.
    bool Run();
    // Stops the check: its program is ended, its result dropped and onParseDone not called.
    // Waits at most kTerminateWaitMs for its thread; returns whether it ended in that time
    // (one that did not still ends on its own and touches nothing of the checker).
    bool Terminate();
    bool Active() const { return FActive; }

    // The findings of the last finished check: the message and the 1-based line as text.
    const QStringList& LA() const { return fLA; }
    const QStringList& LB() const { return fLB; }
    // The window drops the findings when the number of lines changed.
    void ClearFindings();

    TOnXParseDone onParseDone;

    // The outside world, for tests: the environment programs are found and run in, and the
    // HTML checker's program.
    void SetEnvironment(RunEnvironment Environment) { FEnvironment = std::move(Environment); }
    void SetTidyProgram(const QString& Program) { FTidyProgram = Program; }
    void SetTerminateWait(int Ms) { FTerminateWaitMs = Ms; }

private:
    struct Result;
    void Finish(quint64 Generation, const std::shared_ptr<Result>& Outcome);

    const ITextView& fOkno;
    TWariantyConfigFile& FWarianty;
    QStringList fLA;
    QStringList fLB;
    RunEnvironment FEnvironment = RunEnvironment::System();
    QString FTidyProgram = QStringLiteral("tidy");
    int FTerminateWaitMs = kTerminateWaitMs;
    std::shared_ptr<TParserWatek> fWatek;
    quint64 FGeneration = 0;
    bool FActive = false;
    bool fTerminate = false;

    friend struct TParserWatek;
};
