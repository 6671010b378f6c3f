#pragma once
// Services the editor control uses but the editing layer above it implements. The editing
// layer registers its implementation at start-up; until then (and in tests that register
// none) only plain text is exported: a copy puts the text and its block type on the
// clipboard, while RTF and HTML are not available (no exporter is made, so an RTF copy
// falls back to plain text and an export to a file does nothing).
// Tests record the calls with editor/testing/FakeEditorServices.h.

#include <QString>
#include <memory>

class TSyntMemoCore;

// The forms highlighted text is exported in.
enum class TEditorExportFormat { PlainText, Rtf, Html };

// One exporter bound to one editor; the editor makes one for each copy, drag or export and
// frees it afterwards.
class IEditorExporter {
public:
    virtual ~IEditorExporter() = default;

    // The column block (block type 2) or the stream selection (block type 3).
    virtual void ExportSelection() = 0;
    // The whole text.
    virtual void ExportAll() = 0;
    // The document made by the last export: header, body and footer.
    virtual QString ExportData() const = 0;
    // The last export as text, its block type and (for RTF) the RTF document on the
    // clipboard.
    virtual void SaveToClipboard() = 0;
    // The last export into a new file, written beside it and renamed into place; a file
    // that cannot be written raises and leaves the target as it was.
    virtual void SaveToFile(const QString& FileName) = 0;
};

class EditorServices {
public:
    virtual ~EditorServices() = default;

    // An exporter of the format bound to `Memo`; none when the format is not available.
    virtual std::unique_ptr<IEditorExporter> CreateExporter(TEditorExportFormat Format, TSyntMemoCore* Memo) = 0;
};

// The registered services, or the quiet default.
EditorServices& EditorSvc();
// Registers `Services` (not owned; null restores the default) and returns the services
// registered before, so a caller can put them back.
EditorServices* RegisterEditorServices(EditorServices* Services);

// ---- what the editor's commands reach above it ------------------------------------------

// A find or replace dialog listed among the editor's clients; the find and replace
// commands run through the first one listed (see TSyntMemoCore::FindDialog).
class IecFindDialog {
public:
    virtual ~IecFindDialog() = default;
    // True for a replace dialog (which also finds).
    virtual bool IsReplaceDialog() const = 0;
    virtual QString FindText() const = 0;
    virtual void SetFindText(const QString& Value) = 0;
    // Shows the dialog for the attached editor and runs the search the user confirms.
    virtual void Execute() = 0;
    virtual void FindNext() = 0;
    virtual void FindPrev() = 0;
    virtual void FindAll() = 0;
    virtual void FindFirst() = 0;
    virtual void FindLast() = 0;
    virtual void SearchAgain() = 0;
};

// A printer listed among the editor's clients.
class IecPrinterClient {
public:
    virtual ~IecPrinterClient() = default;
    // Print only the selection; a different value re-paginates.
    virtual void SetPrintSelection(bool Value) = 0;
    // Re-paginates, then prints every page.
    virtual void Print() = 0;
    // The page-setup dialog; true when confirmed.
    virtual bool PageSetup() = 0;
};

// The modal dialogs the commands open. The layer with the windows registers its own at
// start-up; until then the go-to-line dialog answers Cancel and the preview shows nothing.
class EditorDialogServices {
public:
    virtual ~EditorDialogServices() = default;
    // Line and Column are 1-based; true on OK with the values entered, false on Cancel
    // with both unchanged.
    virtual bool ExecuteGotoLineDlg(int& Line, int& Column, int LineCount);
    // Paginates the printer and shows the print preview.
    virtual void ExecuteSyntPreviewForm(IecPrinterClient* Printer);
};

EditorDialogServices& EditorDialogs();
// Registers `Services` (not owned; null restores the default); returns the previous ones.
EditorDialogServices* RegisterEditorDialogs(EditorDialogServices* Services);
