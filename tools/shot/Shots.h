#pragma once
// The windows taldrix-shot can show: each builds its window with fixture content (from
// FILE when the window shows a file) and returns it shown, ready to be grabbed.

#include <QString>
#include <QStringList>

class QWidget;

// The value given to "--Name" on the command line; empty when none was.
QString ShotOption(const QString& Name);
// Whether "--Name" was given, with or without a value.
bool ShotSwitch(const QString& Name);
// The files named after the window's name, in order (FILE is the first).
QStringList ShotFiles();

QWidget* GotoLineShot(const QString& file);
// The multi-replace set editor on the shipped set, its first group's first item selected
// (the group itself with --group), beside its preview with a sample transformed.
QWidget* MultiReplaceShot(const QString& file);
// The multi-replace selection window over a short HTML text, the category "HTML" chosen.
QWidget* MultiReplaceSelectShot(const QString& file);
// The printer setup dialog of the File menu.
QWidget* PrinterSetupShot(const QString& file);
// The print action's window for a 400-line text: every page offered, pages to choose.
QWidget* ActionPrintShot(const QString& file);
// The RTF export action's file window over a folder with one RTF file.
QWidget* ActionExportShot(const QString& file);
// The replace window: an expression searched, a template coloured, questions on.
QWidget* ReplaceShot(const QString& file);
// The find window with a Polish search text, whole words, backwards.
QWidget* FindShot(const QString& file);
// An editor control alone in its window (--size WxH, 1280x800 unless given) holding the
// file of --open (or FILE, or a line of Polish text), highlighted by the lexer the library
// of --lexlib chooses for it; --select FROM-TO selects the characters FROM..TO, as a column
// block with those corners when --column is given too; --fold, --bookmark and --search as
// EditorShotFold.h says; --script FILE runs a script on the control (EditorShotScript.h).
QWidget* EditorShot(const QString& file);
// The editor picture with its default context menu open over the text (its first characters
// selected unless --select says otherwise).
QWidget* EditorContextMenuShot(const QString& file);
// The editor picture's "--sync FROM-TO": a sync range over those characters, the caret in
// its first word group.
class TSyntMemoCore;
void ApplySyncRange(TSyntMemoCore* core);
// The editor picture's "--preedit TEXT": an input method's composition at the end of the
// first line.
class TCustomSyntaxMemo;
void ApplyPreedit(TCustomSyntaxMemo* memo);
// The main window at 1280×800, in the temporary user folders, with a filled clipboard slot;
// with --open FILE that file opened in it; with "--menu CAPTION" a PHP document open and that
// menu of the menu bar beside the window.
QWidget* MainWindowShot(const QString& file);
// The window beside a menu of it, as one picture: a popped-up menu is a window of its own,
// which a grab of the main window leaves out.
class QMenu;
QWidget* BesideMenu(QWidget* window, QMenu* menu);
// With --restore: the main window after its start brought back three documents of the last
// run, the recent files open over the document.
QWidget* MainRestoreShot(const QString& file);
// With --variants: a PHP document in front of a C one, the compiler-variant box open with the
// PHP variants of a fixture file.
QWidget* MainVariantsShot(const QString& file);
// With --plugins: a PHP document current, the HTML toolbar of data/menu/html.xml showing its
// buttons and the drop-down of its headings button open; with --plugins --tips the tool tip
// of its bold button instead.
QWidget* MainPluginsShot(const QString& file);
// With --templates: the File menu open with "Nowy" beside it, listing the shipped document templates.
QWidget* MainTemplatesShot(const QString& file);
// The program's message box with mark-up, a heading and the Tak/Nie/Anuluj buttons; with
// --outside-change the question before a save over a file another program changed.
QWidget* MessageBoxShot(const QString& file);
// "Nowy z szablonu" over the shipped templates, the web category chosen, one template selected.
QWidget* NewFromTemplateShot(const QString& file);
QWidget* NewProjectShot(const QString& file);
// The wait window with a detail line, its bar moved a few steps.
QWidget* WaitShot(const QString& file);
// The main window restoring a stored layout: a docked, a floating and a folded-away panel.
QWidget* MainLayoutShot(const QString& file);
// The report of an installer waiting in the update folder, as the program starts.
QWidget* PendingUpdateShot(const QString& file);
// The main window with a changed UTF-8 (BOM) document whose word is selected: the status bar
// (with "--width N" at that window width).
QWidget* StatusBarShot(const QString& file);
// An editor with links and misspelt words marked, above the dictionaries dialog.
QWidget* SpellShot(const QString& file);
// The main window with a PHP document on its tab, the side panel open on "Struktura"; with
// FILE, that file opened as the program opens it, beside the "Strona kodowa" menu.
// With "--backups N": the document saved N times, the side panel on "Kopie" listing the copies.
// With "--structure": the structure tree built, the caret's node selected, the tree's menu open.
QWidget* DocumentShot(const QString& file);
// A PHP document being typed into: the lint's finding underlined with its hint, a class name
// drawn like a link, the parameter hint of a call and the completion list of an object.
QWidget* DocumentCompletionShot(const QString& file);
QWidget* DocumentTypingShot(const QString& file);
QWidget* DocumentMultiselectShot(const QString& file);
QWidget* DocumentMenuShot(const QString& file);
QWidget* SymbolsShot(const QString& file);
QWidget* FontsShot(const QString& file);
QWidget* DocumentGutterShot(const QString& file);
QWidget* DocumentPreviewShot(const QString& file);
QWidget* DocumentScriptShot(const QString& file);
// An editor with the formatted completion list open at its caret: images, styles and three
// aligned columns (the editor itself draws no text yet).
QWidget* FormattedListShot(const QString& file);
// The auto-replace settings window over a short list (--tab: the tab separator).
QWidget* AutoReplaceShot(const QString& file);
// The "Strona kodowa" menu popped up: "Domyślnie", then the code pages by family, 1250 checked.
QWidget* CodePageMenuShot(const QString& file);
// The key-map editor on the default table in its dialog, "Selection modes" expanded and
// command 374 selected with its two-key stroke. With --find: the command search window,
// "Ctrl+C" searched as a shortcut.
QWidget* KeyMappingShot(const QString& file);

