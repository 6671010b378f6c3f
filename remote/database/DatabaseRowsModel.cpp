#include "remote/database/DatabaseRowsModel.h"

#include "platform/Exception.h"
#include "storage/database/LumBlockReader.h"

DatabaseRowsModel::DatabaseRowsModel(std::unique_ptr<TLumBlockReader> Reader, QObject* parent)
    : QAbstractTableModel(parent), FReader(std::move(Reader))
{
    FHeaders = FReader->ColumnNames();
    FRows = FReader->ReadBlock(BlockRows);
}

DatabaseRowsModel::~DatabaseRowsModel() = default;

int DatabaseRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int DatabaseRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FHeaders.size());
}

QVariant DatabaseRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Text(index.row(), index.column());
}

QVariant DatabaseRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < FHeaders.size() ? QVariant(FHeaders.at(section)) : QVariant();
}

Qt::ItemFlags DatabaseRowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && CanEditCell && CanEditCell())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatabaseRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !EditCellDone)
        return false;
    const QString text = value.toString();
    if (text == Text(index.row(), index.column()))
        return false;
    if (!EditCellDone(index.column(), index.row(), text))
        return false;
    FRows[index.row()][index.column()] = text;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QString DatabaseRowsModel::Text(int Row, int Column) const
{
    if (Row < 0 || Row >= FRows.size())
        return {};
    const QStringList& row = FRows.at(Row);
    return Column >= 0 && Column < row.size() ? row.at(Column) : QString();
}

bool DatabaseRowsModel::AtEnd() const { return !FReader || FReader->AtEnd(); }

bool DatabaseRowsModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !AtEnd(); }

void DatabaseRowsModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        readBlock(BlockRows);
}

void DatabaseRowsModel::ReadToEnd()
{
    while (!AtEnd())
        readBlock(BlockRows * 10);
}

void DatabaseRowsModel::StopReading()
{
    if (FReader)
        FReader->Close();
    FReader.reset();
}

void DatabaseRowsModel::readBlock(int Count)
{
    if (AtEnd())
        return;
    QList<QStringList> rows;
    QString failure;
    try {
        rows = FReader->ReadBlock(Count);
    } catch (const Exception& e) {
        failure = e.Message();
    }
    if (!rows.isEmpty()) {
        const int first = static_cast<int>(FRows.size());
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        FRows += rows;
        endInsertRows();
    }
    if (!failure.isNull()) {
        StopReading();
        Q_EMIT ReadFailed(failure);
    } else if (AtEnd()) {
        Q_EMIT Finished(FRows.size());
    }
}
