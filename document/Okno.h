#pragma once
// The window of one document: the editor control over its text source, the side panel
// (structure, backups, notes, script), the preview page, the context menu with the
// document's own editor settings, and three timers (refresh, automatic save, background
// check). A document window sits on a tab of the main window (or is an MDI child); an
// embedded editor (the script and notes pages) is the same window without tab, menu items
// or side panel. The main window is reached only through DocumentHost.

#include "document/DocumentAssist.h"
#include "document/DocumentCompletion.h"
#include "document/DocumentView.h"
#include "document/MultiSelection.h"
#include "document/TextView.h"
#include "engine/ecStrUtils_text.h"
#include "platform/Color.h"
#include "platform/FileStamp.h"
#include "platform/TextCodings.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class CompletionProviders;
class DocumentCheck;
class DocumentHost;
class QAction;
class QFileDialog;
class QLabel;
class MenuDraft;
class QMenu;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TAutoCompletePopup;
class TBookmark;
class TPreviewDocument;
class TCustomSyntaxMemo;
class THyperlinkHighlighter;
class TParamCompletion;
class TStyleEntries;
class TSyntaxFormat;
class TStream;
class TSyntTextSource;
class TSyntaxTreeView;
class TWariantyConfigFile;
class TecFindInTreeDialog;
class TecSpellChecker;

class TfOkno : public QWidget, public IDocumentView, public ITextView {
    Q_OBJECT
    // The window's title under the name scripts use for it.
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    enum { TypDokument = 0, TypOsadzony = 1 };
    // How long a close waits for a running background check to report that it stopped.
    static constexpr int kCloseWaitMs = 20000;

    // TypOkna TypDokument with CreateALL also makes the window's tab and its two menu items;
    // the tab then owns the window, otherwise AOwner does.
    TfOkno(DocumentHost& Host, QWidget* AOwner, bool CreateALL, int TypOkna);
    ~TfOkno() override;

    // The untitled counter: the number the next window gets. Starts at 1, only grows.
    static int UntitledCounter();

    // ---- components ----
    QWidget* panelClient = nullptr;
    QTabWidget* PCD = nullptr;
    QWidget* pgDokument = nullptr;
    QWidget* pgPodglad = nullptr;
    TCustomSyntaxMemo* Edytor = nullptr;
    TSyntTextSource* TextSource = nullptr;
    QScrollBar* scrollRight = nullptr;
    QScrollBar* scrollBottom = nullptr;
    QSplitter* spRight = nullptr;
    QWidget* panelPC = nullptr;
    QTabWidget* PC = nullptr;
    // The structure page's tree and the backup list (with their menus, the members below them)
    // exist once their page was first shown or the accessor asked for them.
    TSyntaxTreeView* StructureTree();
    QTreeWidget* BackupList();
    TSyntaxTreeView* SyntaxTreeView = nullptr;
    // The structure page's menu and the search over the tree's captions.
    QMenu* PopupMenuTree = nullptr;
    QAction* mnRozwinWszystko = nullptr;
    QAction* mnZwinWszystko = nullptr;
    QAction* mnSzukaj = nullptr;
    QAction* mnSzukajDalej = nullptr;
    QAction* mnSortujDrzewo = nullptr;
    TecFindInTreeDialog* ecFindInTreeDialog = nullptr;
    QTreeWidget* listaBackups = nullptr;
    QWidget* panelBottom = nullptr;
    QLabel* panelBottomTXT = nullptr;
    // The context menu and its submenus (the members named QMenu below) exist once
    // ContextMenu has made them, on the first opening or the first asking; their items
    // (the QAction members) exist from the start.
    QMenu* ContextMenu();
    QMenu* popupMenu = nullptr;
    QMenu* mnUstawienia = nullptr;
    QAction* mnZawijanieLinii = nullptr;
    QAction* mnMechanizmFoldow = nullptr;
    QAction* mnNumerowanieLinii = nullptr;
    QAction* mnPodswietlanieLinii = nullptr;
    QAction* mnWyswietlanieZnakowSpecjalnych = nullptr;
    QAction* mnLuznyKursor = nullptr;
    QAction* mnAutoSelect = nullptr;
    QMenu* mnPanelNarzedziowy = nullptr;
    QAction* mnPanelBoczny = nullptr;
    QAction* mnStruktura = nullptr;
    QAction* mnKopie = nullptr;
    QAction* mnNotatki = nullptr;
    QAction* mnSkrypt = nullptr;
    QMenu* mnNarzedzia = nullptr;
    QAction* mnFormatowanieKodu = nullptr;
    QAction* mnPorownajDokument = nullptr;
    QTimer* TimerRefresh = nullptr;
    QTimer* TimerAutoAnalize = nullptr;
    QTimer* RunAutoComplete = nullptr;
    QTimer* RunAutoHint = nullptr;
    THyperlinkHighlighter* HyperlinkHighlighter = nullptr;
    TecSpellChecker* ecSpellChecker = nullptr;
    // The completion list, the parameter hint and the character picker of Edytor, and the
    // language services behind them (DocumentCompletion.h).
    TDocumentCompletion& Completion() const { return *FCompletion; }
    TAutoCompletePopup* AutoCompletePopup() const;
    TParamCompletion* ParamCompletion() const;

