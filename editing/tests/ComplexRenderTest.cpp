// The formatted item renderer on a fixed-cell canvas (8 x 16 pixels a character), so every
// width, column and pen position is exact.

#include "editing/popups/ecComplexRender.h"
#include "editing/popups/ecHintRender.h"
#include "editor/ecFormattedHint.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Font.h"
#include "platform/ImageList.h"
#include "platform/testing/FixedCellCanvas.h"

#include <gtest/gtest.h>

namespace {

// Checks a renderer that turns backslash markup into elements, lays them out in columns and draws
// them on a canvas. Each test gives the items to the shared fixture, then reads the parsed
// elements, the measured sizes or the recorded draw calls. Styles and images start out unattached,
// because a test that leaves them off sees their tags disappear. Expected positions are computed
// from the cell size and the fixture's drawing rectangle. The last test reaches the same drawing
// through the editor's hint interface, whose factory is shared beyond the fixture and so is put
// back at the end.
constexpr int Cell = 8;
constexpr int CellHeight = 16;

// Builds a new canvas, renderer, style list and image list for each test. The lists are filled
// here but handed to the renderer only by the tests that call SetStyles or SetImages.
struct Renderer : ::testing::Test {
    FixedCellCanvas canvas{Cell, CellHeight};
    TComplexRender render;
    TStylesCollection styles;
    TImageList images;

    Renderer()
    {
        render.SetCanvas(&canvas);
        // Five styles; style 1 is bold, style 2 red on yellow.
        for (int i = 0; i < 5; ++i)
            styles.Add();
        styles.Items(0)->Font()->SetStyle(TFont::fsBold);
        styles.Items(1)->Font()->SetColor(clRed);
        styles.Items(1)->SetBgColor(clYellow);
        styles.Items(1)->SetFormatType(ftColor);
        images.SetWidth(10);
        images.SetHeight(20);
        // The strip is 30 pixels wide and an image is 10, so one Add yields three images; width
        // and height must be set first for that split.
        QImage strip(30, 20, QImage::Format_ARGB32);
        strip.fill(Qt::blue);
        images.Add(strip);  // three images
    }

