// The buttons inside a single-line edit: where the layout puts them, how a press is
// tracked (the repeat timer driven by hand), the cells of a glyph strip, and what the
// buttons survive.

#include "editor/EditorHost.h"
#include "editor/tests/EditsRig.h"
#include "platform/ImageList.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Tallies of one button's events. The handlers from AddCounted hold a reference to it, so it has
// to outlive the mouse events a test sends.
struct Counts {
    int down = 0, click = 0, track = 0, dbl = 0;
};

// The handlers are in place before a test sends any input, so a count that stays 0 means the event
// did not fire.
TButtonProps* AddCounted(TCustomBtnSyntaxEdit& edit, Counts& counts)
{
    TButtonProps* button = edit.Buttons()->Add();
    button->OnMouseDown = [&counts](TButtonProps*) { ++counts.down; };
    button->OnClick = [&counts](TButtonProps*) { ++counts.click; };
    button->OnTrack = [&counts](TButtonProps*) { ++counts.track; };
    button->OnDblClick = [&counts](TButtonProps*) { ++counts.dbl; };
    return button;
}

// Cells of one colour each over a white bottom row, the strip's background.
QImage Strip(const QList<QColor>& cells, int cellWidth, int height = 8)
{
    // The strip is as wide as its cells together: two cells of 8 make 16 pixels, and pixel 3 of
    // cell 1 is pixel 11 of the strip.
    QImage image(cellWidth * int(cells.size()), height, QImage::Format_ARGB32);
    for (int i = 0; i < cells.size(); ++i)
        for (int x = 0; x < cellWidth; ++x)
            for (int y = 0; y < height; ++y)
                image.setPixelColor(i * cellWidth + x, y, y == height - 1 ? QColor(Qt::white) : cells[i]);
    return image;
}

}  // namespace

TEST(ButtonEdit, ButtonsLineUpInwardsFromTheirEdgesAndKeepTheTextClear)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    TSyntMemoCore* core = rig.edit.Core();
    // Read while there is no button yet. The margins below are checked as differences from it, so
    // they do not depend on the margin an empty edit has.
    const QRect before = core->Margin();
    TButtonPropsCollection* buttons = rig.edit.Buttons();
    buttons->Add();
    buttons->Add();
    const int width = rig.ClientWidth();
    const int height = rig.edit.Core()->Host()->ClientSize().height();
    // Two right buttons take the rightmost 38 pixels, the first one rightmost.
    EXPECT_EQ(buttons->Buttons(0)->Bounds(), QRect(width - 19, 0, 19, height));
    EXPECT_EQ(buttons->Buttons(1)->Bounds(), QRect(width - 38, 0, 19, height));
    EXPECT_EQ(core->Margin().right(), before.right() + 38);

    // A left button stands where the text started; the text moves past it.
    TButtonProps* left = buttons->Add();
    // A new button stands on the right, as the first two show, so this change has to take it out
    // of the right side as well as put it on the left.
    left->SetLayout(blLeft);
    left->SetWidth(24);
    // The left margin includes the text margin, so the button begins that much further left than
    // the text did.
    EXPECT_EQ(left->Bounds(), QRect(before.left() - core->TextMargin(), 0, 24, height));
    EXPECT_EQ(core->Margin().left(), before.left() + 24);

    // An invisible button has no rectangle and no room.
    buttons->Buttons(1)->SetVisible(false);
    EXPECT_TRUE(buttons->Buttons(1)->Bounds().isEmpty());
    // Of the right buttons only button 0 still takes room: button 1 is hidden and button 2 has
    // moved left, so 19 of the 38 pixels remain.
    EXPECT_EQ(core->Margin().right(), before.right() + 19);
    // Column width - 25 lies in the columns button 1 held, width - 38 to width - 20. Hidden, it no
    // longer answers for them, and -1 stands for no button.
    EXPECT_EQ(rig.edit.ButtonAtPos(width - 25, height / 2), -1);
    EXPECT_EQ(rig.edit.ButtonAtPos(width - 5, height / 2), 0);
    // The answer is the index in the collection, not the place on screen: the leftmost button was
    // added third, so it is 2.
    EXPECT_EQ(rig.edit.ButtonAtPos(before.left() + 3, height / 2), 2);
}

