// The editor control as a widget: the properties a stream leaves out on a new control,
// sets through their stored text, the frame its border style gives, and copying settings.

#include "editor/ecSyntMemo.h"
#include "editor/ecTabList.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/Reflection.h"

#include <QFrame>
#include <gtest/gtest.h>

// Uses the editor widget as a component whose properties are found by name: GetPropInfo or
// FindPropPath yields the property, IsStoredProp tells whether a stream would write it, and the
// text and value accessors move its content. Further tests follow the border and scroll bar
// settings into the Qt frame and its policies, and check which sources Assign accepts. The suite
// name is also used in EditorModelTest.cpp, so test names must stay distinct if both are linked
// into one program.
TEST(EditorModel, NewControlStoresNothingThatHoldsItsDefault)
{
    TSyntaxMemo memo;
    for (const char* name :
         {"Options", "OptionsEx", "UndoLimit", "BlockIndent", "TextMargin", "LineSpacing", "StapleOffset", "Zoom",
          "CollapseStyle", "CollapseBreakColor", "CollapseLevel", "TabMode", "ScrollBars", "Cursor", "BorderStyle",
          "ReadOnly", "ReplaceMode", "CharCase", "MultiLine", "SaveState", "DragTypeOLE", "DefaultPopup", "Charset",
          "IncSearchBack", "IncSearchIgnoreCase", "WordWrap", "LineSpacingBefore", "LineSpacingAfter",
          "MonoFontMode", "DisableFolding", "FlatScrollBars", "Color", "DoubleBuffered", "About"}) {
        const TPropInfo* prop = GetPropInfo(&memo, QString::fromLatin1(name));
        // The next line dereferences the pointer, so a name that is not found has to end the test
        // here.
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_FALSE(IsStoredProp(&memo, *prop)) << name;
    }
    // The path leads to a property of the font, not of the control, so the value must be read from
    // the object that the lookup returns.
    const TPropTarget fontName = FindPropPath(&memo, u"Font.Name");
    ASSERT_NE(fontName.prop, nullptr);
    EXPECT_EQ(GetPropText(fontName.object, *fontName.prop), QStringLiteral("Courier New"));
    EXPECT_EQ(memo.Font()->Size(), 10);
    EXPECT_EQ(memo.TabList()->AsString(), QStringLiteral("4"));

    // A changed value is stored, and the default again is not.
    const TPropInfo* zoom = GetPropInfo(&memo, u"Zoom");
    // Whether a value is stored depends on what it is now, not on whether the writer ran: 150 is
    // stored, and 100 set explicitly is not.
    memo.SetZoom(150);
    EXPECT_TRUE(IsStoredProp(&memo, *zoom));
    memo.SetZoom(100);
    EXPECT_FALSE(IsStoredProp(&memo, *zoom));
    // The text is stored line by line once there is any.
    const TPropInfo* lines = GetPropInfo(&memo, u"Lines");
    EXPECT_FALSE(IsStoredProp(&memo, *lines));
    memo.SetText(QStringLiteral("one\r\ntwo"));
    EXPECT_TRUE(IsStoredProp(&memo, *lines));
    // The value is a list with one entry for each line, the CR LF between them removed.
    EXPECT_EQ(GetPropValue(&memo, *lines).toStringList(), (QStringList{"one", "two"}));
    // Text holds the same content as Lines, so storing both would write it twice.
    EXPECT_FALSE(IsStoredProp(&memo, *GetPropInfo(&memo, u"Text")));
    // Transparent and Alignment have no default: a stream always writes them.
    EXPECT_TRUE(IsStoredProp(&memo, *GetPropInfo(&memo, u"Transparent")));
    EXPECT_TRUE(IsStoredProp(&memo, *GetPropInfo(&memo, u"Alignment")));
}

TEST(EditorModel, OptionsTravelAsTextAndAsNumberWithTheHighestBit)
{
    TSyntaxMemo memo;
    const TPropInfo* options = GetPropInfo(&memo, u"Options");
    SetPropText(&memo, *options, u"[soDragText, soUnindentKeepAlign]");
    EXPECT_EQ(memo.Options(), soDragText | soUnindentKeepAlign);
    EXPECT_EQ(GetPropText(&memo, *options), QStringLiteral("[soDragText, soUnindentKeepAlign]"));
    const QVariant plain = GetPropValue(&memo, *options);
    // 0x80002000 is 0x80000000 for soUnindentKeepAlign plus 0x2000 for soDragText; as an int that
    // is -2147475456.
    EXPECT_EQ(plain.toInt(), int(0x80002000u));
    EXPECT_LT(plain.toInt(), 0);

    TSyntaxMemo copy;
    // The negative number has to pass through the variant and back without being clamped or
    // rejected, or the highest option would be lost.
    SetPropValue(&copy, *options, plain);
    EXPECT_EQ(copy.Options(), memo.Options());
    EXPECT_TRUE(IsStoredProp(&copy, *options));
}

TEST(EditorModel, BorderStyleSingleGivesASunkenPanelFrameNoneNoFrame)
{
    TSyntaxMemo memo;
    // No writer has run yet, so the constructor must already have applied the default border style
    // to the frame.
    EXPECT_EQ(memo.frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(memo.frameShadow(), QFrame::Sunken);
    memo.SetBorderStyle(bsNone);
    EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
    memo.SetBorderStyle(bsSingle);
    EXPECT_EQ(memo.frameShape(), QFrame::StyledPanel);

    // With this attribute Qt does not erase the viewport before a paint event, so the editor's
    // painting has to cover the whole exposed area.
    EXPECT_TRUE(memo.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // A bar that the setting leaves out is switched off for good, while one it allows still
    // appears just when needed.
    memo.SetScrollBars(ssVertical);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    memo.SetScrollBars(ssNone);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(EditorModel, AssignTakesOnlyAnotherEditorControl)
{
    TSyntaxMemo a, b;
    a.SetUndoLimit(5);
    a.SetTabMode(tmSmartTab);
    b.Assign(&a);
    EXPECT_EQ(b.UndoLimit(), 5);
    EXPECT_EQ(b.TabMode(), tmSmartTab);

    QObject other;
    EXPECT_THROW(b.Assign(&other), EConvertError);
    EXPECT_THROW(b.Assign(nullptr), EConvertError);
    // The limit of 5 from the first Assign survives both refused calls.
    EXPECT_EQ(b.UndoLimit(), 5);
}
