#include "document/Okno.h"

#include "document/AutoSaveClock.h"
#include "document/DocumentAssist.h"
#include "document/DocumentCheck.h"
#include "document/DocumentHost.h"
#include "document/FileListDrops.h"
#include "document/MenuDraft.h"
#include "document/encoding/EncodingDetection.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumHTMLParser.h"
#include "document/run/WariantyConfigFile.h"
#include "editing/highlight/ecHyperlinkHighlighter.h"
#include "editing/highlight/ecSpellChecker.h"
#include "editor/QuietScrollBar.h"
#include "editor/ecEmbObj.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecMacroRecorder.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntTree.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/ecSyntaxNames.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/Font.h"
#include "platform/SettingsStore.h"
#include "storage/FtpUrl.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace ecSyntMemoTypes;

namespace {

int gUntitledCounter = 1;

const QString kUntitled = QStringLiteral("Bez nazwy ");

// Room right of the numbers for the fold buttons and the fold line.
constexpr int kFoldBandWidth = 14;

// The line numbers get a band of their own that takes the width of the document's widest
// number, recomputed whenever lines come or go; the fold buttons keep theirs beside it. A
// fixed gutter cuts the leading digits off the numbers of long documents. The bookmark
// pictures stand in a band left of the numbers: drawn over them, they hid the first digit.
void LayOutGutter(TSyntMemoCore* Core)
{
    TGutter* gutter = Core->Gutter();
    gutter->Bands()->Clear();
    gutter->Bands()->Add()->SetWidth(TfOkno::kBookmarkBandWidth);
    gutter->Bands()->Add();
    gutter->Bands()->Add()->SetWidth(kFoldBandWidth);
    gutter->SetAutoSize(true);
    TLineNumbers* numbers = Core->LineNumbers();
    numbers->SetBand(TfOkno::kBookmarkBand + 1);
    numbers->SetAutoSize(true);
    // Beside the fold buttons rather than under them, every line can show its number.
    numbers->SetUnderColor(numbers->Font()->Color());
}

QWidget* page(QTabWidget* owner, const char* name, const QString& caption)
{
    auto* p = new QWidget(owner);
    p->setObjectName(QString::fromLatin1(name));
    owner->addTab(p, caption);
    return p;
}

// Makes a page's contents the first time the page is shown: most documents never show
// their side pages, and a tree with its header, model and selection is a good part of a
// window's memory.
class FirstShow : public QObject {
public:
    FirstShow(QWidget* Page, std::function<void()> Make) : QObject(Page), FMake(std::move(Make))
    {
        Page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show && FMake) {
            Watched->removeEventFilter(this);
            const std::function<void()> make = std::move(FMake);
            FMake = nullptr;
            deleteLater();
            make();
        }
        return false;
    }

private:
    std::function<void()> FMake;
};

// The tab set a document's tab sits on (a tab page's parent is the tab set's page stack).
QTabWidget* tabSetOf(const QWidget* sheet)
{
    const QWidget* stack = sheet ? sheet->parentWidget() : nullptr;
    return qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
}

}  // namespace

