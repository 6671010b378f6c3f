#pragma once
// The main window: created once at start, it owns the program's shared pieces (lexer
// library, user styles, settings store, clipboard slots, calculator, XML cache), loads the
// user's data files when it is made and writes them back when it goes.
//
// Every step of the creation runs on its own: a step that fails is reported and the
// window opens with the others done. A data file that could not be read is never written
// back at exit, so a failed load cannot turn into the loss of the user's file.

#include "app/ClipboardSlots.h"
#include "app/ConsoleLines.h"
#include "app/DockAreas.h"
#include "app/LockKeys.h"
#include "app/MultiReplaceData.h"
#include "engine/ecMemoStrings.h"
#include "scripting/host/ScriptHostNames.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class DocumentHost;
class GlownyDocumentHost;
class GlownyWorkspaceHost;
class GlownyScriptHost;
class MainWindowServices;
class QAction;
class QComboBox;
class QDialog;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QUrl;
class ConsoleCalculation;
class TLumConsole;
class TSyntaxFormat;
class TSyntaxMemo;
class TecEmbeddedObjects;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class TAction;
class TecFormattingClearAll;
class TecSearch;
class TBaseFindDialog;
class TSyntFindDialog;
class TCharsetList;
class TCustomSyntaxMemo;
class QDragEnterEvent;
class QDropEvent;
class QMouseEvent;
class QPoint;
class TStream;
class TActionList;
class TLumConfig;
class TMenuItem;
class TObliczenia;
class TSyntStyles;
class TSyntaxManager;
class TXMLBuffers;
class TfCzekac;
class TfFTP;
class FileBrowserPage;
class TfBazaDanych;
class GlownyResultsHost;
class QPlainTextEdit;
class TfLumListView;
class TfOkno;
struct SavedDocument;
class TfPodglad;
class TfPomoc;
class WorkspaceHost;
class PascalInterpreter;
class QFileDialog;
class QTableView;
class ResultsTableModel;
class TWariantyConfigFile;
class TProjectFile;
class ProjectTree;
class ProjectFtp;
struct RunCommand;
struct PascalStatementEvent;
class PanelPages;
class SideFolding;
class TOwnerMenuStatus;
struct MenuEntryDefinition;
struct ToolbarDefinition;
struct ToolbarItemDefinition;

class TfGlowny : public QMainWindow {
    Q_OBJECT

public:
    // Values of the exit mode (the "Koniec" tray item's tag).
    enum { ExitClose = 0, ExitForReal = 1, ExitForInstaller = 2 };

    // Runs the creation (FormCreate) in the folders of Folders(). Services, when given, answer
    // for this window before the creation starts: the page windows the saved settings put in
    // front are made during it and read their settings and profiles through the services.
    explicit TfGlowny(QWidget* parent = nullptr, MainWindowServices* Services = nullptr);
    // Runs FormDestroy: saves the user's data unless the exit makes way for an installer.
    ~TfGlowny() override;

    // ---- components ----
    QDockWidget* panelKatalogow = nullptr;
    QDockWidget* panelNarzedzi = nullptr;
    QDockWidget* panelWynikow = nullptr;
    QTabWidget* PCKatalogi = nullptr;
    QTabWidget* PCNarzedzia = nullptr;
    QTabWidget* PCWyniki = nullptr;
    // The panels' pages, kept where they are made: a page may move between the first two
    // panels, and the pointer follows it where a lookup by its panel would lose it.
    QWidget* pgMiejsca = nullptr;
    QWidget* pgKatalog = nullptr;
    QWidget* pgFTP = nullptr;
    QWidget* pgBazyDanych = nullptr;
    QWidget* pgPodpowiedzi = nullptr;
    QWidget* pgPomoc = nullptr;
    QToolBar* toolBarSchowki = nullptr;
    std::array<QAction*, ClipboardSlots::Count> SH{};
    // The compiler toolbar and its variant box, which lists the current document's variants.
    QToolBar* toolBarKompilator = nullptr;
    QComboBox* Warianty = nullptr;
    TSyntaxManager* SyntaxManager = nullptr;
    TSyntStyles* SyntStyles = nullptr;
    QTimer* TimerStart = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;
    QMenu* popupTray = nullptr;
    QAction* mnPrzywrocProgram = nullptr;
    QAction* mnKoniecTray = nullptr;
    QMenu* mnPlik = nullptr;
    // "Nowy" of the File menu and of the document area's pop-up menu: the templates join both.
    QMenu* mnNowy = nullptr;
    QMenu* mnNowyGlobal = nullptr;
    // The last item of the File menu; the saving and closing commands go before it.
    QAction* mnKoniec = nullptr;
    QMenu* mnWidok = nullptr;
    QMenu* mnZwijanie = nullptr;
    QMenu* mnPanelNarzedzi = nullptr;
    QMenu* mnDokument = nullptr;
    QMenu* mnKolorowanieSkladni = nullptr;
    // The coding menus of "Dokument": each item's data is the value it stands for (-1 on
    // separators); the status bar's full refresh checks the document's values.
    QMenu* mnKodowaniePliku = nullptr;
    QMenu* mnFormatPliku = nullptr;
    QMenu* mnZbiorZnakow = nullptr;
    QMenu* mnStronaKodowa = nullptr;
    QMenu* mnOkno = nullptr;
    QMenu* mnPomoc = nullptr;
    TActionList* ActionList = nullptr;
    TAction* acKoniec = nullptr;
    TAction* acCzyWieszZe = nullptr;
    TAction* acUstawieniaDrukarki = nullptr;
    TAction* acUstawienia = nullptr;
    TAction* acPaletaKolorow = nullptr;
    // The shared editing tools, re-targeted to the active document; filled as each tool
    // joins the program.
    QPointer<QObject> SyntAutoReplace;
    QPointer<QObject> ecMultiReplace;
    QPointer<QObject> SyntFindDialog;
    QPointer<QObject> SyntReplaceDialog;
    QPointer<QObject> ecSyntPrinter;
    QPointer<QObject> TemplatePopup;
    // ---- the editor actions of the menus and the tool bar (Glowny_editoractions.cpp) ----
    // Two of them the document windows run: the search for the find dialog's text, and the
    // removal of every formatting range of an editor.
    TecSearch* ecSearch = nullptr;
    TecFormattingClearAll* ecFormattingClearAll = nullptr;
    // Runs ecFormattingClearAll on Edytor (null: on the document editor).
    void FormattingClearAll(TCustomSyntaxMemo* Edytor);
    // The editor action of that object name ("ecCopy", "ecBookmarkGoto3"...); null for none.
    TAction* EditorAction(const QString& Name) const;
    // The editor the editor actions work on: the focused editor when it is a document's,
    // else the current document's; none without a document and while a modal window is open.
    TCustomSyntaxMemo* DocumentEditor() const;

