// The caret: which shape the editor's state picks, its size and place in a line of
// 8 x 16 pixel cells, the pixel limits, its blink time (this caret's own, never the
// desktop's), and its colour drawn over the background.

#include "editor/WidgetEditorHost.h"
#include "editor/ecCaret.h"
#include "editor/ecSyntMemo.h"
#include "editor/tests/MetricsRig.h"
#include "platform/Exception.h"
#include "platform/PainterCanvas.h"

#include <QApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An editor with the focus, its caret on line 0 of "abcdef".
struct CaretRig : MetricsRig {
    CaretRig() : MetricsRig(QStringLiteral("abcdef\nxy"))
    {
        host.focused = true;
        core->SetLineSpacing(0);  // lines exactly one 16-pixel cell high
    }
    TecCaret* Caret() const { return core->Caret(); }
    QSize HostSize() const { return host.caret.shape.size; }
};

}  // namespace

TEST(CaretShape, SizesAbove100RaiseAndKeepTheOldValue)
{
    TecCaretShape shape;
    struct Case {
        bool width;
        int value;
        bool raises;
    } cases[] = {{true, 101, true}, {true, 100, false}, {true, -5, false}, {true, -100000, false},
                 {false, 101, true}, {false, 100, false}, {false, 0, false}, {false, -100000, false}};
    for (const Case& c : cases) {
        const int before = c.width ? shape.Width() : shape.Height();
        try {
            c.width ? shape.SetWidth(c.value) : shape.SetHeight(c.value);
            EXPECT_FALSE(c.raises) << c.value;
            EXPECT_EQ(c.width ? shape.Width() : shape.Height(), c.value);
        } catch (const Exception& e) {
            EXPECT_TRUE(c.raises) << c.value;
            EXPECT_EQ(e.Message(), c.width ? QStringLiteral("Caret width should be less 100%")
                                           : QStringLiteral("Caret height should be less 100%"));
            EXPECT_EQ(c.width ? shape.Width() : shape.Height(), before);
        }
    }
}

TEST(CaretShape, ModeAndPlacePickTheShapeAndItsSize)
{
    CaretRig rig;
    // Insert: two pixels wide, the line's height, at the line's top.
    rig->SetCaretPos(TCaretPos{2, 0});
    rig.Caret()->Show(QPoint(18, 0));
    EXPECT_TRUE(rig.host.caret.Visible());
    EXPECT_EQ(rig.host.caret.shape.kind, TCaretShape::Solid);
    EXPECT_EQ(rig.HostSize(), QSize(2, 16));
    EXPECT_EQ(rig.host.caret.pos, QPoint(18, 0));
    EXPECT_EQ(rig.Caret()->CurrentShape(), rig.Caret()->Insert());

    // Overwrite over a character: the character's whole width.
    rig->SetReplaceMode(true);
    rig.Caret()->Update();
    EXPECT_EQ(rig.HostSize(), QSize(8, 16));
    EXPECT_EQ(rig.Caret()->CurrentShape(), rig.Caret()->Overwrite());
    // At the end of the line there is no character to cover: the insert shape.
    rig->SetCaretPos(TCaretPos{6, 0});
    rig.Caret()->Show(QPoint(50, 0));
    EXPECT_EQ(rig.HostSize(), QSize(2, 16));
    EXPECT_EQ(rig.Caret()->CurrentShape(), rig.Caret()->Insert());

    // Half height: eight pixels, placed at the bottom half of the line.
    rig->SetReplaceMode(false);
    rig.Caret()->Insert()->SetHeight(50);
    rig->SetCaretPos(TCaretPos{1, 1});
    rig.Caret()->Show(QPoint(10, 16));
    EXPECT_EQ(rig.HostSize(), QSize(2, 8));
    EXPECT_EQ(rig.host.caret.pos, QPoint(10, 24));
    EXPECT_EQ(rig.Caret()->YOffset(), 8);

    // A custom shape wins over every mode.
    rig.Caret()->Custom()->SetWidth(50);
    rig.Caret()->SetUseCustom(true);
    EXPECT_EQ(rig.HostSize(), QSize(4, 16));
    EXPECT_EQ(rig.host.caret.pos, QPoint(10, 16));
}

TEST(CaretShape, PixelSizesStayInsideTheTextArea)
{
    CaretRig rig;  // a 400 x 160 client with a left margin of 2
    rig.Caret()->Insert()->SetWidth(-100000);
    rig.Caret()->Insert()->SetHeight(-100000);
    rig.Caret()->Show(QPoint(2, 0));
    EXPECT_EQ(rig.HostSize(), QSize(398, 160));
    rig.Caret()->Insert()->SetWidth(0);
    rig.Caret()->Insert()->SetHeight(0);
    EXPECT_EQ(rig.HostSize(), QSize(1, 1));  // 0 % still shows a pixel
}