TEST(ButtonEdit, AnUpDownButtonSharesOneColumnWithTheNext)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    TButtonPropsCollection* buttons = rig.edit.Buttons();
    buttons->Add()->SetUpDown(true);
    // The lower half follows the upper one whatever its own layout says.
    buttons->Add()->SetLayout(blLeft);
    const int width = rig.ClientWidth();
    const int h = rig.edit.Core()->Host()->ClientSize().height();
    // Two buttons, but room for one column: 19 pixels, not 38.
    EXPECT_EQ(rig.edit.Core()->Margin().right(), 19);
    const QRect up = buttons->Buttons(0)->Bounds();
    const QRect down = buttons->Buttons(1)->Bounds();
    // A QRect made from two points includes both. The outer edges lie one pixel outside the client
    // area, and an odd height makes the halves share the middle row: for h = 21 the upper one
    // spans -1 to 10 and the lower one 10 to 21, while for h = 20 they span -1 to 9 and 10 to 20.
    EXPECT_EQ(up, QRect(QPoint(width - 19, -1), QPoint(width - 1, h / 2 + h % 2 - 1)));
    EXPECT_EQ(down, QRect(QPoint(width - 19, h / 2), QPoint(width - 1, h)));
    EXPECT_EQ(rig.edit.ButtonAtPos(width - 5, 1), 0);
    EXPECT_EQ(rig.edit.ButtonAtPos(width - 5, h - 2), 1);
}

TEST(ButtonEdit, AClickFiresOnReleaseOverTheButtonOnly)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    Counts counts;
    AddCounted(rig.edit, counts);
    const QPoint on = rig.Centre(0);
    rig.Press(on);
    EXPECT_EQ(counts.down, 1);
    EXPECT_EQ(rig.edit.TrackBtn(), 0);
    EXPECT_EQ(rig.edit.HotBtn(), 0);
    EXPECT_FALSE(rig.edit.TrackTimer()->isActive());  // TrackTime 0: no repeat
    // The second condition lets the test pass where no widget of the application has the focus, as
    // when the window is not activated.
    EXPECT_TRUE(rig.edit.hasFocus() || !QApplication::focusWidget());
    rig.Release(on);
    EXPECT_EQ(counts.click, 1);
    EXPECT_EQ(rig.edit.TrackBtn(), -1);
    // Tracked and hot are separate states: the release ends the tracking, but the mouse is still
    // over the button.
    EXPECT_EQ(rig.edit.HotBtn(), 0);

    // Released elsewhere: no click, and the text's own handling is left alone.
    rig.now += 1000;
    // With the clock moved on, this press starts a new click. Straight after the first one it
    // would count as part of a double click.
    rig.Press(on);
    rig.Move(QPoint(5, on.y()));
    EXPECT_EQ(rig.edit.HotBtn(), -1);
    rig.Release(QPoint(5, on.y()));
    EXPECT_EQ(counts.click, 1);
    EXPECT_EQ(rig.edit.TrackBtn(), -1);
}

TEST(ButtonEdit, HoldingRepeatsAfterTheDelayWhileTheMouseStaysOnTheButton)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    Counts counts;
    TButtonProps* button = AddCounted(rig.edit, counts);
    button->SetTrackTime(100);
    QTimer* timer = rig.edit.TrackTimer();
    const QPoint on = rig.Centre(0);
    rig.Press(on);
    ASSERT_TRUE(timer->isActive());
    // 500 is the delay a new button has, since only TrackTime was set here.
    EXPECT_EQ(timer->interval(), 500);
    // Calling the tick by hand makes the number of repeats exact. The first tick also switches the
    // interval from the delay to TrackTime.
    rig.edit.TrackTimerTick();
    EXPECT_EQ(counts.track, 1);
    EXPECT_EQ(timer->interval(), 100);
    rig.edit.TrackTimerTick();
    EXPECT_EQ(counts.track, 2);
    // Off the button the repeat pauses; back on, it goes on.
    rig.Move(QPoint(5, on.y()));
    // The button is still held at this point, so it is the mouse position alone that keeps this
    // tick from being reported.
    rig.edit.TrackTimerTick();
    EXPECT_EQ(counts.track, 2);
    rig.Move(on);
    rig.edit.TrackTimerTick();
    EXPECT_EQ(counts.track, 3);
    rig.Release(on);
    // The repeats do not use up the click: the release over the button still fires it, once.
    EXPECT_EQ(counts.click, 1);
    EXPECT_FALSE(timer->isActive());

    // Without a delay the first repeat comes after TrackTime.
    button->SetTrackDelay(0);
    rig.now += 1000;
    rig.Press(on);
    EXPECT_EQ(timer->interval(), 100);
    rig.Release(on);
}

