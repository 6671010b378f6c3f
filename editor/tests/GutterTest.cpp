// The gutter's model and geometry: where bands lie and which is under the mouse, the width
// with and without AutoSize, the fold button's place and images, what each band shows on
// a line, how settings reach the text area and the window, and references to image lists
// and menus that go. Measured on a fixed-cell canvas (8 x 16 a character).

#include "editor/ecBookmarks.h"
#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterButtons.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "platform/MetricsCanvas.h"
#include "platform/PainterCanvas.h"
#include "platform/Reflection.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct GutterRig {
    FakeEditorHost host;
    FixedCellCanvas canvas{8, 16};
    std::unique_ptr<TSyntMemoCore> core = std::make_unique<TSyntMemoCore>();

    GutterRig()
    {
        host.clientSize = QSize(400, 160);
        core->SetHost(&host);
        core->SetCanvas(&canvas);
        core->UpdateMargins();
    }
    TGutter* gutter() const { return core->Gutter(); }
    void AddBands(std::initializer_list<int> widths) const
    {
        for (int w : widths)
            gutter()->Bands()->Add()->SetWidth(w);
    }
    int TextLeft() const { return core->Margin().left(); }
};

using Bound = std::pair<int, int>;

// A text of exactly Count lines.
QString LinesOf(int Count) { return QStringList(Count, QStringLiteral("x")).join(u'\n'); }

}  // namespace

TEST(GutterGeometry, BandsLieLeftToRightAndAnyOtherIndexMeansTheWholeGutter)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    EXPECT_EQ(g->BandAt(0), -1);  // no bands
    rig.AddBands({10, 0, 16});

    const struct {
        int x, band;
    } at[] = {{0, 0}, {9, 0}, {10, 2}, {25, 2}, {26, -1}, {29, -1}};
    for (const auto& c : at)
        EXPECT_EQ(g->BandAt(c.x), c.band) << c.x;

    EXPECT_EQ(g->GetBandBound(0), Bound(0, 10));
    EXPECT_EQ(g->GetBandBound(1), Bound(10, 10));
    EXPECT_EQ(g->GetBandBound(2), Bound(10, 26));
    for (int bad : {-5, -1, 3, 5, 99})
        EXPECT_EQ(g->GetBandBound(bad), Bound(0, 30)) << bad;

    // A band wider than the gutter: its bound is what the widths add up to, but what shows
    // of it ends at the gutter's edge, and a band beyond the edge shows nothing.
    g->Bands()->Items(2)->SetWidth(40);
    g->Bands()->Add()->SetWidth(5);
    EXPECT_EQ(g->GetBandBound(2), Bound(10, 50));
    EXPECT_EQ(g->ShownBandBound(2), Bound(10, 30));
    EXPECT_EQ(g->ShownBandBound(3), Bound(30, 30));
    EXPECT_EQ(g->ShownBandBound(99), Bound(0, 30));
    // A negative band width counts as none, so no band starts left of the one before it.
    g->Bands()->Items(0)->SetWidth(-7);
    EXPECT_EQ(g->Bands()->Items(0)->Width(), 0);
    EXPECT_EQ(g->GetBandBound(2), Bound(0, 40));
}

TEST(GutterGeometry, AutoSizeFollowsTheBandsAndTheTextAreaFollowsTheWidth)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    EXPECT_EQ(rig.TextLeft(), 2 + 30 + 2);  // text margin, gutter, separator

    rig.AddBands({10, 16});
    EXPECT_EQ(g->Width(), 30);  // bands alone do not size it
    g->SetAutoSize(true);
    EXPECT_EQ(g->Width(), 26);
    g->SetWidth(40);
    EXPECT_EQ(g->Width(), 26);
    EXPECT_EQ(rig.TextLeft(), 2 + 26 + 2);
    g->Bands()->Items(1)->SetWidth(20);
    EXPECT_EQ(g->Width(), 30);
    EXPECT_EQ(rig.TextLeft(), 34);
    EXPECT_FALSE(g->UpdateAutoWidth());  // already the sum

    g->SetAutoSize(false);
    g->SetWidth(40);
    EXPECT_EQ(rig.TextLeft(), 2 + 40 + 2);
    g->SetShowSeparator(false);
    EXPECT_EQ(rig.TextLeft(), 2 + 40);
    g->SetVisible(false);
    EXPECT_EQ(rig.TextLeft(), 2);
    g->SetVisible(true);
    // A negative width would put the text left of the window: the gutter takes none.
    g->SetWidth(-1);
    EXPECT_EQ(g->Width(), 0);
    EXPECT_EQ(rig.TextLeft(), 2);
    EXPECT_EQ(g->GetBandBound(-1), Bound(0, 0));
}

