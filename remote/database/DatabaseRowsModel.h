#pragma once
// The rows of a database query on the results grid: read from the query a block at a time
// as the view scrolls to them. The first block is read when the model is made; the model
// tells once the query has given its last row.
//
// Editing is decided by whoever shows the model (the main window): CanEditCell asks,
// EditCellDone writes the new text and answers whether it was written.

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>

class TLumBlockReader;

class DatabaseRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BlockRows = 1000;
    // The grid's help context for database results (compiler output has 1).
    static constexpr int HelpContext = 2;

    // Reads the first block; raises EDatabaseError as the reader does.
    DatabaseRowsModel(std::unique_ptr<TLumBlockReader> Reader, QObject* parent = nullptr);
    ~DatabaseRowsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const QStringList& Headers() const { return FHeaders; }
    QString Text(int Row, int Column) const;
    bool AtEnd() const;
    // Reads what is left (before a statement that would end the open query).
    void ReadToEnd();
    // Ends the query; the rows read so far stay.
    void StopReading();

    std::function<bool()> CanEditCell;
    std::function<bool(int Column, int Row, const QString& Text)> EditCellDone;

Q_SIGNALS:
    // The query gave its last row; Rows in all.
    void Finished(qint64 Rows);
    // Reading further failed with the engine's message; the rows read so far stay.
    void ReadFailed(const QString& Message);

private:
    void readBlock(int Count);

    std::unique_ptr<TLumBlockReader> FReader;
    QStringList FHeaders;
    QList<QStringList> FRows;
};