TEST(CaretShape, NothingToShowHidesTheCaret)
{
    CaretRig rig;
    rig.Caret()->Show(QPoint(2, 0));
    ASSERT_TRUE(rig.host.caret.created);

    // A read-only editor shows its caret only when asked to always show one.
    rig->SetReadOnly(true);
    rig.Caret()->Update();
    EXPECT_FALSE(rig.host.caret.created);
    EXPECT_FALSE(rig.Caret()->IsShown());
    rig->SetOptions(rig->Options() | soAlwaysShowCaret);
    rig.Caret()->Update();
    EXPECT_TRUE(rig.host.caret.Visible());
    EXPECT_EQ(rig.HostSize(), QSize(1, 16));
    rig->SetReadOnly(false);

    const auto hidden = [&](const std::function<void()>& change, const std::function<void()>& undo) {
        change();
        rig.Caret()->Update();
        const bool gone = !rig.host.caret.created;
        undo();
        rig.Caret()->Update();
        return gone && rig.host.caret.Visible();
    };
    EXPECT_TRUE(hidden([&] { rig.host.focused = false; }, [&] { rig.host.focused = true; }));
    EXPECT_TRUE(hidden([&] { rig.Caret()->SetVisible(false); }, [&] { rig.Caret()->SetVisible(true); }));
    EXPECT_TRUE(hidden([&] { rig.Caret()->Insert()->SetVisible(false); }, [&] { rig.Caret()->Insert()->SetVisible(true); }));
}

TEST(CaretShape, ReadOnlyStyledTextTakesTextOnlyAfterAWritableCharacter)
{
    CaretRig rig;
    TSyntaxFormat locked;
    locked.SetReadOnly(true);
    // Offsets 2..4 ("cde") are protected.
    rig->OnGetStyleEntry = [&](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
        if (pos >= 2 && pos < 5) {
            list.Add(&locked, 2, 5);
            next = 5;
        } else if (pos < 2) {
            next = 2;
        }
    };
    struct Case {
        int pos;
        bool allowed;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, true}};
    for (const Case& c : cases)
        EXPECT_EQ(rig->CanInsertText(c.pos), c.allowed) << c.pos;

    rig->SetOptionsEx(rig->OptionsEx() | soNoReadOnly);
    EXPECT_TRUE(rig->CanInsertText(3));
    rig->OnCanInsert = [](TSyntMemoCore*, int pos, bool& allow) { allow = pos != 1; };
    EXPECT_FALSE(rig->CanInsertText(1));
    rig->SetReadOnly(true);
    EXPECT_FALSE(rig->CanInsertText(0));
    rig->SetReadOnly(false);
    rig->OnCanInsert = nullptr;
    rig->SetOptionsEx(rig->OptionsEx() & ~TSyntaxMemoOptionsEx(soNoReadOnly));

    // Inside the protected text the caret takes the read-only shape, or none.
    rig->SetCaretPos(TCaretPos{4, 0});
    rig.Caret()->Show(QPoint(34, 0));
    EXPECT_FALSE(rig.host.caret.created);
    rig->SetOptions(rig->Options() | soAlwaysShowCaret);
    rig.Caret()->Update();
    EXPECT_EQ(rig.Caret()->CurrentShape(), rig.Caret()->ReadOnly());
}

TEST(CaretShape, ChangedShapesRemakeTheCaretAndCopiesLeaveBlinkTimeOut)
{
    CaretRig rig;
    rig.Caret()->Show(QPoint(2, 0));
    rig.host.calls.clear();
    rig.Caret()->Insert()->SetWidth(-4);
    EXPECT_EQ(rig.host.calls.first(), QStringLiteral("CreateCaret(solid 4x16)"));
    // A shape not in use changes nothing on screen.
    rig.host.calls.clear();
    rig.Caret()->Overwrite()->SetIsGray(true);
    EXPECT_FALSE(rig.host.Called(QStringLiteral("CreateCaret")));

    TecCaretShape source;
    source.SetWidth(30);
    source.SetHeight(-7);
    source.SetColor(clRed);
    source.SetBlinkTime(250);
    source.SetStretch(false);
    TecCaretShape copy;
    int notices = 0;
    copy.OnChange = [&](TecCaretShape*) { ++notices; };
    copy.Assign(&source);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(copy.Width(), 30);
    EXPECT_EQ(copy.Height(), -7);
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_FALSE(copy.Stretch());
    EXPECT_EQ(copy.BlinkTime(), 0u);

    // Stretch only matters, and only notifies, with an image.
    copy.SetStretch(true);
    EXPECT_EQ(notices, 1);

    TSyntMemoCore other;
    other.Caret()->Insert()->SetWidth(-3);
    other.Caret()->SetUseCustom(true);
    rig->SetCaret(other.Caret());
    EXPECT_EQ(rig.Caret()->Insert()->Width(), -3);
    EXPECT_TRUE(rig.Caret()->UseCustom());
    EXPECT_NE(rig.Caret()->Insert(), other.Caret()->Insert());
}

