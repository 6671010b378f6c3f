// The text, its line table and line states, and the two editing primitives.

#include "engine/ecMemoStrings.h"

#include "engine/ecLists.h"
#include "engine/ecStrUtils_chars.h"

#include <QObject>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

void CheckTextLength(qint64 length)
{
    if (length > TSyntMemoStrings::MaxTextLength)
        throw ETextTooLongError(QStringLiteral("The text is too long: %1 characters, at most %2 can be edited")
                                    .arg(length)
                                    .arg(TSyntMemoStrings::MaxTextLength));
}

[[noreturn]] void ListIndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// True when a line break ends at `i`: an LF, or a CR that no LF follows. The same rule as
// BuildLineStarts, so the table kept by edits and a rebuild cannot drift apart.
inline bool BreakEndsAt(const QChar* t, qsizetype length, qsizetype i)
{
    const char16_t c = t[i].unicode();
    if (c == u'\n')
        return true;
    return c == u'\r' && (i + 1 >= length || t[i + 1].unicode() != u'\n');
}

// Text edits move the shorter side of the string. A QString removes its first characters
// by moving its start and prepends into the room left in front, so an edit near the start
// of a large text copies the few characters before it instead of the whole rest: typing
// at the top of a 50 MiB file no longer moves 100 MB per key.
void InsertText(QString& text, qsizetype pos, const QString& s)
{
    if (pos == 0 || pos >= text.size() - pos) {
        text.insert(pos, s);
        return;
    }
    QString front;
    front.reserve(pos + s.size());
    front.append(QStringView(text).first(pos)).append(s);
    text.remove(0, pos);
    text.prepend(front);
}

void RemoveText(QString& text, qsizetype pos, qsizetype count)
{
    const qsizetype end = pos + count;
    if (pos == 0 || pos >= text.size() - end) {
        text.remove(pos, count);
        return;
    }
    const QString front = text.first(pos);
    text.remove(0, end);
    text.prepend(front);
}

}  // namespace

namespace {

// One sequence for every store, so a mark names the store it came from.
std::atomic<quint64> changeSerials{0};

}  // namespace

TSyntMemoStrings::TSyntMemoStrings() : FChangeSerial(++changeSerials), FCreatedSerial(FChangeSerial) {}

TSyntMemoStrings::~TSyntMemoStrings()
{
    if (FObjects)
        DeleteOwnedObjects(0, int(FObjects->size()));
}

// ---------------------------------------------------------------------------------------
// The text as a whole

void TSyntMemoStrings::SetTextStr(const QString& Value)
{
    CheckTextLength(Value.size());
    DropUndoHistory();
    FText = Value;
    RebuildLines();
    FireChange(-1, 0, 0);
}

void TSyntMemoStrings::Clear()
{
    DropUndoHistory();
    FText = QString();
    FLines.clear();
    FitLineLists();
    FireChange(-1, 0, 0);
}

bool TSyntMemoStrings::ContainUnicode() const
{
    return std::any_of(FText.cbegin(), FText.cend(), [](QChar c) { return c.unicode() > 127; });
}

void TSyntMemoStrings::RebuildLines()
{
    QList<int> starts;
    BuildLineStarts(FText, &starts);
    // Grown while the breaks were found (up to twice the lines' size), for a table that most
    // documents keep unedited.
    starts.squeeze();
    FLines.Assign(std::move(starts));
    FitLineLists();
}

// Line states and objects follow a rebuilt table by index: kept, extended with lsNormal
// (no object), or cut.
void TSyntMemoStrings::FitLineLists()
{
    const qsizetype n = FLines.size();
    if (FLineStates.size() > n)
        FLineStates.resize(n);
    else
        FLineStates.insert(FLineStates.size(), n - FLineStates.size(), lsNormal);
    if (FObjects) {
        if (FObjects->size() > n) {
            DeleteOwnedObjects(int(n), int(FObjects->size()));
            FObjects->resize(n);
        } else {
            FObjects->insert(FObjects->size(), n - FObjects->size(), nullptr);
        }
    }
}

void TSyntMemoStrings::LogChange(int Pos)
{
    Pos = std::max(Pos, 0);
    FChangeSerial = ++changeSerials;
    if (!FChangeMarkTaken && !FChangeLog.isEmpty()) {
        ChangeLogEntry& last = FChangeLog.last();
        last.Serial = FChangeSerial;
        last.Pos = std::min(last.Pos, Pos);
        return;
    }
    FChangeMarkTaken = false;
    if (FChangeLog.size() == kChangeLogSize) {
        FChangeLog.removeFirst();
        FChangeLogCut = true;
    }
    FChangeLog.append({FChangeSerial, Pos});
}

int TSyntMemoStrings::UnchangedBefore(quint64 Mark) const
{
    if (Mark == FChangeSerial)
        return std::numeric_limits<int>::max();
    int lowest = std::numeric_limits<int>::max();
    for (qsizetype i = FChangeLog.size() - 1; i >= 0; --i) {
        const ChangeLogEntry& e = FChangeLog[i];
        if (e.Serial == Mark)
            return lowest;
        if (e.Serial < Mark)
            return 0;  // not a state of this text
        lowest = std::min(lowest, e.Pos);
    }
    return Mark == FCreatedSerial && !FChangeLogCut ? lowest : 0;
}

