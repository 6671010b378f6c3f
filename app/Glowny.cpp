/*
 * Builds the program's main window, loads its settings and data files, and writes them back when
 * it goes. The constructor first makes the docks, menus, actions and pages, and FormCreate then
 * reads the files into them; the destructor releases the project and the documents before
 * FormDestroy saves and drops the stores. Most loads and saves run inside Step, which reports an
 * exception and lets the next one go on. The exit mode, kept in the data of a tray menu item,
 * decides at the end whether FormDestroy saves.
 */
#include "app/Glowny.h"
#include "app/CommandTags.h"
#include "app/StartWindows.h"
#include "app/GlownyResultsHost.h"
#include "remote/mBazaDanych.h"

#include "app/CopyIfMissing.h"
#include "app/FileBrowserPage.h"
#include "app/FileVersion.h"
#include "app/GlownyDocumentHost.h"
#include "app/GlownyScriptHost.h"
#include "app/GlownyWorkspaceHost.h"
#include "app/LexerLibraryFile.h"
#include "app/MainPrinter.h"
#include "app/MainWindowServices.h"
#include "app/OwnerMenuStatus.h"
#include "app/PanelPages.h"
#include "app/ProjectFtp.h"
#include "app/ProjectTree.h"
#include "app/SideFolding.h"
#include "app/StatisticsWindow.h"
#include "calc/SysMath.h"
#include "document/Okno.h"
#include "document/run/LumConsole.h"
#include "document/run/WariantyConfigFile.h"
#include "document/encoding/CharacterSets.h"
#include "editing/popups/ecTemplatePopup.h"
#include "editing/search/ecMultiReplace.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/ExceptionReport.h"
#include "platform/MenuItem.h"
#include "platform/MenuItemWidget.h"
#include "platform/ShortCut.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "storage/LumFMXMLReader.h"
#include "storage/database/LumConfig.h"
#include "workspace/ProjectFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

// Plain concatenation, so dataFolder has to end with its own separator.
QString dataFile(const char* name) { return Folders().dataFolder + QString::fromLatin1(name); }

// A page of a panel and the member of the window that keeps it.
struct PanelPage {
    // The address of the window's pointer, through which pageControl stores the page it makes.
    QWidget** member;
    const char* name;
    QString caption;
};

// Pages get their index from their place in the list, starting at 0. The tab widget belongs to the
// panel and the pages to the tab widget, so the pointers stored in the window do not own them.
QTabWidget* pageControl(QDockWidget* panel, const char* name, std::initializer_list<PanelPage> pages)
{
    auto* pc = new QTabWidget(panel);
    pc->setObjectName(QString::fromLatin1(name));
    for (const PanelPage& page : pages) {
        *page.member = new QWidget(pc);
        (*page.member)->setObjectName(QString::fromLatin1(page.name));
        pc->addTab(*page.member, page.caption);
    }
    panel->setWidget(pc);
    return pc;
}

}  // namespace

TfGlowny::TfGlowny(QWidget* parent, MainWindowServices* Services) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fGlowny"));
    // Made before the widgets, because CreateMenus and the registrations below reach it through
    // WorkspaceServices().
    FWorkspaceHost = std::make_unique<GlownyWorkspaceHost>(*this);
    FListaKodowanie = std::make_unique<TCharsetList>();
    FPanelPages = std::make_unique<PanelPages>();
    CreateComponents();
    CreateSearchDialogs();
    CreateMenus();
    CreateSettingsParts();
    CreateScriptHost();
    CreateToolbarBands();
    CreateToolsAndHelpItems();
    CreateCompileParts();
    ConnectPanelPages();
    RegisterFtpPage();
    RegisterDatabasePage();
    RegisterPlacesPage();
    FFileBrowser = RegisterFileBrowserPage(*this);
    RegisterStatisticsWindow(WorkspaceServices());
    CreateProjectParts();
    // The cast is unchecked: what Documents() returns has to be a GlownyDocumentHost.
    static_cast<GlownyDocumentHost&>(Documents()).CreatePalette();
    FSideFolding = new SideFolding(this, *FPanelSides);
    if (Services)
        Services->SetWindow(this);
    // Loading waits until the parts above exist: it switches tabs, hides a command and fills
    // SyntaxManager, SyntStyles and the clipboard buttons.
    FormCreate();
    WatchTypingUntilStartWindows();
}

