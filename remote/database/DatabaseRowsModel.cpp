/*
 * Serves a query's result to a table view from shared blocks of rows, which are appended while the
 * query runs and announced to the view only as far as it has asked. A read looks for an edited
 * cell first and then finds the block that holds the row. An edit goes the other way: setData
 * hands the new text to the window's callback, and the value the database then holds comes back
 * through SetCell. Blocks are never changed; edits lie over them in a hash.
 */
#include "remote/database/DatabaseRowsModel.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <limits>

namespace {

// Row 3, column 2 gives 3 * 65536 + 2 = 196610. Only the low 16 bits of the column are kept, so
// columns from 65536 on would share keys with earlier ones.
quint64 cellKey(int Row, int Column) { return (quint64(quint32(Row)) << 16) | quint16(Column); }

}  // namespace

DatabaseRowsModel::DatabaseRowsModel(const QStringList& Headers, QObject* parent)
    : QAbstractTableModel(parent), FHeaders(Headers)
{
}

DatabaseRowsModel::~DatabaseRowsModel() = default;

int DatabaseRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FTold; }

int DatabaseRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FHeaders.size());
}

void DatabaseRowsModel::AppendBlock(std::shared_ptr<const TLumRowBlock> Block)
{
    // An empty block would give two blocks the same first row; without it the starts strictly
    // ascend, as locate needs.
    if (!Block || Block->RowCount() == 0)
        return;
    // The start is noted before the count grows: blocks of 100 and 50 rows get the starts 0 and
    // 100.
    FStarts.push_back(FRows);
    FRows += Block->RowCount();
    FBlocks.push_back(std::move(Block));
    tell(std::min(FRows, FWanted));
}

void DatabaseRowsModel::tell(int Rows)
{
    // A nested call only raises this target and returns; the loop of the outer call then picks the
    // new rows up.
    FTellTo = std::max(FTellTo, Rows);
    // A view may ask for more while it hears of rows being told: the rows it asks for are
    // told after these, never in the middle of them.
    if (FTelling)
        return;
    FTelling = true;
    while (std::min(FTellTo, FRows) > FTold) {
        const int to = std::min(FTellTo, FRows);
        beginInsertRows({}, FTold, to - 1);
        // The count has to change between begin and end, because rowCount answers from it and
        // views read it once the insertion ends.
        FTold = to;
        endInsertRows();
    }
    FTelling = false;
}

bool DatabaseRowsModel::canFetchMore(const QModelIndex& parent) const
{
    // While rows still arrive the view may ask ahead: what it asked for is told on arrival,
    // so a view already at its last row sees the next ones without scrolling again.
    return !parent.isValid() && (FTold < FRows || FReading);
}

void DatabaseRowsModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // The told rows double once past the first step: 0 asks for 1024, then 2048, then 4096. The
    // sum is made in 64 bits because doubling a large count could overflow an int.
    const qint64 want = qint64(FTold) + std::max(FetchStep, FTold);
    FWanted = std::max(FWanted, static_cast<int>(std::min<qint64>(want, std::numeric_limits<int>::max())));
    tell(FWanted);
}

void DatabaseRowsModel::FetchAll()
{
    // With the limit at its highest, each block that arrives later is told whole by AppendBlock.
    FWanted = std::numeric_limits<int>::max();
    tell(FRows);
}

QModelIndexList DatabaseRowsModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                         Qt::MatchFlags flags) const
{
    // With every row told, the base class already sees them all and its own search is enough.
    if (FTold == FRows || start.parent().isValid() || start.model() != this)
        return QAbstractTableModel::match(start, role, value, hits, flags);
    // The rows the view knows first, then further rows a step at a time: a hit near the
    // start tells the view of few rows more. Wrapping around needs every row anyway.
    auto* self = const_cast<DatabaseRowsModel*>(this);
    // Wrapping is held back here, or the base search would return to the top and report an early
    // row before the later ones not yet told were tried.
    const Qt::MatchFlags forward = flags & ~Qt::MatchWrap;
    QModelIndexList found = QAbstractTableModel::match(start, role, value, hits, forward);
    while ((hits < 0 || found.size() < hits) && FTold < FRows) {
        const int from = FTold;
        self->tell(FTold + std::max(FetchStep, FTold));
        found += QAbstractTableModel::match(index(from, start.column()), role, value,
                                            hits < 0 ? -1 : hits - static_cast<int>(found.size()), forward);
    }
    // Too few hits means the loop has told every row, so the search is run afresh with wrapping.
    // From row 0 there is nothing before the start to wrap to.
    if ((hits < 0 || found.size() < hits) && (flags & Qt::MatchWrap) && start.row() > 0)
        return QAbstractTableModel::match(start, role, value, hits, flags);
    return found;
}

