// The console panel: a prompt line over a read-only view of what the commands printed.
// A line goes to the calculator first (on a worker, so a long calculation never holds the
// window), then to the built-in "cd" and "pwd", to the desktop for an existing document,
// and else to the shell in the console folder through the runner.

#include "app/Glowny.h"

#include "app/ConsoleCalculation.h"
#include "app/ConsoleFolders.h"
#include "app/ConsoleRepair.h"
#include "app/ConsoleValues.h"
#include "calc/SysMath.h"
#include "document/Okno.h"
#include "document/run/LumConsole.h"
#include "editor/ecEmbObj.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Font.h"
#include "platform/MessageForms.h"
#include "storage/LumFMUtilsOpen.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Milliseconds since the program started, for the elapsed time of a calculation.
qint64 Now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The key filter of the prompt line.
class PromptKeys : public QObject {
public:
    PromptKeys(QObject* parent, std::function<bool(QKeyEvent*)> handler) : QObject(parent), FHandler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && FHandler(static_cast<QKeyEvent*>(event)))
            return true;
        // Esc also comes as a shortcut override; taking it keeps it in the prompt.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> FHandler;
};

}  // namespace

void TfGlowny::CreateConsolePage()
{
    auto* layout = new QVBoxLayout(pgKonsola);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    KonsolaTextSource = new TecEmbeddedObjects(this);
    KonsolaTextSource->setObjectName(QStringLiteral("KonsolaTextSource"));
    lKonsolaWynik = new TSyntaxMemo(pgKonsola);
    lKonsolaWynik->setObjectName(QStringLiteral("lKonsolaWynik"));
    lKonsolaWynik->SetTextSource(KonsolaTextSource);
    lKonsolaWynik->SetReadOnly(true);
    lKonsolaWynik->Gutter()->SetVisible(false);
    lKonsolaWynik->LineNumbers()->SetVisible(false);
    lKonsolaWynik->TabList()->SetAsString(QStringLiteral("4"));
    // Output is not edited: nothing to undo, and no history kept for a long run.
    KonsolaTextSource->Lines()->SetUndoLimit(1);
    // The panel may be made as low as its command line: the output view asks for no height
    // of its own, so the page never makes the main window taller than the size it had.
    lKonsolaWynik->setMinimumHeight(1);
    layout->addWidget(lKonsolaWynik, 1);

    panelLiniaKonsoli = new QWidget(pgKonsola);
    panelLiniaKonsoli->setObjectName(QStringLiteral("panelLiniaKonsoli"));
    auto* line = new QHBoxLayout(panelLiniaKonsoli);
    line->setContentsMargins(0, 0, 5, 0);
    line->setSpacing(10);
    lKonsolaFolder = new QLabel(panelLiniaKonsoli);
    lKonsolaFolder->setObjectName(QStringLiteral("lKonsolaFolder"));
    // A folder's name is shown as it is, even one that looks like mark-up.
    lKonsolaFolder->setTextFormat(Qt::PlainText);
    eKonsolaKomenda = new QLineEdit(panelLiniaKonsoli);
    eKonsolaKomenda->setObjectName(QStringLiteral("eKonsolaKomenda"));
    eKonsolaKomenda->installEventFilter(new PromptKeys(eKonsolaKomenda, [this](QKeyEvent* key) { return eKonsolaKomendaKeyDown(key); }));
    line->addWidget(lKonsolaFolder);
    line->addWidget(eKonsolaKomenda, 1);
    layout->addWidget(panelLiniaKonsoli);

    FKonsolaEchoStyl = std::make_unique<TSyntaxFormat>();
    FKonsolaEchoStyl->SetFormatFlags(ffBold);
    FKonsolaEchoStyl->Font()->SetStyle(TFont::fsBold);
    FKonsolaEchoStyl->SetBgColor(RGBColor(0xF0, 0xF0, 0xF0));
    FKonsolaWynikStyl = std::make_unique<TSyntaxFormat>();
    FKonsolaWynikStyl->SetFormatFlags({});
    FKonsolaWynikStyl->SetBgColor(RGBColor(0xE0, 0xE0, 0xFF));

    Konsola = new TLumConsole(this);
    Konsola->setObjectName(QStringLiteral("Konsola"));
    Konsola->OnChangeStatus = [this](TLumConsole* console, bool status) { ChangeStatusConsole(console, status); };
    FCalculation = new ConsoleCalculation(this);
    // Through the main window's opener, which says when no program took the document.
    KonsolaOtworzDokument = [this](const QUrl& url) { OpenAddress(url); };
}