    // ---- the menus, the main tool bar and the document area's pop-up menu (Glowny_menus.cpp) ----
    QMenu* mnEdycja = nullptr;
    QMenu* mnOznaczanieKodu = nullptr;
    QMenu* mnSzukaj = nullptr;
    QMenu* mnNarzedziaGlowne = nullptr;
    QMenu* mnOpcje = nullptr;
    QToolBar* toolBarHome = nullptr;
    // The tool bar's save button: saves like "Zapisz", enabled while the document is changed.
    QAction* toolZapisz = nullptr;
    // The pop-up menu of the document area where no document is: "Nowy" and the recent files.
    QMenu* popupGlobal = nullptr;

    // ---- state ----
    TLumConfig* Config() const { return FConfig.get(); }
    const std::shared_ptr<TLumConfig>& SharedConfig() const { return FConfig; }
    // "config.db" was missing when the window was made.
    bool firstRun = false;
    ClipboardSlots Schowki;
    TXMLBuffers* XMLBuffers() const { return FXMLBuffers.get(); }
    // None while a console line is being calculated on its worker.
    TObliczenia* Kalkulator() const { return FKalkulator.get(); }
    QString KonsolaFolder;
    QString SyntaxManagerFileName;
    int lastFontSize = 10;
    bool genMax = true;

    int ExitMode() const;
    void SetExitMode(int Mode);

    // The active document window: the current tab's (or the active MDI child's); none without one.
    virtual QObject* ActiveOkno() const;
    // The current document: the one last opened or activated (an IDocumentView), or none.
    QPointer<QObject> lastOkno;
    // The pages of both document tab sets together.
    virtual int DocumentPageCount() const;
    // Whether a project is open.
    virtual bool ProjectOpen() const { return FProjekt != nullptr; }

    // Loads the clipboard slots, the lexer library and the user styles.
    void WczytajDaneDoProgramu();
    // Hints and enabled states of the slot buttons.
    void OdswiezSchowki();
    // Rebuilds the "Multi-Replace" submenu of every document window, on either tab set or
    // in the MDI area, after the multi-replace groups changed. (GlownyDocumentHost.cpp)
    void UpdateToolsMenu();
    // "Taldrix 2014 - v3.0 {64bit}", with " [S]" for a non-empty S.
    void SetMCaption(const QString& S = {});

    // "Koniec" of the File and tray menus: exit for real.
    void mnKoniecTrayClick();
    void acKoniecExecute();
    void mnPrzywrocProgramClick();
    // Side-panel items of the main menu: passed to the active document.
    void mnPanelNarzedziowyClick(int Tag);
    void ApplicationEventsDeactivate();
    void ApplicationEventsActivate();

    // The lists of this window's actions.
    QList<TActionList*> ActionLists() const;

    // ---- messages, questions, dialog preparation and the wait window (Glowny_messages.cpp) ----
    // A text holding both "<" and ">" is mark-up and goes to the program's own box; any
    // other text to the system box, shown plain. An empty title becomes "Uwaga!".
    void MyShowMessage(const QString& Body, const QString& Title = {}, int Icon = 0);
    // Errors: ShowMessageError shows its body as plain text whatever it holds, since the
    // names and reasons in it come from outside; ShowMarkupError takes mark-up the caller
    // wrote, its names escaped.
    void ShowMessageError(const QString& Body, const QString& Title = {});
    void ShowMarkupError(const QString& Markup, const QString& Title = {});
    // A message shown as plain text in the system box.
    void ShowPlainMessage(const QString& Body, const QString& Title, int Icon);
    // Asks in the program's message box and gives the focus back; mrYes, mrNo, mrCancel or mrOk.
    int MyMessageBox(const QString& Opis, const QString& Tytul, int Ikony, const QString& TytulOpis = {},
                     bool HTML = true, bool ShowKom = false);
    void RegisterCreateWindow(QWidget* frm);
    void DostosujKolory(QWidget* frm);
    void RegisterShowWindow(QWidget* frm);
    // Escape closes Frm; the key itself is left as it is.
    void DefaultFormKeyDown(QWidget* Frm, QKeyEvent* Key);
    void AnulujWait();
    // Shows, updates (Pokaz, a non-empty Kom) or frees (not Pokaz) the wait window.
    void OknoCzekaj(bool Pokaz, const QString& Kom = {}, bool btnAnuluj = false);
    // A detail line in the wait window, when it is shown.
    void OknoCzekajInfo(const QString& S);
    QPointer<TfCzekac> fCzekac;
    // Runs a modal dialog and returns its result: exec() unless a test answers instead.
    // Returns the runner replaced; an empty runner restores exec().
    using DialogRunner = std::function<int(QDialog&)>;
    static DialogRunner SetDialogRunner(DialogRunner Runner);
    // ---- status bar and the states of commands (Glowny_status.cpp) ----
    // The ten panels: caret, insert/overwrite, lexer, coding, character before the caret,
    // line breaks, Scroll Lock, Num Lock, Caps Lock, message.
    enum { StatusPanelCount = 10, PanelMessage = 9 };
    std::array<QLabel*, StatusPanelCount> StatusPanels{};
    // Set during operations on many documents at once: the status bar and the command
    // states are left as they are until it is cleared.
    bool LockAll = false;
    // Rebuilds the status bar from the document `Sender` (null: the active one); All also
    // refreshes lexer, coding and line-break panels and the coding menus' check marks.
    void AktualizujPasekStatusu(QObject* Sender, bool All);
    // A non-empty message is shown and painted at once, so that it is seen during a long
    // operation that follows; an empty one puts the document's own message back. Cnt has
    // no effect.
    void ShowStatusMessage(const QString& Msg, int Cnt = 0);
    // The action list's update: lock keys and the command states of the table in
    // ActionStates.h. Never handles the action.
    void OdswiezStatusy(TAction* Action, bool& Handled);
    // On each activation of the window: the states of the main menu.
    void OdswiezStatusyGlowne();
    // Where the lock keys' states come from; ReadX11LockKeys unless a test answers instead.
    void SetLockKeyReader(LockKeyReader Reader) { FLockKeyReader = std::move(Reader); }

    // ---- the window's own settings (Glowny_settings.cpp) ----
    // Reload: everything at creation; without it only the options the settings dialog
    // changes while the program runs.
    void LoadConfig(bool Reload);
    void SaveConfig();
    // A "Panel: " item of the View menu: shows or hides the panel its hint names.
    void PASKIcLICK(QAction* Sender);
    // The look follows the desktop style: a skin change has nothing to re-colour.
    void sSkinManagerAfterChange() {}
    // A hint holding "^^" shows only what follows its first "^^".
    static void sHintManagerShowHint(QString& HintStr);
    DockSides& PanelSides() { return *FPanelSides; }
    // Options kept for the parts that apply them: the tab sets, the file browser, the
    // tray, and the skin keys, which are written back as they were read.
    bool TrybZakladkowy = false;
    bool MinimizeToTray = false;
    bool ShowAnimations = true;
    bool ShowOneTab = true;
    bool ShowCloseTab = true;
    bool spRight2Minimized = true;
    int spRight2Width = 0;
    QString LastPath;
    QString SkinName = QStringLiteral("Light Board (internal)");
    bool SkinActive = true;
    bool SkinExtBorders = true;
    bool SkinDrawNonClientArea = true;
    bool FormMagnet = false;

