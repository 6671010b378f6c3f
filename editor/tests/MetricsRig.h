#pragma once
// An editor core laid out on a fixed-cell canvas (8 x 16 pixels a character) in a
// recording window, with the top line and its first shown sub-line at the test's hand, and
// the reference answers of the line walk the visual-line sums must equal.

#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/tests/HiddenRanges.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "platform/testing/FixedCellCanvas.h"

#include <memory>
#include <utility>
#include <vector>

class MetricsCore : public TSyntMemoCore {
public:
    int scrollBarUpdates = 0;
    void UpdateScrollBars() override { ++scrollBarUpdates; }
    void SetTop(int Line, int SubLine = 0)
    {
        FLeftTopPos.Y = Line;
        FTopSubLine = SubLine;
    }
    void SetScrollX(int Column) { FLeftTopPos.X = Column; }
};

struct MetricsRig {
    FakeEditorHost host;
    FixedCellCanvas canvas{8, 16};
    std::unique_ptr<MetricsCore> core = std::make_unique<MetricsCore>();
    TSyntaxFormat hiddenStyle;
    std::vector<std::pair<int, int>> hidden;  // text offsets covered by a hidden style

    explicit MetricsRig(const QString& text = QString(), QSize client = QSize(400, 160))
    {
        host.clientSize = client;
        host.controlSize = client + QSize(4, 4);
        core->SetHost(&host);
        core->SetCanvas(&canvas);
        core->Gutter()->SetVisible(false);  // the text starts at the text margin alone
        core->UpdateMargins();  // left 2: the text margin
        hiddenStyle.SetHidden(true);
        core->OnGetStyleEntry = [this](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) { HiddenRangeEntry(hidden, &hiddenStyle, pos, list, next); };
        core->SetText(text);
    }
    MetricsCore* operator->() const { return core.get(); }

    int LineStart(int line) const { return core->Lines()->LineIndex(line) - 1; }
    // Folds lines First+1 .. First+Count-1 under line First.
    void Fold(int First, int Count, const QString& label = QString())
    {
        const int start = LineStart(First) + core->Lines()->LineLength(First);
        auto* range = new TCollapsedRange(TextLine(First), TextPos(start), TextPos(LineStart(First + Count - 1)), Count);
        range->SetColText(label);
        core->Collapsed()->Add(range);
    }

    // --- the reference walks (existing layouts only, as counting does)
    static int SubLines(const TLineInfo* li) { return li ? li->LineCount() : 1; }

    int WalkCount() const
    {
        int sum = 0;
        core->WalkVisibleLines(0, true, [&](int, TLineInfo* li) { sum += SubLines(li); return false; }, false);
        return sum;
    }
    int WalkLineToLog(int Line, int SubLine) const
    {
        if (SubLine >= SubLines(core->LineDesc(Line)))
            SubLine = 0;
        int sum = 0;
        core->WalkVisibleLines(Line - 1, false, [&](int, TLineInfo* li) { sum += SubLines(li); return false; }, false);
        return sum + SubLine;
    }
    std::pair<int, int> WalkLogToLine(int LogLine) const
    {
        int counter = std::max(0, LogLine);
        int sub = 0;
        const int line = core->WalkVisibleLines(
            0, true,
            [&](int, TLineInfo* li) {
                counter -= SubLines(li);
                if (counter < 0) {
                    sub = SubLines(li) + counter;
                    return true;
                }
                return false;
            },
            false);
        if (line >= core->LineCount())
            return {core->LineCount(), 0};
        return {line, sub};
    }
    // Top of Line with the top line at the top edge (top sub-line 0).
    int WalkLineTop(int Line) const
    {
        const int top = core->TopLine();
        const int def = core->DefTextExt().height();
        int y = core->Margin().top();
        auto height = [&](TLineInfo* li) { return li ? li->Height() : def; };
        if (Line > top)
            core->WalkVisibleLines(top, true, [&](int l, TLineInfo* li) {
                if (l >= Line)
                    return true;
                y += height(li);
                return false;
            }, false);
        else if (Line < top)
            core->WalkVisibleLines(top - 1, false, [&](int l, TLineInfo* li) {
                if (l < Line)
                    return true;
                y -= height(li);
                return false;
            }, false);
        return y;
    }
};