void TSyntMemoStrings::FireChange(int Pos, int Count, int LineChange)
{
    LogChange(Pos);
    if (OnChange)
        OnChange(this, Pos, Count, LineChange);
}

// ---------------------------------------------------------------------------------------
// Lines

int TSyntMemoStrings::RealCount() const
{
    const int n = Count();
    return n > 0 && LineSpace(n - 1) == 0 ? n - 1 : n;
}

int TSyntMemoStrings::LineIndex(int Index) const
{
    if (Index < 0 || FLines.isEmpty())
        return 0;
    return FLines[std::min(Index, Count() - 1)] + 1;
}

int TSyntMemoStrings::LineSpace(int Index) const
{
    const int n = Count();
    if (n == 0 || Index < 0)
        return 0;
    if (Index >= n - 1)
        return TextLength() - FLines[n - 1];
    return FLines[Index + 1] - FLines[Index];
}

int TSyntMemoStrings::LineLength(int Index) const
{
    if (Index < 0 || Index >= Count())
        return 0;
    const int start = FLines[Index];
    int end = start + LineSpace(Index);
    while (end > start && IsLineBreakChar(FText[end - 1]))
        --end;
    return end - start;
}

QString TSyntMemoStrings::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        return QString();
    return FText.mid(FLines[Index], LineLength(Index));
}

void TSyntMemoStrings::Put(int Index, const QString& S)
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
    DropUndoHistory();
    const int start = FLines[Index];
    DeleteTxt(start, LineLength(Index));
    InsertTxt(S, start);
}

bool TSyntMemoStrings::IsNullEnd() const
{
    // The last line never holds a break of its own (a final break makes an empty line
    // after it), so any character in it means the text does not end with a break.
    return FLines.isEmpty() || LineSpace(Count() - 1) >= 1;
}

bool TSyntMemoStrings::IsLineEmpty(int Line) const
{
    if (Line < 0 || Line >= Count())
        return true;
    return IsStringBlank(QStringView(FText).mid(FLines[Line], LineLength(Line)));
}

// ---------------------------------------------------------------------------------------
// Characters

QString TSyntMemoStrings::SubString(int Pos, int Count) const
{
    if (Pos < 1)
        Pos = 1;
    if (Count <= 0 || Pos > TextLength())
        return QString();
    return FText.mid(Pos - 1, Count);
}

QChar TSyntMemoStrings::Chars(int Index) const
{
    if (Index < 1 || Index > TextLength())
        return QChar(0);
    return FText[Index - 1];
}

void TSyntMemoStrings::SetChar(int Index, QChar Value)
{
    if (Index < 1 || Index > TextLength())
        ListIndexError(Index);
    const QChar old = FText[Index - 1];
    const int oldCount = Count();
    FText[Index - 1] = Value;
    if (IsLineBreakChar(old) || IsLineBreakChar(Value))
        RebuildLines();
    // The true line change: listeners move line-keyed marks by it, and a break typed over
    // a letter does add a line.
    FireChange(Index - 1, 0, Count() - oldCount);
}

// ---------------------------------------------------------------------------------------
// Editing primitives

void TSyntMemoStrings::InsertTxt(const QString& s, int Pos)
{
    if (s.isEmpty())
        return;
    const int length = TextLength();
    CheckTextLength(qint64(length) + s.size());
    const int n = int(s.size());
    int P = std::clamp(Pos, 0, length);
    if (P > 0 && P < length && FText[P - 1] == u'\r' && FText[P] == u'\n')
        ++P;  // never split a CR LF pair

    const int oldCount = Count();
    InsertText(FText, P, s);

    if (FLines.isEmpty()) {
        RebuildLines();
        std::fill(FLineStates.begin(), FLineStates.end(), lsNew);
        FireChange(P, n, Count() - oldCount);
        return;
    }

    // Line L holds the insertion point. Starts before P stay, starts after it move by n;
    // the start at P itself and those inside the insertion depend on the characters on
    // both sides of the seams, so they are worked out afresh from the new text.
    int L = 0;
    ListBinarySearchBy(oldCount, [&](int i) { return FLines[i] < P ? -1 : (FLines[i] > P ? 1 : 0); }, L);
    const bool atLineStart = FLines[L] == P;
    const qsizetype from = atLineStart ? L : L + 1;

    QList<int> fresh;
    const QChar* t = FText.constData();
    const qsizetype total = FText.size();
    if (P == 0)
        fresh.append(0);
    for (qsizetype i = std::max(P - 1, 0); i < P + n; ++i)
        if (BreakEndsAt(t, total, i))
            fresh.append(int(i + 1));
    FLines.Splice(from, from + (atLineStart ? 1 : 0), fresh, n);

    // The line that received the text is changed; lines it added are new. Inserted at a
    // line start, the new lines go before the old line, whose state travels down with its
    // characters.
    if (FLineStates[L] != lsNew)
        FLineStates[L] = lsModified;
    const int added = Count() - oldCount;
    if (added > 0)
        InsertLineEntries(atLineStart ? L : L + 1, added, lsNew);
    FireChange(P, n, added);
}