TfGlowny::~TfGlowny()
{
    // The documents going with the window are no change the next start should hear of.
    FSessionRecording = false;
    // The database window's SQL editor is a document window: it goes while the document
    // host it reports to still lives.
    delete fBaza.data();
    // The list outlives this part of the window (children go with QObject), and hiding the
    // widgets as they go moves the focus, which runs another idle update.
    ActionList->OnUpdate = nullptr;
    ActionList->OnUpdated = nullptr;
    // It watches the window and its document area, which are going now.
    delete FSideFolding;
    FSideFolding = nullptr;
    // A program of the console is ended without its end being heard; its wait cursor goes now.
    Konsola->OnChangeStatus = nullptr;
    // Override cursors are a stack kept by the application, so one left on it would outlast the
    // window.
    if (FKonsolaKursor)
        QApplication::restoreOverrideCursor();
    ReleaseProject();
    // The documents go while FConfig, the XML buffers and the calculator still exist; FormDestroy
    // drops those three.
    FDocumentHost.reset();
    // What it saves is still alive here: SyntStyles is a child of the window and FMultiReplace a
    // member, and both go only after this body has ended.
    FormDestroy();
    FScriptHost.reset();
    FWorkspaceHost.reset();
}

// Usable from the first lines of the constructor, which make the host, until the destructor's last
// line resets it.
WorkspaceHost& TfGlowny::WorkspaceServices() { return *FWorkspaceHost; }

FileBrowserPage* TfGlowny::FileBrowser() const { return FFileBrowser; }

