// "Editor Options" over an editor control on the offscreen platform: what it shows is what the
// editor has, OK writes every value and keeps options without a box, Cancel writes nothing
// (fonts included), refused tab stops keep the dialog open and the editor untouched, and an
// editor without text margins or with a numbering style of its own.

#include "LexerDialogsFixture.h"
#include "WhenShown.h"
#include "editing/dialogs/EditingDialogs.h"
#include "editing/dialogs/ecColorBox.h"
#include "editing/dialogs/ecCustSyntMemoDlg.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTabList.h"
#include "editor/ecTextMargins.h"
#include "platform/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Every value the dialog edits, as readable lines, so a difference names the value.
QStringList Values(const TCustomSyntaxMemo& m)
{
    // A font counts as unchanged when its name, height and style set are equal; nothing else about
    // it enters the comparison.
    auto font = [](const TFont* f) {
        return QStringLiteral("%1 %2 %3").arg(f->Name()).arg(f->Height()).arg(int(f->Style()));
    };
    // The lines come in a fixed order, so two snapshots can be compared as whole lists. Options is
    // printed in hexadecimal, where one lost or added bit changes a single digit. A value left out
    // here would escape every test that compares snapshots.
    return {
        QStringLiteral("Options=%1").arg(uint(m.Options()), 0, 16),
        QStringLiteral("ReplaceMode=%1").arg(m.ReplaceMode()),
        QStringLiteral("WordWrap=%1").arg(m.WordWrap()),
        QStringLiteral("Gutter.Visible=%1").arg(m.Gutter()->Visible()),
        QStringLiteral("Gutter.Color=%1").arg(m.Gutter()->Color().Value()),
        QStringLiteral("Gutter.Width=%1").arg(m.Gutter()->Width()),
        QStringLiteral("ShowRightMargin=%1").arg(m.ShowRightMargin()),
        QStringLiteral("RightMarginColor=%1").arg(m.RightMarginColor().Value()),
        QStringLiteral("RightMargin=%1").arg(m.RightMargin()),
        QStringLiteral("Font=%1").arg(font(m.Font())),
        QStringLiteral("LineNumbers.Font=%1").arg(font(m.LineNumbers()->Font())),
        QStringLiteral("LineNumbers.Visible=%1").arg(m.LineNumbers()->Visible()),
        QStringLiteral("LineNumbers.NumberingStyle=%1").arg(int(m.LineNumbers()->NumberingStyle())),
        QStringLiteral("Color=%1").arg(m.Color().Value()),
        QStringLiteral("UndoLimit=%1").arg(m.UndoLimit()),
        QStringLiteral("TabList=%1").arg(m.TabList()->AsString()),
        QStringLiteral("TabMode=%1").arg(int(m.TabMode())),
        QStringLiteral("CollapseLevel=%1").arg(m.CollapseLevel()),
        QStringLiteral("BlockIndent=%1").arg(m.BlockIndent()),
    };
}

// The function returns void because ASSERT_GE leaves with a bare return. That return ends only
// this helper: for a colour the box does not list, the calling test is marked failed but runs on
// with the box unchanged.
void Choose(TColorBox* Box, TColor Color)
{
    const int index = Box->IndexOfColor(Color);
    ASSERT_GE(index, 0);
    Box->setCurrentIndex(index);
}

// An editor with values away from every default.
void Customise(TSyntaxMemo& m)
{
    // The first flag is converted to the set type so that the following | operators combine sets.
    // soAutoSelect is included because the dialog has no box for it, which lets a test see whether
    // OK preserves it.
    m.SetOptions(TSyntaxMemoOptions(soAutoSelect) | soSmartCaret | soGroupRedo);
    m.SetReplaceMode(true);
    m.Gutter()->SetColor(clYellow);
    m.Gutter()->SetWidth(44);
    m.SetShowRightMargin(true);
    m.SetRightMarginColor(clRed);
    m.SetRightMargin(100);
    m.SetUndoLimit(77);
    m.TabList()->SetAsString(QStringLiteral("3 7"));
    m.SetTabMode(tmSmartTab);
    m.SetCollapseLevel(2);
    m.SetBlockIndent(5);
    m.LineNumbers()->SetVisible(true);
    m.LineNumbers()->SetNumberingStyle(lsEach5);
    m.SetColor(clInfoBk);
}

}  // namespace