// The tab page that hosts a document window. When the page goes first (its tab set is
// freed with the main window), it tells the window, which then leaves the tab alone.
class DocumentTabSheet : public QWidget {
public:
    explicit DocumentTabSheet(QWidget* Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("TabSheet"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    ~DocumentTabSheet() override
    {
        if (FOkno)
            FOkno->FTabGone = true;
    }
    QPointer<TfOkno> FOkno;
};

DocumentHost::~DocumentHost() = default;

int TfOkno::UntitledCounter() { return gUntitledCounter; }

TAutoCompletePopup* TfOkno::AutoCompletePopup() const { return &FCompletion->List(); }

TParamCompletion* TfOkno::ParamCompletion() const { return &FCompletion->Hint(); }

CompletionProviders* TfOkno::Providers() const { return FCompletion->Providers(); }

TfOkno::TfOkno(DocumentHost& Host, QWidget* AOwner, bool CreateALL, int TypOkna)
    : QWidget(AOwner), FHost(Host)
{
    setObjectName(QStringLiteral("fOkno"));
    const bool full = CreateALL && TypOkna == TypDokument;
    DocumentTabSheet* sheet = nullptr;
    if (full) {
        QTabWidget* tabs = FHost.MDITabSet();
        sheet = new DocumentTabSheet(tabs);
        sheet->FOkno = this;
        // Added without becoming current: the host activates the window when it wants it.
        const QSignalBlocker block(tabs);
        tabs->addTab(sheet, kUntitled + QString::number(gUntitledCounter));
        sheet->setProperty("ImageIndex", 110);
        fPage = sheet;
    }
    fLP = gUntitledCounter;
    fTypOkna = TypOkna;
    CreateComponents();
    if (sheet) {
        setParent(sheet);
        sheet->layout()->addWidget(this);
    }

    fWarianty = std::make_unique<TWariantyConfigFile>(this);
    PlaceSidePanel(false);
    PC->setCurrentIndex(0);
    CanCloseWymus = false;

    CreateContextMenu();

    if (TypOkna == TypDokument && !FHost.TrybZakladkowy() && !sheet)
        FHost.AddMdiChild(this);
    if (TypOkna == TypOsadzony)
        panelPC->hide();
    if (full) {
        CreateMenuItems();
        SetFileName(FHost.MDITabSet()->tabText(FHost.MDITabSet()->indexOf(sheet)));
    }
    ++gUntitledCounter;
    InstallCodingCheck();
    FormCreate();
}

void TfOkno::CreateComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    spRight = new QSplitter(Qt::Horizontal, this);
    spRight->setObjectName(QStringLiteral("spRight"));
    spRight->setChildrenCollapsible(false);
    layout->addWidget(spRight, 1);

    panelClient = new QWidget(spRight);
    panelClient->setObjectName(QStringLiteral("panelClient"));
    auto* clientLayout = new QVBoxLayout(panelClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    auto* lNotice = new QLabel(panelClient);
    lNotice->setObjectName(QStringLiteral("lNotice"));
    // Above the pages: what the user must know about the loaded file before he saves it
    // (Notice), read as a whole: a long one wraps over more lines instead of being cut at the
    // window's edge. Hidden while there is nothing to tell.
    lNotice->setWordWrap(true);
    lNotice->setTextFormat(Qt::PlainText);
    lNotice->setMargin(4);
    lNotice->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; color: #000000; }"));
    lNotice->setVisible(false);
    clientLayout->addWidget(lNotice);
    PCD = new QTabWidget(panelClient);
    PCD->setObjectName(QStringLiteral("PCD"));
    PCD->setTabPosition(QTabWidget::South);
    PCD->setDocumentMode(true);
    clientLayout->addWidget(PCD);
    pgDokument = page(PCD, "pgDokument", QStringLiteral("Dokument"));
    pgPodglad = page(PCD, "pgPodglad", QStringLiteral("Podgląd"));
    connect(PCD, &QTabWidget::currentChanged, this, [this] { PCDChange(PCD); });
    auto* docLayout = new QGridLayout(pgDokument);
    docLayout->setContentsMargins(0, 0, 0, 0);
    docLayout->setSpacing(0);

    // The document's text carries formatting ranges and embedded objects.
    TextSource = new TecEmbeddedObjects(this);
    TextSource->setObjectName(QStringLiteral("TextSource"));
    // A document without a break yet starts its lines with this platform's LF.
    TextSource->Lines()->BreaklessFormat = tfNL;
    Edytor = new TSyntaxMemo(pgDokument);
    Edytor->setObjectName(QStringLiteral("Edytor"));
    Edytor->SetTextSource(TextSource);
    // What style.ecstl keeps of the view; the window reads and writes that file itself.
    Edytor->SetSaveState(ssoCaretPos | ssoSelection | ssoUserRanges | ssoScrollPos | ssoMarkers | ssoBookmarks);
    LayOutGutter(Edytor->Core());
    // The macro commands run for keys the user gives them in the key map.
    new TecMacroRecorder(Edytor, Edytor->Core());
    docLayout->addWidget(Edytor, 0, 0);
    // The page's bars are set on every caret move; they repaint only when that shows.
    scrollRight = new QuietScrollBar(Qt::Vertical, pgDokument);
    scrollRight->setObjectName(QStringLiteral("scrollRight"));
    docLayout->addWidget(scrollRight, 0, 1);
    scrollBottom = new QuietScrollBar(Qt::Horizontal, pgDokument);
    scrollBottom->setObjectName(QStringLiteral("scrollBottom"));
    docLayout->addWidget(scrollBottom, 1, 0);
    // A bar that fills its own background is painted alone: otherwise each of its repaints
    // paints every window beneath it first (the page, the tabs, the MDI frame, the splitters).
    for (QScrollBar* bar : {scrollRight, scrollBottom})
        bar->setAutoFillBackground(true);
    // A snippet typed into a tag of HTML or XML may first take the caret past the tag's end.
    auto caretInTag = [this] {
        if ((fSyntaxLocal != u"html" && fSyntaxLocal != u"xml") || !Providers())
            return false;
        QString tag, prop, val;
        return Providers()->HTMLParser().InTag(*this, tag, prop, val);
    };
    FMultiSelection = std::make_unique<TMultiSelection>(
        *Edytor->Core(),
        TMultiSelection::Window{FHost, this, scrollRight, LockAutoDeselelect, LastKeyDown, std::move(caretInTag)});

    panelPC = new QWidget(spRight);
    panelPC->setObjectName(QStringLiteral("panelPC"));
    auto* pcLayout = new QVBoxLayout(panelPC);
    pcLayout->setContentsMargins(0, 0, 0, 0);
    PC = new QTabWidget(panelPC);
    PC->setObjectName(QStringLiteral("PC"));
    // All four pages stay in sight: the panel takes the width their tabs need.
    PC->setUsesScrollButtons(false);
    pcLayout->addWidget(PC);
    FStructurePage = page(PC, "pgStruktura", QStringLiteral("Struktura"));
    new FirstShow(FStructurePage, [this] { StructureTree(); });
    FBackupPage = page(PC, "pgKopie", QStringLiteral("Kopie"));
    new FirstShow(FBackupPage, [this] { BackupList(); });
    page(PC, "pgNotatki", QStringLiteral("Notatki"));
    page(PC, "pgSkrypt", QStringLiteral("Skrypt"));
    spRight->addWidget(panelClient);
    spRight->addWidget(panelPC);
    spRight->setStretchFactor(0, 1);
    spRight->setStretchFactor(1, 0);
    spRight->setSizes({600, 247});
    // Only a page the user picks arrives here: the window switches pages with the signal
    // blocked and then calls PCChange itself.
    connect(PC, &QTabWidget::currentChanged, this, [this] { PCChange(PC); });

    panelBottom = new QWidget(this);
    panelBottom->setObjectName(QStringLiteral("panelBottom"));
    panelBottom->setFixedHeight(22);
    auto* bottomLayout = new QHBoxLayout(panelBottom);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    panelBottomTXT = new QLabel(panelBottom);
    panelBottomTXT->setObjectName(QStringLiteral("panelBottomTXT"));
    panelBottomTXT->setTextFormat(Qt::RichText);
    bottomLayout->addWidget(panelBottomTXT);
    panelBottom->hide();
    layout->addWidget(panelBottom);

    auto timer = [this](const char* name, int interval, bool running) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        if (running)
            t->start();
        return t;
    };
    TimerRefresh = timer("TimerRefresh", 80, true);
    TimerAutoAnalize = timer("TimerAutoAnalize", 1000, false);
    RunAutoComplete = timer("RunAutoComplete", 1000, false);
    RunAutoHint = timer("RunAutoHint", 1000, false);
    connect(TimerRefresh, &QTimer::timeout, this, [this] { TimerRefreshTimer(); });
    connect(RunAutoComplete, &QTimer::timeout, this, [this] { FCompletion->RunAutoCompleteTimer(); });
    connect(RunAutoHint, &QTimer::timeout, this, [this] { FCompletion->RunAutoHintTimer(); });
    AutoSaveClock::Join(this);
    connect(TimerAutoAnalize, &QTimer::timeout, this, [this] { TimerAutoAnalizeTimer(TimerAutoAnalize); });
    FCloseWait = new QTimer(this);
    FCloseWait->setObjectName(QStringLiteral("CloseWait"));
    FCloseWait->setSingleShot(true);
    FCloseWait->setInterval(kCloseWaitMs);
    connect(FCloseWait, &QTimer::timeout, this, [this] { CloseWaitExpired(); });

    // The link highlighter and the spell checker join the editor now; the checker has no
    // dictionary until the user picks one, and marks nothing meanwhile.
    HyperlinkHighlighter = new THyperlinkHighlighter(this);
    HyperlinkHighlighter->setObjectName(QStringLiteral("HyperlinkHighlighter"));
    HyperlinkHighlighter->SetDocumentWindowRules();
    HyperlinkHighlighter->SetEditor(Edytor->Core());
    ecSpellChecker = new TecSpellChecker(this);
    ecSpellChecker->setObjectName(QStringLiteral("ecSpellChecker"));
    ecSpellChecker->SetEditor(Edytor->Core());
    FCompletion = std::make_unique<TDocumentCompletion>(
        *Edytor, TDocumentCompletion::Window{*this, FHost, *this, fSyntaxLocal, *RunAutoComplete, *RunAutoHint});
    // Shift+Enter opens the completion list on the document as it is now.
    auto readDocumentAnew = [this] {
        if (Providers())
            Providers()->HTMLParser().SetFirstRun(true);
    };
    FAssist = std::make_unique<TDocumentAssist>(
        *Edytor->Core(),
        TDocumentAssist::Window{*TextSource, fSyntaxLocal, fSyntax, *FMultiSelection, *RunAutoComplete, *RunAutoHint,
                                FCompletion->List(), LockAutoDeselelect, LastKeyDown, this,
                                std::move(readDocumentAnew)});
}

void TfOkno::CreateContextMenu()
{
    Edytor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edytor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ContextMenu()->popup(Edytor->mapToGlobal(at)); });

    // The items belong to the window until the menu is made (ContextMenu): scripts and the
    // key filter reach them by name and key from the start.
    auto ustawienia = std::make_unique<MenuDraft>(QStringLiteral("Ustawienia"), QStringLiteral("mnUstawienia"),
                                                  &mnUstawienia);
    auto override = [this, &ustawienia](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setData(0);
        // The trigger toggles the check mark; the handler makes the value the document's own.
        connect(a, &QAction::triggered, this, [this, a] { OpcjeEdytora(a); });
        ustawienia->Add(a);
        return a;
    };
    mnZawijanieLinii = override("mnZawijanieLinii", QStringLiteral("Zawijanie linii"));
    mnMechanizmFoldow = override("mnMechanizmFoldow", QStringLiteral("Mechanizm foldów"));
    mnNumerowanieLinii = override("mnNumerowanieLinii", QStringLiteral("Numerowanie linii"));
    mnPodswietlanieLinii = override("mnPodswietlanieLinii", QStringLiteral("Podświetlanie aktywnej linii"));
    mnWyswietlanieZnakowSpecjalnych =
        override("mnWyswietlanieZnakowSpecjalnych", QStringLiteral("Wyświetlanie znaków specjalnych"));
    mnLuznyKursor = override("mnLuznyKursor", QStringLiteral("Luźny kursor"));
    ustawienia->AddSeparator();
    mnAutoSelect = new QAction(QStringLiteral("Automatyczne zaznaczanie"), this);
    mnAutoSelect->setObjectName(QStringLiteral("mnAutoSelect"));
    mnAutoSelect->setCheckable(true);
    ustawienia->Add(mnAutoSelect);

    auto panel = std::make_unique<MenuDraft>(QStringLiteral("Panel narzędzi"), QStringLiteral("mnPanelNarzedziowy"),
                                             &mnPanelNarzedziowy);
    // The embedded editors of the side pages have no side panel of their own.
    panel->SetVisible(fTypOkna != TypOsadzony);
    auto side = [this, &panel](const char* name, const QString& caption, int tag, const char* key) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        a->setShortcut(QKeySequence(QString::fromLatin1(key)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { mnPanelNarzedziowyClick(a); });
        panel->Add(a);
        return a;
    };
    mnPanelBoczny = side("mnPanelBoczny", QStringLiteral("Pokaż panel"), -1, "Ctrl+T");
    mnPanelBoczny->setCheckable(true);
    panel->AddSeparator();
    mnStruktura = side("mnStruktura", QStringLiteral("Struktura"), 0, "Ctrl+Alt+1");
    mnKopie = side("mnKopie", QStringLiteral("Kopie"), 1, "Ctrl+Alt+2");
    mnNotatki = side("mnNotatki", QStringLiteral("Notatki"), 2, "Ctrl+Alt+3");
    mnSkrypt = side("mnSkrypt", QStringLiteral("Skrypt"), 3, "Ctrl+Alt+4");

    auto narzedzia = std::make_unique<MenuDraft>(QStringLiteral("Narzędzia"), QStringLiteral("mnNarzedzia"),
                                                 &mnNarzedzia);
    mnFormatowanieKodu = new QAction(QStringLiteral("Formatowanie kodu"), this);
    mnFormatowanieKodu->setObjectName(QStringLiteral("mnFormatowanieKodu"));
    mnFormatowanieKodu->setData(1);
    mnPorownajDokument = new QAction(QStringLiteral("Porównaj dokument z..."), this);
    mnPorownajDokument->setObjectName(QStringLiteral("mnPorownajDokument"));
    mnPorownajDokument->setData(2);
    for (QAction* a : {mnFormatowanieKodu, mnPorownajDokument}) {
        connect(a, &QAction::triggered, this, [this, a] { NarzedziaClick(a); });
        narzedzia->Add(a);
    }
    CreateCommandItems(std::move(ustawienia), std::move(panel), std::move(narzedzia));
}