    // ---- the host of the document windows (GlownyDocumentHost.cpp) ----
    DocumentHost& Documents();
    // The editor of the current document; null while no document was ever made.
    TCustomSyntaxMemo* LastDocumentEditor() const;
    // ---- the host of the tool windows (GlownyWorkspaceHost.cpp), registered while the window lives ----
    WorkspaceHost& WorkspaceServices();

    // ---- character sets, code pages and the coding detection (Glowny_codepages.cpp) ----
    // The character sets of the program's data/charset/*.kod, read once at creation.
    const TCharsetList& fListaKodowanie() const { return *FListaKodowanie; }
    // Set by a document around the reload that follows the user's choice of a code page: the
    // detection then keeps that code page instead of guessing one.
    bool LockChangeCodePage = false;
    void WczytajKodowaniaZnakow();
    // Appends the code pages, in families between separators, to "Strona kodowa".
    void WczytajMenuCodePages();
    // The text stores' coding check: decides how a loaded file's bytes are read.
    void DetectEncoding(TSyntMemoStrings* Sender, TStream& Stream, TTextCoding& TextCoding);
    // What a document window installs as its store's coding check (InstallDetectEncoding);
    // it does nothing once this window is gone.
    TCheckTextCodingEvent DetectEncodingHandler();

    // ---- the document menus (Glowny_documentmenus.cpp) ----
    // The target of the window's commands: the current document, else the active one.
    TfOkno* GetActiveEditor() const;
    // Each passes the clicked item's value to the current document; nothing without one.
    void ChangeCodePageClick(QObject* Sender);
    void SetEditorCharset(QObject* Sender);
    void SetEncoding(QObject* Sender);
    void SetFormat(QObject* Sender);
    // The lexer library's choice: the library's current lexer goes to the current document.
    void SetSyntax(QObject* Sender);
    // Opens FileName in a new document window, as a file named at start-up.
    void OpenAtStartup(const QString& FileName);

    // ---- opening and creating documents (Glowny_open.cpp) ----
    // A local file, an ftp:// URL or a project file: the document window, or null when
    // nothing was opened (a project file also gives null). Size: a remote document's size
    // when known, else -1. Place: 0 first tab set, 1 second; +10 keeps exactly that set.
    // An ftp:// name opens later, once downloaded (nothing is returned for it).
    TfOkno* OtworzPlik(const QString& lFileName, qint64 Size = -1, int Place = 0);
    bool AskBigFile(const QString& name, qint64 size);
    // Remote documents (Glowny_remote.cpp): opened once downloaded, created by uploading an
    // empty file where none is.
    void OtworzZdalny(const QString& url, qint64 Size, int Place);
    void UtworzZdalny(const QString& url);
    // The box that says a new file could not be made, and why.
    void CreateFailure(const QString& name, const QString& message);
    // Brings forward the document shown under ShowName (empty: lFileName), else makes a new
    // window and loads lFileName into it (empty: an untitled document). Null only when the
    // file could not be read; the failure has been reported then.
    TfOkno* OtworzDokument(const QString& lFileName, bool ZakladkaPowiazane = false, const QString& ShowName = {},
                           bool Template = false, int Place = 0);
    // Makes a new empty file and opens it; never replaces a file that is there. Null on failure.
    TfOkno* UtworzDokument(const QString& lFileName);
    // Whether a file (not a folder) of that name exists, locally or, for an ftp:// name, on
    // its server. Answered through the event loop, only while the window lives.
    void URLFileExists(const QString& S, std::function<void(bool)> done);
    // The open dialog's filter, built once.
    QString GenFilter();
    // "Otwórz": the files chosen in the open dialog, opened in the order it lists them.
    void acOtworzPlikExecute();
    // "Z szablonu": the new-from-template window, shown modally; it opens the document itself.
    void acNowyZSzablonuExecute();
    // Files and folders dropped on the window: each folder is followed by everything inside
    // it, and every existing file among them is opened.
    void DropFilesDropFiles(const QStringList& Files);
    // Opens Files one after another with one redraw lock, the wait cursor and LockAll, then
    // activates the last one. Status: shows "Wczytywanie dokumentów..." meanwhile.
    void OtworzPliki(const QStringList& Files, bool Status = true);
    // Told of every name entered in the recent files, after it was recorded.
    std::function<void(const QString&)> OnMRU1Add;
    // Records a recent file (tx_mru, place 1) and rebuilds the recent-files menus.
    void MRU1Add(const QString& FileName);
    // The "Otwórz" command, Ctrl+O: in an editor the key waits for the selection-mode keys
    // that may follow it and runs this command when none does.
    TAction* acOtworzPlik = nullptr;
    // Runs a modal dialog through the runner tests replace.
    static int ExecDialog(QDialog& Dialog);

    // ---- the file comparison (Glowny_compare.cpp) ----
    // The comparison window for File1 ("@": the active document into the first side) and
    // File2 (empty: none), shown modally and freed.
    void PorownajPliki(const QString& File1, const QString& File2);
    // "Porównywanie plików" of the Narzędzia menu: the window without files.
    void mnPorownywaniePlikowClick();
    QAction* mnPorownywaniePlikow = nullptr;

    // ---- the compiler variants (Glowny_variants.cpp) ----
    // Fills the variant box with Names, Selected chosen (-1: none).
    void ShowVariants(const QStringList& Names, int Selected);
    // The user chose a variant in the box: it becomes the current document's.
    void WariantyChange();

    // ---- the active document and the document tabs (Glowny_tabs.cpp) ----
    // The active document-area form: a document window or another form on a tab or MDI child.
    QWidget* ActiveForm() const;
    // The editor commands act on: the focused one wherever it is, else the active document's.
    TCustomSyntaxMemo* ActiveEdytor() const;
    // Selects the tab of O and activates O; a window on no tab is left alone.
    void SetActiveDocument(TfOkno* O);
    // Brings the current document (or form) forward and refreshes the command states.
    void ActivateLastWindow();
    // Nested: only the outermost pair stops and restarts the window's painting.
    void MLockWindowUpdate(bool B);
    int LockItems = 0;
    void UstawZakladke(QTabWidget* PC, QWidget* T);
    // The window a tab page shows: a document window, or another form placed on it.
    QWidget* FormOfPage(QWidget* Page) const;
    void MDITabSetChange(QTabWidget* TabSet);
    void MDITabSetCloseBtnClick(QTabWidget* TabSet, int Index);
    // A drop at Point (tab bar coordinates) moves the tab set's current page to the tab there.
    void MDITabSetDragDrop(QTabWidget* TabSet, const QPoint& Point);
    void popupZakladkaLeftPopup(QTabWidget* TabSet);
    QMenu* popupZakladkaLeft = nullptr;
    void OknoDokumentuClick(QAction* Item);
    // Shows the tab sets by their rules; runs first in every refresh of the command states.
    void UpdateTabSetsVisibility();
    void panelDockRightResize();
    // Moves a document's tab (and the window) onto the second tab set.
    void MoveToSecondTabSet(TfOkno* Okno);
    // The panel-moving menu: each submenu lists the other panel's pages.
    QMenu* popupNarzedzia = nullptr;
    QMenu* mnpKatalogi = nullptr;
    QMenu* mnpNarzedzia = nullptr;
    void popupNarzedziaPopup();
    void ChangeTabClick(QAction* Item);
    void FormShow();
    void FormActivate();
    // The first tab set shows in MDI mode only with more pages than this.
    int ShowTabThreshold() const { return ShowOneTab ? 0 : 1; }