TEST(EditorOptionsDialog, ShowsTheEditorsValuesWithTheirHints)
{
    // The dialog is filled by LoadFrom and never shown, so its widgets can be read at once without
    // a modal loop.
    TSyntaxMemo memo;
    Customise(memo);
    TCustSyntMemoDlg dlg;
    dlg.LoadFrom(&memo);

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Editor Options"));
    ASSERT_EQ(dlg.OptionBoxes.size(), 33u);
    // Comparing the two truth values checks both directions: "Fixed line height" must have no
    // hint, and every other box must have one.
    for (QCheckBox* box : dlg.OptionBoxes)
        EXPECT_EQ(box->toolTip().isEmpty(), box->text() == QStringLiteral("Fixed line height")) << box->text().toStdString();
    // An option without a box yields null, so the tests may dereference OptionBox only for options
    // that have one.
    EXPECT_EQ(dlg.OptionBox(soAutoSelect), nullptr);
    // BoxedOptions is the mask of bits the dialog may change. Bits outside it have to be carried
    // over from the editor when the values are written.
    EXPECT_EQ(dlg.BoxedOptions(), TSyntaxMemoOptions(~0u) & ~TSyntaxMemoOptions(soAutoSelect));
    EXPECT_EQ(dlg.OptionBox(soHideCursorOnType)->toolTip(),
              QStringLiteral("Hides mouse cursor when user type text and mouse cursor within client area."));
    // Customise sets the first two options and leaves out the last two, so both checked and
    // unchecked boxes are covered.
    for (TSyntaxMemoOption o : {soSmartCaret, soGroupRedo, soDragText, soAutoIndentMode})
        EXPECT_EQ(dlg.OptionBox(o)->isChecked(), memo.Options().testFlag(o)) << uint(o);
    EXPECT_TRUE(dlg.cbReplaceMode->isChecked());
    EXPECT_FALSE(dlg.cbWordWrap->isChecked());
    EXPECT_EQ(dlg.cbGutterColor->Selected(), clYellow);
    EXPECT_EQ(dlg.seGutterWidth->value(), 44);
    EXPECT_TRUE(dlg.cbRightMarginVisible->isChecked());
    EXPECT_EQ(dlg.cbRightMarginColor->Selected(), clRed);
    EXPECT_EQ(dlg.seRightMargin->value(), 100);
    EXPECT_EQ(dlg.seUndoLimit->value(), 77);
    EXPECT_EQ(dlg.edTabStops->text(), QStringLiteral("3 7"));
    EXPECT_EQ(dlg.cbTabMode->currentText(), QStringLiteral("Smart Tab"));
    EXPECT_EQ(dlg.seCollapseLevel->value(), 2);
    EXPECT_EQ(dlg.seBlockIndent->value(), 5);
    EXPECT_EQ(dlg.cbNumberingStyle->currentText(), QStringLiteral("Each 5"));
    EXPECT_EQ(dlg.cbBackColor->Selected(), clInfoBk);
    EXPECT_EQ(dlg.btnEditorFont->font().family(), memo.Font()->ToQFont().family());
    EXPECT_EQ(dlg.btnLineNumbersFont->font().pixelSize(), memo.LineNumbers()->Font()->ToQFont().pixelSize());
}