    // ---- fields ----
    QString fFileName;
    QString fShowName;
    QString fBackupPath = QStringLiteral("@");
    QString fSyntax;
    QString fOrgSyntax;
    QString fSyntaxLocal;
    int fLP = 0;
    QPointer<QAction> zakladkaItemMenu;
    QPointer<QAction> glownaItemMenu;
    QPointer<QWidget> fPage;
    std::unique_ptr<TWariantyConfigFile> fWarianty;
    // The variants file was written: the names are read again, the chosen variant stays
    // chosen while the file still has it, and the variant box shows the new list.
    void ReloadVariants();
    QString KonsolaFolder;
    bool CanCloseWymus = false;
    // The break a new line of the document gets (TSyntMemoStrings::NewLineBreak).
    QString NewLine() const;
    int fTypOkna = TypDokument;
    // The background check; every window has one from its creation, and a null one checks nothing.
    std::unique_ptr<DocumentCheck> XParser;
    bool trybBigFile = false;
    bool fopcVar10 = true;
    bool fopcAutoSelectN = false;
    int GutterDblClick = 0;
    // A mouse button is held in the editor.
    bool isMouseDown = false;
    QString SCaption;
    QPointer<TfOkno> fParent;
    bool fClosing = false;
    // Countdowns of the three timers (their tags).
    int TimerRefreshTag = 0;
    int TimerAutoSaveTag = 0;
    int TimerAutoAnalizeTag = 0;

    QString FileName() const override { return fFileName; }
    QString ShowName() const override { return fShowName; }

    // Gives the document its file (an empty Name keeps the one it has), its shown name (empty:
    // the file name), its side folder and the captions of its tab and menu items.
    void SetFileName(const QString& FileName, const QString& ShowName = {});

    // ---- opening a document (Okno_open.cpp) ----
    // Above this many bytes a file opens without lexer and without backup copies.
    static constexpr qint64 kBigFileSize = 52428800;
    QDateTime DataModyfikacji;
    // The file's size when DataModyfikacji was taken: a copy put in place with an older or
    // the same time still tells by its size that it is another file.
    qint64 FRecordedSize = -1;
    // Takes the file's last write and size as what the document knows of it: after opening
    // and saving, and when the user keeps his text over another program's change.
    void RecordFileState(const QString& FileName);
    // Another program changed the document's file since it was recorded: any other time of
    // the last write, earlier ones too, or another size. False without such a file (none
    // recorded, gone, or a folder in its place).
    bool FileChangedOutside() const;
    // Opens a file for reading; tests put streams that break in its place.
    std::function<std::unique_ptr<TStream>(const QString& FileName)> OpenStream;
    // Loads lFileName into the window; ShowName is the name shown (an ftp:// address) or empty.
    // A template's text keeps the untitled name and reads no side data. A missing file does
    // nothing; a read that fails raises and leaves the document exactly as it was.
    void OpenFile(const QString& lFileName, const QString& ShowName = {}, bool Template = false);
    // Loads the text again from FileName (empty: the document's own file); false when there
    // is no such file. Names and side data stay.
    bool ReloadFile(const QString& FileName = {});
    // By number, or (CodePage 0 or less) by the caption of an item of the code-page menu.
    void SetCodePage(int CodePage, const QString& CodePageName = {});
    void SetCharset(int Charset);
    // 1 UTF-16 LE, 2 UTF-16 BE (both marked), 3 UTF-8, 4 UTF-8 marked, else ANSI.
    void SetEncodingByNumber(int Nr);
    // Only what the next save writes: the text in memory stays as it is.
    void SetEncoding(TTextCoding Coding, bool WithSignature);
    void SetFormat(TTextFormat Format);
    // "@" + a file name: the lexer the library chooses for it; a lexer name; empty: the
    // library's current lexer.
    void SetSyntax(const QString& S);
    // The language key at character position P (below 0: at the caret).
    QString GetSyntaxName(int P);