TEST(CaretShape, BlinkTimeOfAShapeIsThisCaretsAlone)
{
    CaretRig rig;
    rig.Caret()->Insert()->SetBlinkTime(300);
    rig.Caret()->Show(QPoint(2, 0));
    EXPECT_EQ(rig.host.caret.blinkTime, 300);
    rig.host.calls.clear();
    rig.Caret()->Update();  // already in force: not set again
    EXPECT_FALSE(rig.host.Called(QStringLiteral("SetCaretBlinkTime")));
    rig.Caret()->Hide();
    EXPECT_EQ(rig.host.caret.blinkTime, 0);  // the window's usual one again
    rig.Caret()->Show(QPoint(2, 0));
    rig.Caret()->Insert()->SetBlinkTime(0);
    EXPECT_EQ(rig.host.caret.blinkTime, 0);
}

TEST(CaretShape, WidgetBlinksAtTheShapesTimeAndLeavesTheDesktopAlone)
{
    const int desktop = QGuiApplication::styleHints()->cursorFlashTime();
    TSyntaxMemo memo;
    memo.resize(300, 200);
    memo.show();
    memo.activateWindow();
    memo.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
    auto* host = dynamic_cast<WidgetEditorHost*>(memo.Core()->Host());
    ASSERT_NE(host, nullptr);
    const int usual = host->BlinkInterval();

    memo.Caret()->Insert()->SetBlinkTime(300);
    memo.Caret()->Show(QPoint(2, 0));
    ASSERT_TRUE(memo.Caret()->IsShown());
    EXPECT_EQ(host->BlinkInterval(), 300);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktop);
    // The timer's step, driven by hand: off, then on again.
    EXPECT_TRUE(host->CaretOn());
    host->ToggleBlink();
    EXPECT_FALSE(host->CaretOn());
    host->ToggleBlink();
    EXPECT_TRUE(host->CaretOn());

    memo.Caret()->Hide();
    EXPECT_EQ(host->BlinkInterval(), usual);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktop);
}

TEST(CaretShape, ColouredAndImageCaretsShowTheirColoursOverTheBackground)
{
    CaretRig rig;
    rig->SetColor(RGBColor(0x20, 0x40, 0x60));
    rig.Caret()->Insert()->SetColor(clRed);
    rig.Caret()->Insert()->SetWidth(-3);
    rig.Caret()->Show(QPoint(4, 2));
    ASSERT_EQ(rig.host.caret.shape.kind, TCaretShape::Image);

    const auto paint = [&](QRgb back) {
        QImage image(20, 24, QImage::Format_RGB32);
        image.fill(back);
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        PaintCaretShape(canvas, rig.host.caret.pos, rig.host.caret.shape);
        return image;
    };
    QImage image = paint(qRgb(0x20, 0x40, 0x60));
    EXPECT_EQ(image.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 17), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(7, 2), qRgb(0x20, 0x40, 0x60));  // three pixels wide
    EXPECT_EQ(image.pixel(4, 18), qRgb(0x20, 0x40, 0x60));  // sixteen high
    // The default colour inverts what is below.
    rig.Caret()->Insert()->SetColor(clDefault);
    image = paint(qRgb(0x20, 0x40, 0x60));
    EXPECT_EQ(image.pixel(5, 5), qRgb(0xDF, 0xBF, 0x9F));

    // An image drawn at its own size from the top left, black beyond it.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0xFF, 0));
    rig.Caret()->Insert()->SetBitmap(picture);
    rig.Caret()->Insert()->SetStretch(false);
    image = paint(qRgb(0x20, 0x40, 0x60));
    EXPECT_EQ(image.pixel(5, 3), qRgb(0x20, 0xBF, 0x60));
    EXPECT_EQ(image.pixel(6, 3), qRgb(0x20, 0x40, 0x60));
    rig.Caret()->Insert()->SetStretch(true);
    image = paint(qRgb(0x20, 0x40, 0x60));
    EXPECT_EQ(image.pixel(6, 12), qRgb(0x20, 0xBF, 0x60));
}