TEST(EditorOptionsDialog, OkWithoutChangesKeepsEveryOptionSetAutoSelectIncluded)
{
    // This test goes through the free function ExecuteCustSyntMemoDlg rather than the dialog
    // class, so the dialogs are registered first. The registration is global, and the null
    // registration at the end keeps it from reaching later tests.
    RegisterEditingDialogs();
    TSyntaxMemo memo;
    Customise(memo);
    // The empty set, the full set and each of the 32 single bits make 34 rounds. A box tied to the
    // wrong option shows up in a single-bit round as a bit that moved, which the full set alone
    // would hide.
    QList<TSyntaxMemoOptions> sets = {TSyntaxMemoOptions(), TSyntaxMemoOptions(~0u)};
    for (int bit = 0; bit < 32; ++bit)
        sets << TSyntaxMemoOptions(1u << bit);
    for (TSyntaxMemoOptions set : sets) {
        memo.SetOptions(set);
        // The snapshot is taken after SetOptions, so the comparison is with what the editor holds,
        // not with what was asked of it.
        const QStringList before = Values(memo);
        // The action must be armed before the call below, because that call does not return until
        // the dialog has been closed.
        WhenShown<TCustSyntMemoDlg>([](TCustSyntMemoDlg& dlg) { dlg.btnOK->click(); });
        EXPECT_TRUE(ExecuteCustSyntMemoDlg(&memo));
        EXPECT_EQ(Values(memo), before);
    }
    RegisterEditingServices(nullptr);
}

