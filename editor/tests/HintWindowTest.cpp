// The editor's hints: their settings, the hint window's sizes and modes, where a hint goes
// on the screen, the hint timer, and the hint kinds for a point (folded ranges, margins,
// tokens, embedded objects and the scroll box), on a fixed-cell canvas.

#include "editor/ecCollapsedRanges.h"
#include "editor/ecEmbObj.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterObjects.h"
#include "editor/ecTextMargins.h"
#include "editor/tests/HintRig.h"
#include "platform/Exception.h"
#include "platform/ImageList.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Lines "l0".."l69"; line 10 opens a block that line 59 closes (a fold of 50 lines).
QString FoldText()
{
    QStringList lines;
    for (int i = 0; i < 70; ++i)
        lines << QStringLiteral("l%1").arg(i);
    lines[10] = QStringLiteral("x {");
    lines[59] = QStringLiteral("z }");
    return lines.join(QStringLiteral("\r\n"));
}

// Keeps the text calls in the order they were drawn and drops blank ones, so expected lists need
// not mention the spaces between tokens.
QStringList TextsDrawn(const FixedCellCanvas& canvas)
{
    QStringList out;
    for (const auto& call : canvas.calls)
        if (call.kind == FixedCellCanvas::Call::Text && !call.text.trimmed().isEmpty())
            out << call.text;
    return out;
}

}  // namespace