    // ---- closing and saving documents, the window's close (Glowny_close.cpp) ----
    TAction* acNowyDokument = nullptr;
    TAction* acNowyZSzablonu = nullptr;
    TAction* acZapiszPlik = nullptr;
    TAction* acZapiszPlikJako = nullptr;
    TAction* acZapiszWszystkie = nullptr;
    TAction* acZapiszProjekt = nullptr;
    TAction* acZamknij = nullptr;
    // Switches the active document between its text and its preview page.
    TAction* acPrzelaczDokPod = nullptr;
    void acPrzelaczDokPodExecute();
    TAction* acZamknijWszystkie = nullptr;
    TAction* acZamknijWszystkiePozaBiezacym = nullptr;
    void acZamknijExecute();
    // Asks every document of both tab sets to close; each may stay (its save question).
    void acZamknijWszystkieExecute();
    void acZamknijWszystkiePozaBiezacymExecute();
    void acZapiszPlikExecute();
    void acZapiszPlikJakoExecute();
    void acZapiszWszystkieExecute();
    // Whether the window may close: records the open documents, goes to the tray when the
    // user wants that, else closes every document and writes the changed lexer library.
    bool FormCloseQuery();
    // FormCloseQuery's answer, given while the start's schedule waits.
    bool ExitQuery();
    // The exit's close of every document and the lexer library's write.
    bool CloseAllForExit();
    void FormClose();
    // The shared handler of the commands that carry their number as the tag: the document
    // commands act on GetActiveEditor's window, then the program's own commands run.
    void SystemRun(QObject* Sender);
    // Tag 119 (Join) and 120: asks for the separator and replaces the selection.
    void JoinOrSplitLines(TfOkno* Okno, bool Join);
    // Tag 144: a new untitled document holding the text of Okno; null when none opened.
    TfOkno* DuplicateDocument(TfOkno* Okno);
    // Tag 145: after the user's yes, closes Okno and deletes its file; false when nothing
    // was done (no file on disk, the answer no, or the window stayed open).
    bool CloseAndDelete(TfOkno* Okno);
    // Tag 147: the document's page goes to the other tab set.
    void MoveToOtherTabSet(TfOkno* Okno);
    // Tags 504 and 505: the next (or previous) document of the active one's tab set.
    void NextWindow(bool Next);
    // The window names the application commands open through the workspace host.
    static QString WindowOfTag(int Tag);
    // The commands of the handler on the menus, the main tool bar and the tab menu.
    void CreateCommandActions();
    // Whether the desktop shows tray icons; tests answer instead (null: ask Qt).
    void SetTrayAvailable(std::function<bool()> Available) { FTrayAvailable = std::move(Available); }
    bool TrayAvailable() const;

    // ---- recent files and the saved set of open documents (Glowny_recent.cpp) ----
    QMenu* mnOstatnioOtwarte = nullptr;
    QMenu* popupOstatnio = nullptr;
    QMenu* mnOstatnioGlobal = nullptr;
    QMenu* mnOstatnioProjekty = nullptr;
    void MRU2Add(const QString& FileName);
    void UpdateMRU();
    // Opens the file named by the item's hint.
    void MRUClick(QAction* Item);
    // Replaces CC's saved set with the documents of both tab sets; raises the store's error.
    void SaveFilesToTXLast(TLumConfig& CC);
    // The program's own saved set at exit: as SaveFilesToTXLast once the start has brought
    // the last run's documents back; before that, those documents stay in it, and the ones
    // opened meanwhile join them.
    void SaveSessionForExit(TLumConfig& CC);
    void OpenFilesFromTXLast(TLumConfig& CC);
    // A document opened, closed, moved or saved under a name: the saved set follows once the
    // current event is done (several changes make one write), so a program that is killed
    // or crashes still reopens what was open.
    void OpenDocumentsChanged();

    // ---- the shared find and replace dialogs (Glowny_search.cpp) ----
    // The end of the document was reached: go on from the other end when the stored
    // "Search/Cycle" says so (on when unset).
    void SyntFindDialogNeedCycleSearch(TSyntFindDialog* Sender, bool& ContinueSearch);
    // Nothing found: offers to search again from the beginning of the document.
    void SyntFindDialogNotFound(TBaseFindDialog* Sender);

    // ---- auto-replace (Glowny_autoreplace.cpp) ----
    // The add-on's word test: "(", ")" and "=" count as word characters too.
    static void SyntAutoReplaceCheckChar(QObject* Sender, char16_t C, bool& IsWord);
    // Reads the user's data/Data.ari when it exists; a failure is reported and keeps the list.
    void LoadAutoReplace();
    // Writes the list to data/Data.ari unless that file could not be read.
    void SaveAutoReplace();

    // ---- the FTP window (Glowny_ftp.cpp) ----
    // Made the first time the folders panel shows its page "FTP"; it lives as long as this window.
    QPointer<TfFTP> fFTP;
    // The folders panel changed its page: the page's window is made when first shown.
    void PCKatalogiChange();
    // Brings the page "FTP" to the front, making the FTP window at once; null when it
    // cannot be made.
    TfFTP* FTPRunSupport();
    // What documents upload through (document/FtpUpload.h); it makes the FTP window when needed.
    QObject* FtpUploads();
    // Puts Uploads (a QObject that is an FtpUpload) in place of the program's own: a test
    // answers the uploads itself.
    void SetFtpUploads(QObject* Uploads);
    // The folder browser of the folders panel's page "Katalog" (app/FileBrowserPage.h).
    FileBrowserPage* FileBrowser() const;

    // ---- the places panel (Glowny_places.cpp) ----
    // The places list on the folders panel's page "Miejsca", made the first time it shows;
    // its places are read from Config then and written back by SaveConfig.
    QPointer<TfLumListView> fMiejsca;
    // The page's toolbar: "Dodaj miejsce" (tag 1), "Odśwież" (2), "Utwórz folder" (3).
    QAction* btnDodajMiejsce = nullptr;
    QAction* mnOdswiezFolder2 = nullptr;
    QAction* mnUtworzFolder2 = nullptr;
    // A button of that toolbar reaches the places list, once it exists; other senders do nothing.
    void MiejscaOptionsClick(QObject* Sender);