TEST(GutterGeometry, TheFoldButtonEndsAPixelLeftOfItsBandAndCentresOnTheLine)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(20, 2, 9, 11));
    EXPECT_EQ(g->ExpBtnRect(16, 48), QRect(20, 26, 9, 11));

    rig.AddBands({14, 6});
    g->SetExpBtnBand(0);
    EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(4, 2, 9, 11));
    g->SetExpBtnBand(1);
    EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(10, 2, 9, 11));
    for (int bad : {-5, 2, 99}) {
        g->SetExpBtnBand(bad);
        EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(20, 2, 9, 11)) << bad;
    }
    // A band reaching past the gutter keeps the button inside it.
    g->Bands()->Items(0)->SetWidth(50);
    g->SetExpBtnBand(0);
    EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(20, 2, 9, 11));
}

TEST(GutterGeometry, ReplacementButtonImagesKeepTheirLayoutAndBadOnesFallBackToText)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    g->SetExpBtnBand(-1);

    // Two 10 x 7 cells keyed by their own bottom-left colour.
    QImage custom(20, 7, QImage::Format_RGB32);
    custom.fill(Qt::green);
    custom.setPixel(3, 3, qRgb(0, 0, 255));
    custom.setPixel(13, 3, qRgb(255, 0, 0));
    g->SetExpandButtons(custom);
    EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(19, 4, 10, 7));
    EXPECT_EQ(g->ExpBtnSource(false), QRect(0, 0, 10, 7));
    EXPECT_EQ(g->ExpBtnSource(true), QRect(10, 0, 10, 7));
    const QImage folded = g->ExpBtnImage(true);
    ASSERT_EQ(folded.size(), QSize(10, 7));
    EXPECT_EQ(folded.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(folded.pixel(0, 0)), 0);

    // An odd width: the last column belongs to neither half.
    g->SetExpandButtons(custom.copy(0, 0, 17, 7));
    EXPECT_EQ(g->ExpBtnSource(false), QRect(0, 0, 8, 7));
    EXPECT_EQ(g->ExpBtnSource(true), QRect(8, 0, 8, 7));
    EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(21, 4, 8, 7));

    // No image, or one too narrow for two halves: the button is a "+" of the text font.
    for (const QImage& none : {QImage(), QImage(1, 11, QImage::Format_RGB32)}) {
        g->SetExpandButtons(none);
        EXPECT_FALSE(g->HasExpandButtonImages());
        EXPECT_EQ(g->ExpBtnRect(0, 16), QRect(30 - 8 - 1, 0, 8, 16));
        EXPECT_TRUE(g->ExpBtnImage(false).isNull());
        EXPECT_TRUE(g->ExpBtnSource(true).isNull());
    }
}