bool TfGlowny::eKonsolaKomendaKeyDown(QKeyEvent* Key)
{
    switch (Key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While a program runs the line stays in the box, to be sent when it has ended or
        // was stopped; the user is told why nothing happened.
        if (Konsola->Active()) {
            KonsolaZajetaKomunikat();
        } else {
            const QString text = eKonsolaKomenda->text();
            fConsoleHistory << text;
            fConsoleHistoryPos = int(fConsoleHistory.size());
            eKonsolaKomenda->clear();
            KonsolaWykonajKomende(text, true, {}, true, false);
        }
        return true;
    case Qt::Key_Up:
        if (fConsoleHistoryPos > 0) {
            --fConsoleHistoryPos;
            eKonsolaKomenda->setText(fConsoleHistory[fConsoleHistoryPos]);
        }
        return true;
    case Qt::Key_Down:
        if (fConsoleHistoryPos < fConsoleHistory.size()) {
            eKonsolaKomenda->setText(fConsoleHistory[fConsoleHistoryPos]);
            ++fConsoleHistoryPos;
        }
        return true;
    case Qt::Key_Escape:
        if (FCalculation->Running()) {
            KonsolaPrzerwijObliczenia();
            return true;
        }
        return KonsolaZatrzymaj();
    case Qt::Key_C:
        // Ctrl+C stops the running command as in a terminal; with text selected in the
        // prompt it copies, as it always does there.
        if (Key->modifiers() == Qt::ControlModifier && !eKonsolaKomenda->hasSelectedText())
            return KonsolaZatrzymaj();
        return false;
    default:
        return false;
    }
}

bool TfGlowny::KonsolaZajeta() const
{
    return Konsola->Active() || FCalculation->Running() || !FKonsolaCzeka.isEmpty();
}

void TfGlowny::KonsolaPrzerwijObliczenia() { FCalculation->Stop(); }

bool TfGlowny::KonsolaZatrzymaj()
{
    if (!Konsola->Active())
        return false;
    // The runner ends the program's whole process group and reports nothing more of it, so
    // the end it would have reported is handled here.
    Konsola->Terminate();
    FRunAfterCompile.reset();
    KonsolaWynik(QStringLiteral("Polecenie przerwane."));
    ChangeStatusConsole(Konsola, false);
    return true;
}

QString& TfGlowny::KonsolaFolderOf(QObject* Okno)
{
    if (auto* okno = qobject_cast<TfOkno*>(Okno))
        return okno->KonsolaFolder;
    return KonsolaFolder;
}

void TfGlowny::KonsolaWykonajKomende(const QString& S, bool ShowCmd, const QString& Dir, bool ShowResults,
                                      bool PamResults)
{
    const QString runFolder = RunFolderOfPrompt(Dir.isEmpty() ? lKonsolaFolder->toolTip() : Dir);
    if (Konsola->Active())
        return;
    const KonsolaKomenda komenda{S, ShowCmd, Dir, ShowResults, PamResults};
    if (FCalculation->Running()) {
        FKonsolaCzeka << komenda;
        FCalculation->Stop();
        return;
    }
    globalShowResults = ShowResults;
    globalPamResults = PamResults;
    globalResults.Clear();
    const qint64 started = Now();
    const QString line = S.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1String("//")))
        return;
    if (!FKalkulator) {
        KonsolaPolecenie(line, ShowCmd, runFolder);
        return;
    }
    FCalculation->Start(line, std::move(FKalkulator), [this, komenda, runFolder, started](ConsoleCalculation::Result& r) {
        FKalkulator = std::move(r.calculator);
        if (r.stopped) {
            if (komenda.ShowResults)
                KonsolaWynik(QStringLiteral("Obliczenia przerwane."));
            KonsolaUstawFolder();
        } else if (r.error == 0) {
            QString text = r.value.IsEmpty() ? QStringLiteral("0") : r.value.IsMatrix() ? ArrayToSTR(r.value) : VtoS(r.value);
            text = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).join(kCrLf).trimmed();
            if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
                text = text.mid(1, text.size() - 2);
            KonsolaEcho(QStringLiteral("%: ") + komenda.S.trimmed());
            const double elapsed = double(Now() - started) / 864.0;  // fractions of a day × 100000
            text += kCrLf + kCrLf + QStringLiteral("+OK [") + QString::number(elapsed, 'f', 3) +
                    QStringLiteral("] ::Result #") + QString::number(r.historyCount);
            if (komenda.ShowResults)
                KonsolaWynik(text);
            KonsolaUstawFolder();
        } else if (LooksLikeCalculation(komenda.S)) {
            // Meant as a calculation, so the calculator's reason is what helps, never the
            // shell's "not found" for a line that is no command.
            KonsolaEcho(QStringLiteral("%: ") + komenda.S.trimmed());
            if (komenda.ShowResults)
                KonsolaWynik(r.errorText);
            KonsolaUstawFolder();
        } else {
            // Not a calculation: the line is a command.
            KonsolaPolecenie(komenda.S.trimmed(), komenda.ShowCmd, runFolder);
        }
        KonsolaNastepna();
    });
}