    // ---- life ----
    // Sender is the form, or null when a caller forces the activation.
    void FormActivate(QObject* Sender);
    void FormDeactivate();
    // Whether the window may close now; asks to save a modified document.
    bool FormCloseQuery();
    // A close waiting for the background check gives up on it.
    void CloseWaitExpired();
    bool CloseWaiting() const;
    QTimer* CloseWaitTimer() const { return FCloseWait; }

    // ---- saving (Okno_save.cpp) ----
    // Saves under lFileName (empty: the document's own file); an untitled document asks for
    // a name. True only when the text reached the file, and for a remote document the
    // server too: a failed upload leaves the document modified and answers false.
    // Writing over the document's own file asks first when another program changed the file
    // since it was loaded or saved, and when the load could not read all of its bytes; the
    // first save after a load keeps the file as it was among the backup copies.
    virtual bool SaveFile(const QString& lFileName = {});
    // Asks for a name in the main window's save dialog and saves under it; with Rename the
    // old name goes: renamed on disk (kept when it is a link to the same file) before the
    // text is written over it, or removed once the new file is complete. False when cancelled.
    bool SaveAsFile(bool Rename);
    // Writes the text to lFileName after the permission questions; no side data.
    bool SavePhysicsFile(const QString& lFileName);
    // Writes a copy of the text to a new file of the temporary folder named "temp", a unique
    // part and the document's extension (defE, with its dot, when the name has none) and
    // answers the path. The document itself, its modified mark included, stays as it is.
    QString SaveAsTemp(const QString& defE);
    // Writes the text from the store to Path without touching the document (name, modified
    // mark, undo); a failure is shown and answers false.
    bool WriteTextCopy(const QString& Path);
    // Makes the document untitled again (the counter's current number, not a new one).
    void ClearNameFile();
    // Writes the side data for lFileName (empty: the document's file); with AllData also a
    // backup copy. Errors of the side files raise.
    void SaveAddons(const QString& lFileName, bool AllData);
    // Runs the save dialog and answers the chosen file, empty when cancelled; tests answer
    // in its place.
    std::function<QString(QFileDialog& Dialog)> RunSaveDialog;

    // ---- backup copies (Okno_backups.cpp) ----
    QMenu* popupKopie = nullptr;
    // Refills the "Kopie" list from the side folder's store, newest first.
    void OdswiezBackupy();
    // Whether the editor's text can join the backup copies before something replaces it:
    // the document has a side folder, copies are kept (Program / FileSaveBackup and a count
    // above 0) and it is not in big-file mode.
    bool CanKeepUnsavedCopy() const;
    // Records the editor's text, saved or not, as a backup copy shown under "Kopie", so a
    // reload from the file cannot take it away for good; errors raise.
    void KeepUnsavedCopy();
    // The items of popupKopie: 0 restore, 1 compare, 2 delete one, 3 delete all, 4 refresh.
    void SystemKopie(int Tag);

    // ---- editor settings and the side panel ----
    void WprowadzUstawieniaEdytora();
    void OpcjeEdytora(QAction* Sender);
    void SetSettings(int K, int W);
    // "Pokazuj Panel Narzędziowy" was switched: the side panel shows or goes as in a document
    // opened now, unless the user placed it in this document himself.
    void FollowToolPanelSetting();
    void mnPanelNarzedziowyClick(QObject* Sender);
    Q_INVOKABLE void mnPanelNarzedziowyClick(int Tag);
    void NarzedziaClick(QObject* Sender);

