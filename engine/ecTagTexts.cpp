/*
 * Fills, grows and empties the hash table over the shared text buffer. Add stores a new text once
 * and puts its index into the first free slot from its hash position on; Grow rebuilds the slots
 * from the stored texts.
 */
#include "engine/ecTagTexts.h"

#include <algorithm>

int TTagTexts::Add(std::u16string_view text)
{
    const int known = Find(text);
    if (known >= 0)
        return known;
    // The probe loops stop only at a free slot, so the table grows before it is over half full:
    // with 16 slots, the ninth text doubles it.
    if ((FEntries.size() + 1) * 2 > FSlots.size())
        Grow();
    const int length = int(text.size());
    FMinLength = FEntries.empty() ? length : std::min(FMinLength, length);
    FMaxLength = FEntries.empty() ? length : std::max(FMaxLength, length);
    FEntries.push_back({FChars.size(), text.size()});
    FChars.append(text);
    const int index = int(FEntries.size());
    const quint64 h = Hash(text.data(), text.size());
    size_t i = size_t(h) & FMask;
    while (FSlots[i].Index != 0)
        i = (i + 1) & FMask;
    FSlots[i] = {quint32(h >> 32), index};
    return index - 1;
}

void TTagTexts::Grow()
{
    const size_t size = std::max<size_t>(16, FSlots.size() * 2);
    FSlots.assign(size, TSlot());
    FMask = size - 1;
    for (size_t e = 0; e < FEntries.size(); ++e) {
        // Slots keep only the upper half of the hash, so the position has to be computed from the
        // text again.
        const quint64 h = Hash(FChars.data() + FEntries[e].Start, FEntries[e].Length);
        size_t i = size_t(h) & FMask;
        while (FSlots[i].Index != 0)
            i = (i + 1) & FMask;
        FSlots[i] = {quint32(h >> 32), int(e) + 1};
    }
}

void TTagTexts::Clear()
{
    FChars.clear();
    FEntries.clear();
    FSlots.clear();
    FMask = 0;
    FMinLength = 0;
    FMaxLength = 0;
}