// The print preview of a PHP file (FILE, or a fixture) with line numbers, two pages side by side.
QWidget* PreviewShot(const QString& file);
// The preview window and the help panel on a local manual page.
QWidget* PreviewWindowShot(const QString& file);
QWidget* HelpPanelShot(const QString& file);
QWidget* HelpF1Shot(const QString& file);
// The hints panel on its results page; --page img, color or css.
QWidget* HintsShot(const QString& file);
// The page-setup dialog of an editor printer, margins in millimetres.
QWidget* PageSetupShot(const QString& file);

// ---- the editor's popups ----
#include <QPixmap>
#include <QRect>
#include <vector>

class TSyntaxMemo;

// A window of its own laid over the picture: where the screen shows it, and its grab.
struct ShotLayer {
    QRect rect;
    QPixmap pixmap;
};
// An editor with a PHP document, the completion list of an object's members open at its
// last line and the code-template list with the selected template's code beside it.
QWidget* PopupsShot(const QString& file);
// The parameter hint and the character grid of that picture: they open over Memo and add
// their windows to Layers.
void ParamPopupsShot(TSyntaxMemo* Memo, std::vector<ShotLayer>& Layers);
// An editor with a PHP file, the parameter hint of the call being typed (second parameter
// bold) above the caret and the character grid below it, with its code hint.
QWidget* ParamsShot(const QString& file);

// ---- the document tab sets ----
// The main window with three documents, two in the first tab set and one in the second on
// the right: as MDI children (maximized) or docked on their tabs.
QWidget* TabsMdiShot(const QString& file);
QWidget* TabsTabModeShot(const QString& file);
// A menu bar of editor actions (Edit, Bookmarks, View) over an editor with bookmark 3 on
// line 12, the Bookmarks menu open.
QWidget* ActionsShot(const QString& file);

// ---- the FTP window ----
// The FTP window connected to a scripted server on 127.0.0.1 that serves a recorded
// listing: the connection page in report view, a row selected, the folder in its status line.
QWidget* FtpShot(const QString& file);
// The FTP window during a folder synchronisation (ftp --sync): "Anuluj" beside the
// narrowed progress bar, an upload under way, its status in the main window's status bar.
QWidget* FtpSyncShot();
// The login prompt after a refused login, the server's reply in its header.
QWidget* FtpLoginShot(const QString& file);
// A remote document open in the main window, named by its password-free address.
QWidget* FtpDocumentShot(const QString& file);
// The database window connected to a fixture file, a query's rows on "Wyniki".
QWidget* DatabaseShot(const QString& file);
// The database window's connection page with saved profiles.
QWidget* DatabaseProfilesShot(const QString& file);