    // Clears the recorded calls first, so the result holds only the text calls of this one item.
    // The rectangle starts at (100, 50), which is why expected x positions in the tests begin at
    // 100.
    std::vector<FixedCellCanvas::Call> Draw(int index, bool fixed = false)
    {
        canvas.calls.clear();
        render.DrawItem(index, QRect(100, 50, 300, 20), fixed);
        return canvas.Calls(FixedCellCanvas::Call::Text);
    }
};

// Text width is extent + 1 per text element.
int TextWidth(const QString& s)
{
    // For "abc" this gives 3 * 8 + 1 = 25. The extra pixel belongs to each element, so two
    // one-letter elements take 18 pixels and not 17.
    return int(s.size()) * Cell + 1;
}

TEST_F(Renderer, MarkupOfOneItemMakesTheseElements)
{
    render.SetStyles(&styles);
    render.SetImages(&images);
    int custom = 0;
    // Numbers the custom elements in the order they are asked for. The counter goes back to 0
    // before every case, so the expected text of a first custom tag is "0".
    render.OnGetCustomElem = [&](int, int, int&, int&, QString& text) { text = QString::number(custom++); };
    struct Case {
        QString item;
        QString shown;  // texts of the text elements, joined by '|'
        int elements;
    };
    // Elements are counted with or without text: \s2\\i0\f makes a style, an image and a text,
    // hence 3 with only "f" shown. Two backslashes in a row are a literal one only outside a tag;
    // after an open tag the first closes it and the second opens the next.
    const Case cases[] = {
        {QStringLiteral("\\\\x"), QStringLiteral("\\x"), 1},         // doubled backslash, no custom tag
        {QStringLiteral("\\sx\\abc"), QStringLiteral("abc"), 1},      // bad number: tag dropped
        {QStringLiteral("abc\\def"), QStringLiteral("abc"), 1},       // unclosed tag cuts the item
        {QStringLiteral("\\q\\abc"), QStringLiteral("abc"), 1},       // unknown tag dropped
        {QStringLiteral("\\s2\\\\i0\\f"), QStringLiteral("f"), 3},    // closing then opening backslash
        {QStringLiteral("a\\x\\b"), QStringLiteral("a|0|b"), 3},      // custom element in between
        {QStringLiteral("\\S1\\\\I1\\A"), QStringLiteral("A"), 3},    // tags compare without case
        {QStringLiteral("\\tl\\"), QString(), 1},
        {QStringLiteral("\\"), QString(), 0},
        {QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        custom = 0;
        render.SetItems({c.item});
        const TLineRec* line = render.ParsedLine(0);
        ASSERT_NE(line, nullptr) << c.item.toStdString();
        QStringList texts;
        for (const TElemRec& e : line->FElems)
            if (!e.FText.isEmpty())
                texts << e.FText;
        EXPECT_EQ(texts.join(u'|'), c.shown) << c.item.toStdString();
        EXPECT_EQ(int(line->FElems.size()), c.elements) << c.item.toStdString();
    }
}

TEST_F(Renderer, ColumnStopKindsAndImageAndStyleNeedTheirLists)
{
    render.SetItems({QStringLiteral("\\t\\\\tl\\\\tc\\\\tr\\\\tC\\\\tR\\\\tx\\\\trr\\\\i0\\\\s1\\")});
    const TLineRec* line = render.ParsedLine(0);
    ASSERT_NE(line, nullptr);
    // Without images or styles their tags vanish.
    ASSERT_EQ(line->FElems.size(), 8u);
    const TColumnStart kinds[] = {TColumnStart::scLeft, TColumnStart::scLeft, TColumnStart::scCenter, TColumnStart::scRight, TColumnStart::scCenter, TColumnStart::scRight, TColumnStart::scLeft, TColumnStart::scLeft};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(line->FElems[i].FColumn, kinds[i]) << i;
}

TEST_F(Renderer, EmptyAndCutItemsAreOneTextLineTall)
{
    render.SetItems({QString(), QStringLiteral("abc\\def")});
    EXPECT_EQ(render.ItemHeight(0), CellHeight);
    EXPECT_EQ(render.ItemHeight(1), CellHeight);
    EXPECT_EQ(render.ItemWidth(1), TextWidth(QStringLiteral("abc")));
    render.SetImages(&images);
    render.SetItems({QStringLiteral("\\i0\\a")});
    // The image is 20 high, so 20 + 1 = 21 wins over the 16 of the text.
    EXPECT_EQ(render.ItemHeight(0), 21);  // image height + 1 beats the text line
    // An image takes its width plus 2, here 10 + 2 = 12, and the letter adds 9, giving 21.
    EXPECT_EQ(render.ItemWidth(0), 12 + TextWidth(QStringLiteral("a")));
}

TEST_F(Renderer, StyleBeyondTheCollectionKeepsTheFontInForce)
{
    render.SetStyles(&styles);
    render.SetItems({QStringLiteral("\\s1\\\\s99\\abc"), QStringLiteral("\\s1\\\\sx\\abc"),
                     QStringLiteral("\\s1\\x\\s0\\abc")});
    auto texts = Draw(0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("abc"));
    EXPECT_TRUE(texts[0].font.bold());
    texts = Draw(1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].font.bold());
    texts = Draw(2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].font.bold());
    EXPECT_FALSE(texts[1].font.bold());  // \s0\ returns to the default font
}

TEST_F(Renderer, FixedColorsKeepTheSelectionColoursOverStyles)
{
    render.SetStyles(&styles);
    render.SetItems({QStringLiteral("a\\s2\\b")});
    // The pen and brush set on the canvas stand for the selection colours, and must be in place
    // before the fixed draw, which takes its colours from them.
    canvas.SetPen(QPen(Qt::white));
    canvas.SetBrush(QBrush(Qt::darkBlue));
    auto texts = Draw(0, true);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].pen.color(), QColor(Qt::white));
    EXPECT_EQ(canvas.Brush().color(), QColor(Qt::darkBlue));  // background restored at the end
    texts = Draw(0, false);
    // Without fixed colours the same item takes the red of style 2, so the white seen before came
    // from the flag and not from a missing style.
    EXPECT_EQ(texts[1].pen.color(), QColor(Qt::red));
    EXPECT_EQ(texts[0].pen.color(), QColor(Qt::black));  // the renderer's font colour
}