// Drawn through the painter canvas the editor paints with: what lies under the transparent
// colour shows through, the marks do not.
TEST(GutterGeometry, StockFoldButtonCellsProbedPixelByPixel)
{
    const QImage stock = StockExpandButtons();
    ASSERT_EQ(stock.size(), QSize(18, 11));
    const QRgb clear = ColorToQColor(StockExpandButtonsTransparent).rgb();
    EXPECT_EQ(stock.pixel(0, 10), clear);  // the colour the painter keys out
    for (int x = 0; x < 18; ++x) {
        EXPECT_EQ(stock.pixel(x, 0), clear) << x;
        EXPECT_EQ(stock.pixel(x, 10), clear) << x;
    }

    GutterRig rig;
    QImage target(40, 20, QImage::Format_RGB32);
    target.fill(Qt::yellow);
    {
        QPainter painter(&target);
        PainterCanvas canvas(painter);
        canvas.DrawImage(QPoint(0, 0), rig.gutter()->ExpBtnImage(false));
        canvas.DrawImage(QPoint(20, 0), rig.gutter()->ExpBtnImage(true));
    }
    const QRgb yellow = QColor(Qt::yellow).rgb();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb gray = qRgb(128, 128, 128);
    const struct {
        int x, y;
        QRgb minus, plus;  // the pixel in the unfolded and in the folded cell
    } probes[] = {
        {4, 0, yellow, yellow},  // transparent top row
        {4, 10, yellow, yellow}, // transparent bottom row
        {0, 1, gray, gray},      // frame corner
        {8, 9, gray, gray},      // opposite corner
        {0, 5, gray, gray},      // left side of the frame
        {1, 2, white, white},    // face
        {4, 5, black, black},    // centre
        {2, 5, black, black},    // the bar's ends
        {6, 5, black, black},
        {1, 5, white, white},    // the bar keeps off the frame
        {4, 3, white, black},    // only the plus has an upright
        {4, 7, white, black},
        {4, 2, white, white},    // which also keeps off the frame
        {9, 5, yellow, yellow},  // beside the cell
    };
    for (const auto& p : probes) {
        EXPECT_EQ(target.pixel(p.x, p.y), p.minus) << "minus " << p.x << "," << p.y;
        EXPECT_EQ(target.pixel(20 + p.x, p.y), p.plus) << "plus " << p.x << "," << p.y;
    }
}

TEST(GutterGeometry, AClickMovesTheCaretOnlyWhereGutterAndBandAllowIt)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    rig.AddBands({10, 10});
    g->Bands()->Items(1)->SetMouseMoveCaret(false);
    EXPECT_FALSE(g->MouseMoveCaretAt(5));  // the gutter's flag is off by default
    g->SetMouseMoveCaret(true);
    EXPECT_TRUE(g->MouseMoveCaretAt(5));
    EXPECT_FALSE(g->MouseMoveCaretAt(15));  // the band says no
    EXPECT_FALSE(g->MouseMoveCaretAt(25));  // past every band
}

TEST(GutterGeometry, BandsShowTheirColourTheGutterColourOrTheLineState)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    rig.core->SetText(QStringLiteral("a\nb\nc\nd"));
    TSyntMemoStrings* lines = rig.core->Lines();
    lines->SetLineState(0, lsNormal);
    lines->SetLineState(1, lsModified);
    lines->SetLineState(2, lsNew);
    lines->SetLineState(3, lsSaved);
    rig.AddBands({10, 6});
    g->SetColor(clSilver);
    g->Bands()->Items(1)->SetColor(clRed);
    TLineStateDisplay* states = rig.core->LineStateDisplay();

    EXPECT_EQ(g->BandBackground(0, 1), clSilver);  // no colour of its own
    EXPECT_EQ(g->BandBackground(1, 1), clRed);     // no band shows states yet
    states->SetBand(1);
    const struct {
        int line;
        TColor color;
    } cases[] = {{0, clRed}, {1, clYellow}, {2, clGreen}, {3, clNavy}, {4, clRed}, {-1, clRed}};
    for (const auto& c : cases)
        EXPECT_EQ(g->BandBackground(1, c.line), c.color) << c.line;
    EXPECT_EQ(g->BandBackground(0, 1), clSilver);
    states->SetUnchangedColor(clWhite);
    EXPECT_EQ(g->BandBackground(1, 0), clWhite);
    states->SetModifiedColor(clNone);
    EXPECT_EQ(g->BandBackground(1, 1), clRed);

    // A state band that names no band marks nothing; outside the bands is the gutter's colour.
    for (int bad : {-5, 99}) {
        states->SetBand(bad);
        EXPECT_EQ(g->BandBackground(1, 2), clRed) << bad;
        EXPECT_EQ(g->BandBackground(bad, 2), clSilver) << bad;
    }
}

