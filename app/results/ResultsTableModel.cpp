/*
 * Feeds a Qt view from a header line and a list of text rows that grows one result at a time.
 * Reset has to come first to give the table its columns and one blank row; AddResult then fills
 * rows in order. FTag is the index of the next row to fill and never exceeds the row count.
 */
#include "app/results/ResultsTableModel.h"

ResultsTableModel::ResultsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ResultsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FHeaders.size());
}

QString ResultsTableModel::Text(int Row, int Column) const
{
    if (Row < 0 || Row >= FRows.size() || Column < 0)
        return {};
    const QStringList& row = FRows.at(Row);
    // A row may hold fewer texts than there are headers, as the blank row does; its missing cells
    // read as empty.
    return Column < row.size() ? row.at(Column) : QString();
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return Text(index.row(), index.column());
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < FHeaders.size() ? FHeaders.at(section) : QVariant();
    return section + 1;
}

void ResultsTableModel::Reset(const QStringList& Headers, int HelpContext)
{
    beginResetModel();
    FHeaders = Headers;
    FRows = {QStringList()};
    FTag = 0;
    FHelpContext = HelpContext;
    endResetModel();
}

void ResultsTableModel::AddResult(const QStringList& Texts)
{
    // After Reset the first result finds FTag 0 below 1 row and fills the blank one; the second
    // finds FTag 1 and needs a new row.
    if (FTag >= FRows.size()) {
        beginInsertRows({}, int(FRows.size()), int(FRows.size()));
        FRows << QStringList();
        endInsertRows();
    }
    FRows[FTag] = Texts;
    const int row = FTag++;
    Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, int(FHeaders.size()) - 1)));
}
