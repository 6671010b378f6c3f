// Marks for blanks, tabs and line breaks: what each setting asks of the editor, and a new
// object that a stream would write nothing of.

#include "editor/ecNonPrinted.h"
#include "editor/testing/FakeEditorOwner.h"
#include "platform/Reflection.h"

TEST(NonPrinted, ANewObjectHoldsItsDefaultsSoStreamsWriteNoneOfThem)
{
    TNonPrinted marks;
    for (const TPropInfo& p : TClassProps::Of(&marks).Properties()) {
        if (p.Kind() == TPropKind::Object)
            continue;
        EXPECT_TRUE(IsDefaultPropValue(&marks, p)) << p.Name().toStdString();
    }
    EXPECT_EQ(marks.SpaceChar(), QChar(0x00B7));
    EXPECT_EQ(marks.TabChar(), QChar(0x203A));
    EXPECT_EQ(marks.LineBreakChar(), QChar(0x00B6));
    EXPECT_EQ(marks.SoftLineBreakChar(), QChar(0x00AC));
    EXPECT_EQ(marks.Font()->Color(), clSilver);
}

TEST(NonPrinted, ShowingMarksLaysLinesOutAgainAndOtherSettingsRepaintOnlyWhenShown)
{
    FakeEditorOwner editor;
    TNonPrinted marks(&editor);
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans Mono"));
    auto change = [&](bool visible, bool useFont) {
        marks.SetVisible(visible);
        marks.SetUseFont(useFont);
        editor.calls.clear();
        marks.SetSpaceChar(u'_');
        marks.SetTabChar(u'>');
        marks.SetLineBreakChar(u'$');
        marks.SetSoftLineBreakChar(u'~');
        marks.SetColor(clRed);
        marks.SetFont(&font);
        return editor.calls.join(u' ');
    };
    EXPECT_EQ(change(false, false), QString());
    EXPECT_EQ(change(false, true), QString());
    // Five character and colour writers, then the font only with UseFont (SetUseFont ran before).
    EXPECT_EQ(change(true, false), QStringLiteral("Invalidate Invalidate Invalidate Invalidate Invalidate"));
    EXPECT_EQ(change(true, true), QStringLiteral("Invalidate Invalidate Invalidate Invalidate Invalidate Invalidate"));
    EXPECT_EQ(marks.Font()->Name(), QStringLiteral("DejaVu Sans Mono"));

    editor.calls.clear();
    marks.SetVisible(true);  // unchanged: nothing
    marks.SetVisible(false);
    EXPECT_EQ(editor.calls, (QStringList{"ResetLineHeights(false,0,-1)", "UpdateEditor"}));

    editor.calls.clear();
    TNonPrinted other;
    other.SetVisible(true);
    other.SetTabChar(u'→');
    marks.Assign(&other);  // copies without repainting
    EXPECT_TRUE(marks.Visible());
    EXPECT_EQ(marks.TabChar(), QChar(u'→'));
    EXPECT_EQ(marks.Color(), clSilver);
    EXPECT_TRUE(editor.calls.isEmpty());
}
