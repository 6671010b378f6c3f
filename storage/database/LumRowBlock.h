#pragma once
// Rows of a query kept compactly, for views of results of millions of rows: the cells of
// a block of rows lie one after another in one byte buffer, each a header byte and its
// bytes, with the place of every 16th row noted. A short text costs its UTF-8 bytes and
// one byte, a number its significant bytes and one byte, NULL one byte.
//
// A text that begins as its column's text in a row before it (since the last noted row)
// keeps only the length of what they share and the rest: a column of repeated values,
// of numbered codes or of sorted names costs a few bytes a row. A cell is read from its
// noted row onwards anyway, so putting such a text together again costs little.
//
// Cells keep what the engine gave (NULL apart from an empty text, a whole number, a
// floating-point number, a text, bytes), so a value bound back into a statement is the
// value that was read, not its picture on screen.

#include "storage/database/LumResultSet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

enum class TLumCellKind : quint8 {
    Null,      // shown empty
    NullZero,  // NULL of a small number column, shown "0" as the whole-result cursor reads it
    Integer,
    Real,
    Text,      // UTF-8
    Bytes,     // as stored
};

struct TLumCell {
    TLumCellKind kind = TLumCellKind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView bytes;
    // A text put together from the one before it and its own rest: `bytes` points here.
    QByteArray rebuilt;

    bool IsNull() const { return kind == TLumCellKind::Null || kind == TLumCellKind::NullZero; }
    // The cell as the grid shows it; at most MaxChars characters when MaxChars > 0 (a
    // 10 MB value is not decoded for every paint), "…" marking the cut.
    QString Text(qsizetype MaxChars = 0) const;
    // The value to bind in a statement: NULL, a number, a text or bytes.
    QVariant Value() const;
};

class TLumRowBlock {
public:
    explicit TLumRowBlock(int Columns = 0) : FColumns(Columns) {}

    int Columns() const { return FColumns; }
    int RowCount() const { return FRows; }
    // What the block holds on the heap: its buffer and its row index.
    qsizetype ByteSize() const;

    // One row: exactly Columns() cells, then EndRow.
    void AddNull(bool ShownAsZero = false);
    void AddInteger(qint64 Value);
    void AddReal(double Value);
    void AddText(QByteArrayView Utf8);
    void AddBytes(QByteArrayView Bytes);
    void AddCell(const TLumCell& Cell);
    void EndRow();
    // Room for about Rows more rows like those so far, so a block grows in few steps.
    void Reserve(int Rows);
    // Gives back the buffer's spare room once no row is to come.
    void Squeeze();

    TLumCell Cell(int Row, int Column) const;

    // A cell read into a buffer of its own (an edited cell kept beside its block).
    static QByteArray Encode(const TLumCell& Cell);
    // The decoded cell holds its own bytes, so Encoded may go.
    static TLumCell Decode(const QByteArray& Encoded);

private:
    static constexpr int kIndexStep = 16;
    void beginCellOfRow();
    // The last text of the column since the noted row, as a following text is compared with.
    QByteArray& lastTextOf(int Column);

    int FColumns = 0;
    int FRows = 0;
    int FCellsInRow = 0;
    QByteArray FData;
    std::vector<quint32> FIndex;
    // While rows are added: each column's last text since the noted row (empty after one
    // too long to be shared).
    std::vector<QByteArray> FLastText;
};