std::pair<const TLumRowBlock*, int> DatabaseRowsModel::locate(int Row) const
{
    if (Row < 0 || Row >= FRows)
        return {nullptr, 0};
    // Finds the first block starting after Row; the one before it holds the row. With starts 0 and
    // 100, row 99 is place 99 of the first block and row 100 is place 0 of the second.
    const auto it = std::upper_bound(FStarts.begin(), FStarts.end(), Row);
    const size_t at = static_cast<size_t>(it - FStarts.begin()) - 1;
    return {FBlocks[at].get(), Row - FStarts[at]};
}

TLumCell DatabaseRowsModel::Cell(int Row, int Column) const
{
    if (!FEdited.isEmpty()) {
        const auto it = FEdited.constFind(cellKey(Row, Column));
        if (it != FEdited.constEnd())
            return TLumRowBlock::Decode(*it);
    }
    // A row outside those read has no block and gives a default cell.
    const auto [block, row] = locate(Row);
    return block ? block->Cell(row, Column) : TLumCell{};
}

QString DatabaseRowsModel::Text(int Row, int Column) const { return Cell(Row, Column).Text(); }

void DatabaseRowsModel::SetCell(int Row, int Column, const TLumCell& Value)
{
    if (Row < 0 || Row >= FRows || Column < 0 || Column >= FHeaders.size())
        return;
    FEdited.insert(cellKey(Row, Column), TLumRowBlock::Encode(Value));
    // The edit is kept for a row the view has not been told of, but no change is signalled, as the
    // view has no such row yet.
    if (Row >= FTold)
        return;
    const QModelIndex at = index(Row, Column);
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

qsizetype DatabaseRowsModel::ByteSize() const
{
    qsizetype n = 0;
    for (const auto& b : FBlocks)
        n += b->ByteSize();
    return n + static_cast<qsizetype>(FStarts.capacity() * sizeof(int) + FBlocks.capacity() * sizeof(FBlocks[0]));
}

QVariant DatabaseRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Cell(index.row(), index.column()).Text(ShownChars);
    if (role == Qt::EditRole)
        return Text(index.row(), index.column());
    return {};
}

QVariant DatabaseRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < FHeaders.size() ? QVariant(FHeaders.at(section)) : QVariant();
}

void DatabaseRowsModel::SetOrigins(const std::vector<TLumColumnOrigin>& Origins, const QString& KeyTable,
                                   const QString& Reason)
{
    FOrigins = Origins;
    FKeyTable = KeyTable;
    // A reason is kept only for a result without a key table.
    FReadOnlyReason = KeyTable.isEmpty() ? Reason : QString();
}

bool DatabaseRowsModel::ColumnEditable(int Column) const
{
    if (FReading || FKeyTable.isEmpty() || Column < 0 || static_cast<size_t>(Column) >= FOrigins.size())
        return false;
    // A column with no source column, or one from another table, stays read-only even when the
    // result has a key.
    const TLumColumnOrigin& o = FOrigins[static_cast<size_t>(Column)];
    return o.table == FKeyTable && !o.column.isEmpty();
}

Qt::ItemFlags DatabaseRowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The callback is tested first because calling an empty std::function throws.
    if (index.isValid() && CanEditCell && CanEditCell(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatabaseRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !EditCellDone)
        return false;
    const QString text = value.toString();
    // Leaving the editor without a change writes nothing. The whole text is compared, not the
    // shortened one on screen.
    if (text == Text(index.row(), index.column()))
        return false;
    // The writer puts what the database then holds into the cell (SetCell).
    return EditCellDone(index.column(), index.row(), text);
}

void ShowRowsInGrid(QTableView& Grid, QAbstractItemModel& Rows)
{
    QHeaderView* rowHeader = Grid.verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(Grid.fontMetrics().height() + 6);
    Grid.setModel(&Rows);
    const int columns = Rows.columnCount();
    if (columns > 0) {
        // A viewport of 900 pixels gives 5 columns 180 each; 10 columns would get 90, so they are
        // raised to 120 and run past its edge.
        const int width = std::max(120, Grid.viewport()->width() / columns);
        for (int i = 0; i < columns; ++i)
            Grid.setColumnWidth(i, width);
    }
}
