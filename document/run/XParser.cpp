#include "document/run/XParser.h"

#include "document/TextView.h"
#include "document/run/CheckFindings.h"
#include "document/run/LumMicrosoftAnaliseXML.h"
#include "document/run/PascalCompileCheck.h"
#include "document/run/WariantyConfigFile.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "platform/Stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A stopped program gets this long to end before it is killed, so the whole stop stays
// within the checker's wait.
constexpr int kKillDelayMs = 1000;
constexpr int kExitGraceMs = 5000;

const QString kInternalPascal = QStringLiteral("internalpascal");
const QString kXml = QStringLiteral("xml");

}  // namespace

struct TXParser::Result {
    // Empty when the check's switch was off: the findings before it stay.
    std::optional<QList<TCheckFinding>> findings;
};

// One check: its copies, what it found, and the link to the checker it reports to.
struct TParserWatek {
    // Set before the thread starts, read only by it afterwards.
    QString fSyntax;
    QString fCompiler;
    QString fFileName;
    QString FTempFolder;
    QString FTempSuffix;
    QString FTidyProgram;
    bool FLint = false;
    bool FSwitchHtml = true;
    bool FSwitchPhp = true;
    bool FSwitchXml = true;
    bool FSwitchPas = true;
    RunEnvironment FEnvironment;
    LineCutter::Coding FCoding = LineCutter::Coding::Utf8;
    std::unique_ptr<TSyntMemoStrings> fText;
    std::shared_ptr<IPascalCompileCheck> FPascal;
    quint64 FGeneration = 0;

    std::atomic<bool> fTerminate{false};

    // Shared with the user-interface thread.
    std::mutex FMutex;
    std::condition_variable FEnded;
    bool FFinished = false;
    TXParser* fParser = nullptr;
    QObject* FStopContext = nullptr;    // lives on the check's thread while a program runs
    std::function<void()> FStopProgram;  // runs there, through FStopContext

    void Execute();
    void Check(TXParser::Result& result);
    bool SaveCopy(QTemporaryFile& copy) const;
    void RunProgram(const RunCommand& command, const std::function<void(const QString&)>& onLine);
    // Cuts the link to the checker, stops a running program and waits for the thread.
    bool Stop(int waitMs);
};

void TParserWatek::Execute()
{
    auto result = std::make_shared<TXParser::Result>();
    try {
        Check(*result);
    } catch (const std::exception& e) {
        qWarning("Background syntax check failed: %s", e.what());
    }
    {
        std::lock_guard lock(FMutex);
        if (fParser && !fTerminate) {
            TXParser* parser = fParser;
            const quint64 generation = FGeneration;
            // The checker cannot go while the lock is held; once the call is queued, its
            // destruction drops the call with it.
            QMetaObject::invokeMethod(
                parser, [parser, generation, result] { parser->Finish(generation, result); }, Qt::QueuedConnection);
        }
    }
    fText.reset();
    // Deletions the programs' runs left behind belong to this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        std::lock_guard lock(FMutex);
        FFinished = true;
    }
    FEnded.notify_all();
}

void TParserWatek::Check(TXParser::Result& result)
{
    const int maxLines = fText->Count();
    if (fCompiler == kInternalPascal) {
        if (!FSwitchPas)
            return;
        result.findings.emplace();
        if (const auto error = FPascal->CompileError(fText->Text()))
            result.findings->append(PascalCheckFinding(*error, maxLines));
        return;
    }
    if (fCompiler == kXml) {
        if (!FSwitchXml)
            return;
        result.findings.emplace();
        const QString error = TLumMicrosoftAnaliseXML::AnaliseXML(fText->Text());
        if (!error.isEmpty())
            result.findings->append(XmlCheckFinding(error, maxLines));
        return;
    }

    // A copy of its own for every check, readable by the user alone, gone with the check:
    // two documents of the same name never read each other's findings.
    QTemporaryFile copy(FTempFolder + QStringLiteral("check-XXXXXX.") + FTempSuffix);
    const bool saved = SaveCopy(copy);
    if (fTerminate)
        return;
    result.findings.emplace();
    if (!saved)
        return;
    const TCheckOutputContext context{copy.fileName(), fFileName, maxLines};
    QList<TCheckFinding>& findings = *result.findings;
    const auto onLine = [&](const QString& line) {
        if (auto finding = ParseCheckOutputLine(line, context))
            findings.append(*finding);
    };
    const QString folder = QFileInfo(copy.fileName()).path();
    if (!fTerminate && FSwitchHtml)
        RunProgram({FTidyProgram, {QStringLiteral("-e"), copy.fileName()}, folder}, onLine);
    if (!fTerminate && FLint && FSwitchPhp)
        RunProgram({fCompiler, {QStringLiteral("-l"), copy.fileName()}, folder}, onLine);
}

bool TParserWatek::SaveCopy(QTemporaryFile& copy) const
{
    try {
        TMemoryStream bytes;
        // The copy is only read by the checkers: a character its coding cannot hold may
        // turn into a replacement there.
        fText->SaveToStream(bytes, TCharLoss::Allow);
        if (!copy.open())
            throw EWriteError(copy.errorString());
        if (copy.write(bytes.Bytes()) != bytes.Bytes().size() || !copy.flush())
            throw EWriteError(copy.errorString());
        copy.close();
        return true;
    } catch (const std::exception& e) {
        qWarning("Background syntax check: the copy could not be written: %s", e.what());
        return false;
    }
}