void TSyntMemoStrings::DeleteTxt(int Pos, int Count)
{
    if (FLines.isEmpty())
        return;
    const qint64 first = std::max<qint64>(Pos, 0);
    const qint64 last = std::min<qint64>(qint64(Pos) + Count, TextLength());
    if (last <= first)
        return;
    Pos = int(first);
    Count = int(last - first);
    const int end = Pos + Count;
    const int oldCount = this->Count();

    int L = 0;
    ListBinarySearchBy(oldCount, [&](int i) { return FLines[i] < Pos ? -1 : (FLines[i] > Pos ? 1 : 0); }, L);
    const bool atLineStart = FLines[L] == Pos;
    // Starts within [Pos, end] lose the break before them (or have it rebuilt at the seam).
    const qsizetype from = atLineStart ? L : L + 1;
    const qsizetype to = FLines.UpperBound(from, end);
    const bool endWasLineStart = to > from && FLines[to - 1] == end;

    RemoveText(FText, Pos, Count);

    QList<int> fresh;
    if (Pos == 0 || BreakEndsAt(FText.constData(), FText.size(), Pos - 1))
        fresh.append(Pos);
    FLines.Splice(from, to, fresh, -Count);

    // Removed lines take their states with them. Deleted from a line start, the line that
    // now begins there keeps the state of the characters that survive.
    const int removed = oldCount - this->Count();
    if (removed > 0)
        RemoveLineEntries(atLineStart ? L : L + 1, removed);
    // The line holding the seam changed, unless whole lines were cut out in front of it.
    int seam = 0;
    ListBinarySearchBy(this->Count(), [&](int i) { return FLines[i] < Pos ? -1 : (FLines[i] > Pos ? 1 : 0); },
                       seam);
    const bool wholeLines = FLines[seam] == Pos && endWasLineStart;
    if (!wholeLines && FLineStates[seam] != lsNew)
        FLineStates[seam] = lsModified;
    FireChange(Pos, -Count, -removed);
}

void TSyntMemoStrings::InsertLineEntries(int Index, int Count, TLineState State)
{
    FLineStates.insert(Index, Count, State);
    if (FObjects)
        FObjects->insert(Index, Count, nullptr);
}

void TSyntMemoStrings::RemoveLineEntries(int Index, int Count)
{
    FLineStates.remove(Index, Count);
    if (FObjects) {
        DeleteOwnedObjects(Index, Index + Count);
        FObjects->remove(Index, Count);
    }
}

void TSyntMemoStrings::DeleteOwnedObjects(int From, int To)
{
    if (!FOwnObjects || !FObjects)
        return;
    for (int i = From; i < To; ++i)
        delete std::exchange((*FObjects)[i], nullptr);
}

// ---------------------------------------------------------------------------------------
// Positions

int TSyntMemoStrings::CaretToStr(TCaretPos p) const
{
    if (p.Y >= Count())
        return TextLength();
    if (p.Y < 0)
        return 0;
    return FLines[p.Y] + std::clamp(p.X, 0, LineLength(p.Y));
}

TCaretPos TSyntMemoStrings::StrToCaret(int p) const
{
    if (p <= 0 || FLines.isEmpty())
        return {0, 0};
    int y = 0;
    ListBinarySearch(FLines, [](const TLineStarts& l, int i, int key) { return l[i] < key ? -1 : (l[i] > key ? 1 : 0); },
                     p, y);
    return {std::min(p - FLines[y], LineLength(y)), y};
}

// ---------------------------------------------------------------------------------------
// Line states

TLineState TSyntMemoStrings::GetLineState(int Line) const
{
    if (Line < 0 || Line >= FLineStates.size())
        ListIndexError(Line);
    return FLineStates[Line];
}

void TSyntMemoStrings::SetLineState(int Line, TLineState State)
{
    if (Line < 0 || Line >= FLineStates.size())
        ListIndexError(Line);
    FLineStates[Line] = State;
}

void TSyntMemoStrings::ResetLineStates(int FromLine, int ToLine)
{
    const int last = int(FLineStates.size()) - 1;
    if (ToLine == -1 || ToLine > last)
        ToLine = last;
    for (int i = std::max(FromLine, 0); i <= ToLine; ++i)
        FLineStates[i] = lsNormal;
}

void TSyntMemoStrings::SaveLineStates()
{
    for (TLineState& s : FLineStates)
        if (s != lsNormal)
            s = lsSaved;
}

void CopyMemoStrings(const TSyntMemoStrings& Src, TSyntMemoStrings& Dst)
{
    Dst.TextCoding = Src.TextCoding;
    Dst.TextFormat = Src.TextFormat;
    Dst.BreaklessFormat = Src.BreaklessFormat;
    Dst.SetText(Src.Text());
}