TEST(HintWindow, TimesAndCountsRefuseZeroAndLessAndKeepTheirValue)
{
    HintRig rig;
    using Setter = void (THintProps::*)(int);
    using Getter = int (THintProps::*)() const;
    // Pointers to members let one loop put the five number settings through the same checks;
    // initial is the default that a refused value must leave in place.
    const struct {
        Setter set;
        Getter get;
        int initial;
    } cases[] = {
        {&THintProps::SetTimeGutter, &THintProps::TimeGutter, 5000},
        {&THintProps::SetTimeTokens, &THintProps::TimeTokens, 10000},
        {&THintProps::SetDelayBefore, &THintProps::DelayBefore, 500},
        {&THintProps::SetTimeCollapsed, &THintProps::TimeCollapsed, 10000},
        {&THintProps::SetCollapsedLines, &THintProps::CollapsedLines, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((rig.props().*c.get)(), c.initial);
        for (const int bad : {0, -1}) {
            try {
                (rig.props().*c.set)(bad);
                // Reached only if the setter returned without throwing.
                ADD_FAILURE() << "accepted " << bad;
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Time must be greater 0"));
            }
            // Read again after the refusal: the check has to come before the store, or the bad
            // value would stay behind the exception.
            EXPECT_EQ((rig.props().*c.get)(), c.initial);
        }
        (rig.props().*c.set)(7);
        EXPECT_EQ((rig.props().*c.get)(), 7);
    }
    EXPECT_EQ(rig.props().ShowHints(), THintProps::TSyntShowHints(shScroll | shCollapsed | shGutter | shTokens));
    EXPECT_EQ(rig.props().Color(), RGBColor(255, 255, 198));
}

TEST(HintWindow, AssignCopiesTheLookAndTheTimesOnly)
{
    HintRig a;
    HintRig b;
    // Values that all differ from the defaults, so a copied setting can be told from one left
    // alone.
    b.props().SetTimeGutter(1);
    b.props().SetTimeTokens(2);
    b.props().SetDelayBefore(3);
    b.props().SetTimeCollapsed(4);
    b.props().SetCollapsedLines(5);
    b.props().SetShowHints(shTokens);
    b.props().SetShowFirstLine(true);
    b.props().SetColor(clRed);
    a.core->SetHintProps(&b.props());
    EXPECT_EQ(a.props().TimeGutter(), 1);
    EXPECT_EQ(a.props().TimeTokens(), 2);
    EXPECT_EQ(a.props().DelayBefore(), 3);
    EXPECT_EQ(a.props().TimeCollapsed(), 4);
    EXPECT_EQ(a.props().ShowHints(), THintProps::TSyntShowHints(shTokens));
    EXPECT_EQ(a.props().Color(), clRed);
    // The line count and the first-line switch are not part of the copy: b holds 5 and true, while
    // a keeps its defaults of 20 and false.
    EXPECT_EQ(a.props().CollapsedLines(), 20);
    EXPECT_FALSE(a.props().ShowFirstLine());
    // Assigning null changes nothing, so the copied 1 is still there.
    a.props().Assign(nullptr);
    EXPECT_EQ(a.props().TimeGutter(), 1);
}

TEST(HintWindow, PlainTextIsMeasuredWithTabsExpandedAndWordsWrapped)
{
    HintRig rig;
    // A maxWidth of 0 sets no limit. The tab in "a\tb" runs to column 8, so b is the ninth cell
    // and the width is 9 * 8 + 6 = 78. With room for five cells "aaa bbb" needs seven, so each
    // word gets its own line. Empty text is still one line high.
    const struct {
        QString text;
        int maxWidth;
        QSize size;
    } cases[] = {
        // The longer line plus 6; every line 16 high, plus the frame.
        {QStringLiteral("abc\nabcdef"), 0, QSize(6 * 8 + 6, 2 * 16 + 2)},
        {QStringLiteral("a\tb"), 0, QSize(9 * 8 + 6, 16 + 2)},
        {QStringLiteral("aaa bbb ccc"), 5 * 8 + 6, QSize(3 * 8 + 6, 3 * 16 + 2)},
        // A word wider than the room stays whole.
        {QStringLiteral("abcdefgh ab"), 4 * 8 + 6, QSize(8 * 8 + 6, 2 * 16 + 2)},
        {QString(), 0, QSize(6, 16 + 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rig.hint().CalcHintRect(c.maxWidth, c.text).size(), c.size) << c.text.toStdString();

    // Painted as measured: the wrapped lines one below the other.
    rig.hint().CalcHintRect(5 * 8 + 6, QStringLiteral("aaa bbb ccc"));
    // The rectangle is the measured size: 3 * 8 + 6 = 30 wide and 3 * 16 + 2 = 50 high. Paint then
    // gets the part inside the one-pixel frame, 28 x 48.
    rig.hint().ActivateHint(QRect(0, 0, 30, 50), QStringLiteral("aaa bbb ccc"));
    FixedCellCanvas out(8, 16);
    rig.hint().Paint(out, QRect(1, 1, 28, 48));
    EXPECT_EQ(TextsDrawn(out), (QStringList{"aaa", "bbb", "ccc"}));
}

TEST(HintWindow, AFoldIsPreviewedFromItsSecondLineForAtMostTheSetCount)
{
    const struct {
        bool showFirstLine;
        int collapsedLines;
        int first, last;
    } cases[] = {
        {false, 20, 11, 30},
        {true, 20, 10, 30},
        {false, 100, 11, 59},
    };
    for (const auto& c : cases) {
        HintRig rig(FoldText());
        ASSERT_TRUE(rig->ToggleCollapse(10));
        ASSERT_EQ(rig.Folds(), QStringList{QStringLiteral("10:50")});
        rig.props().SetShowFirstLine(c.showFirstLine);
        rig.props().SetCollapsedLines(c.collapsedLines);
        rig->ShowCollapsedHint(10, QRect(2, 5, 8, 8));
        EXPECT_TRUE(rig.hint().Visible());
        EXPECT_TRUE(rig.hint().LinePreview());
        EXPECT_EQ(rig.hint().FirstLine(), c.first);
        EXPECT_EQ(rig.hint().LastLine(), c.last);
        EXPECT_EQ(rig.hint().LayoutCount(), c.last - c.first + 1);
        // The rectangle passed in becomes the hint's sense area unchanged.
        EXPECT_EQ(rig->HintSense(), QRect(2, 5, 8, 8));
        EXPECT_EQ(rig->HintTimer()->interval(), 10000);
        // The preview shows the lines' own text, in order.
        FixedCellCanvas out(8, 16);
        // Moved in by one pixel and made two smaller each way, to leave out the frame.
        rig.hint().Paint(out, QRect(QPoint(1, 1), rig.hint().BoundsRect().size() - QSize(2, 2)));
        const QStringList texts = TextsDrawn(out);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), c.first == 10 ? QStringLiteral("x") : QStringLiteral("l%1").arg(c.first));
        // A reset leaves the preview.
        rig->ResetHint();
        EXPECT_FALSE(rig.hint().LinePreview());
        EXPECT_FALSE(rig.hint().Visible());
    }
}

TEST(HintWindow, ThePreviewLeavesTheEditorsPrintOptionsAlone)
{
    HintRig rig(FoldText());
    ASSERT_TRUE(rig->ToggleCollapse(10));
    // A set unlike the one the preview needs, so options left over from painting would show up in
    // the comparison below.
    const TSyntMemoPrintOptions own(mpWordWrap | mpHideCollapsed);
    rig->SetPrintOptions(own);
    // Highlighted lines fill their background in the preview, which the editor's own
    // print options would not allow.
    rig->OnLineHighLight = [](TSyntMemoCore*, int, bool&, TColor& bg, TColor&) { bg = clYellow; };
    rig->ShowCollapsedHint(10, QRect(2, 5, 8, 8));
    FixedCellCanvas out(8, 16);
    rig.hint().Paint(out, QRect(QPoint(1, 1), rig.hint().BoundsRect().size() - QSize(2, 2)));
    EXPECT_EQ(rig->PrintOptions(), own);
    EXPECT_TRUE(std::any_of(out.calls.begin(), out.calls.end(),
                            [](const auto& call) { return call.kind == FixedCellCanvas::Call::Fill; }));
}

TEST(HintWindow, AFoldOfOneLineShowsNothingUnlessItsFirstLineIsPreviewed)
{
    // Folds are made over two lines at least; one left with a single line after edits.
    HintRig rig(QStringLiteral("a\r\nb {}\r\nc"));
    // The fold is put in by hand, from the start of "b {}" to its end at offset 4, with a count of
    // one line.
    rig->Collapsed()->Add(new TCollapsedRange(TextLine(1), TextPos(rig.Offset(1, 0)), TextPos(rig.Offset(1, 4)), 1));
    ASSERT_EQ(rig.Folds(), QStringList{QStringLiteral("1:1")});
    rig->ShowCollapsedHint(1, QRect(0, 17, 8, 8));
    EXPECT_FALSE(rig.hint().Visible());
    // Not even a call to hide reaches the surface: with the first line left out there is nothing
    // to preview, and the window is not touched.
    EXPECT_TRUE(rig.surface.calls.isEmpty());
    rig.props().SetShowFirstLine(true);
    rig->ShowCollapsedHint(1, QRect(0, 17, 8, 8));
    EXPECT_TRUE(rig.hint().Visible());
    EXPECT_EQ(rig.hint().FirstLine(), 1);
    EXPECT_EQ(rig.hint().LastLine(), 1);
}

TEST(HintWindow, AHintPastTheRightEdgeEndsFivePixelsBeforeTheEdgeOfItsScreen)
{
    // The ten letters make a hint 10 * 8 + 6 = 86 wide, and the rig's screen offset adds 100 to x.
    // Client 700 becomes 800 and fits. Client 880 becomes 980, and 980 + 86 passes the edge at
    // 1000, so the hint moves left to 909. Client 2100 becomes 2200 on the second screen, where
    // 2286 passes 2280, so it moves to 2189.
    const struct {
        QPoint client;
        bool fullWidth;
        int left;
    } cases[] = {
        {{700, 10}, false, 800},          // fits: left at the point
        {{880, 10}, true, 995 - 86},      // first screen: ends at 995
        {{2100, 10}, true, 2275 - 86},    // second screen: ends 5 before 2280
        {{880, 10}, false, 995 - 86},     // not full width: narrower room, still moved
    };
    for (const auto& c : cases) {
        HintRig rig;
        rig->ShowHintNear(QStringLiteral("abcdefghij"), c.client, 1000, c.fullWidth);
        const QRect r = rig.hint().BoundsRect();
        EXPECT_EQ(r.x(), c.left) << c.client.x();
        EXPECT_EQ(r.y(), c.client.y() + rig.host.screenOffset.y());
        // QRect::right() is the last pixel inside, so right() + 1 is the edge itself: 1000 - 5 =
        // 995 on the first screen.
        EXPECT_LE(r.x() + r.width(), rig.surface.ScreenArea(c.client + rig.host.screenOffset).right() + 1 - 5);
    }
}

TEST(HintWindow, AHintOfTenThousandLinesStaysOnItsScreen)
{
    HintRig rig;
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    rig->ShowHintNear(lines.join(u'\n'), QPoint(10, 10), 1000, true);
    const QRect r = rig.hint().BoundsRect();
    EXPECT_TRUE(rig.hint().Visible());
    EXPECT_TRUE(rig.surface.screen.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // Ten thousand rows of 16 would need 160000 pixels; the height is cut to the screen's 800, and
    // the top must move up to 0 for the hint to stay inside.
    EXPECT_EQ(r.height(), rig.surface.screen.height());
}

TEST(HintWindow, TheTimerWaitsThenShowsThenHides)
{
    HintRig rig(QStringLiteral("alpha beta\r\n{\r\n}"));
    rig.Analyse();
    QStringList asked;
    // Records each token asked about, so the test can also prove that a later tick asked nothing.
    rig->OnGetTokenHint = [&](TSyntMemoCore*, int Token, QString& Hint) {
        asked << QString::number(Token);
        Hint = QStringLiteral("word %1").arg(Token);
    };
    // A reset puts the timer in its waiting state: tag 0, the delay before showing as its
    // interval, and stopped.
    rig->ResetHint();
    EXPECT_EQ(rig->HintTimerTag(), 0);
    EXPECT_EQ(rig->HintTimer()->interval(), 500);
    EXPECT_FALSE(rig->HintTimer()->isActive());

    // The mouse rests on "beta": the tick shows its hint below the token.
    const QPoint beta = rig->CaretToMouse(7, 0) + QPoint(1, 4);
    // Column 7 is the second letter of "beta", which spans columns 6 to 9, so the sense area must
    // start at the token and not at the mouse.
    rig.RestAt(beta);
    rig->HintTimer()->start();
    // The tick is called directly, which spares the test the half second; the timer was started
    // first so that its state is as in real use.
    rig->HintTimerTick();
    ASSERT_TRUE(rig.hint().Visible());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(rig.hint().Caption(), QStringLiteral("word %1").arg(asked.first()));
    const QPoint from = rig->CaretToMouse(6, 0);
    const QPoint to = rig->CaretToMouse(10, 0);
    // This QRect constructor takes the bottom right corner as inside the rectangle, hence the two
    // - 1: four cells of 8 give x from the token's left to left + 31.
    EXPECT_EQ(rig->HintSense(), QRect(QPoint(from.x(), 0), QPoint(to.x() - 1, rig->LineHeight(0) - 1)));
    EXPECT_EQ(rig.hint().BoundsRect().topLeft(), QPoint(from.x(), rig->LineHeight(0)) + rig.host.screenOffset);
    // Tag 1 marks the showing state: the same timer now runs for the token hint time, and its next
    // tick hides instead of showing.
    EXPECT_EQ(rig->HintTimerTag(), 1);
    EXPECT_EQ(rig->HintTimer()->interval(), 10000);
    EXPECT_TRUE(rig->HintTimer()->isActive());

    // The next tick takes it away and the timer stays off.
    rig->HintTimerTick();
    EXPECT_FALSE(rig.hint().Visible());
    EXPECT_FALSE(rig->HintTimer()->isActive());
    EXPECT_EQ(rig->HintTimer()->interval(), 500);
    EXPECT_TRUE(rig->HintSense().isNull());

    // Past the line's end, or with token hints off, nothing is asked.
    rig.RestAt(rig->CaretToMouse(20, 0));
    rig->HintTimerTick();
    rig.props().SetShowHints(shGutter);
    rig.RestAt(beta);
    rig->HintTimerTick();
    // Still the one call from the first tick: neither the point past the end nor the switched-off
    // token hints reached the handler.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(rig.hint().Visible());
}

TEST(HintWindow, TheFoldedTextMarkShowsThePreviewOfItsFold)
{
    HintRig rig(QStringLiteral("a\r\nx {\r\nb\r\nc\r\nz }\r\nd"));
    ASSERT_TRUE(rig->ToggleCollapse(1));
    rig->CalcLineCount(true);
    int pos = 0;
    // The call also sets pos to the text position of the mark, which is needed below to find it on
    // the canvas.
    ASSERT_EQ(rig->CollapsedTextOfLine(1, pos), QStringLiteral("{...}"));
    const TCaretPos at = rig->StrPosToCaretPos(TextPos(pos));
    const QPoint mark = rig->CaretToMouse(at.X, at.Y);
    // Twelve pixels in is the second cell of the five-cell mark, so a hit anywhere on the mark
    // must count, with the sense area still starting at its left edge and 5 * 8 = 40 wide.
    rig->ShowMouseHint(mark + QPoint(12, 4));
    ASSERT_TRUE(rig.hint().Visible());
    EXPECT_EQ(rig.hint().FirstLine(), 2);
    EXPECT_EQ(rig.hint().LastLine(), 4);
    EXPECT_EQ(rig->HintSense(), QRect(mark.x(), mark.y(), 5 * 8, rig->LineHeight(1)));
    // Left of the mark there is no preview.
    rig->ResetHint();
    rig->ShowMouseHint(rig->CaretToMouse(0, 1) + QPoint(1, 4));
    EXPECT_FALSE(rig.hint().LinePreview());
}

TEST(HintWindow, AMarginLineShowsItsHintNearTheMouse)
{
    HintRig rig(QStringLiteral("some text"));
    TecTextMargin* margin = rig->TextMargins()->Add();
    margin->SetPosition(20);
    margin->SetHint(QStringLiteral("Granica"));
    // The margin line stands 20 cells of 8 pixels right of where the text area begins.
    const int x = rig->Margin().left() + 20 * 8;
    rig->ShowMouseHint(QPoint(x + 2, 30));
    ASSERT_TRUE(rig.hint().Visible());
    EXPECT_EQ(rig.hint().Caption(), QStringLiteral("Granica"));
    // A square of 10 around the mouse and not around the line: the mouse is at x + 2 and 30, and
    // five less each way gives x - 3 and 25.
    EXPECT_EQ(rig->HintSense(), QRect(x - 3, 25, 10, 10));
    EXPECT_EQ(rig->HintTimer()->interval(), 5000);
    rig->ResetHint();
    // One pixel further than the hit above, and already out of the line's reach.
    rig->ShowMouseHint(QPoint(x + 3, 30));
    EXPECT_FALSE(rig.hint().Visible());
}

TEST(HintWindow, AnEmbeddedObjectShowsItsHintOnAnyLine)
{
    for (const int line : {0, 3}) {
        HintRig rig(QString(), QSize(400, 400));
        TecEmbeddedObjects src;
        rig->SetTextSource(&src);
        src.Lines()->SetText(QStringLiteral("ab\r\ncd\r\nef\r\ngh"));
        QImage picture(24, 20, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        // Placed after the first character, so the object's left edge is at column 1 of its line.
        TecCustomEmbeddedObject* object = src.InsertPicture(picture, rig.Offset(line, 1));
        object->SetHint(QStringLiteral("Obrazek"));
        const QPoint left = rig->CaretToMouse(1, line);
        rig->ShowMouseHint(left + QPoint(10, 5));
        EXPECT_TRUE(rig.hint().Visible()) << line;
        EXPECT_EQ(rig.hint().Caption(), QStringLiteral("Obrazek"));
        EXPECT_EQ(rig->HintSense().topLeft(), left) << line;
        // The sense area takes the picture's width of 24, not that of a text cell.
        EXPECT_EQ(rig->HintSense().width(), 24);
        rig->ResetHint();
        // The source is declared after the rig and is destroyed first, so it has to be detached
        // while it still exists.
        rig->SetTextSource(nullptr);
    }
}

TEST(HintWindow, TheScrollBoxShowsTheTopLineOnlyWhileScrollHintsAreOn)
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString::number(i);
    HintRig rig(lines.join(QStringLiteral("\r\n")));
    // Only the height of the cursor matters: the hint goes to the right edge of the control, at y
    // 250, whatever x is.
    rig.surface.cursor = QPoint(300, 250);
    rig->VScroll(5, 20);
    ASSERT_TRUE(rig.hint().Visible());
    // The caption counts lines from 1, while TopLine counts from 0.
    EXPECT_EQ(rig.hint().Caption(), QStringLiteral("Line: %1").arg(rig->TopLine() + 1));
    EXPECT_EQ(rig.hint().BoundsRect().topLeft(),
              QPoint(rig.host.screenOffset.x() + rig.host.controlSize.width(), 250));
    rig->ResetHint();
    rig.props().SetShowHints(shTokens | shGutter | shCollapsed);
    rig->VScroll(5, 30);
    EXPECT_EQ(rig->TopLine(), 30);
    EXPECT_FALSE(rig.hint().Visible());
}

TEST(HintWindow, GutterObjectsAndFoldButtonsShowTheirHints)
{
    HintRig rig(QStringLiteral("a\r\nx {\r\nb\r\nz }\r\nc"));
    TGutter* gutter = rig->Gutter();
    gutter->SetVisible(true);
    gutter->SetWidth(40);
    rig->UpdateMargins();
    TImageList images;
    images.SetWidth(12);
    images.SetHeight(12);
    QImage picture(12, 12, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    images.Add(picture);
    gutter->SetImages(&images);
    auto* object = static_cast<TGutterObject*>(gutter->Objects()->Add());
    object->SetLine(TextLine(0));
    object->SetImageIndex(0);
    object->SetHint(QStringLiteral("Znacznik"));
    // The objects are collected so that the object has its bounds; these are copied out before the
    // collection is cleared.
    rig->CollectGutterObjects(0);
    const QRect bounds = object->Bounds();
    rig->ClearGutterObjects();
    ASSERT_FALSE(bounds.isEmpty());

    rig->ShowMouseHint(bounds.center());
    ASSERT_TRUE(rig.hint().Visible());
    EXPECT_EQ(rig.hint().Caption(), QStringLiteral("Znacznik"));
    EXPECT_EQ(rig->HintSense(), bounds);
    // The hint opens 16 pixels below the point of the mouse and not below the object, so it
    // depends on where in the object the mouse rests.
    EXPECT_EQ(rig.hint().BoundsRect().topLeft(), bounds.center() + QPoint(0, 16) + rig.host.screenOffset);
    EXPECT_EQ(rig->HintTimer()->interval(), 5000);
    rig->ResetHint();
    // Leaves out the gutter flag only, and the same point must now show nothing.
    rig.props().SetShowHints(shTokens | shCollapsed);
    rig->ShowMouseHint(bounds.center());
    EXPECT_FALSE(rig.hint().Visible());

    // The button of a folded line previews the fold.
    ASSERT_TRUE(rig->ToggleCollapse(1));
    rig->CalcLineCount(true);
    const int top = rig->LineTop(1);
    // The button's place is worked out from the top and bottom of the folded line, so it is read
    // after the fold is made and the lines are counted again.
    const QRect button = gutter->ExpBtnRect(top, top + rig->LineHeight(1));
    rig->ShowMouseHint(button.center());
    ASSERT_TRUE(rig.hint().Visible());
    EXPECT_TRUE(rig.hint().LinePreview());
    EXPECT_EQ(rig.hint().FirstLine(), 2);
    EXPECT_EQ(rig->HintSense(), button);
    // The image list is declared after the rig and goes away first, so the gutter must let go of
    // it here.
    gutter->SetImages(nullptr);
}

namespace {

// Stands in for a formatted renderer: it writes texts and drawing positions to the test's list and
// reports a fixed size of 50 x 30. It holds the list by reference, so the list must outlive each
// renderer.
class RecordingRender : public IFormattedHintRender {
public:
    QStringList& log;
    explicit RecordingRender(QStringList& Log) : log(Log) {}
    void SetText(const QString& Text) override { log << QStringLiteral("text %1").arg(Text); }
    void SetFont(const QFont&) override {}
    void SetStyles(TStylesCollection*) override {}
    void SetImages(TImageList*) override {}
    QSize Measure(TCanvas&) override { return QSize(50, 30); }
    void Draw(TCanvas&, const QRect& Rect) override
    {
        log << QStringLiteral("draw %1,%2").arg(Rect.x()).arg(Rect.y());
    }
};

}  // namespace

TEST(HintWindow, FormattedHintsGoThroughTheRegisteredRendererElsePlain)
{
    HintRig rig;
    rig.props().SetFormated(true);
    // Without a renderer the text is measured as plain text.
    EXPECT_EQ(rig.hint().CalcHintRect(200, QStringLiteral("abc")).size(), QSize(3 * 8 + 6, 16 + 2));
    EXPECT_EQ(rig.hint().ComplexRender(), nullptr);

    QStringList log;
    // The factory is registered for the whole program, so the previous one is kept and put back at
    // the end. The lambda refers to the local log and must not stay registered after this test.
    const TFormattedHintRenderFactory before =
        RegisterFormattedHintRender([&log] { return std::make_unique<RecordingRender>(log); });
    EXPECT_EQ(rig.hint().CalcHintRect(200, QStringLiteral("a\nb")).size(), QSize(50 + 6, 30 + 2));
    // Of the 20 pixels allowed, 6 go to the space at the sides, so the measured 50 is cut to 14;
    // the height stays as measured.
    EXPECT_EQ(rig.hint().CalcHintRect(20, QStringLiteral("a\nb")).size(), QSize(14 + 6, 30 + 2));
    ASSERT_NE(rig.hint().ComplexRender(), nullptr);
    FixedCellCanvas out(8, 16);
    rig.hint().Paint(out, QRect(1, 1, 54, 30));
    // One text entry for each of the two measurements and none for painting; the drawing starts
    // one pixel right of the rectangle given to Paint.
    EXPECT_EQ(log, (QStringList{"text a\nb", "text a\nb", "draw 2,1"}));
    // A reset drops the renderer. It matters here as well because the rig outlives the log that
    // the renderer refers to.
    rig->ResetHint();
    EXPECT_EQ(rig.hint().ComplexRender(), nullptr);
    RegisterFormattedHintRender(before);
}