QMenu* TfOkno::ContextMenu()
{
    if (popupMenu)
        return popupMenu;
    popupMenu = FContextMenu->Build(this, this);
    CopyEditorMenu();
    connect(popupMenu, &QMenu::aboutToShow, this, [this] { popupEdytorPopup(popupMenu); });
    ShowElementInMenu();
    UpdateToolsMenu();
    return popupMenu;
}

void TfOkno::CopyEditorMenu()
{
    QMenu* source = FHost.popupEditor();
    if (!source)
        return;
    for (QAction* item : source->actions()) {
        // An item bound to a shared command is that command; a plain one is its caption.
        QAction* copy = item->isSeparator() ? nullptr : item;
        if (!copy) {
            copy = new QAction(popupMenu);
            copy->setSeparator(true);
        } else if (item->parent() == source) {
            copy = new QAction(item->text(), popupMenu);
        }
        const int position = item->property("HelpContext").toInt();
        const QList<QAction*> items = popupMenu->actions();
        if (position > 0 && position < items.size())
            popupMenu->insertAction(items.at(position), copy);
        else
            popupMenu->addAction(copy);
    }
}

void TfOkno::CreateMenuItems()
{
    auto item = [this](QMenu* menu, int index) {
        auto* a = new QAction(menu);
        a->setData(fLP);
        a->setCheckable(menu == FHost.mnOkno());
        a->setProperty("DocumentWindow", true);
        connect(a, &QAction::triggered, menu, [host = &FHost, a] { host->OknoDokumentuClick(a); });
        const QList<QAction*> items = menu->actions();
        if (index >= 0 && index < items.size())
            menu->insertAction(items.at(index), a);
        else
            menu->addAction(a);
        return a;
    };
    zakladkaItemMenu = item(FHost.popupZakladki(), -1);
    glownaItemMenu = item(FHost.mnOkno(), 7);
}

