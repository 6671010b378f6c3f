#include "LayoutRig.h"

#include "editor/ecMarker.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QList<int> Breaks(const TLineInfo& li)
{
    QList<int> out;
    for (int i = 0; i < li.WordBreakCount(); ++i)
        out << li.GetWordBreak(i).Value();
    return out;
}

// Breaks, and height and width of every sub-line, and the hidden flag.
QString Shape(const TLineInfo& li)
{
    QStringList parts;
    for (int i = 0; i < li.LineCount(); ++i)
        parts << QStringLiteral("%1:%2x%3").arg(i ? li.GetWordBreak(i - 1).Value() : 0).arg(li.GetWidths(i)).arg(li.GetHeights(i));
    return parts.join(u' ') + (li.HiddenByStyle() ? QStringLiteral(" hidden") : QString());
}

}  // namespace

TEST(LineLayout, EmptyAndHiddenLines)
{
    LayoutRig rig(QStringLiteral("\nabc\nxyz"));
    // An empty line: the font height plus the line spacing.
    EXPECT_EQ(Shape(rig.Measure(0)), QStringLiteral("0:0x17"));
    EXPECT_EQ(Shape(rig.Measure(1)), QStringLiteral("0:24x17"));

    // Every run hidden: no height, and the line is hidden; an empty line in a hidden style too.
    rig.hidden = {{0, 1}, {1, 4}};
    EXPECT_EQ(Shape(rig.Measure(1)), QStringLiteral("0:0x0 hidden"));
    EXPECT_EQ(Shape(rig.Measure(0)), QStringLiteral("0:0x0 hidden"));
    // Part hidden: the rest shows, narrower.
    rig.hidden = {{6, 8}};
    EXPECT_EQ(Shape(rig.Measure(2)), QStringLiteral("0:8x17"));

    // While non-printed characters show, hidden text is laid out like any other.
    rig.nonPrinted.SetVisible(true);
    EXPECT_EQ(Shape(rig.Measure(1)), QStringLiteral("0:24x17"));
    rig.nonPrinted.SetVisible(false);

    // A fixed line height never hides a line.
    rig.hidden = {{1, 4}};
    rig.view.Options |= soFixedLineHeight;
    EXPECT_EQ(Shape(rig.Measure(1)), QStringLiteral("0:0x17"));
}

TEST(LineLayout, WrapBreaksWordsAndKeepsTrailingBlanks)
{
    // Ten cells of 8 pixels, the wrap edge at 80.
    LayoutRig rig(QStringLiteral("abcdefghijklmn\nab  cd    efgh ij"));
    rig.SetWidth(80);
    rig.view.WordWrap = true;
    // A word wider than the line breaks at the character that reaches the edge.
    EXPECT_EQ(Breaks(rig.Measure(0)), QList<int>({9}));
    EXPECT_EQ(Shape(rig.Info(0)), QStringLiteral("0:72x17 9:40x17"));
    // Blanks stay at the end of their sub-line, past the edge if need be.
    EXPECT_EQ(Breaks(rig.Measure(1)), QList<int>({10}));
    EXPECT_EQ(rig.Info(1).GetWidths(0), 80);
    rig.view.OptionsEx |= soWordWrapAtSpace;
    rig.SetWidth(72);
    EXPECT_EQ(Breaks(rig.Measure(1)), QList<int>({9}));
    rig.view.OptionsEx &= ~TSyntaxMemoOptionsEx(soWordWrapAtSpace);
    EXPECT_EQ(Breaks(rig.Measure(1)), QList<int>({10}));
    EXPECT_EQ(rig.Info(1).GetWidths(0), 80);  // "ab  cd    " passes the 72-pixel edge

    // A sub-line that ends where hidden text starts: the text after it goes on the next.
    rig.text.SetTextStr(QStringLiteral("abc de fg"));
    rig.view.OptionsEx |= soWordWrapAtSpace;
    rig.SetWidth(32);
    rig.hidden = {{4, 6}};
    ASSERT_EQ(Breaks(rig.Measure(0)), QList<int>({4}));
    rig.canvas.calls.clear();
    rig.Draw(0, rig.canvas);
    EXPECT_EQ(LayoutRig::Texts(rig.canvas), QStringList({"abc @0,0", " fg@0,17"}));
    EXPECT_EQ(rig.MouseToText(0, {1, 20}), 6);
    rig.view.OptionsEx &= ~TSyntaxMemoOptionsEx(soWordWrapAtSpace);
    rig.hidden.clear();
    rig.text.SetTextStr(QStringLiteral("abcdefghijklmn\nab  cd    efgh ij"));

    // Narrower than one character: every sub-line still takes one.
    rig.SetWidth(4);
    EXPECT_EQ(Breaks(rig.Measure(0)).mid(0, 4), QList<int>({0, 0, 1, 2}));
}

