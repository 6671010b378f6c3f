// Image lists: strips cut into images of one size, masked colours, drawing by index, and
// the change notice that makes whatever shows them repaint.

#include "platform/ImageList.h"
#include "platform/testing/FixedCellCanvas.h"

namespace {

// A strip of `count` images, image i filled with a grey of 10 * (i + 1).
QImage Strip(int width, int height, int count)
{
    QImage strip(width * count, height, QImage::Format_ARGB32);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                strip.setPixel(i * width + x, y, qRgb(10 * (i + 1), 10 * (i + 1), 10 * (i + 1)));
    return strip;
}

}  // namespace

TEST(ImageList, AStripBecomesOneImagePerWidthAndWrongSizesAddNothing)
{
    TImageList list;
    list.SetWidth(9);
    list.SetHeight(11);
    int changed = 0;
    QObject::connect(&list, &TImageList::Changed, [&] { ++changed; });
    EXPECT_EQ(list.Add(Strip(9, 11, 2)), 0);
    EXPECT_EQ(list.Add(Strip(9, 11, 3)), 2);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(list.Image(3).size(), QSize(9, 11));
    EXPECT_EQ(qGray(list.Image(3).pixel(4, 5)), 20);
    EXPECT_TRUE(list.Image(5).isNull());
    EXPECT_TRUE(list.Image(-1).isNull());

    for (const QImage& wrong : {Strip(9, 10, 1), Strip(10, 11, 1), QImage()})
        EXPECT_THROW(list.Add(wrong), EInvalidOperation);
    EXPECT_THROW(list.SetWidth(0), EInvalidOperation);
    EXPECT_EQ(list.Count(), 5);

    list.Delete(0);
    EXPECT_EQ(qGray(list.Image(0).pixel(0, 0)), 20);
    EXPECT_THROW(list.Delete(4), EListError);
    list.SetWidth(16);  // images of the old size no longer fit
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, MaskedColourBecomesTransparentAndDrawingGoesThroughTheCanvas)
{
    TImageList list;
    list.SetWidth(2);
    list.SetHeight(1);
    QImage strip(4, 1, QImage::Format_RGB32);
    strip.setPixel(0, 0, qRgb(255, 0, 255));
    strip.setPixel(1, 0, qRgb(1, 2, 3));
    strip.setPixel(2, 0, qRgb(255, 0, 255));
    strip.setPixel(3, 0, qRgb(255, 0, 254));
    list.AddMasked(strip, clFuchsia);
    EXPECT_EQ(qAlpha(list.Image(0).pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(list.Image(0).pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(list.Image(1).pixel(1, 0)), 255);  // a near colour stays

    FixedCellCanvas canvas;
    list.Draw(canvas, 7, 8, 1);
    list.Draw(canvas, 0, 0, 2);  // outside the list: nothing
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].kind, FixedCellCanvas::Call::Image);
    EXPECT_EQ(canvas.calls[0].rect, QRect(7, 8, 2, 1));
    EXPECT_EQ(canvas.calls[0].image, list.Image(1));
}