TEST(GutterGeometry, LineBreakObjectIsFoundOnlyByAValidIndex)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    TGutterObject* first = g->Objects()->Add();
    g->Objects()->Add();
    EXPECT_EQ(g->LineBreakObject(), nullptr);
    g->SetLineBreakObj(0);
    EXPECT_EQ(g->LineBreakObject(), first);
    for (int bad : {-5, 2, 99}) {
        g->SetLineBreakObj(bad);
        EXPECT_EQ(g->LineBreakObject(), nullptr) << bad;
    }
}

TEST(GutterGeometry, ChangesRepaintTheGutterStripOnlyWhileItShows)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    const QString strip = QStringLiteral("InvalidateRect(0,0 34x160)");
    const auto repaints = [&] { return rig.host.calls.count(strip); };

    g->SetColor(clRed);
    g->SetExpBtnBand(1);
    g->SetShowCollapseLine(false);
    g->CollapsePen()->SetColor(clBlue);
    g->SetLineBreakObj(3);
    rig.AddBands({4});  // a band added, then sized, in a gutter that is not auto-sized
    EXPECT_EQ(repaints(), 7) << rig.host.calls.join(u'\n').toStdString();
    g->SetLineBreakObj(3);  // unchanged
    EXPECT_EQ(repaints(), 7);

    rig.host.calls.clear();
    g->SetVisible(false);
    g->SetColor(clBlue);
    EXPECT_FALSE(rig.host.Called(QStringLiteral("InvalidateRect")));
    EXPECT_TRUE(rig.host.Called(QStringLiteral("Invalidate")));  // the text area moved
}

TEST(GutterGeometry, ImageListsAndMenusThatGoAreDroppedEverywhere)
{
    GutterRig rig;
    TGutter* g = rig.gutter();
    auto images = std::make_unique<TImageList>();
    auto menu = std::make_unique<TMenuItem>();
    g->SetImages(images.get());
    g->SetPopupMenu(menu.get());
    TGutterObject* object = g->Objects()->Add();
    object->SetImageList(images.get());
    object->SetPopupMenu(menu.get());
    TBookmark* mark = rig.core->BookmarkObj()->Add();
    mark->SetImageList(images.get());

    rig.host.calls.clear();
    images.reset();
    EXPECT_EQ(g->Images(), nullptr);
    EXPECT_EQ(object->ImageList(), nullptr);
    EXPECT_EQ(mark->ImageList(), nullptr);
    EXPECT_TRUE(rig.host.Called(QStringLiteral("InvalidateRect(0,0")));
    EXPECT_EQ(g->PopupMenu(), menu.get());
    menu.reset();
    EXPECT_EQ(g->PopupMenu(), nullptr);
    EXPECT_EQ(object->PopupMenu(), nullptr);
}

TEST(GutterGeometry, CopiesTakeEverySettingAndShareNothing)
{
    GutterRig from;
    GutterRig to;
    TImageList images;
    TGutter* a = from.gutter();
    a->SetWidth(44);
    a->SetColor(clAqua);
    a->SetShowSeparator(false);
    a->SetImages(&images);
    a->SetExpBtnBand(1);
    a->SetSeparatorColor(clRed);
    a->SetCursor(crHandPoint);
    a->SetMouseMoveCaret(true);
    a->SetDoubleBufered(false);
    a->SetShowCollapseLine(false);
    a->CollapsePen()->SetColor(clBlue);
    from.AddBands({12, 20});
    a->Objects()->Add()->SetLine(TextLine(3));
    from.core->LineNumbers()->SetFirstLineNumber(0);
    from.core->LineStateDisplay()->SetBand(1);

    to.core->Assign(from.core.get());
    TGutter* b = to.gutter();
    EXPECT_EQ(b->Width(), 44);
    EXPECT_EQ(b->Color(), clAqua);
    EXPECT_FALSE(b->ShowSeparator());
    EXPECT_EQ(b->Images(), &images);
    EXPECT_EQ(b->ExpBtnBand(), 1);
    EXPECT_EQ(b->SeparatorColor(), clRed);
    EXPECT_EQ(b->Cursor(), crHandPoint);
    EXPECT_TRUE(b->MouseMoveCaret());
    EXPECT_FALSE(b->DoubleBufered());
    EXPECT_FALSE(b->ShowCollapseLine());
    EXPECT_EQ(b->CollapsePen()->Color(), clBlue);
    ASSERT_EQ(b->Bands()->Count(), 2);
    EXPECT_EQ(b->GetBandBound(1), Bound(12, 32));
    ASSERT_EQ(b->Objects()->Count(), 1);
    EXPECT_EQ(b->Objects()->Items(0)->Line(), TextLine(3));
    EXPECT_EQ(to.TextLeft(), 2 + 44);  // the text area was laid out again
    EXPECT_EQ(to.core->LineNumbers()->FirstLineNumber(), 0);
    EXPECT_EQ(to.core->LineStateDisplay()->Band(), -1);  // not part of a control's copy

    // Changing one control's copy leaves the other's alone.
    to.core->LineNumbers()->SetFirstLineNumber(7);
    to.core->LineNumbers()->Font()->SetSize(12);
    b->Bands()->Items(0)->SetWidth(1);
    EXPECT_EQ(from.core->LineNumbers()->FirstLineNumber(), 0);
    EXPECT_EQ(from.core->LineNumbers()->Font()->Size(), 7);
    EXPECT_EQ(a->Bands()->Items(0)->Width(), 12);

    // Other sources are ignored.
    TLineNumbers numbers;
    b->Assign(&numbers);
    EXPECT_EQ(b->Width(), 44);
}