void TfGlowny::KonsolaNastepna()
{
    // Lines that came during a calculation run in their order, each after the one before.
    while (!FKonsolaCzeka.isEmpty() && !Konsola->Active() && !FCalculation->Running()) {
        const KonsolaKomenda next = FKonsolaCzeka.takeFirst();
        KonsolaWykonajKomende(next.S, next.ShowCmd, next.Dir, next.ShowResults, next.PamResults);
    }
}

void TfGlowny::KonsolaPolecenie(QString S, bool ShowCmd, const QString& RunFolder)
{
    QString result;
    if (ShowCmd)
        KonsolaEcho(RunFolder + u'>' + S);
    const QString line = S;
    const qsizetype blank = S.indexOf(u' ');
    QString parameters;
    if (blank >= 0) {
        parameters = S.mid(blank + 1).trimmed();
        S = S.left(blank).trimmed();
    }
    if (S.compare(QLatin1String("cd"), Qt::CaseInsensitive) == 0) {
        // Resolved against the run folder: the process's own folder stays as it is.
        const QString folder = FolderAfterCd(RunFolder, parameters);
        KonsolaFolderOf(ActiveOkno()) = folder;
        result = QStringLiteral("Katalog: ") + folder;
        S.clear();
    } else if (S.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0) {
        result = QStringLiteral("Katalog: ") + KonsolaFolderOf(ActiveOkno());
        S.clear();
    }
    auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
    if (!S.isEmpty() && isQuote(S.front()))
        S.remove(0, 1);
    if (!S.isEmpty() && isQuote(S.back()))
        S.chop(1);
    if (!S.isEmpty()) {
        const QFileInfo file(QDir(RunFolder).absoluteFilePath(S));
        const QUrl document = file.suffix().isEmpty() || !file.isFile() || file.isExecutable()
                                  ? QUrl()
                                  : OpenableUrl(file.absoluteFilePath());
        if (document.isValid()) {
            if (KonsolaOtworzDokument)
                KonsolaOtworzDokument(document);
        } else {
            Konsola->Run(::RunCommand::ConsoleLine(line, RunFolder),
                         [this](TLumConsole* sender, const QString& output) { KonsolaNewLine(sender, output); });
        }
    }
    if (!result.isEmpty() && globalShowResults)
        KonsolaWynik(result);
    KonsolaUstawFolder();
}

void TfGlowny::KonsolaNewLine(TLumConsole* Sender, const QString& OutputLine)
{
    const QString line = Sender && Sender->LineFromCodePage() ? RepairPolishLetters(OutputLine) : OutputLine;
    if (globalShowResults) {
        FKonsolaLinie.Add(line);
        // One update of the view for all the lines of one read; the event loop, not this
        // handler, decides when the window gets its turn.
        if (!FKonsolaPokazZaplanowane) {
            FKonsolaPokazZaplanowane = true;
            QMetaObject::invokeMethod(this, [this] { KonsolaPokazWyniki(); }, Qt::QueuedConnection);
        }
    }
    if (globalPamResults)
        globalResults.Add(line);
    if (!AnaliseCompiler.isEmpty() && RunAnaliseCompiler)
        RunAnaliseCompiler(line);
}