    // ---- the main window's document commands (Okno_commands.cpp) ----
    // Reformats the whole document with the window's formatter, saying so in the status bar
    // meanwhile; one undo step.
    void FormatowanieKodu();
    // Duplicates the 0-based Line below itself; the last line gets its copy as a new last line.
    void DuplicateLine(int Line);
    // Above 4, Size becomes the program's one font size; this editor and every style of every
    // lexer of the library take it (a smaller Size only applies the size in force).
    void ChangeFontSize(int Size);
    // The side page control's change handler: a Sender means the user chose the page (the
    // panel's state then belongs to the document); null comes from the panel's own items.
    void PCChange(QObject* Sender);
    // The tag of a side-panel state chosen for this document (1) or not (0).
    int panelPCTag = 0;

    // ---- the document's commands (Okno_run.cpp) ----
    // Runs the command of Sender's tag (a menu item's or tool button's data, a TAction's
    // tag; anything else does nothing): bookmarks 1000-1019, the clipboard slots 1050-1079,
    // the insertions 2000-2010.
    void OknoRun(QObject* Sender);
    // The editor asks before each command: a paste keeps the pending closing characters, Tab
    // over a selection indents it.
    void EdytorExecuteCommand(QObject* Sender, int Command, void* Data, bool& Handled);
    void mnAutoSelectClick(QObject* Sender);
    // Rebuilds the "Multi-Replace" submenu from the host's groups that have a category.
    void UpdateToolsMenu();
    void ToolClick(QObject* Sender);
    // The clock the date items read; tests put a fixed moment in its place.
    std::function<QDateTime()> Clock;
    // Runs an open dialog (the file insertions, the script and notes pages) and answers the
    // chosen file, empty when cancelled; tests answer in its place.
    std::function<QString(QFileDialog& Dialog)> RunOpenDialog;

    // ---- the context menu (Okno_contextmenu.cpp) ----
    QAction* mnMultiReplace = nullptr;
    QMenu* mnElement = nullptr;
    QAction* mnElementOtworz = nullptr;
    QAction* mnElementUtworz = nullptr;
    QAction* mnElementSzukajTekstu = nullptr;
    QAction* mnElementSzukajDeklaracji = nullptr;
    QAction* mnElementSzukajGoogle = nullptr;
    QMenu* Wstaw1 = nullptr;
    QMenu* mnWstawDataGodzina = nullptr;
    QAction* mData[5] = {};
    QMenu* Schowki1 = nullptr;
    QMenu* Zakadki1 = nullptr;
    QMenu* Formatowanie1 = nullptr;
    QMenu* ToolsMenu = nullptr;
    // Refreshes the context menu before it opens: the element at the caret and its commands,
    // the dates, the check marks and the multi-replace groups.
    void popupEdytorPopup(QObject* Sender);
    // The element commands by tag: 0 open, 1 create, 2 search the text, 3 the PHP
    // declaration, 4 the web.
    void mnElementClick(QObject* Sender);
    // Runs the first item of the context menu that bears the shortcut; true when one bears it.
    bool ContextMenuShortcut(quint16 ShortCut);
    // The first item of the context menu, depth first, that bears the shortcut; null without one.
    QAction* ContextMenuItem(quint16 ShortCut) const;
    // ---- the script and notes pages (Okno_script.cpp, Okno_notes.cpp) ----
    // Their embedded editors, made the first time the page is shown and owned by it; their
    // texts go into the side folder with every save and close from then on.
    QPointer<TfOkno> fNotatki;
    QPointer<TfOkno> fSkrypt;
    // Set while the document's script runs.
    bool RunningLocalScript = false;
    // The click handlers of the pages' buttons and items; the Sender's tag (an action's data)
    // is the command: 1 open, 2 save as, 3 run, 4 save into the side folder, 5 template.
    void RunSkryptOptions(QObject* Sender);
    void RunNotatkiOptions(QObject* Sender);

    // ---- the preview page (Okno_preview.cpp) ----
    // Made the first time the preview page is shown; a child of this window.
    QPointer<TPreviewDocument> PreviewDocument;
    // The bottom page control's change handler: showing the preview page fills it.
    void PCDChange(QObject* Sender);
    // The file an untitled document is previewed through: its own in the temporary folder.
    QString PreviewTempName() const;

    // ---- the structure page (Okno_structure.cpp) ----
    // The items of PopupMenuTree: 0 expand all, 1 collapse all, 2 search, 3 search again,
    // 4 sorting by caption on or off.
    void TreeOptions(QObject* Sender);
    // The tree's building, shown in the status bar while it runs.
    void SyntaxTreeViewLoadProgress(QObject* Sender, int Current, int Total);

