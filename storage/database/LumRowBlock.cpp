#include "storage/database/LumRowBlock.h"

#include "platform/FixedFormats.h"

#include <cstring>

namespace {

// Header bytes: below kNull a text of that many bytes follows.
constexpr quint8 kNull = 0xE0;
constexpr quint8 kNullZero = 0xE1;
constexpr quint8 kInteger1 = 0xE2;  // ... 0xE9: a whole number in 1 to 8 bytes
constexpr quint8 kReal = 0xEA;
constexpr quint8 kLongText = 0xEB;
constexpr quint8 kBytes = 0xEC;
constexpr quint8 kSharedText = 0xED;  // the bytes shared with the text before, the rest's length, the rest

// Texts longer than this are neither shared nor kept to compare the next one with: a
// column of long documents would only be copied for nothing.
constexpr qsizetype kMaxSharedText = 255;

void putLength(QByteArray& out, quint64 n)
{
    while (n >= 0x80) {
        out.append(static_cast<char>((n & 0x7F) | 0x80));
        n >>= 7;
    }
    out.append(static_cast<char>(n));
}

int lengthSize(quint64 n)
{
    int size = 1;
    for (; n >= 0x80; n >>= 7)
        ++size;
    return size;
}

quint64 getLength(const uchar* data, qsizetype& at)
{
    quint64 n = 0;
    int shift = 0;
    for (;;) {
        const uchar b = data[at++];
        n |= quint64(b & 0x7F) << shift;
        if (!(b & 0x80))
            return n;
        shift += 7;
    }
}

int integerBytes(qint64 v)
{
    int n = 1;
    while (n < 8) {
        const qint64 limit = qint64(1) << (8 * n - 1);
        if (v >= -limit && v < limit)
            break;
        ++n;
    }
    return n;
}

// Reads the cell at `at` and moves `at` past it; Previous is the column's text before it.
TLumCell readCell(const QByteArray& data, qsizetype& at, QByteArrayView Previous = {})
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    TLumCell c;
    const quint8 h = p[at++];
    if (h < kNull) {
        c.kind = TLumCellKind::Text;
        c.bytes = QByteArrayView(data.constData() + at, h);
        at += h;
    } else if (h == kNull) {
        c.kind = TLumCellKind::Null;
    } else if (h == kNullZero) {
        c.kind = TLumCellKind::NullZero;
    } else if (h < kReal) {
        const int n = h - kInteger1 + 1;
        quint64 u = 0;
        for (int i = 0; i < n; ++i)
            u |= quint64(p[at + i]) << (8 * i);
        // Sign-extended from its top byte.
        if (n < 8 && (u >> (8 * n - 1)) & 1)
            u |= ~quint64(0) << (8 * n);
        c.kind = TLumCellKind::Integer;
        c.integer = static_cast<qint64>(u);
        at += n;
    } else if (h == kReal) {
        c.kind = TLumCellKind::Real;
        std::memcpy(&c.real, p + at, sizeof(double));
        at += sizeof(double);
    } else if (h == kSharedText) {
        const auto shared = static_cast<qsizetype>(getLength(p, at));
        const auto rest = static_cast<qsizetype>(getLength(p, at));
        c.kind = TLumCellKind::Text;
        c.rebuilt.reserve(shared + rest);
        c.rebuilt.append(Previous.first(qMin(shared, Previous.size())));
        c.rebuilt.append(data.constData() + at, rest);
        c.bytes = c.rebuilt;
        at += rest;
    } else {
        const quint64 n = getLength(p, at);
        c.kind = h == kLongText ? TLumCellKind::Text : TLumCellKind::Bytes;
        c.bytes = QByteArrayView(data.constData() + at, static_cast<qsizetype>(n));
        at += static_cast<qsizetype>(n);
    }
    return c;
}

void skipCell(const QByteArray& data, qsizetype& at)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint8 h = p[at++];
    if (h < kNull)
        at += h;
    else if (h <= kNullZero)
        return;
    else if (h < kReal)
        at += h - kInteger1 + 1;
    else if (h == kReal)
        at += sizeof(double);
    else if (h == kSharedText) {
        getLength(p, at);
        at += static_cast<qsizetype>(getLength(p, at));
    } else
        at += static_cast<qsizetype>(getLength(p, at));
}

// A column's texts followed from the noted row: what the next text of the column may share.
struct TextChain {
    QByteArrayView last;
    QByteArray built;
};

