#pragma once
// Distinct types for the numbers the editor keeps apart: a character offset into the
// whole text, a text line, a character index within one line, and a display column (a
// character cell after tabs are expanded). All are 0-based and 32-bit. Mixing them up is
// a compile error; the conversions happen where the editor's published interface (scripts,
// stored files) takes and gives plain integers.
//
// Arithmetic keeps the unit: a unit plus or minus a count is the same unit, the difference
// of two is a count.

#include <QtGlobal>

#include <compare>
#include <limits>

template <class Tag>
class TUnit {
public:
    constexpr TUnit() = default;
    constexpr explicit TUnit(int Value) : FValue(Value) {}

    constexpr int Value() const { return FValue; }

    friend constexpr auto operator<=>(TUnit, TUnit) = default;
    friend constexpr bool operator==(TUnit, TUnit) = default;

    constexpr TUnit operator+(int Count) const { return TUnit(FValue + Count); }
    constexpr TUnit operator-(int Count) const { return TUnit(FValue - Count); }
    friend constexpr int operator-(TUnit A, TUnit B) { return A.FValue - B.FValue; }
    constexpr TUnit& operator+=(int Count)
    {
        FValue += Count;
        return *this;
    }
    constexpr TUnit& operator-=(int Count)
    {
        FValue -= Count;
        return *this;
    }
    constexpr TUnit& operator++()
    {
        ++FValue;
        return *this;
    }
    constexpr TUnit& operator--()
    {
        --FValue;
        return *this;
    }

    static constexpr TUnit Max() { return TUnit(std::numeric_limits<int>::max()); }

private:
    int FValue = 0;
};

struct TTextPosTag;
struct TTextLineTag;
struct TLinePosTag;
struct TDisplayColTag;

// A character offset into the whole text (characters before the position).
using TextPos = TUnit<TTextPosTag>;
// A text line.
using TextLine = TUnit<TTextLineTag>;
// A character index within one line (characters of the line before the position).
using LinePos = TUnit<TLinePosTag>;
// A display column: a character cell of the laid-out line, tabs expanded.
using DisplayCol = TUnit<TDisplayColTag>;