TEST(LineLayout, WrapMeasuresKeptFromWalkToWalkFollowTheResolution)
{
    // Letters measured by one wrapped layout on the editor's canvas serve the next; on a
    // canvas of another resolution the layout breaks where one that never measured before
    // breaks.
    struct ScaledCanvas : FixedCellCanvas {
        QSize TextExtent(QStringView Text) const override
        {
            const QSize cell = FixedCellCanvas::TextExtent(Text);
            return QSize(cell.width() * pixelsPerInch / 96, cell.height());
        }
    };
    LayoutRig rig(QStringLiteral("abcdefghijklmn op qrstuvwxyz"));
    ScaledCanvas canvas;
    rig.view.OwnCanvas = &canvas;
    rig.SetWidth(80);
    rig.view.WordWrap = true;
    auto breaks = [&](TLineLayout& layout) {
        TLineInfo li;
        layout.ProcessLine(canvas, li, 0, ptLineHeight, rig.R(), QPoint());
        return Breaks(li);
    };
    EXPECT_EQ(breaks(rig.layout), QList<int>({9, 18, 27}));
    for (int ppi : {192, 96, 144}) {
        canvas.pixelsPerInch = ppi;
        TLineLayout fresh(rig.view);
        EXPECT_EQ(breaks(rig.layout), breaks(fresh)) << ppi;
    }
    EXPECT_EQ(breaks(rig.layout), QList<int>({6, 12, 18, 24}));
}

TEST(LineLayout, RightMarginAndTheHandlerDecideTheWrapEdge)
{
    LayoutRig rig(QStringLiteral("aaaa bbbb cccc"));
    rig.view.WordWrap = true;
    rig.view.Options |= soBreakOnRightMargin;
    rig.view.RightMargin = 6;  // columns of the 8-pixel cell
    EXPECT_EQ(Breaks(rig.Measure(0)), QList<int>({5, 10}));
    rig.view.OnGetRightMargin = [](int, int& rm) { rm = 0; };  // off for this line
    EXPECT_TRUE(Breaks(rig.Measure(0)).isEmpty());
}

TEST(LineLayout, AfterAWrapBreakOnlyTheSelectionColoursTheSubLineEnd)
{
    LayoutRig rig(QStringLiteral("aaa bbb"));
    rig.SetWidth(48);
    rig.view.WordWrap = true;
    TSyntaxFormat token;
    token.SetBgColor(TColor(0x00FF00));
    rig.view.OnGetStyleEntry = [&](int pos, TStyleEntries& list, int& next) {
        if (pos >= 4) {
            list.Add(&token, 4, 7);
            next = 7;
        } else {
            next = 4;
        }
    };
    ASSERT_EQ(Breaks(rig.Measure(0)), QList<int>({4}));
    rig.Draw(0, rig.canvas);
    // Right of "aaa " on the first sub-line: the editor's colour, not the token's.
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {40, 5}), ColorToQColor(clWindow));
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {4, 20}), ColorToQColor(TColor(0x00FF00)));
    EXPECT_EQ(LayoutRig::Texts(rig.canvas), QStringList({"aaa @0,0", "bbb@0,17"}));

    // A selection going on past the break colours that rest.
    rig.view.SelStart = 2;
    rig.view.SelLength = 4;
    rig.view.SelectMode = msNormal;
    rig.canvas.calls.clear();
    rig.Draw(0, rig.canvas);
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {40, 5}), ColorToQColor(clHighlight));
}