    // ---- the open project (Glowny_project.cpp) ----
    // One project at most is open: its file, its tree of places on the folders panel's page
    // "Projekt" and its compiler variants. The store's slots hold the home file (Value1,
    // an absolute path or an ftp:// address), the name the project was opened under
    // (Value2: its path, or the address of a project fetched from a server) and whether the
    // home file is compiled as the project's main file (Check1).
    TProjectFile* ProjektFile() const { return FProjekt.get(); }
    TLumConfig* Projekt() const;
    ProjectTree* ProjektTree() const { return FProjektTree.get(); }
    TWariantyConfigFile* ProjektWariant() const { return FProjektWariant.get(); }
    QMenu* mnProjekt = nullptr;
    TAction* acNowyProjekt = nullptr;
    TAction* acZamknijProjekt = nullptr;
    TAction* acWlasciwosciProjektu = nullptr;
    QWidget* pgProjekt = nullptr;
    // The page's toolbar: "Dodaj miejsce" 1, "Odśwież" 2, "Utwórz folder" 3, "Połącz z FTP"
    // 4, "Synchronizuj" 5, and the project's properties.
    QAction* mnPDodajMiejsce = nullptr;
    QAction* mnPOdswiez = nullptr;
    QAction* mnPUtworzFolder = nullptr;
    QAction* mnPFTP = nullptr;
    QAction* mnPSynchronizacja = nullptr;
    // Opens the project file lFileName, shown as NewName (empty: lFileName; a project
    // fetched from a server: its address).
    void OtworzProjekt(const QString& lFileName, QString NewName = {});
    // Records the project's documents and places in its file and closes it; a project from a
    // server is sent back first and stays open when that fails. With Sender (the action)
    // the user may also close the documents. Done hears whether the project was closed.
    void acZamknijProjektExecute(QObject* Sender = nullptr, std::function<void(bool)> Done = {});
    void acZapiszProjektExecute();
    // The two FTP buttons show while FTP support is on and the project names a login and a host.
    void OdswiezOpcjeProjektu();
    void acNowyProjektExecute();
    void acWlasciwosciProjektuExecute();
    // Registers the project properties window (Glowny_projectproperties.cpp) as the opener
    // of "Właściwości projektu".
    void CreateProjectPropertiesOpener();
    // Registers the variants editor and the tool paths window (Glowny_settingswindows.cpp).
    void CreateSettingsWindowsOpeners();
    void projektyOptionsClick(QObject* Sender);
    // What makes the tree (the places frame unless a test sets another) and what reaches
    // the FTP window (made over fFTP unless set).
    void SetProjectTreeFactory(std::function<std::unique_ptr<ProjectTree>(QWidget* Page)> Factory);
    void SetProjectFtp(std::unique_ptr<ProjectFtp> Ftp);
    ProjectFtp& ProjectFtpService();
    // A project compiles its home file with its own variants.
    bool ProjectCompilesHome() const;

    // ---- the console panel (Glowny_console.cpp) ----
    // The page "Konsola" of the tools panel: the output view above the prompt line.
    QWidget* pgKonsola = nullptr;
    QWidget* panelLiniaKonsoli = nullptr;
    // The shortened console folder and ">"; its tool tip holds the whole folder.
    QLabel* lKonsolaFolder = nullptr;
    QLineEdit* eKonsolaKomenda = nullptr;
    TSyntaxMemo* lKonsolaWynik = nullptr;
    TecEmbeddedObjects* KonsolaTextSource = nullptr;
    TLumConsole* Konsola = nullptr;
    // Every line entered with Enter, empty ones too, and the position Up and Down walk.
    QStringList fConsoleHistory;
    int fConsoleHistoryPos = 0;
    // Of the last command: show its output lines, collect them into globalResults (each
    // followed by CR LF). Only the last lines are kept, there and in the view: Program /
    // ConsoleMaxLines of them, read with the running options.
    bool globalShowResults = false;
    bool globalPamResults = false;
    ConsoleLines globalResults;
    int KonsolaMaxLinie = ConsoleLines::kDefaultLimit;
    // Set by compile and run while the compiler's output is analysed: each output line
    // goes to RunAnaliseCompiler, and the file is deleted when the program has ended.
    QString AnaliseCompiler;
    QString AnaliseFileCompiler;
    std::function<void(const QString&)> RunAnaliseCompiler;
    // Runs one console line: the calculator first, then "cd", "pwd", a document opened by
    // the desktop or the shell. Dir: the folder to run in (empty: the prompt's). A line
    // that comes while a calculation runs stops it and runs after it; one that comes while
    // a program runs is ignored.
    void KonsolaWykonajKomende(const QString& S, bool ShowCmd = true, const QString& Dir = {}, bool ShowResults = true,
                               bool PamResults = false);
    void KonsolaNewLine(TLumConsole* Sender, const QString& OutputLine);
    void ChangeStatusConsole(TLumConsole* Console, bool Status);
    // Shows the current document's console folder (or the window's) in the prompt.
    void KonsolaUstawFolder();
    // A program or a calculation of the console is running, or a line waits for one.
    bool KonsolaZajeta() const;
    // Stops the calculation of the console, if one runs (Esc in the prompt).
    void KonsolaPrzerwijObliczenia();
    // Ends the program the console runs, with everything it started (Esc or Ctrl+C in the
    // prompt). False when none runs.
    bool KonsolaZatrzymaj();
    // Appends the output lines received so far in one update of the view; runs by itself
    // from the event loop.
    void KonsolaPokazWyniki();
    // Hands a document typed in the console to the desktop; tests record instead.
    std::function<void(const QUrl&)> KonsolaOtworzDokument;

    // ---- compile and run (Glowny_compile.cpp) ----
    // "Kompiluj" (F9, tag 0) and "Uruchom" (F5, tag 1), on the compiler toolbar as
    // btnKompiluj and btnUruchom and in the "Kompilacja" group of the Narzędzia menu.
    TAction* acKompiluj = nullptr;
    TAction* acUruchom = nullptr;
    // Compiles (0) or runs (1) the active document with its chosen variant; other modes do nothing.
    void KompilacjaClick(int Mode);
    // K 0 compiles, 1 runs: a run whose program is not there yet compiles first and runs
    // when that compile has ended well. FileName empty: Okno's file. True when a program
    // was started in the console.
    bool CompileProgram(TfOkno* Okno, TWariantyConfigFile* fWarianty, int K, QString FileName = {});
    // One output line of a compile against AnaliseCompiler: a row of "Wyniki" per pattern matched.
    void AnaliseCompilerLine(const QString& S);
    // The placeholders of a plug-in command or a help link for reading and for the menus;
    // what runs is cut into arguments by the variants themselves.
    QString DostosujAnaliserPath(const QString& S, TfOkno* Okno, QString FileName, const QString& Search) const;
    // Starts Command in the console runner unless the console is busy: its output goes to
    // the console view (ShowResults) and to the compiler's analysis. False when refused.
    bool KonsolaUruchom(const ::RunCommand& Command, bool ShowResults = true, bool PamResults = false);
    // Brings the tools panel's page "Konsola" into view.
    void ShowConsolePage();