// Runs Body and turns an exception into a message and the result false, so that the caller can go
// on with its next step. What Body changed before it threw stays changed. ShowCurrentException
// takes no argument and so has to be called inside the handler, where the exception is still the
// current one.
bool TfGlowny::Step(const std::function<void()>& Body)
{
    try {
        Body();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void TfGlowny::CreateComponents()
{
    // QMainWindow matches docks to a saved layout by object name: a renamed dock would no longer
    // find its place in a layout stored under the old name.
    auto dock = [this](const char* name, const QString& caption, Qt::DockWidgetArea area) {
        auto* panel = new QDockWidget(caption, this);
        panel->setObjectName(QString::fromLatin1(name));
        addDockWidget(area, panel);
        return panel;
    };
    panelKatalogow = dock("panelKatalogow", QStringLiteral("Katalogi"), Qt::LeftDockWidgetArea);
    // This order gives Miejsca index 0, Projekt 1, Katalog 2 and FTP 3. FormCreate opens index 0,
    // but finds pgProjekt by its pointer, so that page may move.
    PCKatalogi = pageControl(panelKatalogow, "PCKatalogi",
                             {{&pgMiejsca, "pgMiejsca", QStringLiteral("Miejsca")},
                              {&pgProjekt, "pgProjekt", QStringLiteral("Projekt")},
                              {&pgKatalog, "pgKatalog", QStringLiteral("Katalog")},
                              {&pgFTP, "pgFTP", QStringLiteral("FTP")}});
    // Connected after the pages are in: adding the first one already made it current, and that
    // change is not meant to reach PCKatalogiChange while the window is half built.
    connect(PCKatalogi, &QTabWidget::currentChanged, this, [this] { PCKatalogiChange(); });
    panelNarzedzi = dock("panelNarzedzi", QStringLiteral("Narzędzia"), Qt::BottomDockWidgetArea);
    PCNarzedzia = pageControl(panelNarzedzi, "PCNarzedzia",
                              {{&pgKonsola, "pgKonsola", QStringLiteral("Konsola")},
                               {&pgBazyDanych, "pgBazyDanych", QStringLiteral("Bazy danych")}});
    CreateConsolePage();
    panelWynikow = dock("panelWynikow", QStringLiteral("Pomoc i wyniki"), Qt::BottomDockWidgetArea);
    PCWyniki = pageControl(panelWynikow, "PCWyniki",
                           {{&pgPodpowiedzi, "pgPodpowiedzi", QStringLiteral("Podpowiedzi")},
                            {&pgPomoc, "pgPomoc", QStringLiteral("Pomoc")},
                            {&pgWyniki, "pgWyniki", QStringLiteral("Wyniki")}});
    // The two bottom panels share their area side by side, as two columns.
    splitDockWidget(panelNarzedzi, panelWynikow, Qt::Horizontal);
    // Empty pages ask for no room; the panels start at a size their contents can use.
    resizeDocks({panelKatalogow}, {250}, Qt::Horizontal);
    resizeDocks({panelNarzedzi, panelWynikow}, {200, 200}, Qt::Vertical);

    // The document area; the tab sets of the documents take it.
    auto* documents = new QWidget(this);
    documents->setObjectName(QStringLiteral("panelDokumenty"));
    // Keeps the docks from squeezing the document area away.
    documents->setMinimumSize(200, 120);
    setCentralWidget(documents);

    toolBarSchowki = new QToolBar(QStringLiteral("Pasek narzędzi: Schowki"), this);
    toolBarSchowki->setObjectName(QStringLiteral("toolBarSchowki"));
    for (int i = 0; i < ClipboardSlots::Count; ++i) {
        SH[i] = toolBarSchowki->addAction(QString::number(i));
        SH[i]->setObjectName(QStringLiteral("SH%1").arg(i));
        // Consecutive tags: button 3 carries FirstClipboardSlot + 3. The document's OknoRun is
        // handed the action itself, and with it this number.
        SH[i]->setData(CommandTag::FirstClipboardSlot + i);
        // Stays off until OdswiezSchowki finds both a current document and content in the slot.
        SH[i]->setEnabled(false);
        // A slot button pastes its slot into the current document, as "Wklej z..." does there.
        connect(SH[i], &QAction::triggered, this, [this, i] {
            // The cast gives null without a current window as well as for one that is no TfOkno;
            // the click then does nothing.
            if (auto* okno = qobject_cast<TfOkno*>(ActiveOkno()))
                okno->OknoRun(SH[i]);
        });
    }
    addToolBar(Qt::TopToolBarArea, toolBarSchowki);
    CreateVariantsToolBar();
    CreateStatusBar();

    // Has to exist before CreateMenus, which gives it the menu of lexers. Its library is read much
    // later, in WczytajDaneDoProgramu, once the settings are loaded.
    SyntaxManager = new TSyntaxManager(this);
    SyntaxManager->setObjectName(QStringLiteral("SyntaxManager"));
    SyntStyles = new TSyntStyles(this);
    SyntStyles->setObjectName(QStringLiteral("SyntStyles"));
    // One code-template popup for all documents: activating a document hands it that
    // document's editor.
    auto* templatePopup = new TTemplatePopup(this);
    templatePopup->setObjectName(QStringLiteral("TemplatePopup"));
    TemplatePopup = templatePopup;
    FMultiReplace = std::make_unique<MultiReplaceData>(this);
    ecMultiReplace = FMultiReplace->Set();
    CreateAutoReplace();
    // Likewise one printer.
    ecSyntPrinter = CreateMainPrinter(this);

    // Only set up here, not started; FormDestroy stops it.
    TimerStart = new QTimer(this);
    TimerStart->setObjectName(QStringLiteral("TimerStart"));
    TimerStart->setInterval(200);
    // Most ticks only count (the splash fade); the ticks that do a step say so themselves.
    TActionList::IgnoreTicksOf(TimerStart);

    popupTray = new QMenu(this);
    popupTray->setObjectName(QStringLiteral("popupTray"));
    mnPrzywrocProgram = popupTray->addAction(QStringLiteral("Przywróć program"), this, [this] { mnPrzywrocProgramClick(); });
    mnKoniecTray = popupTray->addAction(QStringLiteral("Koniec"), this, [this] { mnKoniecTrayClick(); });
    // This data is the window's exit mode, read by ExitMode() and changed by SetExitMode(). It is
    // set here so that it has a value before anything can close the window.
    mnKoniecTray->setData(int(ExitClose));
    TrayIcon = new QSystemTrayIcon(this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setContextMenu(popupTray);
    TrayIcon->setToolTip(QStringLiteral("Taldrix 2014"));
    // Only a click or a double click restores the window; a request for the context menu is left
    // to popupTray.
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            mnPrzywrocProgramClick();
    });

    // Any state other than active, hidden and suspended included, counts as leaving the program.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            ApplicationEventsActivate();
        else
            ApplicationEventsDeactivate();
    });
}