void TParserWatek::RunProgram(const RunCommand& command, const std::function<void(const QString&)>& onLine)
{
    ResolvedRun resolved;
    try {
        resolved = ResolveRun(command, FEnvironment);
    } catch (const ERunError&) {
        return;  // a checker that is not installed finds nothing
    }
    QEventLoop loop;
    ProcessRun run(FCoding);
    run.SetEndSynchronously(true);
    run.SetTimings(kExitGraceMs, kKillDelayMs);
    run.OnLine = onLine;
    bool over = false;
    const auto end = [&] {
        over = true;
        loop.quit();
    };
    QObject::connect(&run, &ProcessRun::Finished, &loop, end);
    QObject::connect(&run, &ProcessRun::Failed, &loop, end);
    QObject stopContext;
    {
        std::lock_guard lock(FMutex);
        if (fTerminate)
            return;
        FStopContext = &stopContext;
        FStopProgram = [&] {
            run.Terminate();
            end();
        };
    }
    run.Start(resolved, FEnvironment);
    if (!over)
        loop.exec();
    std::lock_guard lock(FMutex);
    FStopContext = nullptr;
    FStopProgram = nullptr;
}

bool TParserWatek::Stop(int waitMs)
{
    std::unique_lock lock(FMutex);
    fParser = nullptr;
    fTerminate = true;
    if (FStopContext)
        QMetaObject::invokeMethod(FStopContext, [stop = FStopProgram] { stop(); }, Qt::QueuedConnection);
    return FEnded.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return FFinished; });
}

TXParser::TXParser(const ITextView& Okno, TWariantyConfigFile& Warianty, QObject* parent)
    : QObject(parent), fOkno(Okno), FWarianty(Warianty)
{
}

TXParser::~TXParser()
{
    onParseDone = nullptr;
    Terminate();
}

void TXParser::ClearFindings()
{
    fLA.clear();
    fLB.clear();
}

bool TXParser::Run()
{
    fTerminate = false;
    if (FActive)
        return false;
    const QString syntax = fOkno.Syntax().toLower();
    const bool markup = syntax == QLatin1String("php") || syntax == QLatin1String("html");
    if (!markup && syntax != QLatin1String("pascal") && syntax != kXml)
        return false;
    if (FWarianty.Wariant() < 0 && syntax != kXml && syntax != QLatin1String("html"))
        return false;
    FWarianty.GetConfigFile(false, false);

    auto watek = std::make_shared<TParserWatek>();
    watek->fSyntax = syntax;
    if (syntax == QLatin1String("pascal")) {
        if (FWarianty.WariantName() != QLatin1String("internal pascal"))
            return false;
        watek->FPascal = PascalCompileCheck();
        if (!watek->FPascal)
            return false;
        watek->fCompiler = kInternalPascal;
    } else if (syntax == kXml) {
        watek->fCompiler = kXml;
    } else {
        QString compiler = FWarianty.ExpandPath(TWariantyConfigFile::fCompiler, {}, {});
        // Only a PHP interpreter is given the document to lint; any other program of the
        // variant (a compiler, a browser) is never started by a pause in typing.
        watek->FLint = IsPhpInterpreter(compiler);
        if (syntax == QLatin1String("php") && !watek->FLint)
            return false;
        if (watek->FLint && !compiler.contains(u'/'))
            compiler = QStandardPaths::findExecutable(compiler.trimmed());
        watek->fCompiler = compiler;
        // The copy keeps the document's extension, which the checkers may read the kind
        // of file from; a name that cannot be a plain extension is not carried over.
        static const QRegularExpression kPlainSuffix(QStringLiteral("^[A-Za-z0-9_]{1,16}$"));
        const QString suffix = QFileInfo(fOkno.FileName()).suffix();
        watek->FTempSuffix = kPlainSuffix.match(suffix).hasMatch() ? suffix : QStringLiteral("php");
        watek->FTempFolder = Folders().tempFolder.isEmpty() ? QDir::tempPath() + u'/' : Folders().tempFolder;
        watek->FTidyProgram = FTidyProgram;
        watek->FEnvironment = FEnvironment;
        watek->FCoding = LineCutter::DefaultCoding();
    }

    // The switches are read here, on the thread that owns the settings store.
    if (SettingsStore* config = App().Config()) {
        watek->FSwitchHtml = ReadSetting(config, ProgramSettings::DynSyntaxHTML);
        watek->FSwitchPhp = ReadSetting(config, ProgramSettings::DynSyntaxPHP);
        watek->FSwitchXml = ReadSetting(config, ProgramSettings::DynSyntaxXML);
        watek->FSwitchPas = ReadSetting(config, ProgramSettings::DynSyntaxPAS);
    }
    watek->fFileName = fOkno.FileName();
    watek->fText = std::make_unique<TSyntMemoStrings>();
    CopyMemoStrings(fOkno.Lines(), *watek->fText);
    watek->FGeneration = ++FGeneration;
    watek->fParser = this;

    // A check whose thread is still closing after its result came is let go.
    if (fWatek) {
        std::lock_guard lock(fWatek->FMutex);
        fWatek->fParser = nullptr;
    }
    fWatek = watek;
    FActive = true;
    std::thread([watek] { watek->Execute(); }).detach();
    return true;
}

void TXParser::Finish(quint64 Generation, const std::shared_ptr<Result>& Outcome)
{
    if (Generation != FGeneration || fTerminate)
        return;
    FActive = false;
    if (Outcome->findings) {
        fLA.clear();
        fLB.clear();
        for (const TCheckFinding& finding : *Outcome->findings) {
            fLA << finding.message;
            fLB << finding.line;
        }
    }
    if (onParseDone)
        onParseDone(this);
}

bool TXParser::Terminate()
{
    fTerminate = true;
    ++FGeneration;
    FActive = false;
    if (!fWatek)
        return true;
    const std::shared_ptr<TParserWatek> watek = std::move(fWatek);
    const bool ended = watek->Stop(FTerminateWaitMs);
    if (!ended)
        qWarning("Background syntax check did not end in time; its result is dropped");
    return ended;
}