TEST(LineLayout, PointsToColumns)
{
    LayoutRig rig(QStringLiteral("ab\tcd\nabcdef ghij"));
    rig.Measure(0);
    const struct {
        QPoint p;
        int column;
    } cases[] = {
        {{0, 3}, 0},  {{4, 3}, 0},   {{5, 3}, 1},   // the nearer edge, the left one on a tie
        {{17, 3}, 2}, {{29, 3}, 3},                  // over the tab (cells 2-3): its start or its end
        {{48, 3}, 5}, {{52, 3}, 5},  {{56, 3}, 6},  // past the end: one column per blank width
        {{200, 3}, 5 + 19},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rig.MouseToText(0, c.p), c.column) << c.p.x();
    EXPECT_EQ(rig.TextToMouse(0, 3), QPoint(32, 0));
    EXPECT_EQ(rig.TextToMouse(0, 7), QPoint(64, 0));

    // Wrapped: right of a sub-line the caret goes before its last character.
    rig.SetWidth(64);
    rig.view.WordWrap = true;
    ASSERT_EQ(Breaks(rig.Measure(1)), QList<int>({7}));
    EXPECT_EQ(rig.MouseToText(1, {63, 3}), 6);
    EXPECT_EQ(rig.MouseToText(1, {5, 20}), 8);
    EXPECT_EQ(rig.MouseToText(1, {500, 20}), 11 + 58);
    // A column at a break is shown at the start of the next sub-line.
    EXPECT_EQ(rig.TextToMouse(1, 7), QPoint(0, 17));
    // Below the text: the last sub-line, at its end.
    EXPECT_EQ(rig.MouseToText(1, {5, 300}), 11);
}

TEST(LineLayout, AlignedSubLinesStartWhereTheirFreeRoomSays)
{
    LayoutRig rig(QStringLiteral("abcd"));
    rig.SetWidth(100);
    rig.view.TextMargin = 2;
    rig.Measure(0);
    rig.view.Alignment = taRightJustify;
    EXPECT_EQ(rig.TextToMouse(0, 0), QPoint(100 - 32 - 2, 0));
    rig.view.Alignment = taCenter;
    EXPECT_EQ(rig.TextToMouse(0, 0), QPoint(34, 0));
    EXPECT_EQ(rig.MouseToText(0, {34 + 9, 3}), 1);
    rig.Draw(0, rig.canvas);
    EXPECT_EQ(LayoutRig::Texts(rig.canvas), QStringList({"abcd@34,0"}));
}

TEST(LineLayout, ColumnBlockPastTheLineEndFillsVirtualColumns)
{
    LayoutRig rig(QStringLiteral("ab	c"));
    rig.view.SelectMode = msColumn;
    rig.view.Block = QRect(QPoint(1, 0), QPoint(7, 0));  // logical columns 1 to 7
    rig.Measure(0);
    rig.Draw(0, rig.canvas);
    const QColor sel = ColorToQColor(clHighlight);
    EXPECT_NE(LayoutRig::FillAt(rig.canvas, {4, 5}), sel);    // "a"
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {12, 5}), sel);   // "b"
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {20, 5}), sel);   // the tab, to column 4
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {44, 5}), sel);   // virtual column 5
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {52, 5}), sel);   // virtual column 6
    EXPECT_NE(LayoutRig::FillAt(rig.canvas, {60, 5}), sel);   // column 7: the block ends before it
}

