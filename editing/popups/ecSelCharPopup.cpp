/*
 * Offers the 256 codes of the editor's character set as a 16 by 16 grid and inserts the one picked
 * at the caret. Execute gives the grid the editor's set and opens the popup; from then on the
 * grid's current cell is the only record of the choice, and codes and characters are worked out
 * from it. Keys reach the grid as copies of the editor's key events, mouse moves through the event
 * filter. Each change of cell passes CurrentChanged, which may undo it or schedule the hint's
 * update, and accepting ends in DoCloseUp, which inserts the character.
 */
#include "editing/popups/ecSelCharPopup.h"

#include "editing/popups/ecToolHint.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/CodePages.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// One cell per code; what a cell shows depends on the character set the grid is in.
class CharModel : public QAbstractTableModel {
public:
    // Refill reads the grid's character set, so the grid's fields must hold their values before it
    // creates the model.
    explicit CharModel(TecCharGrid* Grid) : QAbstractTableModel(Grid), FGrid(Grid) { Refill(); }

    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : 16; }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : 16; }
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (!Index.isValid())
            return {};
        if (Role == Qt::DisplayRole) {
            // The row is the high hex digit of the code and the column the low one: row 4, column
            // 1 is 4 * 16 + 1 = 65, or $41.
            const QChar c = FChars[Index.row() * 16 + Index.column()];
            // Control codes and codes the set has no character for show an empty cell.
            if (c.unicode() < 32 || c == QChar::ReplacementCharacter || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
                return QString();
            return QString(c);
        }
        if (Role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    // Converts all 256 byte values in one call, so position i of the result belongs to code i only
    // if every byte gave exactly one UTF-16 unit; hence the length test.
    void Refill()
    {
        QByteArray bytes(256, '\0');
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        QString chars;
        try {
            chars = AnsiToUnicodeByCharset(bytes, FGrid->Charset(), 0);
        } catch (const ECodePageError&) {
            // An empty string fails the length test below, so an error takes the same Latin-1 path
            // as a multi-byte set.
            chars.clear();
        }
        // A set without a converter, or one that joins bytes into one character, falls
        // back to the codes themselves.
        if (chars.size() != 256)
            chars = QString::fromLatin1(bytes);
        for (int i = 0; i < 256; ++i)
            FChars[i] = chars.at(i);
        // The table keeps its shape, so a repaint is enough; a model reset would also lose the
        // current cell.
        if (rowCount(QModelIndex()) > 0)
            Q_EMIT dataChanged(index(0, 0), index(15, 15));
    }
    // Holds the characters as converted, including those data() shows as empty cells, because
    // CharOfCode reads them from here.
    QChar FChars[256];

private:
    TecCharGrid* FGrid;
};

}  // namespace

// ---- grid --------------------------------------------------------------------------------

TecCharGrid::TecCharGrid(QWidget* Parent) : QTableView(Parent)
{
    // The model has to be set before Resection and SetCell below: without it the headers have no
    // sections to size and there is no cell to select.
    FModel = new CharModel(this);
    setModel(FModel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Keeps the headers' own minimum from standing in the way of narrow cells; the setters allow
    // cells down to one pixel.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // Without tracking, moves arrive only while a button is held, and the cell under a hovering
    // mouse could not be selected.
    viewport()->setMouseTracking(true);
    // The current cell looks selected although the editor keeps the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    Resection();
    SetCell(0, 0);
}

void TecCharGrid::Resection()
{
    // A section holds its cell and the grid line right of (or below) it.
    const int line = GridLineWidth();
    for (int i = 0; i < 16; ++i) {
        horizontalHeader()->resizeSection(i, FCellWidth + line);
        verticalHeader()->resizeSection(i, FCellHeight + line);
    }
}

void TecCharGrid::SetCellWidth(int Value)
{
    FCellWidth = std::max(1, Value);
    Resection();
}

void TecCharGrid::SetCellHeight(int Value)
{
    FCellHeight = std::max(1, Value);
    Resection();
}

void TecCharGrid::SetCharset(int Value)
{
    if (FCharset == Value)
        return;
    FCharset = Value;
    static_cast<CharModel*>(FModel)->Refill();
}

// Only the low eight bits count, so no code can read past the table.
QChar TecCharGrid::CharOfCode(int Code) const
{
    return static_cast<CharModel*>(FModel)->FChars[Code & 0xff];
}

// Without a current cell the index gives -1; taking 0 instead keeps SelCode within 0..255.
int TecCharGrid::Col() const
{
    return std::max(0, currentIndex().column());
}

int TecCharGrid::Row() const
{
    return std::max(0, currentIndex().row());
}

// Takes the column first, while the model's index() wants the row first.
void TecCharGrid::SetCell(int ACol, int ARow)
{
    setCurrentIndex(FModel->index(ARow, ACol));
}

// ---- popup -------------------------------------------------------------------------------

TecSelCharPopup::TecSelCharPopup(QObject* Owner) : TSyntMemoPopup(Owner)
{
    SetCommandID(703);
    SetLayoutSide(lsBottom);
    SetMinMaxWidth(150);
    ToolHint()->SetActive(true);
}

// Makes the grid on first use, also from const getters. FGrid is set before SetPopup, so a call
// back into Grid() meanwhile finds this grid and does not make a second. The connection comes
// after the grid's constructor has chosen cell 0, so that first choice does not reach
// CurrentChanged.
TecCharGrid* TecSelCharPopup::Grid() const
{
    if (!FGrid) {
        auto* self = const_cast<TecSelCharPopup*>(this);
        self->FGrid = new TecCharGrid;
        self->SetPopup(FGrid);
        connect(FGrid->selectionModel(), &QItemSelectionModel::currentChanged, self,
                [self](const QModelIndex& current, const QModelIndex& previous) { self->CurrentChanged(current, previous); });
    }
    return FGrid;
}

int TecSelCharPopup::SelCode() const
{
    const TecCharGrid* grid = Grid();
    return grid->Row() * grid->ColCount() + grid->Col();
}

QChar TecSelCharPopup::SelChar() const
{
    return Grid()->CharOfCode(SelCode());
}

// For 'A', code 65, the column is 65 % 16 = 1 and the row 65 / 16 = 4. The move goes through
// CurrentChanged like any other, so OnCanSelect can refuse it.
void TecSelCharPopup::SetSelChar(QChar Value)
{
    const int code = Value.unicode() & 0xff;
    TecCharGrid* grid = Grid();
    grid->SetCell(code % grid->ColCount(), code / grid->ColCount());
}

QColor TecSelCharPopup::BgColor() const
{
    return Grid()->palette().color(QPalette::Base);
}

void TecSelCharPopup::SetBgColor(const QColor& Value)
{
    QPalette pal = Grid()->palette();
    pal.setColor(QPalette::Base, Value);
    Grid()->setPalette(pal);
}

bool TecSelCharPopup::Execute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return false;
    TSyntMemoCore* core = memo->Core();
    // Checked before opening, since DoCloseUp inserts without asking again.
    if (core->ReadOnly() || !core->CanInsertText(core->CaretStrPos()))
        return false;
    Grid()->SetCharset(core->Charset());
    ShowPopup(core->CaretPos());
    return true;
}