void TfGlowny::KonsolaPokazWyniki()
{
    FKonsolaPokazZaplanowane = false;
    if (FKonsolaLinie.IsEmpty())
        return;
    QString text;
    const bool empty = KonsolaTextSource->Lines()->TextLength() == 0;
    const bool dropped = FKonsolaLinie.Dropped() > 0;
    bool first = true;
    for (const QString& line : FKonsolaLinie.Take()) {
        if (!first || !empty)
            text += kCrLf;
        text += line;
        first = false;
    }
    KonsolaDopisz(text, 0, 0, nullptr, dropped);
}

void TfGlowny::KonsolaDopisz(const QString& Text, int FormatFrom, int FormatTo, const TSyntaxFormat* Style,
                             bool Dropped)
{
    TSyntMemoCore* core = lKonsolaWynik->Core();
    TSyntMemoStrings* lines = KonsolaTextSource->Lines();
    core->BeginUpdate();
    const int at = lines->TextLength();
    lines->InsertTxt(Text, at);
    if (Style && FormatTo > FormatFrom)
        KonsolaTextSource->FormatRange(at + FormatFrom, at + FormatTo, Style);
    KonsolaPrzytnij(Dropped);
    core->ResetSelection();
    core->SetCaretStrPos(lines->TextLength());
    core->EndUpdate();
    core->ScrollCaret();
}

void TfGlowny::KonsolaPrzytnij(bool Dropped)
{
    TSyntMemoStrings* lines = KonsolaTextSource->Lines();
    const QString notice = ConsoleLines::DroppedNotice(KonsolaMaxLinie);
    // The notice is told by its text, not remembered: whatever emptied the view took it too.
    const int noticeLines = lines->Count() > 0 && lines->Get(0) == notice ? 1 : 0;
    const int excess = lines->Count() - noticeLines - KonsolaMaxLinie;
    if (excess <= 0 && (!Dropped || noticeLines > 0))
        return;
    if (excess > 0) {
        const int from = lines->LineIndex(noticeLines) - 1;
        const int to = lines->LineIndex(noticeLines + excess) - 1;
        lines->DeleteTxt(from, to - from);
    }
    if (noticeLines == 0) {
        lines->InsertTxt(notice + kCrLf, 0);
        KonsolaTextSource->FormatRange(0, int(notice.size()), FKonsolaEchoStyl.get());
    }
}

void TfGlowny::KonsolaEcho(const QString& Line)
{
    KonsolaPokazWyniki();
    const QString breakBefore = KonsolaTextSource->Lines()->TextLength() == 0 ? QString() : kCrLf;
    KonsolaDopisz(breakBefore + Line, int(breakBefore.size()), int(breakBefore.size() + Line.size()), FKonsolaEchoStyl.get());
}

void TfGlowny::KonsolaWynik(const QString& Text)
{
    KonsolaPokazWyniki();
    KonsolaDopisz(kCrLf + Text + kCrLf, int(kCrLf.size()), int(kCrLf.size() + Text.size()), FKonsolaWynikStyl.get());
}

void TfGlowny::ChangeStatusConsole(TLumConsole*, bool Status)
{
    if (Status) {
        if (!FKonsolaKursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        FKonsolaKursor = true;
        return;
    }
    KonsolaPokazWyniki();
    if (FKonsolaKursor)
        QApplication::restoreOverrideCursor();
    FKonsolaKursor = false;
    if (!AnaliseFileCompiler.isEmpty() && QFileInfo::exists(AnaliseFileCompiler))
        QFile::remove(AnaliseFileCompiler);
    AnaliseFileCompiler.clear();
    AnaliseCompiler.clear();
    RunAfterCompile();
    KonsolaNastepna();
}

void TfGlowny::ShowConsolePage()
{
    if (!panelNarzedzi->isFloating()) {
        const Qt::DockWidgetArea side = dockWidgetArea(panelNarzedzi);
        if (PanelSides().IsFolded(side))
            PanelSides().SetFolded(side, false);
    }
    if (!panelNarzedzi->isVisible())
        panelNarzedzi->show();
    PCNarzedzia->setCurrentWidget(pgKonsola);
}

void TfGlowny::KonsolaUstawFolder()
{
    if (!lastOkno)
        lastOkno = ActiveOkno();
    QString folder = KonsolaFolderOf(lastOkno.data());
    if (folder.isEmpty())
        folder = QDir::currentPath();
    lKonsolaFolder->setToolTip(PlainToolTip(folder));
    lKonsolaFolder->setText(ShortFolder(folder) + u'>');
}
