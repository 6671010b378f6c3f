#pragma once
// The character picker: a 16 by 16 grid of the 256 codes of the editor's character set,
// opened beside the caret by its command; the chosen cell's character is typed into the
// editor. The code of the current cell shows in the tool hint.

#include "editing/popups/ecPopupControl.h"

#include <QColor>
#include <QFont>
#include <QTableView>

#include <functional>

class QAbstractTableModel;

// ACol, ARow: the cell about to become current; CanSelect false keeps the old one.
using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;

// The grid: never takes the focus, no headers and no scroll bars.
class TecCharGrid : public QTableView {
    Q_OBJECT

public:
    explicit TecCharGrid(QWidget* Parent = nullptr);

    int ColCount() const { return 16; }
    int RowCount() const { return 16; }
    int CellWidth() const { return FCellWidth; }
    void SetCellWidth(int Value);
    int CellHeight() const { return FCellHeight; }
    void SetCellHeight(int Value);
    int GridLineWidth() const { return showGrid() ? 1 : 0; }
    // The character set the cells show their codes in (a font character set number).
    int Charset() const { return FCharset; }
    void SetCharset(int Value);
    // The character the cell of a code shows.
    QChar CharOfCode(int Code) const;
    int Col() const;
    int Row() const;
    void SetCell(int ACol, int ARow);
    void Resection();

private:
    QAbstractTableModel* FModel;
    int FCellWidth = 16;
    int FCellHeight = 18;
    int FCharset = 1;
};

class TecSelCharPopup : public TSyntMemoPopup {
    Q_OBJECT

public:
    explicit TecSelCharPopup(QObject* Owner = nullptr);

    // The grid is made the first time anyone needs it: a document that never opens the
    // picker does not keep a 256-cell table of its own.
    TecCharGrid* Grid() const;
    // The code of the current cell, 0..255.
    int SelCode() const;
    // The character the current cell shows.
    QChar SelChar() const;
    // Selects the cell of the low 8 bits of the character's code.
    void SetSelChar(QChar Value);
    int CellWidth() const { return Grid()->CellWidth(); }
    void SetCellWidth(int Value) { Grid()->SetCellWidth(Value); }
    int CellHeight() const { return Grid()->CellHeight(); }
    void SetCellHeight(int Value) { Grid()->SetCellHeight(Value); }
    QFont Font() const { return Grid()->font(); }
    void SetFont(const QFont& Value) { Grid()->setFont(Value); }
    // The grid's background.
    QColor BgColor() const;
    void SetBgColor(const QColor& Value);
    bool ShowCodeHint() const { return FShowCodeHint; }
    void SetShowCodeHint(bool Value) { FShowCodeHint = Value; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }

    // Opens the grid at the caret of a writable place; false leaves the command to the
    // editor.
    bool Execute() override;
    QSize CalcPopupSize(int MaxWidth) override;

    TSelectCellEvent OnCanSelect;

protected:
    void DoCloseUp(bool Accept) override;
    void DoChange() override;
    bool ParentKeyDown(QKeyEvent* Event) override;
    bool PopupEvent(QObject* Watched, QEvent* Event) override;
    bool WantsKey(int Key) const override;

private:
    void CurrentChanged(const QModelIndex& Current, const QModelIndex& Previous);

    TecCharGrid* FGrid = nullptr;
    bool FShowCodeHint = true;
    bool FAutoSelect = true;
    bool FReverting = false;
};