    // ---- timers ----
    void TimerRefreshTimer();
    void TimerAutoSaveTimer();
    // Sender null runs the check at once.
    void TimerAutoAnalizeTimer(QObject* Sender);
    // Starts again the timers that rested while another document was in front.
    void ParkedTimersResume();
    void onXParserResult();

    // ---- the editor's text events, findings and the highlighted token (Okno_textevents.cpp) ----
    // The document's language services, one per language, read from the program folder.
    CompletionProviders* Providers() const;
    // The token drawn like a link while Alt is held over it; -1 for none. Only identifiers
    // (token type 2) are ever highlighted.
    int HltToken() const { return FHltToken; }
    void SetHltToken(int Value);
    void EdytorTextChanged(QObject* Sender, int Pos, int Count, int LineChange);
    void EdytorCaretPosChanged(QObject* Sender);
    void EdytorGetTokenHint(QObject* Sender, int TokenIndex, QString& HintText);
    void EdytorGetStyleEntry(QObject* Sender, int CurPos, TStyleEntries& StyleList, int& NextPos);
    void EdytorAfterLineDraw(QObject* Sender, const QRect& Rect, int Line);

    // ---- key handling (Okno_keys.cpp) ----
    // Keys come as virtual-key codes with Qt's modifiers; a handler consumes a key by setting
    // it to 0 (a character: to the null character).
    using TKeyDownEvent = std::function<void(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift)>;
    // While set, a change of the selection leaves the pending region alone: the typing aids
    // and the multi-selection set it around their own moves of the caret and the selection.
    bool LockAutoDeselelect = false;
    // The virtual-key code of the last key pressed in the editor (the aids note it, linked
    // editing reads it).
    quint16 LastKeyDown = 0;
    // A key-down handler of the window's owner: the form hands it every key of the editor
    // before the editor's own handlers see it.
    TKeyDownEvent onKeyDown;
    void FormKeyDown(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);
    // The typing aids and their pending region (DocumentAssist.h).
    TDocumentAssist& Assist() const { return *FAssist; }

    // ---- the search highlights and the multi-selection (MultiSelection.h) ----
    TMultiSelection& MultiSelection() const { return *FMultiSelection; }
    // What scripts and the main window's commands call by name.
    void ClearMemSearchSel();
    void ApplyMultiSelectSel(const QString& Code);
    void Select(int N);

