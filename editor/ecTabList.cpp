/*
 * Keeps tab columns in a sorted vector without duplicates and works out where the next tab ends.
 * Add and SetAsString place a value with lower_bound, which gives both the insertion point and the
 * duplicate test, and NextTab relies on that order. SetAsString tells the owner to update the
 * editor; the other changes do not.
 */
#include "editor/ecTabList.h"

#include "editor/EditorOwner.h"
#include "engine/ecStrUtils_chars.h"
#include "platform/Exception.h"

#include <algorithm>
#include <limits>

namespace {

[[noreturn]] void DuplicateError()
{
    throw Exception(QStringLiteral("Duplicate tab position"));
}

}  // namespace

TTabList::TTabList(IEditorOwner* Owner, QObject* parent) : TPersistent(parent), FOwner(Owner) {}

DisplayCol TTabList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[size_t(Index)];
}

void TTabList::SetItems(int Index, DisplayCol Value)
{
    const DisplayCol old = Items(Index);
    // Checked before anything is taken out, so a refused value loses no stop.
    if (Value != old && std::find(FList.begin(), FList.end(), Value) != FList.end())
        DuplicateError();
    // The new value is sorted in again and may land at another index: with stops 4 8 12, setting
    // index 0 to 10 gives 8 10 12.
    Delete(Index);
    Add(Value);
}

void TTabList::Add(DisplayCol Item)
{
    const auto at = std::lower_bound(FList.begin(), FList.end(), Item);
    if (at != FList.end() && *at == Item)
        DuplicateError();
    FList.insert(at, Item);
}

void TTabList::Delete(int Index)
{
    // Called for its range check alone: it throws before erase could get an iterator outside the
    // list.
    Items(Index);
    FList.erase(FList.begin() + Index);
}

void TTabList::Clear()
{
    FList.clear();
}

DisplayCol TTabList::NextTab(DisplayCol Pos, bool AllowZeroTab) const
{
    for (DisplayCol stop : FList)
        if (stop > Pos || (AllowZeroTab && stop == Pos))
            return stop;
    if (FList.empty())
        return Pos + 1;
    const qint64 last = FList.back().Value();
    // With stops 4 and 10 the interval is 6. From column 17, past is 7 and 7 / 6 is 1, so the tab
    // ends at 10 + 2 * 6 = 22.
    qint64 interval = FList.size() == 1 ? last : last - FList[FList.size() - 2].Value();
    // A single stop at 0 would give interval 0 and a division by zero below.
    if (interval < 1)
        interval = 1;
    const qint64 past = qint64(Pos.Value()) - last;
    if (AllowZeroTab && past % interval == 0)
        return Pos;
    const qint64 next = last + (past / interval + 1) * interval;
    // The sum is made in 64 bits and capped, so a column near the int limit cannot wrap.
    return DisplayCol(int(std::min<qint64>(next, std::numeric_limits<int>::max())));
}

QString TTabList::AsString() const
{
    QStringList parts;
    for (DisplayCol stop : FList)
        parts << QString::number(stop.Value());
    return parts.join(u' ');
}

void TTabList::SetAsString(const QString& Value)
{
    std::vector<DisplayCol> stops;
    const qsizetype n = Value.size();
    for (qsizetype i = 0; i < n;) {
        // A minus sign is a separator like any other character, so "-4" gives the stop 4.
        if (!IsAsciiDigit(Value[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        qint64 number = 0;
        bool tooLong = false;
        for (; i < n && IsAsciiDigit(Value[i]); ++i) {
            // Adding digits ends once the number is too large, which keeps it from overflowing,
            // while the loop runs on so that the error quotes the whole run.
            if (!tooLong)
                number = number * 10 + (Value[i].unicode() - u'0');
            tooLong = tooLong || number > std::numeric_limits<int>::max();
        }
        if (tooLong)
            throw EConvertError(
                QStringLiteral("'%1' is not a valid integer value").arg(Value.mid(start, i - start)));
        const DisplayCol stop{int(number)};
        const auto at = std::lower_bound(stops.begin(), stops.end(), stop);
        if (at != stops.end() && *at == stop)
            DuplicateError();
        stops.insert(at, stop);
    }
    FList = std::move(stops);
    if (FOwner)
        FOwner->UpdateEditor();
}

void TTabList::Assign(const TPersistent* Source)
{
    // The cast gives null for another class or a null source, and the list then stays as it is.
    // The owner is not copied.
    if (auto* from = qobject_cast<const TTabList*>(Source))
        FList = from->FList;
}