void TfOkno::InstallCodingCheck()
{
    // A new document is written without a byte-order mark; how text without one is decoded
    // is the main window's coding detection.
    InstallDetectEncoding(*TextSource->Lines(), FHost.DetectEncodingHandler());
}

void TfOkno::FormCreate()
{
    PCD->tabBar()->hide();
    PCD->setCurrentWidget(pgDokument);
    WprowadzUstawieniaEdytora();
    scrollBottom->hide();
    scrollRight->hide();
    XParser = std::make_unique<XParserCheck>(*this, *fWarianty, this);
    XParser->OnDone = [this] { onXParserResult(); };
    // The language services read their vocabularies from the program's data folder; an
    // embedded editor has its own, as it may hold another language than its document.
    FCompletion->ReadProviders(Folders().programFolder);
    LastLinesCount = Lines().Count();
    FHltToken = -1;
    TSyntMemoCore* core = Edytor->Core();
    core->OnTextChanged = [this](TSyntMemoCore* s, int pos, int count, int lineChange) {
        EdytorTextChanged(s, pos, count, lineChange);
    };
    core->OnCaretPosChanged = [this](TSyntMemoCore* s) { EdytorCaretPosChanged(s); };
    core->OnGetTokenHint = [this](TSyntMemoCore* s, int token, QString& hint) { EdytorGetTokenHint(s, token, hint); };
    core->OnGetStyleEntry = [this](TSyntMemoCore* s, int pos, TStyleEntries& list, int& next) {
        EdytorGetStyleEntry(s, pos, list, next);
    };
    core->OnAfterLineDraw = [this](TSyntMemoCore* s, QRect r, int line) { EdytorAfterLineDraw(s, r, line); };
    CreateKeyHandlers();
    ConnectFileListDrops(*core);
    // Every document shows the program's one font size.
    ChangeFontSize(-1);
}