// ---- line numbers ----------------------------------------------------------------------------

TEST(LineNumbers, NumberingStartEndAndFirstNumber)
{
    GutterRig rig;
    rig.core->SetText(LinesOf(20));
    TLineNumbers* n = rig.core->LineNumbers();
    rig.core->SetCaretPos(TCaretPos{0, 19});

    const struct {
        int first, start, end, line;
        const char* text;
    } cases[] = {
        {1, -1, -1, 0, "1"},
        {1, -1, -1, 12, "13"},
        {0, -1, -1, 0, "0"},
        {1, 5, -1, 0, ""},
        {1, 5, -1, 3, ""},
        {1, 5, -1, 4, "1"},
        {1, 5, -1, 10, "7"},
        {10, 5, -1, 4, "10"},
        {1, 0, 6, 5, "6"},
        {1, 0, 6, 6, ""},
        {1, 3, 6, 5, "4"},
        {-3, -1, -1, 1, "-2"},
        {2147483647, -1, -1, 5, "2147483652"},  // no wrap-around
    };
    for (const auto& c : cases) {
        n->SetFirstLineNumber(c.first);
        n->SetNumberingStart(c.start);
        n->SetNumberingEnd(c.end);
        EXPECT_EQ(n->GetNumberString(c.line), QString::fromLatin1(c.text))
            << c.first << " " << c.start << " " << c.end << " line " << c.line;
    }
}

TEST(LineNumbers, SparseStylesShowNumbersOnRoundLinesFoldStartsAndTheCaretLine)
{
    GutterRig rig;
    rig.core->SetText(LinesOf(30));
    TLineNumbers* n = rig.core->LineNumbers();
    n->SetNumberingStyle(lsBDS);
    const auto at = [&](int line) { return n->GetNumberString(line).toStdString(); };
    EXPECT_EQ(at(0), "1");  // the caret line
    EXPECT_EQ(at(4), "-");
    EXPECT_EQ(at(9), "10");
    EXPECT_EQ(at(6), ".");
    EXPECT_EQ(at(19), "20");
    rig.core->SetCaretPos(TCaretPos{0, 6});
    EXPECT_EQ(at(6), "7");
    EXPECT_EQ(at(0), ".");
    // The first line of a folded range shows its number.
    rig.core->Collapsed()->Add(new TCollapsedRange(TextLine(12), TextPos(25), TextPos(30), 4));
    EXPECT_EQ(at(12), "13");

    n->SetNumberingStyle(lsEach5);
    EXPECT_EQ(at(4), "5");
    EXPECT_EQ(at(9), "10");
    EXPECT_EQ(at(3), ".");
    EXPECT_EQ(at(6), "7");
    EXPECT_EQ(at(12), "13");

    n->SetNumberingStyle(lsOnlyCurent);
    for (int line = 0; line < 30; ++line)
        EXPECT_EQ(at(line), line == 6 ? "7" : "") << line;

    for (TLineNumberingStyle plain : {lsDefault, lsUser1, lsUser2, lsUser3}) {
        n->SetNumberingStyle(plain);
        EXPECT_EQ(at(3), "4");
    }
    // Negative numbers are still round or not by their remainder.
    n->SetNumberingStyle(lsBDS);
    n->SetFirstLineNumber(-20);
    EXPECT_EQ(at(0), "-20");
    EXPECT_EQ(at(5), "-");
    EXPECT_EQ(at(7), ".");
    EXPECT_EQ(at(10), "-10");
}

