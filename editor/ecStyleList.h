#pragma once
// Pieces of the style list of a text run: the whole-line colours a line may carry, the
// sources the list is gathered from, and the letter case styles give the shown text.

#include "engine/ecSyntAnal_styles.h"
#include "platform/Color.h"
#include "platform/TextStyle.h"

#include <QString>

// Which sources GetStyleList consults (a mask). Bits 1 and 128 belong to callers.
enum TStyleListSource : int {
    slRangeStyles = 2,
    slTokenStyle = 4,
    slDynamicRanges = 8,
    slUserRanges = 16,
    slStyleEntryEvent = 32,
    slSearchMarks = 64,
};
// The masks callers use: everything; all but dynamic range highlighting; no search marks
// nor dynamic ranges; tokens, user ranges and the event only.
inline constexpr int slAll = 255;
inline constexpr int slNoDynamic = 247;
inline constexpr int slNoMarks = 55;
inline constexpr int slTokensOnly = 52;

// Colours a whole line is shown in: a background and a text colour (either may be
// clNone), and whether the selection shows them swapped.
class TLineHighlightAttr {
public:
    TColor bg = clNone;
    TColor fr = clNone;
    bool InvSel = false;

    // Outside the selection the colours as they are; inside it, swapped, and only when
    // InvSel asks for it. clNone leaves that part of the style alone.
    void Apply(TTextStyle& Style, bool InSel) const;
};

// The letter case the entries' styles give a run S of the shown text starting at text
// offset StartPos. Entries compound in list order; a title case upper-cases the first
// character only in the run that starts where its entry starts.
void ApplyChangeCase(QString& S, int StartPos, const TStyleEntries& List);
