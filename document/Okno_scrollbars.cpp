// The document page's two scroll bars in place of the editor's own: the right one (which
// also carries the markers of the search highlights) over the lines, the bottom one over the
// columns. They follow the editor whenever it scrolls, and scroll it when moved.

#include "document/Okno.h"
#include "editor/QuietScrollBar.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <tuple>

namespace {

// Set on a bar while it is moving the editor: the editor's scroll event then must not move
// the bar back.
const char* const kScrolling = "Tag";

bool Scrolling(const QScrollBar* Bar) { return Bar->property(kScrolling).toInt() > 0; }

class ScrollingScope {
public:
    explicit ScrollingScope(QScrollBar* Bar) : FBar(Bar) { FBar->setProperty(kScrolling, 1); }
    ~ScrollingScope() { FBar->setProperty(kScrolling, 0); }
    ScrollingScope(const ScrollingScope&) = delete;
    ScrollingScope& operator=(const ScrollingScope&) = delete;

private:
    QScrollBar* FBar;
};

// A bar's range counts the positions the first visible line (column) can take; a position
// beyond it (the editor may scroll past the last line) widens it. Every key that moves the
// caret places both bars: a bar of the page repaints only when its handle or an end shows the
// step, as the editor's own bars do.
void Place(QScrollBar* Bar, int Total, int Page, int Position)
{
    const QSignalBlocker block(Bar);
    Page = std::max(Page, 1);
    const int maximum = std::max(Total - Page, Position);
    Bar->setSingleStep(1);
    if (auto* quiet = dynamic_cast<QuietScrollBar*>(Bar)) {
        quiet->SetAll(0, maximum, Page, Position);
        return;
    }
    Bar->setPageStep(Page);
    Bar->setRange(0, maximum);
    Bar->setValue(Position);
}

}  // namespace

void TfOkno::CreateScrollBarHandlers()
{
    // The editor shows no bars of its own: the page's bars stand for them.
    Edytor->SetScrollBars(ecControlTypes::ssNone);
    connect(scrollRight, &QScrollBar::valueChanged, this, [this] { scrollRightScroll(scrollRight); });
    connect(scrollBottom, &QScrollBar::valueChanged, this, [this] { scrollBottomScroll(scrollBottom); });
}

void TfOkno::EdytorScroll(QObject*)
{
    if (FHoldBars || Scrolling(scrollRight) || Scrolling(scrollBottom))
        return;
    TSyntMemoCore* core = Edytor->Core();

    // Rows, so that wrapped and folded lines count as the editor scrolls them.
    const int lines = core->VisualLineCount();
    const int visibleLines = std::min(core->VisibleLines(), lines);
    if (visibleLines < lines) {
        // The search highlights' markers stand where their lines lie among all the lines:
        // a step of the bar moves them even where its handle stays.
        const auto placed = [this] {
            return std::tuple(scrollRight->maximum(), scrollRight->pageStep(), scrollRight->value());
        };
        const auto before = placed();
        Place(scrollRight, lines, visibleLines, core->ScrollPosY());
        if (!FMultiSelection->MemSearchSel.empty() && placed() != before)
            scrollRight->update();
        scrollRight->show();
    } else {
        scrollRight->hide();
    }

    // Wrapped text never reaches past the window's right edge.
    if (Edytor->WordWrap()) {
        scrollBottom->hide();
        return;
    }
    int width = kFixedColumns;
    if (Edytor->Options().testFlag(ecSyntMemoTypes::soVariableHorzScrollBar)) {
        const TSyntMemoStrings& text = Lines();
        const int top = core->TopLine();
        const int end = std::min(top + std::max(visibleLines, 1), text.Count());
        width = -1;
        for (int line = top; line < end; ++line)
            width = std::max(width, int(text.Strings(line).size()));
    }
    if (width <= 0)
        return;
    const int visibleCols = std::min(core->VisibleCols(), width);
    if (visibleCols < width) {
        // Ten columns to spare past the widest line, so its end is not flush with the edge.
        Place(scrollBottom, width + 10, visibleCols, core->ScrollPosX());
        scrollBottom->show();
    } else {
        scrollBottom->hide();
    }
}

void TfOkno::scrollRightScroll(QObject*)
{
    if (Scrolling(scrollRight))
        return;
    const ScrollingScope scope(scrollRight);
    Edytor->setFocus();
    Edytor->Core()->SetScrollPosY(scrollRight->value());
}

void TfOkno::scrollBottomScroll(QObject*)
{
    if (Scrolling(scrollBottom))
        return;
    const ScrollingScope scope(scrollBottom);
    Edytor->setFocus();
    Edytor->Core()->SetScrollPosX(scrollBottom->value());
}