TEST(LineNumbers, TheEditorsEventHasTheLastWord)
{
    GutterRig rig;
    rig.core->SetText(QStringLiteral("a\nb"));
    EXPECT_EQ(rig.core->GetLineNumberStr(1), QStringLiteral("2"));
    rig.core->OnGetLineNumberStr = [](TSyntMemoCore*, int line, QString& text) {
        text = line == 1 ? QStringLiteral("[%1]").arg(text) : QString();
    };
    EXPECT_EQ(rig.core->GetLineNumberStr(1), QStringLiteral("[2]"));
    EXPECT_EQ(rig.core->GetLineNumberStr(0), QString());
}

TEST(LineNumbers, AutoSizeMakesRoomForTheDigitsOfTheLineCount)
{
    GutterRig rig;
    TLineNumbers* n = rig.core->LineNumbers();
    TGutter* g = rig.gutter();
    rig.core->SetText(LinesOf(1000));
    n->SetAutoSize(true);
    EXPECT_EQ(g->Width(), 4 * 8 + 2 + 2);
    EXPECT_EQ(rig.TextLeft(), 2 + 36 + 2);

    // The line count grows a digit: the width follows the text change.
    rig.core->Lines()->InsertTxt(QString(9000, u'\n'), 0);
    EXPECT_EQ(g->Width(), 5 * 8 + 4);
    n->SetMargin(6);  // a margin change alone does not resize
    EXPECT_EQ(g->Width(), 44);
    n->SetFont(n->Font());  // nor does a font that stays as it was
    EXPECT_EQ(g->Width(), 44);
    n->Font()->SetSize(9);
    EXPECT_EQ(g->Width(), 5 * 8 + 6 + 2);

    // In a band: that band takes the width, and an auto-sized gutter follows it.
    rig.AddBands({5, 20});
    g->SetAutoSize(true);
    n->SetBand(0);
    EXPECT_EQ(g->Bands()->Items(0)->Width(), 48);
    EXPECT_EQ(g->Width(), 68);
    // A band index that names no band sizes nothing.
    for (int bad : {-5, 99}) {
        n->SetBand(bad);
        EXPECT_EQ(g->Bands()->Items(0)->Width(), 48) << bad;
        EXPECT_EQ(g->Width(), 68) << bad;
    }
    // Hidden numbers need no room; showing them again sizes at once.
    n->SetBand(1);
    EXPECT_EQ(g->Bands()->Items(1)->Width(), 48);
    n->SetVisible(false);
    rig.core->SetText(QStringLiteral("x"));
    EXPECT_EQ(g->Bands()->Items(1)->Width(), 48);
    n->SetVisible(true);
    EXPECT_EQ(g->Bands()->Items(1)->Width(), 8 + 8);
}

TEST(LineNumbers, AutoSizeMeasuresTheZoomedNumberFontOnTheScreen)
{
    // Without a canvas of its own the editor measures as the screen does.
    TSyntMemoCore core;
    core.SetText(LinesOf(100));
    core.LineNumbers()->SetAutoSize(true);
    const auto expected = [](int pixelSize) {
        QFont font(QStringLiteral("Courier New"));
        font.setPixelSize(pixelSize);
        return 3 * MetricsCanvas(font).TextExtent(u"8").width() + 2 + 2;
    };
    EXPECT_EQ(core.Gutter()->Width(), expected(9));  // 7 points at 96 pixels an inch
    core.SetZoom(300);
    EXPECT_EQ(core.Gutter()->Width(), expected(27));
    EXPECT_GT(expected(27), expected(9));
}