TfOkno::~TfOkno()
{
    FormDestroy();
    AutoSaveClock::Leave(this);
    XParser.reset();
    // The tree lets go of the editor before it goes, ending a build that is still running.
    if (SyntaxTreeView) {
        SyntaxTreeView->OnLoadProgress = nullptr;
        SyntaxTreeView->SetSyntaxMemo(nullptr);
    }
    // The companions and the editor go before the text source they work on.
    delete HyperlinkHighlighter;
    delete ecSpellChecker;
    FCompletion.reset();
    delete Edytor;
    delete TextSource;
    if (glownaItemMenu)
        delete glownaItemMenu.data();
    if (zakladkaItemMenu)
        delete zakladkaItemMenu.data();
    if (fPage && !FTabGone)
        RemoveTab();
    fWarianty.reset();
}

void TfOkno::FormDestroy()
{
    FMultiSelection->ClearMemSearchSel();
    FMultiSelection->ClearMultiSelectSel();
    if (FHost.lastOkno() == this)
        FHost.SetLastOkno(nullptr);
    if (FHost.lastEdytor() == Edytor)
        FHost.SetLastEdytor(nullptr);
}

void TfOkno::RemoveTab()
{
    QWidget* sheet = fPage;
    QTabWidget* tabs = tabSetOf(sheet);
    // The window leaves the tab first, so that freeing the tab does not free it again.
    setParent(FHost.HostWidget());
    hide();
    fPage = nullptr;
    if (tabs) {
        const QSignalBlocker block(tabs);
        const int index = tabs->indexOf(sheet);
        // The tab moves one place left first: removing it then makes its left neighbour the
        // current tab, and the first tab hands over to the next one.
        if (index > 0)
            tabs->tabBar()->moveTab(index, index - 1);
        tabs->removeTab(tabs->indexOf(sheet));
    }
    delete sheet;
    if (tabs && !FHost.LockAll())
        FHost.MDITabSetChange(tabs);
    if (FHost.MDITabSet()->count() == 0 && FHost.MDITabSet2()->count() == 0)
        FHost.OdswiezStatusyGlowne();
}