// Moves `at` past the cell as skipCell does and, where it is a text, makes it the chain's last.
void followCell(const QByteArray& data, qsizetype& at, TextChain& chain)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const quint8 h = p[at];
    if (h < kNull || h == kLongText) {
        qsizetype from = at + 1;
        const auto n = static_cast<qsizetype>(h < kNull ? h : getLength(p, from));
        chain.last = n <= kMaxSharedText ? QByteArrayView(data.constData() + from, n) : QByteArrayView();
        at = from + n;
    } else if (h == kSharedText) {
        TLumCell c = readCell(data, at, chain.last);
        chain.built = std::move(c.rebuilt);
        chain.last = chain.built.size() <= kMaxSharedText ? QByteArrayView(chain.built) : QByteArrayView();
    } else {
        skipCell(data, at);
    }
}

qsizetype sharedPrefix(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

void appendCell(QByteArray& out, const TLumCell& c)
{
    switch (c.kind) {
    case TLumCellKind::Null:
        out.append(static_cast<char>(kNull));
        break;
    case TLumCellKind::NullZero:
        out.append(static_cast<char>(kNullZero));
        break;
    case TLumCellKind::Integer: {
        const int n = integerBytes(c.integer);
        out.append(static_cast<char>(kInteger1 + n - 1));
        const auto u = static_cast<quint64>(c.integer);
        for (int i = 0; i < n; ++i)
            out.append(static_cast<char>((u >> (8 * i)) & 0xFF));
        break;
    }
    case TLumCellKind::Real:
        out.append(static_cast<char>(kReal));
        out.append(reinterpret_cast<const char*>(&c.real), sizeof(double));
        break;
    case TLumCellKind::Text:
        if (c.bytes.size() < kNull) {
            out.append(static_cast<char>(c.bytes.size()));
        } else {
            out.append(static_cast<char>(kLongText));
            putLength(out, static_cast<quint64>(c.bytes.size()));
        }
        out.append(c.bytes);
        break;
    case TLumCellKind::Bytes:
        out.append(static_cast<char>(kBytes));
        putLength(out, static_cast<quint64>(c.bytes.size()));
        out.append(c.bytes);
        break;
    }
}

QString decodeShown(QByteArrayView bytes, qsizetype maxChars)
{
    if (maxChars <= 0 || bytes.size() <= maxChars)
        return QString::fromUtf8(bytes);
    // A UTF-8 character takes at most four bytes: this many bytes give at least the
    // characters wanted; a sequence cut at the end shows as one replacement character.
    QString s = QString::fromUtf8(bytes.first(qMin<qsizetype>(bytes.size(), maxChars * 4)));
    if (s.size() > maxChars || bytes.size() > maxChars * 4) {
        s.truncate(maxChars);
        s += QChar(0x2026);
    }
    return s;
}

}  // namespace

QString TLumCell::Text(qsizetype MaxChars) const
{
    switch (kind) {
    case TLumCellKind::Null:
        return QString();
    case TLumCellKind::NullZero:
        return QStringLiteral("0");
    case TLumCellKind::Integer:
        return QString::number(integer);
    case TLumCellKind::Real:
        return FloatToStr(real);
    case TLumCellKind::Text:
    case TLumCellKind::Bytes:
        // Invalid sequences show as U+FFFD; NUL bytes stay characters.
        return decodeShown(bytes, MaxChars);
    }
    return QString();
}

QVariant TLumCell::Value() const
{
    switch (kind) {
    case TLumCellKind::Null:
    case TLumCellKind::NullZero:
        return QVariant();
    case TLumCellKind::Integer:
        return QVariant(integer);
    case TLumCellKind::Real:
        return QVariant(real);
    case TLumCellKind::Text:
        return QVariant(QString::fromUtf8(bytes));
    case TLumCellKind::Bytes:
        return QVariant(bytes.toByteArray());
    }
    return QVariant();
}

qsizetype TLumRowBlock::ByteSize() const
{
    return FData.capacity() + static_cast<qsizetype>(FIndex.capacity() * sizeof(quint32));
}

void TLumRowBlock::beginCellOfRow()
{
    if (FCellsInRow == 0 && FRows % kIndexStep == 0) {
        FIndex.push_back(static_cast<quint32>(FData.size()));
        // A noted row is read without the rows before it: its texts share nothing.
        for (QByteArray& last : FLastText)
            last.truncate(0);
    }
    ++FCellsInRow;
}

void TLumRowBlock::AddNull(bool ShownAsZero)
{
    beginCellOfRow();
    FData.append(static_cast<char>(ShownAsZero ? kNullZero : kNull));
}

void TLumRowBlock::AddInteger(qint64 Value)
{
    beginCellOfRow();
    TLumCell c;
    c.kind = TLumCellKind::Integer;
    c.integer = Value;
    appendCell(FData, c);
}