    // ---- the page "Wyniki" (Glowny_results.cpp) ----
    QWidget* pgWyniki = nullptr;
    // The grid of the page; it shows mWynikKompilator, or another model set on it.
    QTableView* mWynik = nullptr;
    ResultsTableModel* mWynikKompilator = nullptr;
    QMenu* popupWyniki = nullptr;
    QFileDialog* oSaveDialog = nullptr;
    // Empties the grid for compiler results: "Plik", "Linia", "Komunikat".
    void ResetWynikKompilatora();
    // A compiler result row: opens its file at its line.
    void mWynikDblClick();
    // Tag 0 CSV, 1 HTML, 2 XLS, 3 DOC: asks for a file and saves the grid there.
    void opcWynikiZapiszJako(int Tag);

    // ---- the database window and its results (Glowny_database.cpp) ----
    QPointer<TfBazaDanych> fBaza;
    // The memo under the grid: the database window's errors, shown while the grid hides.
    QPlainTextEdit* mBlad = nullptr;
    // The table the grid's database rows come from while they may be edited there.
    QString SimpleSelectTabela;
    // Whether the cell in column ACol of the grid's database rows may be edited: the rows
    // come from one table whose key is their first column, and the column from that table.
    bool mWynikCanEditCell(int ACol) const;
    // Writes the edited cell back through the database window's connection; whether it was.
    bool mWynikEditCellDone(int ACol, int ARow, const QString& Value);