void TfOkno::FormActivate(QObject* Sender)
{
    if (Sender && (FHost.LockAll() || FHost.lastOkno() == this))
        return;
    // Every step below may end in a call that closes this window; it then stops.
    const QPointer<TfOkno> alive(this);
    auto gone = [&] { return !alive || fClosing; };
    FHost.SetLastOkno(this);
    EdytorScroll(Edytor);
    ParkedTimersResume();
    FHost.AktualizujPasekStatusu(this, true);
    if (gone())
        return;
    FHost.KonsolaUstawFolder(KonsolaFolder);
    if (gone())
        return;
    FHost.SetLastEdytor(Edytor);
    FHost.RetargetTools(Edytor);
    // A remote document's file is the program's private copy: the title names its address,
    // without the password.
    FHost.SetMCaption(fShowName.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive)
                          ? FtpUrlWithoutPassword(fShowName)
                          : fFileName);
    if (gone())
        return;
    ShowVariants();
    if (gone())
        return;
    for (QAction* a : FHost.mnOkno()->actions())
        if (a->property("DocumentWindow").toBool())
            a->setChecked(a == glownaItemMenu);
    if (QTabWidget* tabs = tabSetOf(fPage)) {
        if (tabs->currentWidget() != fPage)
            tabs->setCurrentWidget(fPage);
        if (gone())
            return;
    }
    if (Edytor->isVisible() && Edytor->isEnabled())
        Edytor->setFocus();
    FHost.AktualizujPasekStatusu(this, false);
    if (gone())
        return;
    FHost.OdswiezStatusyGlowne();
}

