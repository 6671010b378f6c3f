// Bitmaps scripts make: an image of their size with a canvas on it, and canvases that a
// script still holds after their painting ended (a resize, the bitmap freed) refusing to draw.

#include "platform/Canvas.h"
#include "scripting/ScriptUnits.h"
#include "scripting/tests/ScriptTestSupport.h"
#include "scripting/units/GraphicsShells.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

QPointer<TBitmap>& Kept()
{
    static QPointer<TBitmap> kept;
    return kept;
}

// Unit Paint: a member that draws on a canvas it is given, as the controls' painting members
// do, and a way for the test to look at a bitmap's picture.
void RegisterPaintUnit(TScriptAdapter& a)
{
    namespace T = ScriptType;
    a.AddUnit(QStringLiteral("Paint"));
    a.AddFunction(QStringLiteral("Paint"), QStringLiteral("FillOn"),
                  [](PascalValue&, TScriptArgs& a) {
                      TCanvas* canvas = a.PlainArg<TCanvas>(0);
                      canvas->FillRect(QRect(int(a.Int(1)), int(a.Int(2)), int(a.Int(3)), int(a.Int(4))), QBrush(Qt::red));
                  },
                  5, {T::Object, T::Integer, T::Integer, T::Integer, T::Integer}, T::Any);
    a.AddFunction(QStringLiteral("Paint"), QStringLiteral("Keep"),
                  [](PascalValue&, TScriptArgs& a) { Kept() = a.ObjectArg<TBitmap>(0); }, 1, {T::Object}, T::Any);
}

TScriptAdapter& PaintAdapter()
{
    static TScriptAdapter* adapter = [] {
        auto* a = new TScriptAdapter;
        RegisterScriptUnits(*a, {&RegisterPaintUnit});
        return a;
    }();
    return *adapter;
}

TEST(GraphicsShells, ABitmapsCanvasDrawsOnItsImage)
{
    ScriptRun run(PaintAdapter());
    EXPECT_EQ(run.Body(QStringLiteral("var b: TBitmap; begin b := TBitmap.Create; b.Width := 20; b.Height := 10; "
                                      "FillOn(b.Canvas, 2, 2, 4, 4); b.Width := 24; FillOn(b.Canvas, 21, 0, 2, 2); "
                                      "Keep(b); WriteLn(b.Width, 'x', b.Height) end")),
              QStringLiteral("24x10\n"));
    ASSERT_FALSE(Kept().isNull());
    const QImage& image = Kept()->Image();
    ASSERT_EQ(image.size(), QSize(24, 10));
    // What was drawn before the resize stays; the rest is white.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(22, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 8), QColor(Qt::white));
    delete Kept().data();
}

TEST(GraphicsShells, ACanvasWhosePaintingEndedRaises)
{
    const struct {
        const char* body;
        const char* output;
    } cases[] = {
        {"c := b.Canvas; b.Free; FillOn(c, 0, 0, 1, 1);", "!EInvalidPointer: The TCanvas object was already freed"},
        {"c := b.Canvas; b.Height := 5; FillOn(c, 0, 0, 1, 1);", "!EInvalidPointer: The TCanvas object was already freed"},
        {"c := b.Canvas; c.Free;", "!EInvalidOperation"},
        {"b.Width := 100000;", "!EConvertError"},
        {"b.Width := 0; FillOn(b.Canvas, 0, 0, 5, 5); WriteLn(b.Width, b.Height);", "08\n"},
    };
    for (const auto& c : cases) {
        ScriptRun run(PaintAdapter());
        const QString out = run.Body(QStringLiteral("var b: TBitmap; c: TCanvas; begin b := TBitmap.Create; b.Width := 8; "
                                                    "b.Height := 8; %1 end")
                                         .arg(QLatin1String(c.body)));
        EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.output))) << c.body << ": " << out.toStdString();
    }
}

}  // namespace