    // ---- the script host (Glowny_scripts.cpp, its names in Glowny_scriptnames.cpp) ----
    // The shared interpreter of plug-ins, snippets and a document's script tab; it keeps the
    // last source it compiled until another script or snippet runs.
    std::unique_ptr<PascalInterpreter> PAS;
    // The global names scripts reach beyond the registered units; parts that join later
    // add theirs here.
    TScriptHostNames ScriptNames;
    // Eleven text buffers every script shares while the program runs ("SetBuffer", "GetBuffer").
    static constexpr int BufTempCount = 11;
    std::array<QString, BufTempCount> BufTemp;
    // The script file a plug-in command last ran ("_SELFFILE").
    QString SelfPasFile;
    // The answers to the interpreter's questions; the plug-in windows forward theirs here.
    void PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done);
    void PASGetUnitSource(const QString& UnitName, QString& Source, bool& Done);
    void PASGetDfmFileName(const QString& UnitName, QString& FileName, bool& Done);
    // Before each statement: about every 10 ms the window's pending events run, so the
    // program stays usable and the wait window moves.
    void PASStatement(PascalStatementEvent& Event);
    // The text of a script file, its lines each followed by CR LF (empty when not found).
    QString LoadScript(const QString& F, const QString& PATH);
    // Gives PAS the source and runs it, with the wait cursor; an error is shown with its
    // message alone. A run asked for while one runs is refused with "Skrypt jest
    // uruchomiony.". False when the run was refused or failed.
    bool RunScript(const QString& Source);
    // Whether PAS is running a script.
    bool ScriptRunning() const;
    // Stops the running script at its next statement: Escape in this window, "Anuluj" of
    // the wait window, a held document closing.
    void CancelScript();
    // A document window (or its editor) a script was given: closing it cancels the run first.
    void HoldScriptDocument(TfOkno* Okno);
    // How scripts wait (Sleep, ProcessMessages, ConsoleRun); tests replace it. Milliseconds.
    std::function<void(int)> ScriptWait;
    // The active document window: the one whose editor (a document's own or an embedded
    // script or notes editor) has the focus, else the current document's; none without one.
    TfOkno* ActiveWindowEditor() const;

    // ---- command strings of menus, toolbars and keys (Glowny_runcommand.cpp) ----
    // Parses and carries out a command string; every failure is shown, none leaves.
    void RunCommand(const QString& Code);
    // Runs Code for a definition file: the function of its plug-in's script named by the
    // first piece, the other pieces as string arguments; else Code as a snippet.
    void RunFromXML(const QString& XMLFileName, const QString& SRCFileName, const QString& Code);
    // Shows the plug-in window FormName of the definition file when its maker is registered.
    void ShowFormXML(const QString& XMLFileName, const QString& SRCFileName, const QString& FormName);
    using FormXmlOpener = std::function<void(QWidget* Owner, const QString& XMLFileName, const QString& SRCFileName,
                                             const QString& FormName)>;
    // The plug-in windows register their maker here; an empty one removes it.
    void RegisterFormXmlOpener(FormXmlOpener Opener);
    // The beep of a failed XML check on the status bar; tests count it (null: the system's).
    std::function<void()> SystemBeep;

    // ---- the document templates of the new-document menus (Glowny_templates.cpp) ----
    // The drop-down of the new-document button of toolBarHome.
    QMenu* popupNowyPlik = nullptr;
    // One entry per template file of data/templates in popupNowyPlik, mnNowyGlobal and the
    // File menu's "Nowy"; once, at creation. A file that is not well-formed is reported and skipped.
    void WczytajSzablony();
    void SzablonMenuClick(QObject* Sender);
    // A new untitled document filled from the template file F; nothing when F holds none.
    void OtworzDokumentZSzablonu(const QString& F);
    static QString TemplateFill(const QString& S);

    // ---- the start timer (Glowny_start.cpp) ----
    int TimerStartTick = 0;
    void TimerStartTimer();
    // What the timer runs: a tick, and once the start is over (the splash gone, tick 20
    // reached) only every tenth one, the nine between counted at once.
    void TimerStartTimeout();
    // The file named on the command line, opened by the restore step after the saved set.
    void SetStartupFile(const QString& FileName);
    // The start window and the tips are due (from the third tick on) and wait for the
    // error or question on the screen to be answered first.
    bool StartWindowsDue() const { return FStartWindowsDue; }
    // Run every 20 ticks; false ends that tick there (a download is still pending). None
    // until the update check registers one.
    using NoticesHook = std::function<bool()>;
    void SetNoticesHook(NoticesHook Hook) { FNoticesHook = std::move(Hook); }
    // Every document whose file another program changed, the last page first: reloaded or
    // left as it is, as the user answers (Glowny_outsidechanges.cpp).
    void CheckOutsideChanges();

    // ---- the welcome wizard and the tips (Glowny_welcome.cpp) ----
    TAction* acPokazKreatorPowitalny = nullptr;
    void CreateWelcomeActions();
    void acPokazKreatorPowitalnyExecute();
    // On the first run only: the welcome wizard, before the window is shown and with the
    // start window gone.
    void ShowWelcomeOnFirstRun();
    // The welcome wizard's "expanded panels": the left dock site Left pixels wide, the bottom
    // one Bottom high (also for panels of a folded side, when it opens).
    void ExpandDockSites(int Left, int Bottom);

    // ---- menus, toolbars and plug-ins of the definition files (Glowny_xmlmenus.cpp) ----
    QToolBar* toolBarHTML = nullptr;
    // The toolbars of the top area in band order: the window's four, then those the
    // definition files add.
    QList<QPointer<QToolBar>> coolBarTop;
    // "Paski narzędzi" in the View menu: one checked item per band.
    QMenu* mnPaskiNarzedzi = nullptr;
    TOwnerMenuStatus& OwnerMenuStatus();
    // Reads every definition file and builds their menus and toolbars; once, at creation.
    void WczytajPlugins();
    // Runs the command of an item made from a definition: its hint up to "^^".
    void DynamicMenuClick(QObject* Sender);
    void UpdatePaskiNarzedzi();
    // An item of "Paski narzędzi": shows or hides the toolbar its hint names.
    void PaskiNarzedziVisibleClick(QAction* Sender);
    // The appended toolbars join the HTML toolbar's row; the HTML toolbar shows only while
    // it offers a snippet for the current document.
    void correctToolbars();
    // Applies the definitions' conditions for the current document; part of every refresh.
    void RunOwnerMenuStatus();

    // ---- the windows of the panels' pages (Glowny_panelpages.cpp) ----
    // Each panel window's part of the program registers its maker here under the page's name.
    PanelPages& PanelPageWindows();
    // A panel's page control changed its page: the page's window is made when first shown.
    void PCNarzedziaChange(QTabWidget* Sender);

    // ---- the fixed programs of the Tools menu, the Help menu's links (Glowny_tools.cpp) ----
    // 1 "Wiersz poleceń": the first terminal installed, in the console's folder, else the
    // program's console with its command line focused; 2 "Kalkulator": the first calculator
    // installed. Any other sender does nothing.
    void UruchomNarzedziaClick(QObject* Sender);
    // Opens the documentation link the item's hint holds.
    void RunWWW(QObject* Sender);
    // Shows a manual's page inside the program: File, and the Page within it (may be empty).
    using HelpPageOpener = std::function<void(const QString& File, const QString& Page)>;
    // The preview window registers itself; until then the manuals shown inside stay hidden.
    void RegisterHelpPageOpener(HelpPageOpener Opener);
    // Shows each link's item only while it has something to open.
    void UpdateHelpLinks();
    // Tests start, find and open instead (null: the desktop's own).
    std::function<void(const QString& Program, const QString& Folder)> StartProgram;
    std::function<QString(const QString& Name)> FindProgram;
    std::function<void(const QUrl&)> OtworzAdres;

    // ---- the help panel and the preview window (Glowny_help.cpp) ----
    // The help panel of the page "Pomoc", made the first time that page shows.
    QPointer<TfPomoc> fPomoc;
    // The one preview window "Podgląd", made on first use and kept for the rest of the run.
    TfPodglad* PodgladWindow();
    // Shows Page of a compiled help file, or a plain File itself, in the preview window.
    void OpenHelpPage(const QString& File, const QString& Page);
    // "Pomoc" from the menu: the program's own help pages on the help panel (in the browser
    // where no web view can be made); a plain message when they are not installed.
    void ShowProgramHelp();
    // F1: the word at the caret of a PHP, HTML, CSS or JavaScript document looked up in its
    // documentation; anywhere else, the program's help.
    void ContextHelp();
    // Brings the page "Pomoc" forward (its panel unfolded and shown) and gives its help
    // panel; null when the page or its web view could not be made.
    TfPomoc* ShowHelpPanel();
    // Opens a web address or page in the desktop's browser; one that cannot be started is
    // reported with the address.
    void OpenAddress(const QUrl& Url);

    // ---- "Szukaj w dokumentacji" (Glowny_documentation.cpp) ----
    TAction* acDokumentacja = nullptr;
    void CreateDocumentationAction();
    // Looks the word at the caret up in the documentation of the document's language, on the
    // help panel of the page "Pomoc".
    void acDokumentacjaExecute();
    // The documentation the word is looked up in, as F1 does it: the variant's offline pages or
    // the HTML course on the help panel, else the variant's online search in the browser, else
    // a note in the status bar that no documentation is set.
    void LookUpWord(TfOkno* Okno, const QString& Language, const QString& Word);

    // ---- folding a side by a double click on its splitter (SideFolding.cpp) ----
    SideFolding& SideFolds() { return *FSideFolding; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void CreateDocumentActions();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateComponents();
    void CreateVariantsToolBar();
    void CreateCompileParts();
    void CreateResultsPage();
    void CreateSearchDialogs();
    void CreateEditorActions();
    // How the window treats each of its editor actions.
    struct EditorActionRole {
        bool document = true;  // works on the document editor: disabled without one
        int dialog = -1;       // an EditingDialog it opens: disabled while none is offered
    };
    QHash<const TAction*, EditorActionRole> FEditorActionRoles;
    // The handler's commands by name, which the documents' context menus show too.
    QHash<QString, TAction*> FCommandActions;
    // The action list's update before and after each action's own: the document editor as
    // the target, then what the roles forbid.
    void UpdateEditorAction(TAction* Action, bool& Handled);
    void NarrowEditorAction(TAction* Action);
    // Runs an action on the document editor.
    void RunEditorAction(TAction* Action);
    // Glowny_menus.cpp.
    void CreateMainMenus();
    // Glowny_compare.cpp: the comparison's item of the Narzędzia menu.
    void CreateCompareMenuItem();
    void CreateToolBarHome();
    // "Ustawienia programu" in the Opcje menu, and the opener of its window.
    void CreateSettingsAction();
    void CreateGlobalPopup();
    // Set while the not-found question's search from the beginning runs.
    bool FSearchingFromStart = false;
    void CreateMenus();
    void CreateSettingsParts();
    void CreateStatusBar();
    void CreateCodingMenus();
    void ConnectDocumentMenus();
    // "Dokument/Podgląd" (Glowny_preview.cpp).
    void CreatePreviewAction();
    void CreateHelpWindows();
    // F1 on the help action's key asks for context help; the menu item shows the program's help.
    void WatchHelpKey(QAction* Action);
    void ShowLockKeys();
    void LoadLayout(TLumConfig& config);
    void LoadPanels(TLumConfig& config);
    void LoadRunningOptions(TLumConfig& config);
    void SavePanels(TLumConfig& config);
    void FormCreate();
    void FormDestroy();
    // Runs one step of creation or destruction; a failure is reported and the next step runs.
    static bool Step(const std::function<void()>& Body);

    // Shared so that a script holding the store notices when it is gone.
    std::shared_ptr<TLumConfig> FConfig;
    std::unique_ptr<TXMLBuffers> FXMLBuffers;
    std::unique_ptr<TObliczenia> FKalkulator;
    TMenuItem* FLexersMenu = nullptr;
    // Data.ecs could not be read: it is kept as the user has it.
    bool FStylesUnread = false;
    // The same for Data.ari.
    bool FAutoReplaceUnread = false;
    void CreateAutoReplace();
    // The multi-replace set and its file, which keeps the same rule itself.
    std::unique_ptr<MultiReplaceData> FMultiReplace;
    // Set when the window was first shown: from then on the tray restores the application.
    bool FTrayTag = false;
    QPointer<QWidget> fActControl;
    std::unique_ptr<DockSides> FPanelSides;
    // Set while F1 delivers the help action, which then gives context help.
    bool FHelpByKey = false;
    // Row and position of each panel as last loaded or saved: a panel that is hidden or
    // floating has no place of its own to read them from.
    QMap<QString, DockPlace> FPanelPlaces;
    LockKeyReader FLockKeyReader = ReadX11LockKeys;
    // Made with the first document window; its windows go before the rest of this window.
    std::unique_ptr<GlownyDocumentHost> FDocumentHost;
    // Made first and let go last: the window's parts may open tool windows while they are made.
    std::unique_ptr<GlownyWorkspaceHost> FWorkspaceHost;
    // What scripting/ asks of this window; made with the interpreter.
    std::unique_ptr<GlownyScriptHost> FScriptHost;
    std::unique_ptr<TCharsetList> FListaKodowanie;
    NoticesHook FNoticesHook;

    // Closing, recent files, the start timer.
    void CreateCloseActions();
    QList<QTabWidget*> DocumentTabSets() const;
    void CloseForms(QWidget* Keep);
    // True when the library needs no writing, was written, or the user quits without it.
    bool SaveLexerLibrary();
    void AddRecent(const QString& FileName, int Place);
    void RestoreDocuments();
    // The restore step has opened the saved set (or has run with reopening turned off).
    bool FSessionRestored = false;
    // Off from the exit's start (its close round must not shrink what it recorded) and while
    // the window goes; a refused exit turns it on again.
    bool FSessionRecording = true;
    bool FSessionWritePending = false;
    void RecordOpenDocuments();
    // Both tab sets' documents as SavedSet::Write takes them.
    QList<SavedDocument> OpenDocumentsToSave();
    std::function<bool()> FTrayAvailable;
    // The exit stopped at a document whose upload is out: the server's answer decides
    // whether it goes on (resuming skips what its start already did) or ends there.
    bool FExitWaitsForUpload = false;
    bool FExitResuming = false;
    QList<QMetaObject::Connection> FExitUploadWatch;
    void ExitUploadAnswered(TfOkno* okno, bool ok, bool closing);
    void EndExitUploadWatch();
    // The console (Glowny_console.cpp).
    struct KonsolaKomenda {
        QString S;
        bool ShowCmd;
        QString Dir;
        bool ShowResults;
        bool PamResults;
    };
    void CreateConsolePage();
    // The script host (Glowny_scripts.cpp, Glowny_scriptnames.cpp).
    void CreateScriptHost();
    void CreateScriptNames();
    QObject* FScriptKeys = nullptr;
    bool eKonsolaKomendaKeyDown(QKeyEvent* Key);
    void KonsolaPolecenie(QString S, bool ShowCmd, const QString& RunFolder);
    void KonsolaNastepna();
    void KonsolaDopisz(const QString& Text, int FormatFrom, int FormatTo, const TSyntaxFormat* Style,
                       bool Dropped = false);
    void KonsolaEcho(const QString& Line);
    void KonsolaWynik(const QString& Text);
    QString& KonsolaFolderOf(QObject* Okno);
    // Compile and run (Glowny_compile.cpp): a run that starts in the console, told when it
    // cannot; what is said when the console is still busy; the run that waits for the
    // compile started for it.
    bool StartRun(const ::RunCommand& Command);
    void KonsolaZajetaKomunikat();
    void RunAfterCompile();
    std::shared_ptr<::RunCommand> FRunAfterCompile;
    ConsoleCalculation* FCalculation = nullptr;
    QList<KonsolaKomenda> FKonsolaCzeka;
    ConsoleLines FKonsolaLinie;
    // Drops the view's oldest lines beyond KonsolaMaxLinie and puts the notice of it
    // first, once; with Dropped the notice comes even when the view itself is not full.
    void KonsolaPrzytnij(bool Dropped);
    bool FKonsolaPokazZaplanowane = false;
    bool FKonsolaKursor = false;  // the wait cursor of a running program is on
    std::unique_ptr<TSyntaxFormat> FKonsolaEchoStyl;
    std::unique_ptr<TSyntaxFormat> FKonsolaWynikStyl;
    QString FStartupFile;
    bool FHasStartupFile = false;
    bool FStartWindowsDue = false;
    // Watches for keys typed into a document until the start windows are decided: a user
    // already typing keeps his document, they do not come up over it.
    QObject* FTypingWatch = nullptr;
    bool FTypedBeforeStartWindows = false;
    void WatchTypingUntilStartWindows();
    // The definition files' menus and toolbars (Glowny_xmlmenus.cpp).
    std::unique_ptr<TOwnerMenuStatus> FOwnerMenuStatus;
    int FPluginToolbars = 0;
    void CreateToolbarBands();
    void BuildMenuEntries(const QList<MenuEntryDefinition>& Entries, QMenu* Parent, QMenu* Popup, bool TeX);
    void BuildToolbars(const QList<ToolbarDefinition>& Toolbars);
    void BuildToolbarItems(const QList<ToolbarItemDefinition>& Items, QToolBar* Bar);
    // The panels' page windows (Glowny_panelpages.cpp, Glowny_ftp.cpp).
    std::unique_ptr<PanelPages> FPanelPages;
    void ConnectPanelPages();
    void ShowCurrentPanelPages();
    void RegisterFtpPage();
    QPointer<QObject> FFtpUploads;
    QPointer<FileBrowserPage> FFileBrowser;
    void RegisterDatabasePage();
    std::unique_ptr<GlownyResultsHost> FResultsHost;
    void RegisterPlacesPage();
    // The open project (Glowny_project.cpp).
    std::unique_ptr<TProjectFile> FProjekt;
    std::unique_ptr<ProjectTree> FProjektTree;
    std::unique_ptr<TWariantyConfigFile> FProjektWariant;
    std::function<std::unique_ptr<ProjectTree>(QWidget* Page)> FProjectTreeFactory;
    std::unique_ptr<ProjectFtp> FProjectFtp;
    // Set while a project's file is on its way back to its server.
    bool FProjectClosing = false;
    void CreateProjectParts();
    void NarrowProjectActions();
    void OpenProjectHome();
    // Hides the project's page and frees the project; with AskDocuments the user may close
    // the documents too.
    void AbandonProject(bool AskDocuments);
    // The window's close with a project open: records the project to reopen at the next
    // start and closes it. False while its file is on the way to the server (the close is
    // asked for again once it arrived) or when the user keeps the program open.
    bool CloseProjectForExit();
    bool AskCloseAnyway();
    // The project was recorded and closed by the close that was put off.
    bool FExitProjectRecorded = false;
    // Frees what the open project holds, the store last.
    void ReleaseProject();
    // Command strings (Glowny_runcommand.cpp).
    void RunCommandString(const QString& Code);
    void OpenCommandTarget(const QString& Target);
    void RunComponent(const QString& Name);
    void InsertCommandText(TfOkno& Okno, const QString& Text);
    void AnaliseXmlCommand(TfOkno& Okno, const QString& Flag);
    void RunSnippet(const QString& Code);
    FormXmlOpener FFormXmlOpener;
    // The templates' menus and the opener of the template window (Glowny_templates.cpp).
    void CreateTemplateMenus();
    // Tools and Help (Glowny_tools.cpp).
    void CreateToolsAndHelpItems();
    QList<QAction*> FHelpLinks;
    HelpPageOpener FHelpPageOpener;
    QPointer<TfPodglad> fPodglad;
    SideFolding* FSideFolding = nullptr;
};