    // ---- the mouse, the scroll bars, the gutter and the focus (Okno_mouse.cpp, Okno_scrollbars.cpp) ----
    // The current mouse selection began with a plain left press.
    bool StartSelectObszar = false;
    // The selection found at a Ctrl+left press, to become a multi-selection range at the next
    // move with a new selection; a length of 0 is none.
    int MultiSelectLastStart = 0;
    int MultiSelectLastLength = 0;
    // Alt+click on an identifier searches its declaration and the editor does nothing more.
    void EdytorMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                         bool& Handled);
    void EdytorMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void EdytorMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
    // The pointer entered or left the editor: no token is highlighted.
    void EdytorMouseEnter(QObject* Sender);
    // The two bars follow the editor's line count, view and scroll position.
    void EdytorScroll(QObject* Sender);
    void scrollRightScroll(QObject* Sender);
    void scrollBottomScroll(QObject* Sender);
    // A double click (two clicks within five refresh ticks) or a Ctrl+click toggles a
    // numbered bookmark on Line.
    void EdytorGutterClick(QObject* Sender, int Line, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
    void EdytorSetBookmark(QObject* Sender, TBookmark* Bookmark, bool& Accept);
    void EdytorEnter(QObject* Sender);
    void EdytorExit(QObject* Sender);
    // Bookmark N's picture in the host's image list.
    static constexpr int kBookmarkImage0 = 161;
    // The gutter band of the bookmark pictures, left of the line numbers, and its width
    // (a picture and a pixel either side).
    static constexpr int kBookmarkBand = 0;
    static constexpr int kBookmarkBandWidth = 16;
    // The columns the horizontal bar spans when it does not follow the widest line.
    static constexpr int kFixedColumns = 800;

    // ---- IDocumentView ----
    TCaretPos CaretPos() const override;
    int CaretStrPos() const override;
    bool OverwriteMode() const override;
    int SelStart() const override;
    int SelLength() const override;
    bool Modified() const override;
    // A remote document's upload has not been answered yet.
    bool Uploading() const { return FUploading; }
    // A close waits for that answer: it goes on after a success.
    bool ClosesAfterUpload() const { return FCloseAfterUpload; }
Q_SIGNALS:
    // The server answered the upload. Closing: a close was waiting for it; on success it has
    // been queued already.
    void UploadEnded(bool ok, bool closing);

public:
    const TSyntMemoStrings& Lines() const override;
    QString LexerName() const override;
    bool SidePanelVisible() const override;
    int SearchSelCount() const override { return int(FMultiSelection->MemSearchSel.size()); }
    bool SystemAutoReplace() const override { return FMultiSelection->SystemAutoReplace(); }
    int ObszarStart() const override { return FMultiSelection->ObszarStartValue; }
    int ObszarEnd() const override { return FMultiSelection->ObszarEndValue; }
    QWidget* TabSheet() const override { return fPage; }
    QString Notice() const override;
    // The loaded file holds bytes no text has: it opened read-only, and saves keep every
    // blank as it is.
    bool BinaryFile() const { return FBinaryFile; }

    // ---- ITextView ----
    int CaretPosToStrPos(TCaretPos P) const override;
    QString LanguageKeyAt(int Offset) const override;
    QString Syntax() const override { return fSyntax; }
    // The open project's home file, read as the project gives it; empty without a project.
    QString ProjectHome() const override;

    DocumentHost& Host() const { return FHost; }

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateComponents();
    // Whether the checker has findings that may be shown now (it exists, is idle and has some).
    bool HaveFindings() const;
    void CreateContextMenu();
    // The commands of the context menu around the three settings submenus made before.
    void CreateCommandItems(std::unique_ptr<MenuDraft> Ustawienia, std::unique_ptr<MenuDraft> Panel,
                            std::unique_ptr<MenuDraft> Narzedzia);
    // The context menu's items in their places, for ContextMenu to make and the key filter
    // to search.
    std::unique_ptr<MenuDraft> FContextMenu;
    // The element at the caret the element commands act on (kept also while their submenu
    // is hidden, for the Alt-click's declaration search), and whether the submenu is shown.
    QString FElement;
    bool FElementShown = false;
    // Puts the element state into the element submenu, once it exists.
    void ShowElementInMenu();
    // Element commands 0-1: open or create Path and bring its window forward.
    void OpenElement(const QString& Path, bool Create);
    void SearchDeclaration(const QString& Element);
    // The inserted text of 2006 (a file's lines) and 2007 (its path); empty when cancelled.
    QString ChooseFile();
    void CopyEditorMenu();
    void CreateMenuItems();
    void InstallCodingCheck();
    void FormCreate();
    // Runs once the close may go on: side data, freeing, the status bar for no document.
    void FinishClose();
    void FormDestroy();
    void RemoveTab();
    void PlaceSidePanel(bool Show, int Width = -1);
    void UpdateCaptions();
    // The side folder of the document's shown name, made when missing.
    void UpdateSidePath();
    // Reads the file into the editor; the document is unchanged when this raises.
    void LoadText(const QString& FileName);
    // The document's own settings kept in its side folder's config.ini.
    void ReadSideSettings();
    // The tool variants of the document's lexer, through the host's XML cache when it has one.
    void LoadVariants();
    // Puts the document's variants into the main window's variant box when it is the current
    // one; the home file of a project that compiles it shows the project's variants, the
    // ones that compile uses.
    void ShowVariants();
    // The open project compiles its home file with its own variants (Okno_project.cpp).
    bool ProjectCompilesHome() const;
    // This document is that home file (Name: the file name it is opened under, empty: its own).
    bool IsProjectHome(const QString& Name = {}) const;
    // The open project's folder on the disk; empty without one, or for a project kept on a server.
    QString ProjectFolder() const;
    // format.ecfrm: the text source's formatting ranges, or no file when there are none.
    void SaveFormattingFile();
    // Writes the document's own settings into the side folder's config.ini.
    void WriteSideSettings();
    void CreateBackupList();
    void CreateStructurePage(QWidget* Page);
    QWidget* FStructurePage = nullptr;
    QWidget* FBackupPage = nullptr;
    // Makes the editor of the script or notes page when that page is shown the first time.
    void CreatePageEditors();
    TfOkno* CreateEmbeddedEditor(QWidget* Page);
    void CreateScriptToolbar(QWidget* Page);
    void CreateNotesToolbar(QWidget* Page);
    // Loads a file the user picks into Editor, and saves Editor's text under a name he picks.
    void OpenPageText(TfOkno* Editor, const QString& Filter);
    void SavePageTextAs(TfOkno* Editor, const QString& Filter, const QString& Extension);
    // Writes Editor's text as Name into the side folder, when the document has one.
    void SavePageText(TfOkno* Editor, const QString& Name);
    // script.pas and notes.txt of the pages shown so far; errors raise.
    void SavePageTexts();
    void RunLocalScript();
    // A close asked while the script runs waits for the run to stop.
    bool FCloseAfterScript = false;
    // Switches the side page without it counting as the user's choice.
    void ShowSidePage(int Index);
    // The editor state kept in the side folder (style.ecstl).
    void LoadStateFile();
    void SaveStateFile();
    // Records a backup copy of the editor's text under the name's base; errors raise. The
    // copy's id, 0 when the store gave none and no copy was written.
    qint64 RecordBackup(const QString& FileName);
    // Records the bytes the file FileName had on disk before a save as a backup copy; errors
    // raise.
    void RecordDiskCopy(const QString& FileName, const QByteArray& Bytes);
    // What a load found in the file: the notice shown while the document is active, and the
    // protection of a file that is no text.
    void CheckLoadedText(const QString& FileName);
    // The save of SaveFile; Quiet (automatic saves) asks nothing and reports in the status
    // bar why it did not save.
    bool SaveDocument(const QString& lFileName, bool Quiet);
    // Writes the text after the permission questions; BeforeWrite runs once they are all
    // answered, just before the file is written.
    bool WriteText(const QString& lFileName, const std::function<void()>& BeforeWrite);
    // A question of a save, or in a quiet save the reason it stops (false).
    bool AskToSave(const QString& Question, const QString& SkipReason, const QString& Title = QStringLiteral("Uwaga!"));
    // An error of a save: shown, or in a quiet save reported in the status bar.
    void SaveError(const QString& Message);

    DocumentHost& FHost;
    // The file as the document last loaded or saved it: a save over it first checks that no
    // other program has written it since.
    FileStamp FDiskStamp;
    // The file as loaded went into the backup copies (or there was none to keep).
    bool FDiskCopyKept = true;
    bool FBinaryFile = false;
    // The coding the file was read in, named for the notice of bytes it could not read.
    QString FLoadedCoding;
    // The timer's save runs: SaveFile asks nothing.
    bool FAutoSaving = false;
    // A save in progress asks nothing: automatic saves.
    bool FQuietSave = false;
    QString FQuietReport;
    QTimer* FCloseWait = nullptr;
    bool FCloseStarted = false;
    // A remote document's upload is out: the document stays modified and takes no input
    // until the server answers; a close asked meanwhile goes on after a successful answer.
    bool FUploading = false;
    bool FCloseAfterUpload = false;
    void UploadAnswered(bool ok);
    // Set when the window is being freed together with its tab: the tab needs no removal.
    bool FTabGone = false;
    int FHltToken = -1;
    // The view is being moved in steps: the page's bars are placed once, where it ends.
    bool FHoldBars = false;
    // The countdown to a background check stopped because another document was in front.
    bool FCountdownParked = false;
    // The document's settings file holds a side-panel state of an earlier session.
    bool FSidePanelStored = false;
    // The line count at the last change of the text: a change of it drops the findings.
    int LastLinesCount = 0;
    // The name of the lexer found at the last position GetSyntaxName looked at.
    QString fOrgSyntaxLocal;
    // Made with the editor, before anything can ask for the highlights or type.
    std::unique_ptr<TMultiSelection> FMultiSelection;
    std::unique_ptr<TDocumentAssist> FAssist;
    std::unique_ptr<TDocumentCompletion> FCompletion;
    // Binds the mouse, scroll, gutter and focus events of Edytor and the two bars.
    void CreateMouseHandlers();
    void CreateScrollBarHandlers();
    // Binds the key events of Edytor, the form's preview of its keys first.
    void CreateKeyHandlers();

    friend class DocumentTabSheet;
};