TEST(LineLayout, FoldedLinesShowTheirMark)
{
    LayoutRig rig(QStringLiteral("if x {\n  body\n}\nnext"));
    rig.collapsed.Add(new TCollapsedRange(TextLine(0), TextPos(5), TextPos(16), 3));
    rig.Measure(0);
    rig.Draw(0, rig.canvas);
    // The line is cut at the range start, "..." in its place.
    EXPECT_EQ(LayoutRig::Texts(rig.canvas), QStringList({"if x @0,0", "...@40,0"}));
    EXPECT_EQ(rig.layout.ProcessLine(rig.canvas, rig.Info(0), 0, ptTestOverCollapsed, rig.R(), {45, 3}), QPoint(24, 17));
    EXPECT_EQ(rig.layout.ProcessLine(rig.canvas, rig.Info(0), 0, ptTestOverCollapsed, rig.R(), {70, 3}), QPoint(0, 0));
    EXPECT_EQ(rig.MouseToText(0, {60, 3}), 5);

    // At the end of the whole first line.
    rig.view.CollapseStyle = csEndEllipsis;
    rig.canvas.calls.clear();
    rig.Draw(0, rig.canvas);
    EXPECT_EQ(LayoutRig::Texts(rig.canvas), QStringList({"if x {@0,0", "...@48,0"}));
    // Nothing shown with a name only when defined; the range's own text when it has one.
    int pos = 0;
    rig.view.CollapseStyle = csNameWhenDefined;
    EXPECT_EQ(rig.layout.CollapsedTextOfLine(0, pos), QString());
    rig.collapsed.Ranges(0)->SetColText(QStringLiteral("{…}"));
    EXPECT_EQ(rig.layout.CollapsedTextOfLine(0, pos), QStringLiteral("{…}"));
    EXPECT_EQ(pos, 5);
    rig.view.CollapseStyle = csLineSeparator;
    EXPECT_EQ(rig.layout.CollapsedTextOfLine(0, pos), QString());
}

TEST(LineLayout, OutOfRangeCallsAndPartsStayInsideTheLine)
{
    LayoutRig rig(QStringLiteral("abc\ndef"));
    // A part reaching past the line lays out the line's own characters only.
    rig.Measure(0);
    rig.layout.ProcessLine(rig.canvas, rig.Info(0), 0, ptDrawing, rig.R(), QPoint(0, -1), 1, 50);
    EXPECT_EQ(LayoutRig::Texts(rig.canvas), QStringList({"bc@0,0"}));
    rig.canvas.calls.clear();
    rig.layout.ProcessLine(rig.canvas, rig.Info(0), 0, ptDrawing, rig.R(), QPoint(0, -1), 7, 9);
    EXPECT_TRUE(rig.canvas.Calls(FixedCellCanvas::Call::Text).empty());

    // A line beyond the text, or an editor without a window: the initial answer.
    TLineInfo li;
    EXPECT_EQ(rig.layout.ProcessLine(rig.canvas, li, 2, ptMouseToText, rig.R(), {5, 5}), QPoint(0, 0));
    EXPECT_EQ(rig.layout.ProcessLine(rig.canvas, li, -1, ptTestOverImage, rig.R(), {5, 5}), QPoint(-1, 0));
    rig.view.OwnCanvas = nullptr;
    EXPECT_EQ(rig.layout.ProcessLine(rig.canvas, li, 0, ptLineHeight, rig.R(), {}), QPoint(0, 0));
    EXPECT_EQ(li.LineCount(), 1);
    EXPECT_EQ(li.GetHeights(0), 0);
}

TEST(LineLayout, CellZoomAndFonts)
{
    LayoutRig rig(QStringLiteral("abc"));
    EXPECT_EQ(rig.layout.DefTextExt(), QSize(8, 16));
    rig.view.Zoom = 150;
    EXPECT_EQ(rig.layout.DefTextExt(), QSize(12, 24));

    // Zoom scales the pixel size of the font the run is measured in; extremes stay usable.
    int sizeAt100 = 0;
    for (int zoom : {100, 200, 11, 999}) {
        rig.view.Zoom = zoom;
        rig.layout.PrepareCanvasAt(rig.canvas, 0);
        const int px = rig.canvas.Font().pixelSize();
        EXPECT_GE(px, 1) << zoom;
        if (zoom == 100)
            sizeAt100 = px;
        if (zoom == 200)
            EXPECT_EQ(px, 2 * sizeAt100);
        rig.Measure(0);
    }

    // The monospaced layout: widths are cells, and styles never change the font.
    rig.view.Zoom = 100;
    rig.view.MonoFont = true;
    rig.view.DefExt = QSize(10, 20);
    EXPECT_EQ(Shape(rig.Measure(0)), QStringLiteral("0:30x21"));

    FixedCellCanvas noWidth(0, 16);
    rig.view.MonoFont = false;
    rig.view.OwnCanvas = &noWidth;
    try {
        rig.layout.DefTextExt();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Internal error: DefTextExt.cx = 0"));
    }
}

