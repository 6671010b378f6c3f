// The style frame: a style shown in its controls, the three-state boxes and the format
// flags they decide, the enabling by the style's type, the colour boxes and the font
// dialog.

#include "LexerDialogsFixture.h"
#include "WhenShown.h"
#include "editing/dialogs/ecColorBox.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "engine/ecSyntAnal_styles.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A style that sets only some attributes.
struct StyleRig {
    TStylesCollection styles;
    TSyntaxFormat* style = styles.Add();
    TSyntStyleFrame frame;

    StyleRig()
    {
        style->SetFormatType(ftFontAttr);
        style->SetBgColor(clYellow);
        style->Font()->SetColor(RGBColor(0x12, 0x34, 0x56));
        style->Font()->SetStyle(fsBold | fsUnderline);
        style->SetFormatFlags(TFormatFlags(ffBold) | ffItalic | ffHidden | ffFontName | ffVertAlign);
        style->SetHidden(true);
        style->SetVertAlignment(vaBottom);
        style->SetBorderType(1, blWavyLine);
        style->SetBorderColor(1, clRed);
        style->SetChangeCase(ccTitle);
        style->SetMultiLineBorder(true);
        frame.SetStyle(style);
    }
};

}  // namespace

TEST(SyntStyleFrame, ShowsEveryPropertyOfTheStyle)
{
    StyleRig r;
    TSyntStyleFrame& f = r.frame;
    EXPECT_EQ(f.cbFormatType->currentIndex(), int(ftFontAttr));
    EXPECT_EQ(f.cbBgColor->Selected(), clYellow);
    // A colour the list does not hold shows as its custom entry.
    EXPECT_EQ(f.cbFontColor->currentIndex(), TColorBox::CustomIndex);
    EXPECT_EQ(f.cbFontColor->Selected(), RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(f.cbVertAlign->currentIndex(), int(vaBottom));
    EXPECT_EQ(f.cbChangeCase->currentIndex(), int(ccTitle));
    EXPECT_EQ(f.cbBorderType[1]->currentIndex(), int(blWavyLine));
    EXPECT_EQ(f.cbBorderColor[1]->Selected(), clRed);
    EXPECT_EQ(f.cbBorderType[0]->currentIndex(), int(blNone));
    EXPECT_TRUE(f.chMultiLineBorder->isChecked());
    // Flag on: the attribute; flag off: grayed, whatever the font says.
    EXPECT_EQ(f.chBold->checkState(), Qt::Checked);
    EXPECT_EQ(f.chItalic->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.chUnderline->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.chStrikeOut->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.chHidden->checkState(), Qt::Checked);
    EXPECT_EQ(f.chReadOnly->checkState(), Qt::PartiallyChecked);
    // Showing writes nothing back.
    EXPECT_EQ(r.style->FormatFlags(), TFormatFlags(ffBold) | ffItalic | ffHidden | ffFontName | ffVertAlign);
    // A grayed box keeps its flag off when another box changes, though the font underlines.
    f.chItalic->click();
    EXPECT_EQ(r.style->FormatFlags(), TFormatFlags(ffBold) | ffItalic | ffHidden | ffFontName | ffVertAlign);
    EXPECT_EQ(r.style->Font()->Style(), fsBold | fsItalic);
    f.ShowStyle();

    // Another style shown selects a listed colour again: the custom entry is reset.
    TSyntaxFormat* plain = r.styles.Add();
    plain->Font()->SetColor(clNavy);
    f.SetStyle(plain);
    EXPECT_EQ(f.cbFontColor->Selected(), clNavy);
    EXPECT_EQ(f.cbFontColor->CustomColor(), clBlack);
    EXPECT_EQ(f.cbBgColor->Selected(), clNone);
}

TEST(SyntStyleFrame, AttributeBoxStatesDecideTheFormatFlags)
{
    using S = Qt::CheckState;
    constexpr S U = Qt::Unchecked, C = Qt::Checked, G = Qt::PartiallyChecked;
    struct Case {
        S bold, italic, underline, strikeOut, hidden, readOnly;
        TFormatFlags flags;  // besides the font flags, which stay as they were
        TFontStyles font;
    } cases[] = {
        {G, G, G, G, G, G, {}, {}},
        {C, U, G, G, G, G, TFormatFlags(ffBold) | ffItalic, fsBold},
        {G, C, C, U, G, G, TFormatFlags(ffItalic) | ffUnderline | ffStrikeOut, fsItalic | fsUnderline},
        {U, U, U, U, U, U, TFormatFlags(0x3F), {}},
        {G, G, G, G, C, U, TFormatFlags(ffHidden) | ffReadOnly, {}},
        {C, C, C, C, G, C, TFormatFlags(ffBold) | ffItalic | ffUnderline | ffStrikeOut | ffReadOnly,
         fsBold | fsItalic | fsUnderline | fsStrikeOut},
    };
    for (const Case& c : cases) {
        StyleRig r;
        TSyntStyleFrame& f = r.frame;
        // Set as the user would leave them, the box that triggers the recomputation last.
        f.chHidden->setCheckState(c.hidden);
        f.chReadOnly->setCheckState(c.readOnly);
        f.chItalic->setCheckState(c.italic);
        f.chUnderline->setCheckState(c.underline);
        f.chStrikeOut->setCheckState(c.strikeOut);
        f.chBold->setCheckState(c.bold == C ? U : C);
        f.chBold->setCheckState(c.bold);
        EXPECT_EQ(r.style->FormatFlags(), c.flags | ffFontName | ffVertAlign) << int(c.flags);
        EXPECT_EQ(r.style->Font()->Style(), c.font) << int(c.flags);
        EXPECT_EQ(r.style->ReadOnly(), c.readOnly == C);
        EXPECT_EQ(r.style->Hidden(), c.hidden == C);
    }
}

TEST(SyntStyleFrame, ThreeStateBoxesCycleUncheckedCheckedGrayed)
{
    StyleRig r;
    TTriStateBox* box = r.frame.chReadOnly;
    box->setCheckState(Qt::Unchecked);
    const Qt::CheckState expected[] = {Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked, Qt::Checked};
    for (Qt::CheckState state : expected) {
        box->click();
        EXPECT_EQ(box->checkState(), state);
    }
    EXPECT_TRUE(r.style->FormatFlags().testFlag(ffReadOnly));
    EXPECT_TRUE(r.style->ReadOnly());
}

TEST(SyntStyleFrame, CustomFontAddsTheFontFlagsAndAnotherTypeKeepsThem)
{
    StyleRig r;
    r.style->SetFormatFlags(ffBold);
    r.frame.cbFormatType->setCurrentIndex(ftCustomFont);
    EXPECT_EQ(r.style->FormatType(), ftCustomFont);
    EXPECT_EQ(r.style->FormatFlags(), TFormatFlags(ffBold) | ffFontName | ffFontSize | ffFontCharset | ffVertAlign);
    r.frame.cbFormatType->setCurrentIndex(ftColor);
    EXPECT_EQ(r.style->FormatType(), ftColor);
    EXPECT_EQ(r.style->FormatFlags(), TFormatFlags(ffBold) | ffFontName | ffFontSize | ffFontCharset | ffVertAlign);
}

TEST(SyntStyleFrame, ControlsAreEnabledByTheStyleType)
{
    struct Case {
        TFormatType type;
        bool fontColor, fontAttr, fontButton;
    } cases[] = {
        {ftCustomFont, true, true, true},
        {ftFontAttr, true, true, false},
        {ftColor, true, false, false},
        {ftBackGround, false, false, false},
    };
    for (const Case& c : cases) {
        StyleRig r;
        TSyntStyleFrame& f = r.frame;
        f.cbFormatType->setCurrentIndex(c.type);
        EXPECT_TRUE(f.cbFormatType->isEnabled());
        EXPECT_TRUE(f.cbBgColor->isEnabled());
        EXPECT_EQ(f.cbFontColor->isEnabled(), c.fontColor) << c.type;
        EXPECT_EQ(f.lbFontColor->isEnabled(), c.fontColor) << c.type;
        for (QWidget* w : std::initializer_list<QWidget*>{f.cbVertAlign, f.lbVertAlign, f.chBold, f.chItalic,
                                                           f.chUnderline, f.chStrikeOut})
            EXPECT_EQ(w->isEnabled(), c.fontAttr) << c.type << " " << w->objectName().toStdString();
        EXPECT_EQ(f.btnFont->isEnabled(), c.fontButton) << c.type;
        EXPECT_EQ(f.cbFontColor->palette().color(QPalette::Base),
                  c.fontColor ? ColorToQColor(clWindow) : f.palette().color(QPalette::Window));
        // The rest is left as it was.
        EXPECT_TRUE(f.chHidden->isEnabled());
        EXPECT_TRUE(f.cbBorderType[0]->isEnabled());
    }

    // "Only Background" with bold set: the bold box is off, and the flag stays as stored.
    StyleRig r;
    r.style->SetFormatType(ftBackGround);
    r.frame.ShowStyle();
    EXPECT_FALSE(r.frame.chBold->isEnabled());
    EXPECT_EQ(r.frame.chBold->checkState(), Qt::Checked);
    EXPECT_TRUE(r.style->FormatFlags().testFlag(ffBold));

    // The type list stays off where types may not change; no style switches everything off.
    r.frame.SetDisableStyle(true);
    EXPECT_FALSE(r.frame.cbFormatType->isEnabled());
    EXPECT_TRUE(r.frame.lbFormatType->isEnabled());
    EXPECT_EQ(r.frame.cbFormatType->palette().color(QPalette::Base), ColorToQColor(clWindow));
    r.frame.SetStyle(nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{r.frame.lbFormatType, r.frame.cbBgColor, r.frame.cbFontColor,
                                                       r.frame.btnFont, r.frame.cbVertAlign})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Without a style the handlers write nothing anywhere.
    r.frame.chMultiLineBorder->click();
    r.frame.chHidden->click();
    EXPECT_TRUE(r.style->MultiLineBorder());
    EXPECT_TRUE(r.style->Hidden());
}

TEST(SyntStyleFrame, ListsAndColourBoxesWriteTheirProperty)
{
    StyleRig r;
    TSyntStyleFrame& f = r.frame;
    f.cbVertAlign->setCurrentIndex(vaTop);
    f.cbChangeCase->setCurrentIndex(ccUpper);
    f.cbBorderType[3]->setCurrentIndex(blDouble);
    f.chMultiLineBorder->click();
    EXPECT_EQ(r.style->VertAlignment(), vaTop);
    EXPECT_EQ(r.style->ChangeCase(), ccUpper);
    EXPECT_EQ(r.style->GetBorderType(3), blDouble);
    EXPECT_FALSE(r.style->MultiLineBorder());

    // A listed colour chosen from the list.
    const int maroon = f.cbBgColor->IndexOfColor(clMaroon);
    ASSERT_GT(maroon, 0);
    f.cbBgColor->setCurrentIndex(maroon);
    Q_EMIT f.cbBgColor->activated(maroon);
    EXPECT_EQ(r.style->BgColor(), clMaroon);
    // System colours are listed by name; border boxes offer no "None".
    EXPECT_GT(f.cbBgColor->IndexOfColor(clBtnFace), 0);
    EXPECT_EQ(f.cbBorderColor[0]->IndexOfColor(clNone), -1);
    EXPECT_GT(f.cbBgColor->IndexOfColor(clNone), 0);

    // The custom entry asks the colour dialog; cancelling keeps the colour chosen before.
    WhenShown<QColorDialog>([](QColorDialog& dlg) {
        dlg.setCurrentColor(QColor(1, 2, 3));
        dlg.accept();
    });
    f.cbBorderColor[2]->setCurrentIndex(TColorBox::CustomIndex);
    Q_EMIT f.cbBorderColor[2]->activated(TColorBox::CustomIndex);
    EXPECT_EQ(r.style->GetBorderColor(2), RGBColor(1, 2, 3));
    EXPECT_EQ(f.cbBorderColor[2]->Selected(), RGBColor(1, 2, 3));
    const int green = f.cbBorderColor[2]->IndexOfColor(clGreen);
    f.cbBorderColor[2]->setCurrentIndex(green);
    Q_EMIT f.cbBorderColor[2]->activated(green);
    WhenShown<QColorDialog>([](QColorDialog& dlg) { dlg.reject(); });
    f.cbBorderColor[2]->setCurrentIndex(TColorBox::CustomIndex);
    Q_EMIT f.cbBorderColor[2]->activated(TColorBox::CustomIndex);
    EXPECT_EQ(r.style->GetBorderColor(2), clGreen);
    EXPECT_EQ(f.cbBorderColor[2]->currentIndex(), green);
}

TEST(SyntStyleFrame, FontDialogChangesTheFontButKeepsColourAndCharset)
{
    StyleRig r;
    r.style->SetFormatType(ftCustomFont);
    r.style->Font()->SetCharset(EASTEUROPE_CHARSET);
    r.frame.ShowStyle();
    ASSERT_TRUE(r.frame.btnFont->isEnabled());
    // The dialog offers the family's own faces: without a slanted one it drops the italic.
    ASSERT_TRUE(QFontDatabase::styles(QStringLiteral("DejaVu Sans Mono")).contains(QStringLiteral("Oblique")))
        << "DejaVu Sans Mono has no oblique face here (fonts-dejavu-extra, scripts/deps/base.txt)";
    WhenShown<QFontDialog>([](QFontDialog& dlg) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(14);
        font.setItalic(true);
        dlg.setCurrentFont(font);
        dlg.accept();
    });
    r.frame.btnFont->click();
    EXPECT_EQ(r.style->Font()->Size(), 14);
    EXPECT_TRUE(r.style->Font()->Style().testFlag(fsItalic));
    EXPECT_EQ(r.style->Font()->Color(), RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(r.style->Font()->Charset(), EASTEUROPE_CHARSET);
    // Shown again: the italic box follows the font.
    EXPECT_EQ(r.frame.chItalic->checkState(), Qt::Checked);

    WhenShown<QFontDialog>([](QFontDialog& dlg) { dlg.reject(); });
    r.frame.btnFont->click();
    EXPECT_EQ(r.style->Font()->Size(), 14);
}
