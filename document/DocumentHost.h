#pragma once
// What a document window asks of the main window that hosts it: its tab sets and menus, the
// current document and editor, the status bar, the caption, the wait window and the shared
// dialogs. It is made of roles (the rule: platform/FeedbackRole.h): the feedback (status
// line, wait window), the documents, the open project and the XML cache
// (document/DocumentRoles.h), with
// the members only a document window needs below; none of those is declared here again. The
// main window implements it; document/ never includes app/, and the window's tests host it in
// a recording stand-in built from the roles' stand-ins (document/testing/FakeDocumentHost.h).
// Settings come from App().Config() and questions go through App().MyMessageBox.

#include "document/DocumentRoles.h"
#include "platform/FeedbackRole.h"

#include <QString>

class QAction;
class QFileDialog;
class QUrl;
class TecMultiReplace;
class TImageList;
class QMenu;
class QObject;
class QTabWidget;
class QWidget;
class TCustomSyntaxMemo;
class TfPodpowiedzi;

class DocumentHost : public virtual FeedbackRole,
                     public virtual DocumentsRole,
                     public virtual ProjectRole,
                     public virtual XmlFilesRole {
public:
    virtual ~DocumentHost();

    // The widget that owns a window once its tab is gone (the main window itself).
    virtual QWidget* HostWidget() = 0;

    // ---- document tabs and menus ----
    // The two document tab sets; a document window's tab goes on the first.
    virtual QTabWidget* MDITabSet() = 0;
    virtual QTabWidget* MDITabSet2() = 0;
    // Whether documents sit on tabs; when off, each document window is an MDI child.
    virtual bool TrybZakladkowy() const = 0;
    virtual void AddMdiChild(QWidget* Okno) = 0;
    // The tab popup menu and the Window menu, each with one item per document window.
    virtual QMenu* popupZakladki() = 0;
    virtual QMenu* mnOkno() = 0;
    // The click handler of those items: brings forward the window whose number is the item's data.
    virtual void OknoDokumentuClick(QAction* Item) = 0;
    // The editor menu the plug-ins fill; every document window's context menu starts as a copy.
    virtual QMenu* popupEditor() = 0;
    // Runs when the current tab of a tab set changed (activates that tab's document).
    virtual void MDITabSetChange(QTabWidget* TabSet) = 0;

    // ---- the current document (lastOkno, lastEdytor: DocumentsRole) ----
    virtual void SetLastEdytor(TCustomSyntaxMemo* Edytor) = 0;
    // Points the shared tools (printer, auto-replace, templates, find and replace dialogs,
    // multi-replace) at the editor of the current document.
    virtual void RetargetTools(TCustomSyntaxMemo* Edytor) = 0;
    // Set while an operation runs over many documents: activations and tab changes wait.
    virtual bool LockAll() const = 0;
    // Set around the reload that follows a code page the user chose: the coding detection
    // keeps that code page instead of guessing one.
    virtual bool LockChangeCodePage() const = 0;

    // ---- opening a document and its codings (the lexer library and the coding detection
    // installed when the window is made: DocumentsRole; the XML cache: XmlFilesRole) ----
    virtual void SetLockChangeCodePage(bool) {}

    // ---- caption, status bar, action states ----
    virtual void SetMCaption(const QString& S) = 0;
    // Rebuilds the status bar from the document Sender (null: none); All also refreshes the
    // lexer, coding and line-break panels.
    virtual void AktualizujPasekStatusu(QObject* Sender, bool All) = 0;
    virtual void OdswiezStatusyGlowne() = 0;

    // ---- the main window's editor actions ----
    // Runs the main window's action that removes every formatting range, on Edytor.
    virtual void FormattingClearAll(TCustomSyntaxMemo* Edytor) = 0;
    // The item of the main window's editor action of that object name ("ecCopy",
    // "ecFormattingBold"...) for a document's own menus; null when the host has none.
    virtual QAction* EditorAction(const QString&) { return nullptr; }

    // ---- helpers of other windows ----
    virtual void MRU1Add(const QString& FileName) = 0;
    // The open and save dialogs, with the filter of DocumentsRole::GenFilter.
    virtual QFileDialog* OpenDialog() = 0;
    virtual QFileDialog* SaveDialog() = 0;
    virtual void KonsolaUstawFolder(const QString& Folder) = 0;
    // The file comparison with File1 ("@": the current document) and File2 (empty: none).
    virtual void PorownajPliki(const QString& File1, const QString& File2) = 0;
    // The FTP window; null while there is none. (The open project: ProjectRole.)
    virtual QObject* fFTP() const = 0;
    // Enables the main window's variant box.
    virtual void SetVariantsEnabled(bool Enabled) = 0;
    // The colour palette and the font window, made anew for Owner, shown modally and freed;
    // a completion entry for a colour or a font opens them. Nothing in a host without them.
    virtual void ShowPaletaKolorow(QWidget* Owner) { (void)Owner; }
    virtual void ShowCzcionka(QWidget* Owner) { (void)Owner; }
    // The one colour palette window, made for Owner when there is none yet, shown without
    // waiting and brought to the front on Color ("#rrggbb" or a colour name). Nothing in a
    // host without it.
    virtual void PaletaKolorowWybierzKolor(QWidget* Owner, const QString& Color)
    {
        (void)Owner;
        (void)Color;
    }
    // The hints panel of the results page "Podpowiedzi", once that page was first shown;
    // null before, and in a host without it.
    virtual TfPodpowiedzi* fPodpowiedzi() const { return nullptr; }
    // Whether "Podpowiedzi" is the current page of its page control: hints are worked out
    // only for a panel that can be seen.
    virtual bool PodpowiedziActive() const { return false; }
    // The one font size of every document (the stored Editor/FontSize); a host without
    // settings keeps the size in force.
    virtual int lastFontSize() const { return FLastFontSize; }
    virtual void SetLastFontSize(int Size) { FLastFontSize = Size; }

    // ---- what a document's context menu reaches ----
    // The ten clipboard slots of the program (0 to 9), their whole text with lines joined by
    // CR LF; a host without them keeps nothing.
    virtual QString SchowekText(int Index) { (void)Index; return {}; }
    virtual void SetSchowekText(int Index, const QString& Text) { (void)Index; (void)Text; }
    // Brings the slot buttons up to date with the slots.
    virtual void OdswiezSchowki() {}
    // The symbol table window, shown without waiting; nothing in a host without it.
    virtual void ShowSymbolTable() {}
    // Creating a document by path; null when nothing was made. (Opening one, holding the
    // redrawing back around it and bringing it forward: DocumentsRole.)
    virtual TfOkno* UtworzDokument(const QString& FileName) { (void)FileName; return nullptr; }
    // Puts Text into the find dialog and runs the window's search from the caret.
    virtual void SearchText(const QString& Text) { (void)Text; }
    // The find dialog's direction and case; false in a host without the dialog.
    virtual bool FindDialogOptions(bool& Backward, bool& CaseSensitive)
    {
        (void)Backward;
        (void)CaseSensitive;
        return false;
    }
    // Puts Text into the find dialog without searching, so that finding the next occurrence
    // goes on with it.
    virtual void SetFindDialogText(const QString& Text) { (void)Text; }
    // Hands an address to the desktop (a web page in the browser).
    virtual void OpenUrl(const QUrl& Url) { (void)Url; }
    // The program's multi-replace groups; none in a host without them.
    virtual TecMultiReplace* MultiReplace() { return nullptr; }
    // The main window's picture list (the bookmarks' pictures at 161 to 170), shown in the
    // documents' gutters; none in a host without it.
    virtual TImageList* ilRysunki() { return nullptr; }
    // ---- the script host ----
    // Runs Source in the main window's shared interpreter with the wait cursor; an error is
    // shown with its message alone. False when the run failed or could not start; a host
    // without an interpreter runs nothing.
    virtual bool RunScript(const QString& Source)
    {
        (void)Source;
        return false;
    }
    // Asks the running script to stop at its next statement.
    virtual void CancelScript() {}

private:
    int FLastFontSize = 10;
};
