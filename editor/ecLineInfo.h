#pragma once
// The laid-out shape of one text line: where word wrap breaks it into sub-lines, and the
// pixel height and width of each sub-line. The editor keeps one per line, made when the
// line is first laid out and marked stale (not freed) when it changes.
//
// A line that does not wrap, the common case, holds its one height and width in place and
// allocates nothing; the lists for further sub-lines appear with the first break or the
// first value for a sub-line after the first. Heights and widths read 0 where nothing was
// stored.

#include "editor/EditorUnits.h"
#include "editor/ecLifeToken.h"
#include "platform/Exception.h"

#include <limits>
#include <memory>
#include <vector>

class TLineInfo {
public:
    TLineInfo() = default;
    TLineInfo(const TLineInfo&) = delete;
    TLineInfo& operator=(const TLineInfo&) = delete;

    // Back to one sub-line with no sizes; the lists keep their memory for the next layout.
    // The flags stay.
    void Clear();

    // Sub-lines: word breaks + 1.
    int LineCount() const { return FWrap ? int(FWrap->breaks.size()) + 1 : 1; }
    // Sum of the heights, and the largest width (0 with nothing stored).
    int Height() const;
    int Width() const;

    // Hidden by a hidden style (the layout sets FHidden) or through the Hidden property
    // (FManualHidden, which is what writing sets).
    bool Hidden() const { return FHidden || FManualHidden; }
    void SetHidden(bool Value) { FManualHidden = Value; }
    bool HiddenByStyle() const { return FHidden; }
    void SetHiddenByStyle(bool Value) { FHidden = Value; }
    // The layout no longer matches the line and is redone before use; the run stops go
    // with it.
    bool Invalid() const { return FInvalid; }
    void SetInvalid(bool Value)
    {
        FInvalid = Value;
        if (Value)
            FRunStops.reset();
    }

    // How far into the line the layout reaches (a line index), or WholeLine. A long
    // unwrapped line is laid out from its start only as far as the view and the caret
    // reach into it, with a margin: opening a file of one huge line must not measure (and
    // analyse) megabytes nobody looks at. The rest is laid out when the view goes there.
    static constexpr int WholeLine = std::numeric_limits<int>::max();
    int LaidOutTo() const { return FLaidOutTo; }
    void SetLaidOutTo(int Value) { FLaidOutTo = Value; }
    bool LaidOutWhole() const { return FLaidOutTo == WholeLine; }

    // Where the runs of a long unwrapped line start, as the walk found them: the line
    // index, the x from the line's left edge and the logical column of each, ascending.
    // Hit tests start at the last stop before their target, and painting at the last one
    // well left of what it paints, instead of at the line start. Key names the styling the
    // x were measured under (see the walk); stops of another key are never used.
    struct TRunStops {
        int key = 0;
        std::vector<int> index;
        std::vector<int> x;
        std::vector<int> column;
        // The tallest run the layout measured over the part it laid out (before line
        // spacing), -1 until a layout ended: a part that grows is laid out on from its last
        // stop, and the runs before that stop still count towards the line's height.
        int tallest = -1;
    };
    TRunStops* RunStops() const { return FRunStops.get(); }
    // The stops of Key, emptied first when the line held stops of another key.
    TRunStops& MakeRunStops(int Key);

    // --- word breaks: where each sub-line after the first begins, ascending
    void AddWordBreak(LinePos Pos);
    // -1 when the line has no breaks at all; LinePos::Max() at or past the last break.
    LinePos GetWordBreak(int Index) const;
    // Replaces break `Index`, or appends at Index == count; any other index raises
    // EListError "Invalid wordbreak setting" and changes nothing.
    void SetWordBreak(int Index, LinePos Value);
    int WordBreakCount() const { return FWrap ? int(FWrap->breaks.size()) : 0; }
    // Keeps the first Count breaks and the sizes of their sub-lines; a layout that ends
    // with fewer sub-lines than before drops the rest.
    void TruncateWordBreaks(int Count);

    // --- sizes per sub-line; a negative index reads 0 and raises EListError on writing
    int GetHeights(int Index) const;
    void SetHeights(int Index, int Value);
    int GetWidths(int Index) const;
    void SetWidths(int Index, int Value);

    // The sub-line a position of the line lies on: a position at a break belongs to the
    // sub-line starting there; past the last break, the last sub-line.
    int SubLineForPos(LinePos Pos) const;

    // Expires when the layout is freed: its line dropped, removed or the list rebuilt.
    const TLifeToken& Life() const { return FLife; }

private:
    TLifeToken FLife;
    // Sub-lines after the first; index i of the size lists is sub-line i + 1.
    struct Wrap {
        std::vector<LinePos> breaks;
        std::vector<int> heights;
        std::vector<int> widths;
    };
    Wrap& Wrapped();
    static void SetSize(int& first, std::vector<int>* rest, int Index, int Value);

    int FHeight0 = 0;
    int FWidth0 = 0;
    int FLaidOutTo = WholeLine;
    std::unique_ptr<Wrap> FWrap;
    std::unique_ptr<TRunStops> FRunStops;
    bool FHidden = false;
    bool FInvalid = false;
    bool FManualHidden = false;
};