TEST_F(Renderer, ColumnsAlignAcrossItemsAndTheWidestSetsTheirStart)
{
    render.SetItems({QStringLiteral("a\\tl\\b"), QStringLiteral("aaaa\\tl\\b"), QStringLiteral("\\tl\\c")});
    render.ParseItems();
    // Column 0 is as wide as its widest text, "aaaa", so 4 * 8 + 1 = 33 plus the column space.
    // Columns() holds widths, and the second column starts where the first width ends.
    const int col0 = 4 * Cell + 1 + render.ColumnSpace();
    ASSERT_EQ(render.Columns().size(), 2u);
    EXPECT_EQ(render.Columns()[0], col0);
    EXPECT_EQ(render.Width(), col0 + TextWidth(QStringLiteral("b")) + render.ColumnSpace());
    for (int i = 0; i < 3; ++i) {
        const auto texts = Draw(i);
        ASSERT_FALSE(texts.empty());
        // The item that begins with a stop shows its text at the start of the second column.
        EXPECT_EQ(texts.back().rect.left(), 100 + col0) << i;
    }
}

TEST_F(Renderer, CentredAndRightStopsPlaceTextInsideTheColumn)
{
    // The first item only serves to make the second column wide, 49 pixels of text plus the space.
    // The 17 pixels of "aa" then leave 32 free: the centred text moves in by 16 and the
    // right-aligned one by all 32.
    render.SetItems({QStringLiteral("x\\tl\\aaaaaa"), QStringLiteral("x\\tc\\aa"), QStringLiteral("x\\tr\\aa")});
    render.ParseItems();
    const int start = 100 + render.Columns().at(0);
    const int w = render.Columns().at(1);
    const int s = TextWidth(QStringLiteral("aa"));
    EXPECT_EQ(Draw(1).back().rect.left(), start + (w - s - render.ColumnSpace()) / 2);
    EXPECT_EQ(Draw(2).back().rect.left(), start + w - s - render.ColumnSpace());
}

TEST_F(Renderer, ImagesAreDrawnAndAnImageBeyondTheListStillTakesItsRoom)
{
    render.SetImages(&images);
    render.SetItems({QStringLiteral("\\i1\\a\\i7\\b")});
    canvas.calls.clear();
    render.DrawItem(0, QRect(100, 50, 300, 20), false);
    const auto drawn = canvas.Calls(FixedCellCanvas::Call::Image);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect.topLeft(), QPoint(101, 51));
    const auto texts = canvas.Calls(FixedCellCanvas::Call::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rect.left(), 112);
    EXPECT_EQ(texts[1].rect.left(), 112 + TextWidth(QStringLiteral("a")) + 12);
}

TEST_F(Renderer, CustomTagsCountEvenWithoutAHandler)
{
    // Parsed while no handler is set, the item reports no custom tags. The items are set again
    // below once the handler exists.
    render.SetItems({QStringLiteral("\\x\\p\\x\\q\\x\\")});
    EXPECT_EQ(render.CustomTagCount(0), 0);
    std::vector<int> tagIndexes;
    render.OnGetCustomElem = [&](int item, int tag, int&, int& style, QString& text) {
        EXPECT_EQ(item, 0);
        tagIndexes.push_back(tag);
        if (tag == 1)
            text = QStringLiteral("Q");
        style = -1;
    };
    render.SetItems({QStringLiteral("\\x\\p\\x\\q\\x\\")});
    EXPECT_EQ(render.CustomTagCount(0), 3);
    // The handler has been asked exactly once for each tag, in order, with an index that counts
    // custom tags only and skips the plain texts between them.
    EXPECT_EQ(tagIndexes, (std::vector<int>{0, 1, 2}));
    // Tags 0 and 2 get no text and add no width, so the total is three one-letter elements, 27
    // pixels.
    EXPECT_EQ(render.ItemWidth(0), TextWidth(QStringLiteral("p")) + TextWidth(QStringLiteral("Q")) + TextWidth(QStringLiteral("q")));
}

