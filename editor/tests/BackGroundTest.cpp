// The background fill: exact gradient values on an image, where the image styles put the
// picture, when the fill counts as plain, and what the editor does when it changes; and
// the writes of the editor's other appearance settings.

#include "editor/ecBackGround.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "platform/PainterCanvas.h"
#include "platform/Pen.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage Filled(QSize Size, QColor Color)
{
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Color);
    return image;
}

}  // namespace

TEST(BackGround, HorizontalGradientFromBlackToWhiteGivesExactGreys)
{
    QImage image = Filled(QSize(260, 6), Qt::red);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        FillGradientRect(canvas, QRect(2, 1, 256, 4), clBlack, clWhite, false);
    }
    for (int i = 0; i < 256; ++i)
        for (int y = 1; y <= 4; ++y)
            ASSERT_EQ(image.pixel(2 + i, y), qRgb(255 * i / 256, 255 * i / 256, 255 * i / 256)) << i << "," << y;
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
    QImage image = Filled(QSize(3, 10), Qt::green);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        FillGradientRect(canvas, QRect(0, 0, 3, 10), clRed, clBlue, true);
    }
    for (int i = 0; i < 10; ++i) {
        // -255 * 3 / 10 is -76.5: toward zero it is -76, so red 179, blue 76.
        const QRgb expected = qRgb(255 + (-255 * i) / 10, 0, 255 * i / 10);
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(image.pixel(x, i), expected) << x << "," << i;
    }
    EXPECT_EQ(image.pixel(1, 3), qRgb(179, 0, 76));
}

TEST(BackGround, GradientOfAnEmptyOrClippedOutRectangleDrawsNothing)
{
    FixedCellCanvas canvas;
    FillGradientRect(canvas, QRect(0, 0, 0, 10), clBlack, clWhite, false);
    FillGradientRect(canvas, QRect(0, 0, 10, 0), clBlack, clWhite, true);
    canvas.IntersectClip(QRect(100, 100, 10, 10));
    FillGradientRect(canvas, QRect(0, 0, 50, 50), clBlack, clWhite, false);
    EXPECT_TRUE(canvas.calls.empty());
    FillGradientRect(canvas, QRect(95, 95, 10, 10), clBlack, clWhite, false);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].rect, QRect(95, 95, 10, 10));
}

TEST(BackGround, IsDefaultOnlyWhenTheFillComesToThePlainColour)
{
    const QImage picture = Filled(QSize(4, 4), Qt::blue);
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
    ASSERT_EQ(centre.calls.size(), 2u);
    EXPECT_EQ(centre.calls[0].kind, FixedCellCanvas::Call::Fill);
    EXPECT_EQ(centre.calls[0].rect, r);
    EXPECT_EQ(centre.calls[1].rect, QRect(13, 21, 4, 4));

    back.SetFillStyle(fstTile);
    FixedCellCanvas tile;
    back.FillRect(tile, r, clWhite);
    std::vector<QPoint> corners;
    for (const auto& call : tile.Calls(FixedCellCanvas::Call::Image)) {
        corners.push_back(call.rect.topLeft());
        EXPECT_EQ(call.clip, r);  // the last column and row are cut at the edge
    }
    EXPECT_EQ(corners, (std::vector<QPoint>{{10, 20}, {14, 20}, {18, 20}, {10, 24}, {14, 24}, {18, 24}}));
    EXPECT_TRUE(tile.Calls(FixedCellCanvas::Call::Fill).empty());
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
    ASSERT_EQ(empty.calls.size(), 1u);
    EXPECT_EQ(empty.calls[0].brush.color(), QColor(255, 0, 0));
}

TEST(BackGround, WritersAndAssignNotifyOncePerChange)
{
    int notices = 0;
    TecBackGround back([&](TecBackGround*) { ++notices; });
    back.SetGradColor(clBlue);  // the default: no change
    back.SetFillStyle(fstNone);
    EXPECT_EQ(notices, 0);
    back.SetGradColor(clRed);
    back.SetFillStyle(fstVertGradient);
    EXPECT_EQ(notices, 2);

    TecBackGround copy([&](TecBackGround*) { ++notices; });
    copy.Assign(&back);
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(copy.GradColor(), clRed);
    EXPECT_EQ(copy.FillStyle(), fstVertGradient);
}

TEST(BackGround, EditorRepaintsAndDoubleBuffersForAFilledBackground)
{
    TSyntMemoCore core;
    TecBackGround filled;
    filled.SetFillStyle(fstHorzGradient);
    EXPECT_FALSE(core.DoubleBuffered());
    core.SetBackGround(&filled);
    EXPECT_TRUE(core.DoubleBuffered());
    EXPECT_EQ(core.BackGround()->FillStyle(), fstHorzGradient);
    EXPECT_NE(core.BackGround(), &filled);  // copied, not taken over
}

// The editor's simple appearance settings: which writes repaint, which only when the value
// changes, and which reach the window instead.
TEST(EditorAppearance, SettingsRepaintAsTheyChange)
{
    FakeEditorHost host;
    TSyntMemoCore core;
    core.SetHost(&host);
    const auto repaints = [&] { return int(host.calls.count(QStringLiteral("Invalidate"))); };
    TPen pen;
    pen.SetColor(clRed);
    TecBackGround back;
    struct Step {
        const char* what;
        std::function<void()> write;
        int repaint;
    } steps[] = {
        {"StaplePen", [&] { core.SetStaplePen(&pen); }, 1},
        {"StapleOffset", [&] { core.SetStapleOffset(4); }, 1},
        {"StapleOffset same", [&] { core.SetStapleOffset(4); }, 1},
        {"CollapseBreakColor", [&] { core.SetCollapseBreakColor(clRed); }, 1},
        {"CollapseBreakColor same", [&] { core.SetCollapseBreakColor(clRed); }, 0},
        {"CollapseStyle", [&] { core.SetCollapseStyle(csEndEllipsis); }, 1},
        {"CollapseStyle same", [&] { core.SetCollapseStyle(csEndEllipsis); }, 0},
        {"Alignment", [&] { core.SetAlignment(taCenter); }, 1},
        {"Alignment same", [&] { core.SetAlignment(taCenter); }, 0},
        {"BackGround", [&] { core.SetBackGround(&back); }, 1},
        {"FlatScrollBars", [&] { core.SetFlatScrollBars(true); }, 0},
    };
    for (const Step& step : steps) {
        const int before = repaints();
        step.write();
        EXPECT_EQ(repaints() - before, step.repaint) << step.what;
    }
    EXPECT_EQ(core.StaplePen()->Color(), clRed);
    EXPECT_NE(core.StaplePen(), &pen);
    EXPECT_TRUE(core.FlatScrollBars());

    int restyled = 0;
    QObject::connect(&core, &TSyntMemoCore::WindowStyleChanged, [&] { ++restyled; });
    core.SetTransparent(true);
    core.SetTransparent(true);
    EXPECT_EQ(restyled, 1);
}