void TLumRowBlock::AddReal(double Value)
{
    beginCellOfRow();
    FData.append(static_cast<char>(kReal));
    FData.append(reinterpret_cast<const char*>(&Value), sizeof(double));
}

QByteArray& TLumRowBlock::lastTextOf(int Column)
{
    const auto want = static_cast<size_t>(qMax(FColumns, Column + 1));
    if (FLastText.size() < want)
        FLastText.resize(want);
    return FLastText[static_cast<size_t>(Column)];
}

void TLumRowBlock::AddText(QByteArrayView Utf8)
{
    beginCellOfRow();
    QByteArray& last = lastTextOf(FCellsInRow - 1);
    const qsizetype shared = sharedPrefix(last, Utf8);
    const qsizetype rest = Utf8.size() - shared;
    const qsizetype plainSize =
        Utf8.size() < kNull ? 1 + Utf8.size() : 1 + lengthSize(static_cast<quint64>(Utf8.size())) + Utf8.size();
    const qsizetype sharedSize =
        1 + lengthSize(static_cast<quint64>(shared)) + lengthSize(static_cast<quint64>(rest)) + rest;
    // The next text of the column is compared with this one; a long one is not kept.
    const auto remember = [&] {
        last.truncate(0);
        if (Utf8.size() <= kMaxSharedText)
            last.append(Utf8);
    };
    if (shared > 0 && sharedSize < plainSize) {
        FData.append(static_cast<char>(kSharedText));
        putLength(FData, static_cast<quint64>(shared));
        putLength(FData, static_cast<quint64>(rest));
        FData.append(Utf8.sliced(shared));
        remember();
        return;
    }
    remember();
    if (Utf8.size() < kNull) {
        FData.append(static_cast<char>(Utf8.size()));
    } else {
        FData.append(static_cast<char>(kLongText));
        putLength(FData, static_cast<quint64>(Utf8.size()));
    }
    FData.append(Utf8);
}

void TLumRowBlock::AddBytes(QByteArrayView Bytes)
{
    beginCellOfRow();
    FData.append(static_cast<char>(kBytes));
    putLength(FData, static_cast<quint64>(Bytes.size()));
    FData.append(Bytes);
}

void TLumRowBlock::AddCell(const TLumCell& Cell)
{
    if (Cell.kind == TLumCellKind::Text) {
        AddText(Cell.bytes);
        return;
    }
    beginCellOfRow();
    appendCell(FData, Cell);
}

void TLumRowBlock::EndRow()
{
    // A row short of cells is filled with NULLs so every row keeps its columns.
    while (FCellsInRow < FColumns)
        AddNull();
    FCellsInRow = 0;
    ++FRows;
}

void TLumRowBlock::Reserve(int Rows)
{
    const qsizetype perRow = FRows > 0 ? FData.size() / FRows + 1 : 16 * qMax(1, FColumns);
    const qsizetype want = FData.size() + perRow * Rows;
    if (want > FData.capacity())
        FData.reserve(qMax(want, FData.capacity() * 3 / 2));
}

void TLumRowBlock::Squeeze()
{
    FData.squeeze();
    FIndex.shrink_to_fit();
    // Rows added after this share nothing with those before: the writer's copies go.
    FLastText.clear();
    FLastText.shrink_to_fit();
}

TLumCell TLumRowBlock::Cell(int Row, int Column) const
{
    if (Row < 0 || Row >= FRows || Column < 0 || Column >= FColumns)
        return {};
    qsizetype at = FIndex[static_cast<size_t>(Row / kIndexStep)];
    TextChain chain;
    for (int r = Row % kIndexStep; r > 0; --r)
        for (int c = 0; c < FColumns; ++c) {
            if (c == Column)
                followCell(FData, at, chain);
            else
                skipCell(FData, at);
        }
    for (int c = 0; c < Column; ++c)
        skipCell(FData, at);
    return readCell(FData, at, chain.last);
}

QByteArray TLumRowBlock::Encode(const TLumCell& Cell)
{
    QByteArray out;
    appendCell(out, Cell);
    return out;
}

TLumCell TLumRowBlock::Decode(const QByteArray& Encoded)
{
    if (Encoded.isEmpty())
        return {};
    qsizetype at = 0;
    TLumCell c = readCell(Encoded, at);
    // The cell keeps its bytes: an encoded cell is often a temporary.
    if (!c.bytes.isEmpty() && c.rebuilt.isEmpty()) {
        c.rebuilt = c.bytes.toByteArray();
        c.bytes = c.rebuilt;
    }
    return c;
}
