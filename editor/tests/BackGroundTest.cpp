// The background fill: exact gradient values on an image, where the image styles put the
// picture, when the fill counts as plain, and what the editor does when it changes.

#include "editor/ecBackGround.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/PainterCanvas.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage Filled(QSize Size, QColor Color)
{
    // RGB32 pixels read back as opaque, so they compare directly with qRgb values. The fill is
    // needed because a new QImage starts with undefined contents.
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Color);
    return image;
}

}  // namespace

// With a width of 256, column i should hold 255 * i / 256 in integer arithmetic: column 128 gives
// 127. The division is by the width, not the width less one, so the last column reaches 254 and
// never full white.
TEST(BackGround, HorizontalGradientFromBlackToWhiteGivesExactGreys)
{
    // Red cannot be mistaken for a grey. The image leaves two columns at each side and one row
    // above and below the filled rectangle for the checks at the end.
    QImage image = Filled(QSize(260, 6), Qt::red);
    {
        // The inner scope ends the painter before any pixel is read.
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        FillGradientRect(canvas, QRect(2, 1, 256, 4), clBlack, clWhite, false);
    }
    for (int i = 0; i < 256; ++i)
        for (int y = 1; y <= 4; ++y)
            ASSERT_EQ(image.pixel(2 + i, y), qRgb(255 * i / 256, 255 * i / 256, 255 * i / 256)) << i << "," << y;
    // The rectangle covers columns 2 to 257, so these are its first and last.
    EXPECT_EQ(qRed(image.pixel(2, 2)), 0);
    EXPECT_EQ(qRed(image.pixel(257, 2)), 254);
    // Exactly the rectangle: nothing around it is touched.
    EXPECT_EQ(image.pixel(1, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(258, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 5), qRgb(255, 0, 0));
}

TEST(BackGround, VerticalGradientRoundsFallingValuesTowardZero)
{
    // The green background shows up any row the gradient misses, as every expected colour has no
    // green in it.
    QImage image = Filled(QSize(3, 10), Qt::green);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        FillGradientRect(canvas, QRect(0, 0, 3, 10), clRed, clBlue, true);
    }
    // The last row is not pure blue either: for i = 9 red is 255 - 229 = 26 and blue is 229.
    for (int i = 0; i < 10; ++i) {
        // -255 * 3 / 10 is -76.5: toward zero it is -76, so red 179, blue 76.
        const QRgb expected = qRgb(255 + (-255 * i) / 10, 0, 255 * i / 10);
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(image.pixel(x, i), expected) << x << "," << i;
    }
    EXPECT_EQ(image.pixel(1, 3), qRgb(179, 0, 76));
}

// The canvas records drawing calls, so an empty list proves that nothing was drawn, which pixels
// alone could not show.
TEST(BackGround, GradientOfAnEmptyOrClippedOutRectangleDrawsNothing)
{
    FixedCellCanvas canvas;
    // Each of these two rectangles has no length along the axis its gradient runs, the case where
    // there are no steps to share the colours over.
    FillGradientRect(canvas, QRect(0, 0, 0, 10), clBlack, clWhite, false);
    FillGradientRect(canvas, QRect(0, 0, 10, 0), clBlack, clWhite, true);
    canvas.IntersectClip(QRect(100, 100, 10, 10));
    FillGradientRect(canvas, QRect(0, 0, 50, 50), clBlack, clWhite, false);
    EXPECT_TRUE(canvas.calls.empty());
    // This one covers 95 to 104 and the clip starts at 100, so they overlap. The recorded
    // rectangle is the whole one: cutting it is left to the canvas, and the colours still belong
    // to the full width.
    FillGradientRect(canvas, QRect(95, 95, 10, 10), clBlack, clWhite, false);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].rect, QRect(95, 95, 10, 10));
}

TEST(BackGround, IsDefaultOnlyWhenTheFillComesToThePlainColour)
{
    const QImage picture = Filled(QSize(4, 4), Qt::blue);
    // A gradient is never plain, fstNone is plain even with a picture set, and the centre, tile
    // and stretch styles depend on whether there is a picture to draw.
    struct Case {
        TFillStyle style;
        bool withImage;
        bool isDefault;
    } cases[] = {
        {fstNone, false, true},        {fstNone, true, true},          {fstHorzGradient, false, false},
        {fstVertGradient, false, false}, {fstCenter, false, true},     {fstCenter, true, false},
        {fstTile, false, true},        {fstTile, true, false},         {fstStretch, false, true},
        {fstStretch, true, false},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so that a picture from an earlier row cannot carry over.
        TecBackGround back;
        back.SetFillStyle(c.style);
        if (c.withImage)
            back.SetBitmap(picture);
        EXPECT_EQ(back.IsDefault(), c.isDefault) << int(c.style) << " image " << c.withImage;
    }
}