TEST_F(Renderer, IndexMapHidesItemsAndSizesFollowIt)
{
    render.SetItems({QStringLiteral("one"), QStringLiteral("three"), QStringLiteral("x")});
    // Starts an empty index map, which shows nothing until AddIndex is called; this differs from
    // having no map, where all items show.
    render.ClearIndex();
    EXPECT_EQ(render.VisibleCount(), 0);
    EXPECT_EQ(render.Height(), 0);
    EXPECT_EQ(render.Width(), 0);
    EXPECT_EQ(render.MaxItemHeight(), 0);
    // Row 0 maps to no item now, so this is the height given for a missing row, not that of "one".
    EXPECT_EQ(render.ItemHeight(0), 15);
    EXPECT_EQ(render.ItemWidth(0), 0);
    render.AddIndex(2);
    render.AddIndex(0);
    EXPECT_EQ(render.VisibleCount(), 2);
    // Rows follow the order of the AddIndex calls: row 0 is item 2 and row 1 is item 0.
    EXPECT_EQ(render.MapIndex(1), 0);
    EXPECT_EQ(render.Width(), TextWidth(QStringLiteral("one")) + render.ColumnSpace());  // "three" is hidden
    EXPECT_EQ(render.Height(), 2 * CellHeight);
    EXPECT_EQ(Draw(0).at(0).text, QStringLiteral("x"));
    render.ReleaseIndex();
    EXPECT_EQ(render.VisibleCount(), 3);
}

TEST_F(Renderer, PlainItemsIgnoreMarkupAndStillHaveAWidth)
{
    render.SetFormatted(false);
    render.SetItems({QStringLiteral("a\\s1\\b")});
    // All six characters count, backslashes included, so the width is 48. Plain items get neither
    // the extra pixel per element nor the column space.
    EXPECT_EQ(render.ItemWidth(0), 6 * Cell);
    EXPECT_EQ(render.Width(), 6 * Cell);  // columns on, but plain items have none
    EXPECT_EQ(render.CustomTagCount(0), 0);
    EXPECT_EQ(Draw(0).at(0).text, QStringLiteral("a\\s1\\b"));
}

TEST_F(Renderer, PlainTextOfMarkup)
{
    // An unclosed tag leaves the text whole here, while the renderer cuts the same item to "abc".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("\\s2\\\\i0\\function \\tl\\\\s1\\name"), QStringLiteral("function name")},
        {QStringLiteral("a\\\\b"), QStringLiteral("a\\b")},
        {QStringLiteral("abc\\def"), QStringLiteral("abc\\def")},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ItemMarkupPlainText(in), out) << in.toStdString();
}

TEST_F(Renderer, HostileItemsParseAndMeasure)
{
    render.SetStyles(&styles);
    render.SetImages(&images);
    QString many;
    // The remainders run past both lists on purpose: styles go from 0 to 6 with five present,
    // images from -1 to 3 with three present. Each round also adds a column stop, which makes
    // 10000 of them in one item.
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("\\s%1\\\\i%2\\\\tr\\x").arg(i % 7).arg(i % 5 - 1);
    render.SetItems({many, QStringLiteral("\\i-1\\a"), QStringLiteral("\\s\\\\i\\\\x\\\\\\"),
                     QStringLiteral("\\i99999999999\\b")});
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(render.ItemHeight(i), 0);
        // Zero is allowed, as an item may be left with no text or image at all.
        EXPECT_GE(render.ItemWidth(i), 0);
        Draw(i);
    }
    EXPECT_GT(render.Width(), 0);
}

TEST_F(Renderer, TheEditorsFormattedHintsDrawThroughIt)
{
    // Registering returns the factory that was in force, kept here so the last line can restore
    // it. With an empty factory registered, creation answers null.
    const TFormattedHintRenderFactory before = RegisterFormattedHintRender({});
    EXPECT_EQ(CreateFormattedHintRender(), nullptr);
    RegisterComplexHintRender();
    std::unique_ptr<IFormattedHintRender> hint = CreateFormattedHintRender();
    ASSERT_NE(hint, nullptr);
    hint->SetStyles(&styles);
    hint->SetText(QStringLiteral("ab\n\\s1\\cde"));
    // The wider line, "cde", sets the width at 25, and two lines make 32 high; no column space is
    // added.
    EXPECT_EQ(hint->Measure(canvas), QSize(TextWidth(QStringLiteral("cde")), 2 * CellHeight));
    canvas.calls.clear();
    hint->Draw(canvas, QRect(10, 20, 100, 40));
    const auto texts = canvas.Calls(FixedCellCanvas::Call::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, QStringLiteral("cde"));
    EXPECT_EQ(texts[1].rect.topLeft(), QPoint(10, 20 + CellHeight));
    EXPECT_TRUE(texts[1].font.bold());
    RegisterFormattedHintRender(before);
}

}  // namespace

