#pragma once
// "Wstaw symbol": a small tool window over the documents with 192 symbols in a grid. A
// double click inserts the symbol at the caret of the last active document, as its HTML
// entity, or in a LaTeX document as its LaTeX form, and closes the window. The window
// frees itself when closed.

#include <QWidget>

class QTableWidget;

class TfWstawSymbol : public QWidget {
    Q_OBJECT

public:
    static constexpr int Columns = 15;
    static constexpr int Rows = 13;
    static constexpr int CellSize = 20;

    explicit TfWstawSymbol(QWidget* Owner = nullptr);

    // Inserts the symbol of the current cell; nothing without a last active document (the
    // window stays) or on one of the empty cells at the end.
    void ListaDblClick();

    QTableWidget* Lista = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