TEST(LineLayout, MarkersOfALine)
{
    LayoutRig rig(QStringLiteral("abc\ndef"));
    TMarker onLine1(TextPos(5), TCaretPos{1, 1}, {});
    TMarker onLine0(TextPos(2), TCaretPos{2, 0}, {});
    rig.view.Markers = {&onLine1, &onLine0};
    EXPECT_EQ(rig.layout.GetLineMarkers(1, 4, 7), std::vector<TMarker*>({&onLine1}));
    rig.view.Options |= soFloatMarkers;
    EXPECT_EQ(rig.layout.GetLineMarkers(0, 2, 5), std::vector<TMarker*>({&onLine1, &onLine0}));
    EXPECT_TRUE(rig.layout.GetLineStaples(0).isEmpty());
}

// Random lines with tabs, blanks and words, some of it hidden, wrapped or not, with and
// without a fold mark: every shown column comes back from its point. (Hidden text takes
// no room, so its columns share their point with a shown one.)
TEST(LineLayoutProperty, ColumnsSurviveTheRoundTripThroughPoints)
{
    std::mt19937 rng(29);
    const QString alphabet = QStringLiteral("ab cd\tef  gh.,xy\tz");
    for (int round = 0; round < 300; ++round) {
        QString line;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i)
            line += alphabet[int(rng() % alphabet.size())];
        LayoutRig rig(line + QStringLiteral("\nnext"));
        rig.SetWidth(40 + int(rng() % 120));
        rig.view.WordWrap = rng() % 2;
        rig.view.OptionsEx.setFlag(soWordWrapAtSpace, rng() % 2);
        if (n > 4 && rng() % 2) {
            const int s = int(rng() % (n - 2));
            rig.hidden = {{s, s + 1 + int(rng() % 3)}};
        }
        int cut = n;
        if (n > 2 && rng() % 3 == 0) {
            cut = 1 + int(rng() % (n - 1));
            rig.collapsed.Add(new TCollapsedRange(TextLine(0), TextPos(cut), TextPos(n + 3), 2));
        }
        rig.Measure(0);
        for (int column = 0; column <= cut; ++column) {
            bool shown = true;
            for (auto [s, e] : rig.hidden)
                shown = shown && !(column >= s && column < e);
            if (!shown)
                continue;
            const QPoint p = rig.TextToMouse(0, column);
            EXPECT_EQ(rig.MouseToText(0, p), column)
                << "line \"" << line.toStdString() << "\" column " << column << " width " << rig.width << " wrap "
                << rig.view.WordWrap;
        }
    }
}

// Re-measuring a long wrapped line whose breaks did not move stops after six sub-lines and
// leaves what a measurement from scratch makes.
TEST(LineLayoutProperty, ShortenedRemeasureEqualsAFreshOne)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 100; ++round) {
        QString line;
        const int n = 100 + int(rng() % 200);
        for (int i = 0; i < n; ++i)
            line += rng() % 5 == 0 ? QChar(u' ') : QChar(u'a' + int(rng() % 26));
        LayoutRig rig(line);
        rig.SetWidth(64 + int(rng() % 100));
        rig.view.WordWrap = true;
        TLineInfo& again = rig.Measure(0);
        // A letter changed for another of the same width: the same breaks.
        const int at = int(rng() % n);
        if (line[at] != u' ') {
            rig.text.SetTextStr(line.left(at) + QChar(line[at] == u'q' ? u'r' : u'q') + line.mid(at + 1));
            line = rig.text.Text();
        }
        rig.layout.ProcessLine(rig.canvas, again, 0, ptLineHeight, rig.R(), QPoint());
        TLineInfo fresh;
        rig.layout.ProcessLine(rig.canvas, fresh, 0, ptLineHeight, rig.R(), QPoint());
        EXPECT_EQ(Shape(again), Shape(fresh)) << line.toStdString();
    }
}

