#pragma once
// Short UTF-16 texts found by value: the tags a block-rule condition compares token
// texts with, and the texts the block-rule sets are keyed by. Asked after most tokens,
// with words of a few characters; a general hash set spends more on hashing a word (a
// call, a byte-wise mix) and walking a bucket chain than the comparison itself costs.
// Here the texts lie one after another in one buffer and an open-addressed table of
// (hash, index) pairs points into it; the hash mixes four units at a time.

#include <QtGlobal>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class TTagTexts {
public:
    // The text's index, adding it when new: indexes count from 0 in the order of adding.
    int Add(std::u16string_view text);
    // The text's index; -1 when absent.
    int Find(std::u16string_view text) const
    {
        if (FSlots.empty())
            return -1;
        const quint64 h = Hash(text.data(), text.size());
        const quint32 tag = quint32(h >> 32);
        for (size_t i = size_t(h) & FMask;; i = (i + 1) & FMask) {
            const TSlot& slot = FSlots[i];
            if (slot.Index == 0)
                return -1;
            if (slot.Tag == tag) {
                const TEntry& entry = FEntries[size_t(slot.Index - 1)];
                if (entry.Length == text.size() && SameUnits(FChars.data() + entry.Start, text.data(), text.size()))
                    return slot.Index - 1;
            }
        }
    }
    bool Contains(std::u16string_view text) const { return Find(text) >= 0; }
    int Count() const { return int(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    std::u16string_view Text(int index) const
    {
        const TEntry& entry = FEntries[size_t(index)];
        return {FChars.data() + entry.Start, entry.Length};
    }
    // The shortest and the longest text (0 when empty).
    int MinLength() const { return FMinLength; }
    int MaxLength() const { return FMaxLength; }
    void Clear();

    static quint64 Hash(const char16_t* text, size_t length)
    {
        quint64 h = 0x9E3779B97F4A7C15ull * (length + 1);
        while (length >= 4) {
            quint64 word;
            std::memcpy(&word, text, sizeof word);
            h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
            text += 4;
            length -= 4;
        }
        if (length > 0) {
            quint64 word = 0;
            std::memcpy(&word, text, length * sizeof(char16_t));
            h = (h ^ word) * 0x94D049BB133111EBull;
        }
        return h ^ (h >> 29);
    }

private:
    // The texts are words of a few units: a loop costs less than a call to memcmp.
    static bool SameUnits(const char16_t* a, const char16_t* b, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    struct TEntry {
        size_t Start;
        size_t Length;
    };
    struct TSlot {
        quint32 Tag = 0;  // the hash's upper half
        int Index = 0;  // entry index + 1; 0: free
    };
    void Grow();

    std::u16string FChars;
    std::vector<TEntry> FEntries;
    std::vector<TSlot> FSlots;  // a power of two, at most half full
    size_t FMask = 0;
    int FMinLength = 0;
    int FMaxLength = 0;
};
