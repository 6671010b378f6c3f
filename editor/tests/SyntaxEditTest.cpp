// The plain single-line edit: what a new one is, its height rule, the text it keeps, its
// margins and the selection it makes on entry.

#include "editor/ecCaret.h"
#include "editor/ecGutter.h"
#include "editor/tests/EditsRig.h"
#include "platform/Font.h"

#include <QFocusEvent>
#include <gtest/gtest.h>

TEST(SyntaxEdit, NewEditIsAOneLineFieldOfFixedHeight)
{
    TSyntaxEdit edit;
    TSyntMemoCore* core = edit.Core();
    EXPECT_FALSE(core->MultiLine());
    EXPECT_FALSE(core->Gutter()->Visible());
    EXPECT_EQ(core->ScrollBars(), ssNone);
    EXPECT_EQ(core->TabMode(), tmDialog);
    EXPECT_TRUE(core->Options().testFlag(soKeepCaretInText));
    EXPECT_EQ(core->Caret()->Insert()->Width(), -1);
    EXPECT_TRUE(edit.AutoSize());
    EXPECT_TRUE(edit.AutoSelect());
    EXPECT_EQ(edit.focusPolicy(), Qt::StrongFocus);

    // The height follows the font while AutoSize holds with a single border.
    EXPECT_EQ(edit.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // With AutoSize on and the default border, three values have to agree: the size hint, the
    // actual height and AutoHeight. A layout reads the hint, while code that places the edit by
    // hand relies on the height.
    EXPECT_EQ(edit.sizeHint().height(), edit.AutoHeight());
    EXPECT_EQ(edit.height(), edit.AutoHeight());
    EXPECT_GT(edit.AutoHeight(), core->DefTextExt().height());
    // Kept before the font changes, because AutoHeight follows the font and would no longer give
    // the old value to compare with.
    const int small = edit.AutoHeight();
    core->Font()->SetSize(core->Font()->Size() * 2);
    EXPECT_GT(edit.height(), small);
    EXPECT_EQ(edit.height(), edit.AutoHeight());

    edit.SetAutoSize(false);
    EXPECT_NE(edit.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // AutoSize goes back on before the border is removed, so the last check depends on the border
    // alone: AutoSize without a border must not fix the height.
    edit.SetAutoSize(true);
    edit.SetBorderStyle(bsNone);
    EXPECT_NE(edit.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST(SyntaxEdit, TextLosesItsCrLfPairsOnly)
{
    // Only a CR directly followed by LF is dropped: the fourth case loses four pairs and keeps
    // "ab", while "\n\r" is in the wrong order and stays.
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("ab")},
        {QStringLiteral("a\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\rb"), QStringLiteral("a\rb")},
        {QStringLiteral("\r\na\r\n\r\nb\r\n"), QStringLiteral("ab")},
        {QStringLiteral("a\n\rb"), QStringLiteral("a\n\rb")},
    };
    TSyntaxEdit edit;
    for (const Case& c : cases) {
        edit.SetText(c.in);
        EXPECT_EQ(edit.Text(), c.out) << c.in.toStdString();
        // Through the core as well: a paste or a script reaches it there.
        edit.Core()->SetText(c.in);
        EXPECT_EQ(edit.Text(), c.out) << c.in.toStdString();
    }
}

TEST(SyntaxEdit, TextStartsOnePixelLowerAndTheRowAboveIsTheFieldsColour)
{
    EditsRig<TSyntaxEdit> rig;
    TSyntMemoCore* core = rig.edit.Core();
    EXPECT_EQ(core->Margin().top(), 1);
    core->SetColor(clYellow);
    const QImage picture = rig.vp()->grab().toImage();
    // The top margin is 1, so y = 0 is the single row above the text, and yellow there comes from
    // the colour just set.
    EXPECT_EQ(picture.pixelColor(core->Margin().left() + 5, 0), QColor(Qt::yellow));
}

TEST(SyntaxEdit, EnteringByKeyboardSelectsTheTextAClickDoesNot)
{
    EditsRig<TSyntaxEdit> rig;
    rig.edit.SetText(QStringLiteral("alpha beta"));
    QFocusEvent byMouse(QEvent::FocusIn, Qt::MouseFocusReason);
    // sendEvent delivers at once, so the selection can be checked on the next line. The mouse case
    // runs first because entering by Tab leaves a selection behind.
    QApplication::sendEvent(&rig.edit, &byMouse);
    EXPECT_FALSE(rig.edit.Core()->HaveSelection());
    QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&rig.edit, &byTab);
    EXPECT_EQ(rig.edit.Core()->SelText(), QStringLiteral("alpha beta"));

    // Without this reset the selection made by the Tab entry would still be there, and the last
    // check would fail whatever AutoSelect does.
    rig.edit.Core()->ResetSelection();
    rig.edit.SetAutoSelect(false);
    QApplication::sendEvent(&rig.edit, &byTab);
    EXPECT_FALSE(rig.edit.Core()->HaveSelection());
}