TEST(LineLayout, ShownTextOfARun)
{
    const struct {
        const char* line;
        TSyntaxMemoOptionsEx optionsEx;
        TEditCharCase charCase;
        QStringList drawn;
    } cases[] = {
        {"a\tb", {}, ecNormal, {"a   b@0,0"}},
        {"a\x1f" "b", {}, ecNormal, {"a\x1f" "b@0,0"}},
        {"a\x1f" "b", soCorrectNonPrinted, ecNormal, {"ab@0,0"}},
        {"abc", {}, ecUpperCase, {"ABC@0,0"}},
        // Characters below 128 and the rest go out in runs of their own.
        {"ab\xc5\xbc\xc3\xb3\xc5\x82w", soExtractAnsiParts, ecNormal, {"ab@0,0", "\xc5\xbc\xc3\xb3\xc5\x82@16,0", "w@40,0"}},
    };
    for (const auto& c : cases) {
        LayoutRig rig(QString::fromUtf8(c.line));
        rig.view.OptionsEx = c.optionsEx;
        rig.view.CharCase = c.charCase;
        rig.Measure(0);
        rig.Draw(0, rig.canvas);
        EXPECT_EQ(LayoutRig::Texts(rig.canvas), c.drawn) << c.line;
    }
}

namespace {

// A text store that counts the lines it hands out as copies.
class CopyCountingStrings : public TSyntMemoStrings {
public:
    mutable int copies = 0;
    QString Get(int Index) const override
    {
        ++copies;
        return TSyntMemoStrings::Get(Index);
    }
};

}  // namespace

TEST(LineLayout, WalksReadTheirLineWithoutCopyingIt)
{
    // A line of megabytes is walked a few windows at a time, many times a second: a copy
    // of it per walk cost more than the walk.
    LayoutRig rig;
    CopyCountingStrings text;
    text.SetTextStr(QStringLiteral("short\n") + QStringLiteral("{ ab\tcd } ").repeated(3000) + QStringLiteral("\nend"));
    rig.view.Lines = &text;
    const struct {
        const char* what;
        TProcessLineOper op;
        QPoint param;
        int from, to;
    } walks[] = {
        {"layout", ptLineHeight, {}, 0, 0},
        {"layout of a part", ptLineHeight, {}, 0, 5000},
        {"paint", ptDrawing, {0, -1}, 0, 0},
        {"point to column", ptMouseToText, {20000, 4}, 0, 0},
        {"column to point", ptTextToMouse, {25000, 0}, 0, 0},
        {"over a folded mark", ptTestOverCollapsed, {100, 4}, 0, 0},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(w.what);
        text.copies = 0;
        rig.layout.ProcessLine(rig.canvas, rig.Info(1), 1, w.op, rig.R(), w.param, w.from, w.to);
        EXPECT_EQ(text.copies, 0);
    }

    // A callback of a paint that changes the text leaves the walk reading the text it
    // started on.
    rig.canvas.calls.clear();
    rig.view.OnDrawToken = [&text](const QRect&, TCaretPos, int) {
        if (text.Count() > 1)
            text.SetTextStr(QString());
    };
    rig.layout.ProcessLine(rig.canvas, rig.Info(1), 1, ptDrawing, rig.R(), QPoint(0, -1), 0, 40);
    EXPECT_EQ(LayoutRig::Texts(rig.canvas).join(QString()).left(8), QStringLiteral("{ ab    "));
    EXPECT_EQ(text.Count(), 0);
}
