#pragma once
// The layouts of the lines that have one, by line number. Only the lines painted or
// measured get a layout, a few screens of a text of millions of lines: a slot for every
// line (eight bytes each, most of them empty) would cost a large text more than its line
// table. Lines inserted or removed move the numbers of the layouts after them.

#include <memory>
#include <utility>
#include <vector>

class TLineInfo;

class TLineInfoList {
public:
    TLineInfoList();
    ~TLineInfoList();
    TLineInfoList(const TLineInfoList&) = delete;
    TLineInfoList& operator=(const TLineInfoList&) = delete;

    int Count() const { return FCount; }
    // Lines added at the end have no layout; lines cut off at the end lose theirs.
    void Resize(int Count);
    // Line's layout, or null when it has none (or lies outside the list).
    TLineInfo* Get(int Line) const;
    // Line's layout, made empty when it has none (Line inside the list).
    TLineInfo* Make(int Line);
    // Line loses its layout.
    void Drop(int Line);
    // Every line loses its layout; the count stays.
    void DropAll();
    // Count lines without layout before line At; Count lines removed from At on.
    void Insert(int At, int Count);
    void Erase(int At, int Count);
    // The lines From..To (inclusive) that have a layout, in order.
    std::vector<std::pair<int, TLineInfo*>> Laid(int From, int To) const;

private:
    using TEntry = std::pair<int, std::unique_ptr<TLineInfo>>;
    std::vector<TEntry>::const_iterator Find(int Line) const;

    std::vector<TEntry> FEntries;  // by line, ascending
    int FCount = 0;
};