TEST(LineNumbers, LineStateColoursComeFromTheStore)
{
    GutterRig rig;
    rig.core->SetText(QStringLiteral("a\nb\nc"));
    TLineStateDisplay* states = rig.core->LineStateDisplay();
    EXPECT_EQ(states->LineColor(0), clNone);  // unchanged lines keep the band's colour
    rig.core->Lines()->Insert(1, QStringLiteral("new"));
    rig.core->Lines()->SetLineState(0, lsModified);
    EXPECT_EQ(states->LineColor(1), clGreen);
    EXPECT_EQ(states->LineColor(0), clYellow);
    rig.core->Lines()->SaveLineStates();
    EXPECT_EQ(states->LineColor(0), clNavy);
    EXPECT_EQ(states->LineColor(1), clNavy);
    EXPECT_EQ(states->LineColor(4), clNone);
    EXPECT_EQ(states->LineColor(-5), clNone);

    TLineStateDisplay copy;
    states->SetSavedColor(clPurple);
    states->SetBand(2);
    copy.Assign(states);
    EXPECT_EQ(copy.SavedColor(), clPurple);
    EXPECT_EQ(copy.Band(), 2);
    EXPECT_EQ(copy.LineColor(0), clNone);  // no editor, no text
}

// Forms, stored settings and scripts reach the gutter's settings by name through the control.
TEST(GutterGeometry, PublishedSettingsAreReachedByNameAndDefaultsAreNotStored)
{
    TSyntaxMemo memo;
    for (const char* path :
         {"Gutter.Visible", "Gutter.Width", "Gutter.Color", "Gutter.ExpBtnBand", "Gutter.ShowSeparator",
          "Gutter.ShowCollapseLine", "Gutter.DoubleBufered", "Gutter.SeparatorColor", "Gutter.AutoSize",
          "Gutter.Cursor", "Gutter.MouseMoveCaret", "Gutter.LineBreakObj", "Gutter.CollapsePen.Width",
          "LineNumbers.Visible", "LineNumbers.UnderColor", "LineNumbers.Margin", "LineNumbers.Alignment",
          "LineNumbers.VertAlignment", "LineNumbers.Band", "LineNumbers.FirstLineNumber",
          "LineNumbers.NumberingStart", "LineNumbers.NumberingEnd", "LineNumbers.NumberingStyle",
          "LineNumbers.AutoSize", "LineStateDisplay.Band", "LineStateDisplay.NewColor",
          "LineStateDisplay.ModifiedColor", "LineStateDisplay.UnchangedColor", "LineStateDisplay.SavedColor"}) {
        const TPropTarget target = FindPropPath(&memo, QString::fromLatin1(path));
        ASSERT_NE(target.prop, nullptr) << path;
        EXPECT_FALSE(IsStoredProp(target.object, *target.prop)) << path;
    }
    EXPECT_EQ(GetPropText(memo.LineNumbers()->Font(), *FindPropPath(&memo, u"LineNumbers.Font.Name").prop),
              QStringLiteral("Courier New"));

    const auto set = [&](const char* path, const char* text) {
        const TPropTarget target = FindPropPath(&memo, QString::fromLatin1(path));
        SetPropText(target.object, *target.prop, QString::fromLatin1(text));
    };
    set("Gutter.Width", "44");
    set("LineNumbers.NumberingStyle", "lsEach5");
    set("LineStateDisplay.NewColor", "clRed");
    EXPECT_EQ(memo.Gutter()->Width(), 44);
    EXPECT_EQ(memo.LineNumbers()->NumberingStyle(), lsEach5);
    EXPECT_EQ(memo.LineStateDisplay()->NewColor(), clRed);
}

TEST(GutterGeometry, AnObjectFreedWhileItsLinePaintsLeavesThePaintersList)
{
    GutterRig rig;
    TGutterObject* object = rig.gutter()->Objects()->Add();
    TGutterObject* kept = rig.gutter()->Objects()->Add();
    TBookmark* mark = rig.core->BookmarkObj()->Add();
    rig.core->LineInfos() = {object, mark, kept};
    delete object;
    delete mark;
    EXPECT_EQ(rig.core->LineInfos(), QList<TCustomGutterObject*>{kept});
}