void TfGlowny::CreateMenus()
{
    // Comes first, since the action helper below creates its commands in this list.
    ActionList = new TActionList(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    ActionList->SetShortcutScope(this, Qt::WindowShortcut);
    // Makes a command with a name, a caption and, if given, a shortcut. What it does and where it
    // appears is up to the caller, who sets OnExecute or OnUpdate and adds Action() to a menu.
    auto action = [this](const char* name, const QString& caption, const char* shortCut = nullptr) {
        auto* a = new TAction(ActionList);
        a->setObjectName(QString::fromLatin1(name));
        a->SetCaption(caption);
        if (shortCut)
            a->SetShortCut(TextToShortCut(QString::fromLatin1(shortCut)));
        return a;
    };
    // Commands whose windows are not part of the program yet stay disabled rather than
    // doing nothing when chosen.
    auto waiting = [](TAction* a) { a->OnUpdate = [](TAction* self) { self->SetEnabled(false); }; };

    mnPlik = menuBar()->addMenu(QStringLiteral("&Plik"));
    mnPlik->setObjectName(QStringLiteral("mnPlik"));
    acKoniec = action("acKoniec", QStringLiteral("Koniec"));
    acKoniec->OnExecute = [this](TAction*) { acKoniecExecute(); };
    acUstawieniaDrukarki = action("acUstawieniaDrukarki", QStringLiteral("Ustawienia drukarki"));
    acUstawieniaDrukarki->OnExecute = [this](TAction*) { ExecutePrinterSetup(this); };
    mnPlik->addAction(acUstawieniaDrukarki->Action());
    // Does not go through acKoniec: this item sets the mode to ExitForReal before closing, whereas
    // acKoniec closes with the mode left as it is.
    mnKoniec = mnPlik->addAction(QStringLiteral("Koniec"), this, [this] { mnKoniecTrayClick(); });
    mnKoniec->setObjectName(QStringLiteral("mnKoniec"));

    mnWidok = menuBar()->addMenu(QStringLiteral("&Widok"));
    mnWidok->setObjectName(QStringLiteral("mnWidok"));
    mnPanelNarzedzi = mnWidok->addMenu(QStringLiteral("Panel narzędzi"));
    mnPanelNarzedzi->setObjectName(QStringLiteral("mnPanelNarzedzi"));
    const std::pair<const char*, const char*> sidePages[] = {
        {"mnPokazPanel", "Pokaż panel"}, {"mnStruktura", "Struktura"}, {"mnKopie", "Kopie"},
        {"mnNotatki", "Notatki"},         {"mnSkrypt", "Skrypt"},
    };
    // The tags run from -1 for "Pokaż panel" through 0 for "Struktura" to 3 for "Skrypt". They
    // follow the order of sidePages, so a row put in the middle renumbers those after it.
    int tag = -1;
    for (const auto& [name, caption] : sidePages) {
        // The lambda copies tag before setData raises it below, so an item's click and its data
        // carry the same number.
        QAction* item = mnPanelNarzedzi->addAction(QString::fromUtf8(caption), this,
                                                   [this, tag] { mnPanelNarzedziowyClick(tag); });
        item->setObjectName(QString::fromLatin1(name));
        item->setData(tag++);
    }
    // Checked each time the menu opens, because documents come and go; the call below covers the
    // time before the first opening.
    connect(mnWidok, &QMenu::aboutToShow, this, [this] { mnPanelNarzedzi->setEnabled(ActiveOkno() != nullptr); });
    mnPanelNarzedzi->setEnabled(false);

    mnDokument = menuBar()->addMenu(QStringLiteral("&Dokument"));
    mnDokument->setObjectName(QStringLiteral("mnDokument"));
    mnKolorowanieSkladni = mnDokument->addMenu(QStringLiteral("Kolorowanie składni"));
    mnKolorowanieSkladni->setObjectName(QStringLiteral("mnKolorowanieSkladni"));
    FLexersMenu = new TMenuItem(this);
    FLexersMenu->setObjectName(QStringLiteral("LexersMenu"));
    FLexersMenu->SetCaption(QStringLiteral("Kolorowanie składni"));
    // SyntaxManager works with a TMenuItem, not a QMenu; the binding on the next line ties that
    // item to the visible submenu.
    SyntaxManager->SetLexersMenu(FLexersMenu);
    new TMenuItemBinding(FLexersMenu, mnKolorowanieSkladni);
    CreateCodingMenus();
    ConnectDocumentMenus();
    CreatePreviewAction();
    CreateHelpWindows();
    static_cast<GlownyDocumentHost&>(Documents()).CreateHintsPanel(PanelPageWindows());

    mnOkno = menuBar()->addMenu(QStringLiteral("&Okno"));
    mnOkno->setObjectName(QStringLiteral("mnOkno"));
    // Seven fixed items; each document window puts its own item in at index 7.
    const auto documentAction = [&](const char* name, const QString& caption, const char* shortCut = nullptr) {
        TAction* a = action(name, caption, shortCut);
        // The disabling handler holds until something assigns the action another OnUpdate.
        waiting(a);
        mnOkno->addAction(a->Action());
    };
    // The calls from here to the second separator fill indexes 0 to 6. An item added or removed
    // among them shifts the place where the document windows insert theirs.
    documentAction("acNastepneOkno", QStringLiteral("Następne"), "Ctrl+Tab");
    // Tab and Shift+Tab indent and unindent in the focused editor.
    documentAction("acPoprzednieOkno", QStringLiteral("Poprzednie"), "Shift+Ctrl+Tab");
    mnOkno->addSeparator();
    documentAction("acZamknij", QStringLiteral("Zamknij"), "Ctrl+W");
    documentAction("acZamknijWszystkie", QStringLiteral("Zamknij wszystkie"));
    documentAction("acZamknijWszystkiePozaBiezacym", QStringLiteral("Zamknij wszystkie poza bieżącym"));
    mnOkno->addSeparator();

    mnPomoc = menuBar()->addMenu(QStringLiteral("Pomo&c"));
    mnPomoc->setObjectName(QStringLiteral("mnPomoc"));
    acCzyWieszZe = action("acCzyWieszZe", QStringLiteral("Pokaż porady do Taldrixa"));
    waiting(acCzyWieszZe);
    mnPomoc->addAction(acCzyWieszZe->Action());
    TAction* acOprogramie = action("acOprogramie", QStringLiteral("O programie"));
    WorkspaceServices().BindWindowAction(acOprogramie, QStringLiteral("TfAbout"));
    mnPomoc->addAction(acOprogramie->Action());
    CreateDocumentActions();
    CreateCloseActions();
    CreateEditorActions();
    CreateMainMenus();
    CreateCommandActions();
    CreateDocumentationAction();
    RegisterStartWindows(*FWorkspaceHost);
    CreateWelcomeActions();
    // Editor commands are asked about first; OdswiezStatusy sees only what UpdateEditorAction left
    // unhandled. The handler is set after the menu commands are made, and the update below gives
    // them their first state.
    ActionList->OnUpdate = [this](TAction* a, bool& handled) {
        UpdateEditorAction(a, handled);
        if (!handled)
            OdswiezStatusy(a, handled);
    };
    ActionList->UpdateActions();
}

// Reads files and settings in an order that matters: defaults are copied before they are loaded,
// the store is opened before LoadConfig, and the console folder and the lexer library are dealt
// with after it. Each part has its own Step or guards its parts itself, so that one bad file does
// not stop the start.
void TfGlowny::FormCreate()
{
    const AppFolders& folders = Folders();
    Step([&] { SetMCaption(); });
    // Has to be asked before TLumConfig opens the same file below: once the file exists, a first
    // start looks like any other.
    Step([&] { firstRun = !QFileInfo::exists(dataFile("config.db")); });
    lastFontSize = 10;
    Step([&] {
        for (const char* name : {"data/Data.ecs", "data/Data.mrt", "data/Data.ari", "data/Data.ini"})
            CopyIfMissing(QString::fromLatin1(name));
        CopyIfMissing(folders.programFolder + QStringLiteral("data/sfiles/sfiles.xml"),
                      dataFile("data/sfiles/sfiles.xml"));
        // The library changes its place on the way: data/LexLib.lxl of the program folder becomes
        // data/lexers/LexLib.lxl in the data folder.
        CopyIfMissing(folders.programFolder + QStringLiteral("data/LexLib.lxl"), dataFile("data/lexers/LexLib.lxl"));
    });
    // Without the file of tips the command has nothing to show, so it is hidden.
    Step([&] { acCzyWieszZe->SetVisible(QFileInfo::exists(folders.languageFolder + QStringLiteral("tipsy.txt"))); });
    Step([&] {
        // Hidden, not removed: the pages after it keep their indexes.
        PCKatalogi->setTabVisible(PCKatalogi->indexOf(pgProjekt), false);
        genMax = true;
        // Emptied before LoadConfig, so a name set while the settings load is still there when
        // WczytajDaneDoProgramu chooses the library.
        SyntaxManagerFileName.clear();
        PCKatalogi->setCurrentIndex(0);
        PCWyniki->setCurrentIndex(0);
        PCNarzedzia->setCurrentIndex(0);
    });
    Step([&] {
        FXMLBuffers = std::make_unique<TXMLBuffers>();
        FKalkulator = std::make_unique<TObliczenia>();
    });
    Step([&] { WczytajPlugins(); });
    WczytajSzablony();
    Step([&] {
        const QString fileName = dataFile("config.db");
        // Without a usable database the user gets a message and the start goes on, with FConfig
        // set but LumDB() empty.
        FConfig = std::make_shared<TLumConfig>(fileName, true);
        // The store has told which file it fell back to; this says that none was usable.
        if (!FConfig->LumDB())
            App().ShowMessageError(QStringLiteral("Nie udało się zapisać pliku konfiguracyjnego. Sprawdź prawa do "
                                                  "zapisu pliku.\r\nPlik: ") +
                                   fileName);
    });
    // The starting value, set before LoadConfig so that a folder from the settings can replace it;
    // KonsolaUstawFolder comes after both.
    Step([&] { KonsolaFolder = QDir::currentPath(); });
    Step([&] { LoadConfig(true); });
    Step([&] { KonsolaUstawFolder(); });
    Step([&] { WczytajMenuCodePages(); });
    // The templates are set up by their own window.
    WczytajDaneDoProgramu();
    Step([&] { WczytajKodowaniaZnakow(); });
    // The pages the settings put in front get their windows now.
    Step([&] { ShowCurrentPanelPages(); });
}

// Loads the clipboard slots, the lexer library, the styles and the replacement lists. Needs the
// settings to be loaded already, because the library is chosen by SyntaxManagerFileName.
void TfGlowny::WczytajDaneDoProgramu()
{
    for (int i = 0; i < ClipboardSlots::Count; ++i) {
        const QString name = ClipboardSlots::FileName(Folders().dataFolder, i);
        if (QFileInfo::exists(name))
            Step([&] { Schowki.Load(i, name); });
    }
    // Once after the whole loop, as it goes through all slot buttons itself.
    Step([&] { OdswiezSchowki(); });

    Step([&] {
        const LexerLibraryFile file = ChooseLexerLibraryFile(SyntaxManagerFileName, Folders());
        // The name to keep and the file to read are separate answers: the name is stored even when
        // loadFrom is empty and nothing is loaded.
        SyntaxManagerFileName = file.fileName;
        if (!file.loadFrom.isEmpty())
            SyntaxManager->LoadFromFile(file.loadFrom);
    });

    const QString styles = dataFile("data/Data.ecs");
    // A styles file that exists but fails to load sets FStylesUnread, and FormDestroy then leaves
    // it on the disk instead of writing over it. A missing file does not touch the flag.
    if (QFileInfo::exists(styles))
        FStylesUnread = !Step([&] { SyntStyles->LoadFromFile(styles); });
    Step([&] { FMultiReplace->Load(dataFile("data/Data.mrt")); });
    UpdateToolsMenu();
    LoadAutoReplace();
}

// Saves what the window keeps and then drops the stores. It runs from the destructor, after the
// documents are gone, so nothing here may ask for the current document.
void TfGlowny::FormDestroy()
{
    TimerStart->stop();
    // With ExitForInstaller nothing is written here: settings, styles, replacement lists and
    // clipboard slots stay on the disk as they are.
    if (ExitMode() != ExitForInstaller) {
        Step([&] { SaveConfig(); });
        // Each file on its own: one that cannot be written does not keep the others from it.
        if (!FStylesUnread)
            Step([&] { SyntStyles->SaveToFile(dataFile("data/Data.ecs")); });
        SaveAutoReplace();
        Step([&] { FMultiReplace->Save(dataFile("data/Data.mrt")); });
        for (int i = 0; i < ClipboardSlots::Count; ++i)
            Step([&] { Schowki.Save(i, ClipboardSlots::FileName(Folders().dataFolder, i)); });
    }
    FKalkulator.reset();
    FXMLBuffers.reset();
    // Only after SaveConfig above. The pointer is shared, so a part that holds its own copy keeps
    // the configuration alive.
    FConfig.reset();
}

int TfGlowny::ExitMode() const { return mnKoniecTray->data().toInt(); }

void TfGlowny::SetExitMode(int Mode) { mnKoniecTray->setData(Mode); }

// Has to run again whenever the current document or a slot changes. A filled slot without a
// document shows its hint, but its button is off.
void TfGlowny::OdswiezSchowki()
{
    const bool document = ActiveOkno() != nullptr;
    for (int i = 0; i < ClipboardSlots::Count; ++i) {
        SH[i]->setToolTip(Schowki.Hint(i));
        SH[i]->setEnabled(document && Schowki.HasContent(i));
    }
}

// For version 1.4 and S "a.txt" the title reads "Taldrix 2014 - v1.4 {64bit} [a.txt]"; with S
// empty the brackets are left out.
void TfGlowny::SetMCaption(const QString& S)
{
    QString caption = QStringLiteral("Taldrix 2014 - v") + VersionText(true) + QStringLiteral(" {64bit}");
    if (!S.isEmpty())
        caption += QStringLiteral(" [") + S + u']';
    setWindowTitle(caption);
}

// The mode has to be set first, because close() delivers the close event before it returns.
void TfGlowny::mnKoniecTrayClick()
{
    SetExitMode(ExitForReal);
    acKoniecExecute();
}

void TfGlowny::acKoniecExecute() { close(); }

void TfGlowny::mnPrzywrocProgramClick()
{
    // With FTrayTag set, showNormal also undoes a minimized or maximized state, and the window is
    // brought to the front; otherwise it is only made visible, in the state it had.
    if (FTrayTag) {
        showNormal();
        raise();
        activateWindow();
    } else {
        show();
    }
}

void TfGlowny::mnPanelNarzedziowyClick(int Tag)
{
    // The method is looked up by name at run time: the document window has to offer it as a slot
    // or invokable taking an int. After a renaming there this still compiles, but the call fails.
    if (QObject* okno = ActiveOkno())
        QMetaObject::invokeMethod(okno, "mnPanelNarzedziowyClick", Q_ARG(int, Tag));
}

void TfGlowny::ApplicationEventsDeactivate() { fActControl = QApplication::focusWidget(); }

void TfGlowny::ApplicationEventsActivate()
{
    // Null when no widget of the program had the focus on leaving; the focus is then left alone.
    if (fActControl)
        fActControl->setFocus();
}

// Searches the whole tree of children, so lists owned by nested widgets come along with ActionList
// and need no registration.
QList<TActionList*> TfGlowny::ActionLists() const { return findChildren<TActionList*>(); }

// Runs at each showing, also when the window comes back from being hidden or minimized, so
// FormShow has to bear repeated calls.
void TfGlowny::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}