TEST(EditorOptionsDialog, OkWritesEveryValue)
{
    TSyntaxMemo memo;
    Customise(memo);
    TFont chosen;
    chosen.SetName(QStringLiteral("DejaVu Sans"));
    // A negative height gives the size in pixels: -20 here is the pixel size 20 checked on the
    // button later.
    chosen.SetHeight(-20);
    const int heightBefore = memo.Font()->Height();
    // If the editor already had this height, the later checks could not tell a written font from
    // an untouched one.
    ASSERT_NE(heightBefore, -20);
    WhenShown<TCustSyntMemoDlg>([&](TCustSyntMemoDlg& dlg) {
        // One option is switched off and another on, while soGroupRedo is left alone and
        // soAutoSelect has no box. The expected set is therefore soAutoSelect, soGroupRedo and
        // soKeepTrailingBlanks.
        dlg.OptionBox(soSmartCaret)->setChecked(false);
        dlg.OptionBox(soKeepTrailingBlanks)->setChecked(true);
        dlg.cbReplaceMode->setChecked(false);
        dlg.cbWordWrap->setChecked(true);
        dlg.cbGutterVisible->setChecked(false);
        Choose(dlg.cbGutterColor, clSilver);
        // A spin box clamps what it is given to its range. Reading 1000 back from the editor
        // therefore also proves that the range reaches that far; the same holds for 1024, 0 and -1
        // below.
        dlg.seGutterWidth->setValue(1000);
        dlg.cbRightMarginVisible->setChecked(false);
        Choose(dlg.cbRightMarginColor, clBlue);
        dlg.seRightMargin->setValue(1024);
        dlg.seUndoLimit->setValue(0);
        // The stops are entered out of order on purpose: the editor must end up with "4 8".
        dlg.edTabStops->setText(QStringLiteral("8 4"));
        dlg.cbTabMode->setCurrentIndex(0);
        dlg.seCollapseLevel->setValue(-1);
        dlg.seBlockIndent->setValue(0);
        dlg.cbLineNumbers->setChecked(false);
        dlg.cbNumberingStyle->setCurrentIndex(1);
        Choose(dlg.cbBackColor, clWhite);
        // The inner action is armed before the click, since the click opens the font dialog and
        // comes back only after that dialog is accepted.
        WhenShown<QFontDialog>([&](QFontDialog& fonts) {
            fonts.setCurrentFont(chosen.ToQFont());
            fonts.accept();
        });
        dlg.btnEditorFont->click();
        EXPECT_EQ(dlg.btnEditorFont->font().pixelSize(), 20) << "the button shows the font it will write";
        EXPECT_EQ(memo.Font()->Height(), heightBefore) << "nothing reaches the editor before OK";
        dlg.btnOK->click();
    });
    ASSERT_TRUE(TCustSyntMemoDlg::Execute(&memo));

    EXPECT_EQ(memo.Options(), TSyntaxMemoOptions(soAutoSelect) | soGroupRedo | soKeepTrailingBlanks);
    EXPECT_FALSE(memo.ReplaceMode());
    EXPECT_TRUE(memo.WordWrap());
    EXPECT_FALSE(memo.Gutter()->Visible());
    EXPECT_EQ(memo.Gutter()->Color(), clSilver);
    EXPECT_EQ(memo.Gutter()->Width(), 1000);
    EXPECT_FALSE(memo.ShowRightMargin());
    EXPECT_EQ(memo.RightMarginColor(), clBlue);
    EXPECT_EQ(memo.RightMargin(), 1024);
    EXPECT_EQ(memo.UndoLimit(), 0);
    EXPECT_EQ(memo.TabList()->AsString(), QStringLiteral("4 8"));
    EXPECT_EQ(memo.TabMode(), tmTabChar);
    EXPECT_EQ(memo.CollapseLevel(), -1);
    EXPECT_EQ(memo.BlockIndent(), 0);
    EXPECT_FALSE(memo.LineNumbers()->Visible());
    EXPECT_EQ(memo.LineNumbers()->NumberingStyle(), lsBDS);
    EXPECT_EQ(memo.Color(), clWhite);
    EXPECT_EQ(memo.Font()->Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(memo.Font()->Height(), -20);
}

TEST(EditorOptionsDialog, CancelAfterChangingFontsChangesNothing)
{
    TSyntaxMemo memo;
    Customise(memo);
    const QStringList before = Values(memo);
    WhenShown<TCustSyntMemoDlg>([](TCustSyntMemoDlg& dlg) {
        // Each click opens a font dialog of its own, so the action is armed again for each button.
        for (QPushButton* button : {dlg.btnEditorFont, dlg.btnLineNumbersFont}) {
            WhenShown<QFontDialog>([](QFontDialog& fonts) {
                QFont f(QStringLiteral("DejaVu Serif"));
                f.setPixelSize(31);
                f.setBold(true);
                fonts.setCurrentFont(f);
                fonts.accept();
            });
            button->click();
        }
        // The pixel size 31 arrives as height -31 in fonts the dialog holds itself. This shows the
        // change was really made, so the unchanged editor afterwards is due to Cancel and not to a
        // choice that never took effect.
        EXPECT_EQ(dlg.EditorFont()->Height(), -31);
        EXPECT_EQ(dlg.LineNumbersFont()->Height(), -31);
        dlg.cbWordWrap->setChecked(true);
        dlg.btnCancel->click();
    });
    EXPECT_FALSE(TCustSyntMemoDlg::Execute(&memo));
    EXPECT_EQ(Values(memo), before);
}

TEST(EditorOptionsDialog, RefusedTabStopsKeepTheDialogOpenAndTheEditorAsItWas)
{
    // The duplicate is tested both side by side and with another stop between, so comparing
    // neighbours in the order typed would not be enough. The last text exceeds the largest 32-bit
    // integer, 2147483647.
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"4 4", "Duplicate tab position"},
        {"2 9 2", "Duplicate tab position"},
        {"99999999999", "'99999999999' is not a valid integer value"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        TSyntaxMemo memo;
        Customise(memo);
        const QStringList before = Values(memo);
        // The collector has to exist before the dialog runs, because the refusal is reported while
        // Execute is still on the stack.
        ReportedErrors errors;
        bool stayedOpen = false;
        WhenShown<TCustSyntMemoDlg>([&](TCustSyntMemoDlg& dlg) {
            // Changes on every side of the tab stops, so a half-written editor would show.
            dlg.OptionBox(soSmartCaret)->setChecked(false);
            dlg.cbReplaceMode->setChecked(false);
            dlg.seUndoLimit->setValue(5);
            dlg.cbWordWrap->setChecked(true);
            dlg.edTabStops->setText(QString::fromLatin1(r.text));
            dlg.btnOK->click();
            // Visibility is recorded between the two clicks, as it can no longer be observed once
            // Execute returns. The Cancel that follows is needed to end the modal loop after the
            // refused OK.
            stayedOpen = dlg.isVisible();
            dlg.btnCancel->click();
        });
        EXPECT_FALSE(TCustSyntMemoDlg::Execute(&memo));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(errors.messages, QStringList{QString::fromLatin1(r.message)});
        EXPECT_EQ(Values(memo), before);

        // Written directly, the values are checked before any is written.
        TCustSyntMemoDlg dlg;
        dlg.LoadFrom(&memo);
        dlg.cbWordWrap->setChecked(true);
        dlg.edTabStops->setText(QString::fromLatin1(r.text));
        // Called directly, ApplyTo passes the exception to its caller; behind the OK button the
        // same refusal became a reported message and an open dialog.
        EXPECT_THROW(dlg.ApplyTo(&memo), Exception);
        EXPECT_EQ(Values(memo), before);
    }

    // Anything else is read as the tab list reads it: no digits, no stops.
    TSyntaxMemo memo;
    TCustSyntMemoDlg dlg;
    dlg.LoadFrom(&memo);
    dlg.edTabStops->setText(QStringLiteral("x"));
    dlg.ApplyTo(&memo);
    EXPECT_EQ(memo.TabList()->Count(), 0);
}

