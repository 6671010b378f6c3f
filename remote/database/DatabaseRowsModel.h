#pragma once
// The rows of a database query on the results grid, kept as the compact blocks the query's
// worker read (storage/database/LumRowBlock.h): a million rows of a few short columns cost
// some tens of megabytes, not a text per cell. Blocks are appended as they arrive; the
// grid draws straight from them.
//
// The model keeps every row, yet tells a view of them in steps as the view asks for more
// (canFetchMore / fetchMore, as it scrolls to the last row it knows): a table view holds a
// header entry for every row it is told of, some megabytes for a million rows the user may
// never scroll to. RowCount() is every row read; rowCount() the rows told so far. Going to
// the end, searching and saving tell the view of the rows they need.
//
// Editing is decided by whoever shows the model (the main window): CanEditCell asks for a
// column, EditCellDone writes the new text and answers whether it was written. The model
// itself offers a column for editing only once every row has arrived and only where the
// one table the result's key column comes from is that column's own table.

#include "storage/database/LumBlockReader.h"
#include "storage/database/LumRowBlock.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QTableView;

class DatabaseRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's help context for database results (compiler output has 1).
    static constexpr int HelpContext = 2;
    // A cell's text on screen stops after this many characters ("…" marks the cut): a
    // BLOB of megabytes is not decoded for every paint. Editing gets the whole text.
    static constexpr int ShownChars = 2000;

    explicit DatabaseRowsModel(const QStringList& Headers, QObject* parent = nullptr);
    ~DatabaseRowsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Searches every row read, telling the view of the rows up to the hits it returns.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    // The view is first told of this many rows, then of twice as many as it knows at each
    // step: a view scrolled to the end of a million rows gets there in a few steps.
    static constexpr int FetchStep = 1024;
    // Every row read so far, told to a view or not.
    int RowCount() const { return FRows; }
    // Tells the view of every row read, and of each row still to arrive (the user went to
    // the end of the result).
    void FetchAll();

    const QStringList& Headers() const { return FHeaders; }
    // The rows that arrived so far follow by this block.
    void AppendBlock(std::shared_ptr<const TLumRowBlock> Block);
    TLumCell Cell(int Row, int Column) const;
    QString Text(int Row, int Column) const;
    // The cell as the database holds it now (after a write, or a write that found the row changed).
    void SetCell(int Row, int Column, const TLumCell& Value);
    // Heap bytes the rows take.
    qsizetype ByteSize() const;

    // While rows still arrive nothing is edited.
    bool Reading() const { return FReading; }
    void SetReading(bool Reading) { FReading = Reading; }

    // Where the columns come from. Editable: the first column is the whole primary key of
    // KeyTable (empty: read-only, ReadOnlyReason says why), and a column is written only
    // where it comes from that same table.
    void SetOrigins(const std::vector<TLumColumnOrigin>& Origins, const QString& KeyTable, const QString& Reason);
    const std::vector<TLumColumnOrigin>& Origins() const { return FOrigins; }
    const QString& KeyTable() const { return FKeyTable; }
    const QString& ReadOnlyReason() const { return FReadOnlyReason; }
    bool ColumnEditable(int Column) const;

    std::function<bool(int Column)> CanEditCell;
    std::function<bool(int Column, int Row, const QString& Text)> EditCellDone;

private:
    // The block holding Row and the row's place in it.
    std::pair<const TLumRowBlock*, int> locate(int Row) const;
    // Tells the view of the rows up to Rows (at most those read).
    void tell(int Rows);

    QStringList FHeaders;
    std::vector<std::shared_ptr<const TLumRowBlock>> FBlocks;
    std::vector<int> FStarts;  // the first row of each block
    int FRows = 0;
    int FTold = 0;                // rows the view was told of
    int FWanted = FetchStep;      // rows the view asked for; rows arriving are told up to this
    int FTellTo = 0;              // rows being told
    bool FTelling = false;
    // Cells changed in the grid, encoded as a block encodes them; key: row << 16 | column.
    QHash<quint64, QByteArray> FEdited;
    std::vector<TLumColumnOrigin> FOrigins;
    QString FKeyTable;
    QString FReadOnlyReason = QStringLiteral("wiersze są jeszcze wczytywane");
    bool FReading = true;
};

// Shows Rows in Grid as the results page has them: no row numbers, every row as high as a
// line of the grid's font (no row is measured, however many the grid is told of), and the
// columns sharing the grid's width, at least 120 pixels each. The grid's first paint then
// reads the cells it shows and nothing more.
void ShowRowsInGrid(QTableView& Grid, QAbstractItemModel& Rows);