void TfOkno::FormDeactivate()
{
    if (FHost.lastOkno() == this)
        FHost.SetLastOkno(nullptr);
}

// ---- what the main window and the language services read ----

TCaretPos TfOkno::CaretPos() const { return Edytor->Core()->CaretPos(); }

int TfOkno::CaretStrPos() const { return Edytor->Core()->CaretPosToStrPos(Edytor->Core()->CaretPos()).Value(); }

bool TfOkno::OverwriteMode() const { return Edytor->ReplaceMode(); }

int TfOkno::SelStart() const { return Edytor->Core()->SelStart(); }

int TfOkno::SelLength() const { return Edytor->Core()->SelLength(); }

bool TfOkno::Modified() const { return TextSource->Lines()->Modified(); }

const TSyntMemoStrings& TfOkno::Lines() const { return *TextSource->Lines(); }

void TfOkno::ClearMemSearchSel() { FMultiSelection->ClearMemSearchSel(); }

void TfOkno::ApplyMultiSelectSel(const QString& Code) { FMultiSelection->ApplyMultiSelectSel(Code); }

void TfOkno::Select(int N) { FMultiSelection->Select(N); }

QString TfOkno::NewLine() const { return Lines().NewLineBreak(); }

QString TfOkno::LexerName() const
{
    const TSyntAnalyzer* lexer = TextSource->SyntaxAnalyzer();
    return lexer ? lexer->LexerName() : QString();
}

bool TfOkno::SidePanelVisible() const { return !panelPC->isHidden(); }

int TfOkno::CaretPosToStrPos(TCaretPos P) const { return TextSource->CaretPosToStrPos(P); }

QString TfOkno::LanguageKeyAt(int Offset) const
{
    const TClientSyntAnalyzer* analysis = TextSource->SyntObj();
    const TSyntAnalyzer* lexer = analysis ? analysis->AnalyzerAtPos(Offset) : nullptr;
    return lexer ? DecodeSyntaxName(lexer->LexerName()) : QString();
}