TEST(BackGround, ImageStylesPlaceThePicture)
{
    const QImage picture = Filled(QSize(4, 4), Qt::blue);
    TecBackGround back;
    back.SetBitmap(picture);
    const QRect r(10, 20, 10, 6);

    back.SetFillStyle(fstCenter);
    FixedCellCanvas centre;
    back.FillRect(centre, r, clWhite);
    // The order matters: the colour fills the whole rectangle first and the picture goes on top;
    // the other way round it would be covered.
    ASSERT_EQ(centre.calls.size(), 2u);
    EXPECT_EQ(centre.calls[0].kind, FixedCellCanvas::Call::Fill);
    EXPECT_EQ(centre.calls[0].rect, r);
    // Centred by halving the spare room: 10 + (10 - 4) / 2 = 13 across and 20 + (6 - 4) / 2 = 21
    // down.
    EXPECT_EQ(centre.calls[1].rect, QRect(13, 21, 4, 4));

    back.SetFillStyle(fstTile);
    FixedCellCanvas tile;
    back.FillRect(tile, r, clWhite);
    std::vector<QPoint> corners;
    for (const auto& call : tile.Calls(FixedCellCanvas::Call::Image)) {
        corners.push_back(call.rect.topLeft());
        EXPECT_EQ(call.clip, r);  // the last column and row are cut at the edge
    }
    // Tiles start at the rectangle's own corner and go row by row. The column at 18 would reach 21
    // and the row at 24 would reach 27, past the last pixel at 19 and 25, which is why the clip is
    // checked above.
    EXPECT_EQ(corners, (std::vector<QPoint>{{10, 20}, {14, 20}, {18, 20}, {10, 24}, {14, 24}, {18, 24}}));
    EXPECT_TRUE(tile.Calls(FixedCellCanvas::Call::Fill).empty());
    // The clip set for tiling must be gone afterwards, or later drawing on the same canvas would
    // be cut to this rectangle.
    EXPECT_EQ(tile.ClipBounds(), std::nullopt);

    back.SetFillStyle(fstStretch);
    FixedCellCanvas stretch;
    back.FillRect(stretch, r, clWhite);
    ASSERT_EQ(stretch.calls.size(), 1u);
    EXPECT_EQ(stretch.calls[0].rect, r);

    // Without a picture a tile fills nothing, the plain style fills with the colour.
    back.SetBitmap(QImage());
    back.SetFillStyle(fstTile);
    FixedCellCanvas empty;
    back.FillRect(empty, r, clWhite);
    EXPECT_TRUE(empty.calls.empty());
    back.SetFillStyle(fstNone);
    back.FillRect(empty, r, clRed);
    // The same canvas is used again, and the count of one holds because the tile pass left it
    // empty.
    ASSERT_EQ(empty.calls.size(), 1u);
    EXPECT_EQ(empty.calls[0].brush.color(), QColor(255, 0, 0));
}

TEST(BackGround, WritersAndAssignNotifyOncePerChange)
{
    int notices = 0;
    // Both objects count into the same variable, so the totals below run on from each other.
    TecBackGround back([&](TecBackGround*) { ++notices; });
    back.SetGradColor(clBlue);  // the default: no change
    back.SetFillStyle(fstNone);
    EXPECT_EQ(notices, 0);
    back.SetGradColor(clRed);
    back.SetFillStyle(fstVertGradient);
    EXPECT_EQ(notices, 2);

    TecBackGround copy([&](TecBackGround*) { ++notices; });
    copy.Assign(&back);
    // Two properties differ from the defaults, yet Assign adds one notice, not two (2 becomes 3).
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(copy.GradColor(), clRed);
    EXPECT_EQ(copy.FillStyle(), fstVertGradient);
}

TEST(BackGround, EditorRepaintsAndDoubleBuffersForAFilledBackground)
{
    TSyntMemoCore core;
    // Declared after the core and so destroyed before it; a core that kept this pointer would be
    // left with a dangling one.
    TecBackGround filled;
    filled.SetFillStyle(fstHorzGradient);
    EXPECT_FALSE(core.DoubleBuffered());
    core.SetBackGround(&filled);
    EXPECT_TRUE(core.DoubleBuffered());
    EXPECT_EQ(core.BackGround()->FillStyle(), fstHorzGradient);
    EXPECT_NE(core.BackGround(), &filled);  // copied, not taken over
}