TEST(ButtonEdit, ADoubleClickFiresOnceForTheFirstClickAndOnceForTheSecond)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    Counts counts;
    AddCounted(rig.edit, counts);
    const QPoint on = rig.Centre(0);
    rig.Click(on);
    // The clock stands still between the two clicks, which makes them a double click. The second
    // one is reported through OnDblClick alone, so OnMouseDown and OnClick both stay at 1.
    rig.Click(on);
    EXPECT_EQ(counts.click, 1);
    EXPECT_EQ(counts.dbl, 1);
    EXPECT_EQ(counts.down, 1);
    EXPECT_EQ(rig.edit.TrackBtn(), -1);
}

TEST(ButtonEdit, CheckKindsToggleAndDisabledButtonsTakeNothing)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    Counts counts;
    TButtonProps* check = AddCounted(rig.edit, counts);
    check->SetGlyphKind(bgCheckBox);
    rig.Click(rig.Centre(0));
    EXPECT_TRUE(check->Checked());
    // Without this step the second click would be part of a double click, which does not fire
    // OnClick, and the count of 2 below would not be reached.
    rig.now += 1000;
    rig.Click(rig.Centre(0));
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(counts.click, 2);

    check->SetEnabled(false);
    rig.now += 1000;
    rig.Move(rig.Centre(0), Qt::NoButton);
    EXPECT_EQ(rig.edit.HotBtn(), -1);
    rig.Click(rig.Centre(0));
    // Both counts keep the 2 from the clicks made while the button was enabled.
    EXPECT_EQ(counts.down, 2);
    EXPECT_EQ(counts.click, 2);
    EXPECT_FALSE(check->Checked());
}

TEST(ButtonEdit, HotButtonFollowsTheMouseAndLeavesWithIt)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    rig.edit.Buttons()->Add()->SetCursor(crArrow);
    rig.Move(rig.Centre(0), Qt::NoButton);
    EXPECT_EQ(rig.edit.HotBtn(), 0);
    EXPECT_EQ(rig.edit.Core()->MouseCursor(), crArrow);
    rig.Move(QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(rig.edit.HotBtn(), -1);
    rig.Move(rig.Centre(0), Qt::NoButton);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&rig.edit, &leave);
    EXPECT_EQ(rig.edit.HotBtn(), -1);
}