TEST(EditorOptionsDialog, AnEditorWithoutTextMarginsShowsAndKeepsNone)
{
    TSyntaxMemo memo;
    // With no margin in the list there is nothing to read the three margin values from, so the
    // dialog falls back to unchecked, black and 0.
    memo.TextMargins()->Clear();
    TCustSyntMemoDlg dlg;
    dlg.LoadFrom(&memo);
    EXPECT_FALSE(dlg.cbRightMarginVisible->isChecked());
    EXPECT_EQ(dlg.cbRightMarginColor->Selected(), clBlack);
    EXPECT_EQ(dlg.seRightMargin->value(), 0);
    // The margin boxes still take input, but ApplyTo must not create a margin from it: the count
    // stays 0 and ShowRightMargin stays false.
    dlg.cbRightMarginVisible->setChecked(true);
    dlg.seRightMargin->setValue(80);
    dlg.cbWordWrap->setChecked(true);
    dlg.ApplyTo(&memo);
    EXPECT_EQ(memo.TextMargins()->Count(), 0);
    EXPECT_FALSE(memo.ShowRightMargin());
    EXPECT_TRUE(memo.WordWrap()) << "the rest is written all the same";
}

TEST(EditorOptionsDialog, ANumberingStyleOfTheUsersOwnStaysUnlessAnotherIsPicked)
{
    TSyntaxMemo memo;
    memo.LineNumbers()->SetNumberingStyle(lsUser1);
    TCustSyntMemoDlg dlg;
    dlg.LoadFrom(&memo);
    // The list has no entry for lsUser1, so nothing is selected. ApplyTo must take index -1 as
    // "leave the style alone" and not convert it into a style.
    EXPECT_EQ(dlg.cbNumberingStyle->currentIndex(), -1);
    dlg.ApplyTo(&memo);
    EXPECT_EQ(memo.LineNumbers()->NumberingStyle(), lsUser1);
    // With a real index the style is written again, and entry 3 stands for lsOnlyCurent.
    dlg.cbNumberingStyle->setCurrentIndex(3);
    dlg.ApplyTo(&memo);
    EXPECT_EQ(memo.LineNumbers()->NumberingStyle(), lsOnlyCurent);
}
