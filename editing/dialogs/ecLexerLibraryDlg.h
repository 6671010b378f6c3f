#pragma once
// "Biblioteka Lexer": the lexer library itself, one row per lexer in library order. Every
// operation acts on the library at once (there is no cancel); the library's Modified flag
// tells the main window to save it at exit.

#include <QDialog>
#include <QPointer>
#include <QTreeWidget>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TSyntAnalyzer;
class TSyntaxManager;

// The lexer list: reordering is done by the library (and the list filled again), never by
// the view, so the view only says where a row of its own was dropped.
class TLexerListView : public QTreeWidget {
    Q_OBJECT

public:
    using QTreeWidget::QTreeWidget;

    // Whether a drag of the selected row may end over Row (another row, with one selected).
    bool CanDropOn(const QTreeWidgetItem* Row) const;

Q_SIGNALS:
    // The selected row was dropped on Row.
    void DroppedOn(int Row);

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // Drops that come from elsewhere (files from a file manager) are no reordering.
    bool IsOwnDrag(const QDropEvent* Event) const;
};

class TLexerLibraryDlg : public QDialog {
    Q_OBJECT

public:
    // The list's columns.
    enum TColumn { colName, colExtentions, colStyles, colTokenRules, colBlockRules, colSubLexers };

    explicit TLexerLibraryDlg(QWidget* Parent = nullptr);

    // Shows the dialog modally on Library; always true.
    static bool Execute(TSyntaxManager* Library);

    TSyntaxManager* LexLib() const { return FLexLib; }
    void SetLexLib(TSyntaxManager* Library);

    // One row per library lexer; the lexer of the selected row stays selected when it is
    // still there.
    void FillList();
    // The lexer a row carries; none outside the list.
    TSyntAnalyzer* LexerOfRow(int Row) const;
    TSyntAnalyzer* SelectedLexer() const;
    int SelectedRow() const;
    // "Biblioteka Lexer - " and the library file in use.
    void UpdateCaption();
    void UpdateActions();

    // The actions once a file is chosen (the tool bar asks for it first). Failures are
    // reported and change nothing; the answer says whether it worked.
    bool OpenLibrary(const QString& FileName);
    bool SaveLibrary(const QString& FileName);
    bool ImportLexer(const QString& FileName);
    bool ExportLexer(const QString& FileName);
    void NewLexer();
    void LexerProperties();
    void CopyLexer();
    void DeleteLexer();
    void ClearLibrary();
    // "Przywróć": the shipped library over the user's working copy, after a question.
    void RestoreLibrary();
    // Moves the selected lexer to Row's place.
    void MoveSelectedTo(int Row);
    // "Pokaż szczegóły".
    void ToggleDetails();
    bool DetailsShown() const;
    // Ctrl+K: the rows of an HTML table of the lexers, in list order.
    QString LexerTableRows() const;

    // The text of one table row: the caption split at its last "::" into group and name,
    // mark-up characters escaped, empty cells as "&nbsp;".
    static QString LexerTableRow(const QString& Caption, const QString& Extentions);

    QLabel* lbCaption = nullptr;
    QLabel* lbComment = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* acOpenLib = nullptr;
    QAction* acSaveLib = nullptr;
    QAction* acNewLexer = nullptr;
    QAction* acLexerProps = nullptr;
    QAction* acCopyLexer = nullptr;
    QAction* acImportLexer = nullptr;
    QAction* acExportLexer = nullptr;
    QAction* acDeleteLexer = nullptr;
    QAction* acClear = nullptr;
    QAction* acClose = nullptr;
    QToolButton* btnRestore = nullptr;
    TLexerListView* lvLexers = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* miShowDetails = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildToolBar();
    void BuildList();
    QTreeWidgetItem* MakeRow(TSyntAnalyzer* Lexer);
    void ShowRow(QTreeWidgetItem* Row, TSyntAnalyzer* Lexer);
    void AppendAndSelect(TSyntAnalyzer* Lexer);
    void RowChanged(QTreeWidgetItem* Row, int Column);
    // Delete in the list: the question, then the row now at the same place.
    void DeleteKey();
    // The file dialogs behind the actions.
    void OpenLibraryClick();
    void SaveLibraryClick();
    void ImportLexerClick();
    void ExportLexerClick();

    QPointer<TSyntaxManager> FLexLib;
    bool FFilling = false;
};