TEST(ButtonEdit, GlyphCellsFollowTheStateAndFallBackToTheCellsThatExist)
{
    // The cells are 0 normal, 1 disabled, 2 pressed, 3 checked, 4 hot and 5 checked and hot.
    // Disabled goes before the other states: with six cells and all flags set the answer is 1. A
    // state whose cell is missing falls back: checked and hot is cell 5 of six, but cell 3 of
    // four, and pressed with two cells or hot with three gives cell 0.
    struct Case {
        int count;
        bool disabled, pressed, checked, hot;
        int cell;
    } cases[] = {
        {1, true, false, false, false, 0},  {2, false, true, false, false, 0}, {2, true, false, false, false, 1},
        {3, false, true, false, false, 2},  {4, false, false, true, false, 3}, {5, false, false, false, true, 4},
        {4, false, false, true, true, 3},   {6, false, false, true, true, 5},  {6, true, true, true, true, 1},
        {3, false, false, false, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCustomBtnSyntaxEdit::GlyphCellIndex(c.count, c.disabled, c.pressed, c.checked, c.hot), c.cell)
            << c.count << c.disabled << c.pressed << c.checked << c.hot;
}

TEST(ButtonEdit, AGlyphIsCutIntoCellsAndOddStripsSurvive)
{
    TCustomBtnSyntaxEdit edit;
    TButtonProps* button = edit.Buttons()->Add();
    // A count below 1 becomes 1, so the width of a strip can be divided by it.
    button->SetImageCount(-1);
    EXPECT_EQ(button->ImageCount(), 1);
    button->SetImageCount(2);
    button->SetGlyph(Strip({Qt::red, Qt::blue}, 8));
    ASSERT_EQ(button->IntGlyphs()->Count(), 2);
    EXPECT_EQ(button->IntGlyphs()->Image(1).pixelColor(3, 3), QColor(Qt::blue));

    // Three cells in 19 pixels: cells of 6, the last pixel left over.
    button->SetImageCount(3);
    // The strip itself is 18 pixels wide. Copying 19 adds an empty column, so 19 / 3 gives cells
    // of 6 with a remainder of 1.
    button->SetGlyph(Strip({Qt::red, Qt::green, Qt::blue}, 6).copy(0, 0, 19, 8));
    ASSERT_EQ(button->IntGlyphs()->Count(), 3);
    EXPECT_EQ(button->IntGlyphs()->Width(), 6);
    // More cells than pixels: nothing to show, nothing thrown.
    button->SetImageCount(40);
    // Forty cells in 19 pixels would each be 0 pixels wide, so the list stays empty.
    EXPECT_EQ(button->IntGlyphs()->Count(), 0);
    button->SetGlyph(QImage());
    EXPECT_EQ(button->IntGlyphs()->Count(), 0);
}

TEST(ButtonEdit, AStripOfTwoCellsShowsCellZeroPressedAndCellOneDisabled)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    TButtonProps* button = rig.edit.Buttons()->Add();
    button->SetGlyphKind(bgCustomImages);
    button->SetImageCount(2);
    button->SetGlyph(Strip({Qt::red, Qt::blue}, 8));
    const QPoint centre = rig.Centre(0);
    // A strip of two has no pressed cell (that would be cell 2), so the press shows cell 0.
    rig.Press(centre);
    rig.edit.repaint();
    EXPECT_EQ(rig.vp()->grab().toImage().pixelColor(centre), QColor(Qt::red));
    rig.Release(centre);
    button->SetEnabled(false);
    rig.edit.repaint();
    EXPECT_EQ(rig.vp()->grab().toImage().pixelColor(centre), QColor(Qt::blue));
}

TEST(ButtonEdit, GlyphImagesGoWhenTheListGoesAndAFreeButtonTakesNone)
{
    TCustomBtnSyntaxEdit edit;
    TButtonProps* button = edit.Buttons()->Add();
    auto* list = new TImageList;
    button->SetGlyphImages(list);
    EXPECT_EQ(button->GlyphImages(), list);
    delete list;
    EXPECT_EQ(button->GlyphImages(), nullptr);

    // Declared before the button, so it is still alive at the check: the null answer means that a
    // button outside a collection refused the list, not that the list has gone.
    TImageList kept;
    TButtonProps free;
    free.SetGlyphImages(&kept);
    EXPECT_EQ(free.GlyphImages(), nullptr);
}

TEST(ButtonEdit, AssignCopiesTheSettingsAndReportsOnce)
{
    TCustomBtnSyntaxEdit edit;
    TButtonProps* target = edit.Buttons()->Add();
    TButtonPropsCollection source;
    TButtonProps* from = source.Add();
    from->SetWidth(30);
    from->SetLayout(blLeft);
    from->SetGlyphKind(bgEllipsis);
    from->SetFlat(true);
    from->SetHint(QStringLiteral("Wybierz plik"));
    from->SetImageCount(3);
    int reports = 0;
    // Connected after the source is set up, so the count covers Assign alone: several settings
    // change, but there is a single notice.
    QObject::connect(edit.Buttons(), &TCollection::Updated, [&reports](TCollectionItem*) { ++reports; });
    target->Assign(from);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(target->Width(), 30);
    EXPECT_EQ(target->Layout(), blLeft);
    EXPECT_EQ(target->GlyphKind(), bgEllipsis);
    EXPECT_TRUE(target->Flat());
    EXPECT_EQ(target->Hint(), QStringLiteral("Wybierz plik"));
    EXPECT_EQ(target->ImageCount(), 3);
}

TEST(ButtonEdit, TheHintOverAButtonIsTheButtonsOwn)
{
    EditsRig<TCustomBtnSyntaxEdit> rig;
    TButtonProps* button = rig.edit.Buttons()->Add();
    button->SetHint(QStringLiteral("Wybierz plik…"));
    // Called directly, so the test does not have to wait for the mouse to rest over the button.
    rig.edit.Core()->ShowMouseHint(rig.Centre(0));
    EXPECT_EQ(rig.edit.Core()->HintSense(), button->Bounds());
    EXPECT_EQ(rig.edit.Core()->HintTimerTag(), 1);
}