// The width limit is ignored, as the grid cannot wrap. The line after the last cell is left out:
// with cells 20 wide and a line of 1, the width is 16 * 20 + 15 = 335, while the sections add up
// to 336 and the last line is cut off.
QSize TecSelCharPopup::CalcPopupSize(int)
{
    const TecCharGrid* grid = Grid();
    const int line = grid->GridLineWidth();
    return QSize(grid->CellWidth() * grid->ColCount() + (grid->ColCount() - 1) * line,
                 grid->CellHeight() * grid->RowCount() + (grid->RowCount() - 1) * line);
}

// Runs when the current cell has already moved, so a refusal has to move it back. FReverting stops
// that second move from asking OnCanSelect again, and a refused move never posts a change.
void TecSelCharPopup::CurrentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    if (FReverting || !Current.isValid())
        return;
    bool canSelect = true;
    if (OnCanSelect)
        OnCanSelect(Grid(), Current.column(), Current.row(), canSelect);
    if (!canSelect) {
        FReverting = true;
        Grid()->setCurrentIndex(Previous);
        FReverting = false;
        return;
    }
    if (Visible())
        PostChange();
}

void TecSelCharPopup::DoChange()
{
    // The code is padded to two digits: 10 gives "Char code: $0A".
    if (FShowCodeHint)
        ToolHint()->SetText(QStringLiteral("Char code: $%1").arg(QString::number(SelCode(), 16).toUpper(), 2, QLatin1Char('0')));
    TSyntMemoPopup::DoChange();
}

void TecSelCharPopup::DoCloseUp(bool Accept)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    // A cell that looks empty still inserts its character, for instance a tab for $09 in the
    // Latin-1 fallback.
    if (Accept && memo)
        memo->Core()->InsertText(QString(SelChar()));
}

// Keep these keys in step with ParentKeyDown: one handled there but missing here could be taken by
// a window shortcut first.
bool TecSelCharPopup::WantsKey(int Key) const
{
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return TSyntMemoPopup::WantsKey(Key);
    }
}

bool TecSelCharPopup::ParentKeyDown(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        CloseUp(true);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The grid never has the focus, so it gets a copy and its own table navigation moves the
        // current cell. Returning true keeps the editor's caret from moving as well.
        QKeyEvent copy(Event->type(), Event->key(), Event->modifiers(), Event->text());
        QApplication::sendEvent(Grid(), &copy);
        return true;
    }
    default:
        return TSyntMemoPopup::ParentKeyDown(Event);
    }
}

bool TecSelCharPopup::PopupEvent(QObject* Watched, QEvent* Event)
{
    if (Watched == Grid()->viewport()) {
        switch (Event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(Event);
            if (mouse->button() == Qt::LeftButton) {
                // Acts on the release, so the user can press, drag out of the grid and let go to
                // close the popup without inserting anything.
                CloseUp(Grid()->viewport()->rect().contains(mouse->position().toPoint()));
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (FAutoSelect) {
                // Outside the cells the index is invalid and the last cell stays current.
                const QModelIndex index = Grid()->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
                if (index.isValid() && index != Grid()->currentIndex())
                    Grid()->setCurrentIndex(index);
            }
            break;
        default:
            break;
        }
    }
    return TSyntMemoPopup::PopupEvent(Watched, Event);
}