// The main window's console page after a calculator line, "cd .." and the listing of "ls -l"
// in a small project folder, the next line typed in the prompt.
QWidget* ConsoleShot(const QString& file);

// The main window after compiling a C file with two errors: the page "Wyniki" with their two
// rows beside the console with gcc's output.
QWidget* CompileShot(const QString& file);

// The lexer dialogs' frames over a copy of the PHP lexer: its token rules (one broken rule in
// red), the parser states of the selected rule and its style.
QWidget* StyleFramesShot(const QString& file);
// "Import Rules/Styles" over the shipped library for a list of block rules, two ticked.
QWidget* ImportRulesShot(const QString& file);
// The settings window on "Integracja z systemem", PHP and HTML files associated in the
// picture's own XDG folders.
QWidget* AssociationsShot(const QString& file);

// "Styles Collection" on the shipped user styles, the fourth selected.
QWidget* StylesCollectionShot(const QString& file);
// "Syntax Highlighting" on the PHP code lexer, a keyword of the sample pressed.
QWidget* SyntHighlightingShot(const QString& file);
// "Syntax Lexer" on a library lexer (--lexer NAME, PHP unless given) at page --page N.
QWidget* LexerPropertiesShot(const QString& file);
// "Biblioteka Lexer" on the shipped library, the counts shown, one lexer internal.
QWidget* LexerLibraryShot(const QString& file);
// The code-template frame on the PHP lexer's templates, one selected.
QWidget* CodeTemplatesShot(const QString& file);
// "Editor Options" on a new editor.
QWidget* EditorOptionsShot(const QString& file);
// The shipped data file `name` (beside the program, else in the source tree), and the
// shipped lexer library read from it under `owner`.
QString ShippedDataFile(const QString& name);
class QObject;
class TSyntaxManager;
TSyntaxManager* ShippedLibrary(QObject* owner);
// The file comparison window over FILE and a second file: both loaded, compared, the caret on
// the first difference; with --typed the names were typed into the empty window's fields and
// "Analizuj pliki" pressed.
QWidget* CompareShot(const QString& file);
// The main window's places page: its toolbar, a place with a folder opened and a place on a
// disk that is away, greyed.
QWidget* PlacesShot(const QString& file);
// The project properties window on a filled web-shop project, the page of --page (0-3) in front.
QWidget* ProjectPropertiesShot(const QString& file);
// The Android project dialog over a stand-in SDK tool: its platforms listed, the log filled.
QWidget* AndroidProjectShot(const QString& file);

// "Obsługiwane pliki" on the shipped library, PHP selected and its second variant shown; the
// page of --page (0-1) in front.
QWidget* VariantsShot(const QString& file);
// "Ustawienia dodatkowych narzędzi" with the four locations stored; the page of --page (0-1).
QWidget* ToolPathsShot(const QString& file);

// "System pluginów", the plug-in manager's window.
QWidget* PluginsShot(const QString& file);
// The program's confirmation with the buttons Yes, No and All, under its title.
QWidget* PromptShot(const QString& file);

// The splash as the start shows it; with --status TEXT its status line shows TEXT.
QWidget* SplashShot(const QString& file);
// "O programie", the page of --page (0-2) in front, the licence page with --licence FILE.
QWidget* AboutShot(const QString& file);
// The start window of a main window with three recent files, one deleted since.
QWidget* StartShot(const QString& file);

// "Właściwości pliku" on FILE opened in the main window (none: no document), the page of
// --page (0-2, default 2 "Wyrazy") in front.
QWidget* StatisticsShot(const QString& file);

// The colour palette on the shipped web-safe palette, a swatch selected.
QWidget* PaletteShot(const QString& file);

// The welcome wizard of the first run, and the tips window over the shipped tips.
QWidget* WelcomeShot(const QString& file);
QWidget* TipsShot(const QString& file);
// The program's settings window with a user's choices stored; --page N (0 to 5).
QWidget* SettingsShot(const QString& file);
// The installer download window at half its file; the message window over a local page.
QWidget* UpdateDownloadShot(const QString& file);
QWidget* MessageWindowShot(const QString& file);

// A plug-in window built from FILE, the form of --form (eksport unless given); --page N
// shows page N of its first page control.
QWidget* PluginFormShot(const QString& file);
