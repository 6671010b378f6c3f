// "Syntax Highlighting" over copies of the shipped PHP code lexer in a library of its own: the
// dialog edits a working copy shown in its sample, a press in the sample picks the style under
// it and moves nothing, OK hands the copy back and marks the library changed, Cancel leaves the
// lexer's text form as it was; a lexer without styles or sample.

#include "LexerDialogsFixture.h"
#include "WhenShown.h"
#include "editing/dialogs/ecColorBox.h"
#include "editing/dialogs/ecCustomSyntDlg.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_library.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// A library holding one lexer, a copy of a shipped one, not yet changed.
struct OwnLibrary {
    // Declared before the library, whose initializer takes its address.
    TComponent owner;
    TSyntaxManager* library = new TSyntaxManager(&owner);
    TSyntAnalyzer* lexer = nullptr;

    explicit OwnLibrary(const QString& Name = QStringLiteral("Embedded::PHP"))
    {
        lexer = library->AddAnalyzer();
        // When no shipped lexer has this name, the lexer stays as the library made it, and the
        // pointer is still valid. The tests check the content they need before relying on it.
        if (TSyntAnalyzer* shipped = ShippedLibrary::Get().Lexer(Name))
            lexer->Assign(shipped);
        // Cleared last, after the lexer was added and filled, so that a later Modified can only
        // come from what the test does.
        library->SetModified(false);
    }
};

// The lexer as it would be saved. Comparing these bytes covers whatever SaveToStream writes, with
// no need to list the properties.
QByteArray TextForm(TSyntAnalyzer* Lexer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Lexer->SaveToStream(buffer);
    return buffer.data();
}

// Returns -1 when no entry has exactly this name, and the first row when several have it.
int RowOf(const TCustomSyntDlg& Dlg, const QString& StyleName)
{
    const auto found = Dlg.lbElements->findItems(StyleName, Qt::MatchExactly);
    return found.isEmpty() ? -1 : Dlg.lbElements->row(found.first());
}

// The middle of the right half of the character at (Column, Line) of the sample.
QPoint RightHalfOf(TCustomSyntDlg& Dlg, int Column, int Line)
{
    TSyntMemoCore* core = Dlg.SyntaxMemo1->Core();
    const QPoint left = core->CaretToMouse(Column, Line);
    const QPoint right = core->CaretToMouse(Column + 1, Line);
    // A quarter of the character's width back from its right edge, but at least one pixel. For a
    // character from x = 80 to 88 this gives 88 - 2 = 86; for one 3 pixels wide the quarter is 0
    // and 1 is used. Rounding to the nearest caret place would give the next column here, so the
    // presses show that the character under the mouse is what counts.
    return QPoint(right.x() - std::max(1, (right.x() - left.x()) / 4), left.y() + core->DefLineHeight() / 2);
}

void Press(TCustomSyntDlg& Dlg, QPoint At)
{
    // The position is in the coordinates of the viewport, so the click goes there and not to the
    // memo itself.
    QTest::mouseClick(Dlg.SyntaxMemo1->viewport(), Qt::LeftButton, Qt::NoModifier, At);
}

}  // namespace

TEST(SyntHighlighting, OpensOnAWorkingCopyWithTheSampleAndTheFirstStyle)
{
    OwnLibrary lib;
    TSyntAnalyzer* lexer = lib.lexer;
    ASSERT_GT(lexer->Formats()->Count(), 3);
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Syntax Highlighting"));
        TSyntAnalyzer* copy = dlg.Synt();
        EXPECT_NE(copy, lexer);
        // The sample is coloured by the copy, so edits can be shown in it before the lexer itself
        // is touched.
        EXPECT_EQ(dlg.SyntaxMemo1->SyntaxAnalyzer(), copy);
        EXPECT_EQ(dlg.SyntaxMemo1->LinesStrings(), lexer->SampleText()->Strings());
        ASSERT_EQ(dlg.lbElements->count(), lexer->Formats()->Count());
        for (int i = 0; i < dlg.lbElements->count(); ++i)
            EXPECT_EQ(dlg.lbElements->item(i)->text(), lexer->Formats()->Items(i)->DisplayName());
        EXPECT_EQ(dlg.lbElements->currentRow(), 0);
        EXPECT_EQ(dlg.SyntStyleFrame1->Style(), copy->Formats()->Items(0));
        // A style's type is not changed here.
        EXPECT_TRUE(dlg.SyntStyleFrame1->DisableStyle());
        // Fixing the type switches off this one box; the colours stay open to editing.
        EXPECT_FALSE(dlg.SyntStyleFrame1->cbFormatType->isEnabled());
        EXPECT_TRUE(dlg.SyntStyleFrame1->cbBgColor->isEnabled());
        dlg.lbElements->setCurrentRow(2);
        EXPECT_EQ(dlg.SyntStyleFrame1->Style(), copy->Formats()->Items(2));

        // Tab in the sample goes on to the next field and types nothing.
        dlg.activateWindow();
        dlg.SyntaxMemo1->setFocus();
        QApplication::processEvents();
        // The window system may not give the sample the focus. The step is then skipped, while the
        // check of the unchanged text below still runs.
        if (QApplication::focusWidget() == dlg.SyntaxMemo1) {
            QTest::keyClick(dlg.SyntaxMemo1, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), dlg.SyntaxMemo1);
        }
        EXPECT_EQ(dlg.SyntaxMemo1->LinesStrings(), lexer->SampleText()->Strings());
    });
    // The callback presses neither button, so nothing was confirmed.
    EXPECT_FALSE(TCustomSyntDlg::Execute(lexer));
}

TEST(SyntHighlighting, PressingAKeywordSelectsItsStyleAndMovesNothing)
{
    OwnLibrary lib;
    const QStringList sample = lib.lexer->SampleText()->Strings();
    int line = -1;
    // Finds the first line that starts with this declaration, so the test does not depend on where
    // it stands in the sample.
    for (int i = 0; i < sample.size() && line < 0; ++i)
        if (sample[i].startsWith(QStringLiteral("final class ")))
            line = i;
    ASSERT_GE(line, 0) << "the sample declares a class";
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        const int keyword = RowOf(dlg, QStringLiteral("Keyword"));
        // Row 0 is not enough, because it is the row selected at the start and again before the
        // double click. A press that did nothing would then look like a hit.
        ASSERT_GT(keyword, 0);
        TSyntMemoCore* core = dlg.SyntaxMemo1->Core();
        // Puts the caret in a known place away from the line that is pressed, so that any move
        // would show.
        core->SetCaretPos(TCaretPos{2, 1});
        // The last letter of "class", over its right half.
        Press(dlg, RightHalfOf(dlg, 10, line));
        // Counting from 0, "final" takes columns 0 to 4 and "class" 6 to 10. A press at column 10
        // taken for column 11 would fall on the blank after the word and leave row 0 selected.
        EXPECT_EQ(dlg.lbElements->currentRow(), keyword);
        EXPECT_EQ(dlg.SyntStyleFrame1->Style(), dlg.Synt()->Formats()->Items(keyword));
        EXPECT_EQ(core->CaretPos(), (TCaretPos{2, 1})) << "the press moved the caret";
        EXPECT_FALSE(core->HaveSelection());

        // A double click picks too, and selects no word.
        dlg.lbElements->setCurrentRow(0);
        // Column 7 lies inside "class", where a double click in an editor would normally select
        // the word.
        QTest::mouseDClick(dlg.SyntaxMemo1->viewport(), Qt::LeftButton, Qt::NoModifier, RightHalfOf(dlg, 7, line));
        EXPECT_EQ(dlg.lbElements->currentRow(), keyword);
        EXPECT_FALSE(core->HaveSelection());
        EXPECT_EQ(core->CaretPos(), (TCaretPos{2, 1}));
    });
    TCustomSyntDlg::Execute(lib.lexer);
}

TEST(SyntHighlighting, PressesOutsideAStyledTokenChangeNothing)
{
    OwnLibrary lib;
    // In this line "final" takes columns 0 to 4, blanks 5 to 8, "class" 9 to 13 and "A" column 15,
    // so column 6 is a blank and column 16 is the line's end.
    lib.lexer->SampleText()->SetStrings({QStringLiteral("final    class A")});
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        TSyntMemoCore* core = dlg.SyntaxMemo1->Core();
        const QRect area = core->TextArea();
        const int middle = core->CaretToMouse(0, 0).y() + core->DefLineHeight() / 2;
        // Proves first that this spot has a style. The press below the last line uses the same x,
        // so it can fail to pick only because of its height.
        ASSERT_TRUE(dlg.SelectStyleAt(RightHalfOf(dlg, 2, 0))) << "the keyword itself is picked";
        const struct {
            const char* where;
            QPoint at;
        } presses[] = {
            {"the margin left of the text", QPoint(area.left() - 2, middle)},
            {"a blank between tokens", RightHalfOf(dlg, 6, 0)},
            {"past the line's end", QPoint(core->CaretToMouse(16, 0).x() + 40, middle)},
            {"below the last line", QPoint(RightHalfOf(dlg, 2, 0).x(), middle + 3 * core->DefLineHeight())},
        };
        // These two make sure that the outer points really lie where they are meant to: the first
        // inside the window, left of the text, and the last still within the text area.
        ASSERT_GT(area.left(), 2);
        ASSERT_LT(middle + 3 * core->DefLineHeight(), area.bottom());
        for (const auto& p : presses) {
            // Row 3 is set again before each press, so a wrong pick by one press does not carry
            // over into the next case.
            dlg.lbElements->setCurrentRow(3);
            Press(dlg, p.at);
            EXPECT_EQ(dlg.lbElements->currentRow(), 3) << p.where;
            EXPECT_EQ(core->CaretPos(), (TCaretPos{0, 0})) << p.where;
            EXPECT_FALSE(core->HaveSelection()) << p.where;
        }
    });
    TCustomSyntDlg::Execute(lib.lexer);
}

TEST(SyntHighlighting, ChangesShowInTheSampleAndOkHandsThemToTheLexer)
{
    OwnLibrary lib;
    TSyntAnalyzer* lexer = lib.lexer;
    const TColor before = lexer->Formats()->ItemByName(QStringLiteral("Keyword"))->BgColor();
    // With yellow as the old colour, the edit would change nothing and the checks below would pass
    // without it.
    ASSERT_NE(before, clYellow);
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        dlg.lbElements->setCurrentRow(RowOf(dlg, QStringLiteral("Keyword")));
        const QImage plain = dlg.SyntaxMemo1->viewport()->grab().toImage();
        TColorBox* box = dlg.SyntStyleFrame1->cbBgColor;
        box->setCurrentIndex(box->IndexOfColor(clYellow));
        Q_EMIT box->activated(box->currentIndex());
        EXPECT_EQ(dlg.Synt()->Formats()->ItemByName(QStringLiteral("Keyword"))->BgColor(), clYellow);
        EXPECT_EQ(lexer->Formats()->ItemByName(QStringLiteral("Keyword"))->BgColor(), before);
        // The library must not count as changed while the dialog is still open; that happens with
        // OK.
        EXPECT_FALSE(lib.library->Modified());
        // Lets waiting repaints and updates run, so that the second picture is taken after the
        // sample has followed the change.
        QApplication::processEvents();
        EXPECT_NE(dlg.SyntaxMemo1->viewport()->grab().toImage(), plain) << "the sample shows the change";
        dlg.btnOK->click();
    });
    EXPECT_TRUE(TCustomSyntDlg::Execute(lexer));
    EXPECT_EQ(lexer->Formats()->ItemByName(QStringLiteral("Keyword"))->BgColor(), clYellow);
    // Handing the copy back must not lose or alter the lexer's name.
    EXPECT_EQ(lexer->LexerName(), QStringLiteral("Embedded::PHP"));
    EXPECT_TRUE(lib.library->Modified()) << "the library is saved at exit";
}

TEST(SyntHighlighting, CancelAfterColourAndFontChangesLeavesTheLexerByteIdentical)
{
    OwnLibrary lib;
    // A style whose font the dialog lets choose (its type is fixed here).
    lib.lexer->Formats()->Items(1)->SetFormatType(ftCustomFont);
    // The type was changed on the lexer itself, so the mark is cleared again before the dialog
    // opens. The text form is also taken after that change, so both checks at the end tell only of
    // the dialog.
    lib.library->SetModified(false);
    const QByteArray before = TextForm(lib.lexer);
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        TSyntStyleFrame* frame = dlg.SyntStyleFrame1;
        TColorBox* box = frame->cbFontColor;
        box->setCurrentIndex(box->IndexOfColor(clFuchsia));
        Q_EMIT box->activated(box->currentIndex());
        // The font colour was changed on the first style. The font is chosen on the second, the
        // one given a custom font above, so Cancel has to drop edits of two styles.
        dlg.lbElements->setCurrentRow(1);
        ASSERT_TRUE(frame->btnFont->isEnabled());
        WhenShown<QFontDialog>([](QFontDialog& fonts) {
            fonts.setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 19));
            fonts.accept();
        });
        frame->btnFont->click();
        EXPECT_EQ(frame->Style()->Font()->Size(), 19);
        frame->chUnderline->setCheckState(Qt::Checked);
        dlg.btnCancel->click();
    });
    EXPECT_FALSE(TCustomSyntDlg::Execute(lib.lexer));
    EXPECT_EQ(TextForm(lib.lexer), before);
    EXPECT_FALSE(lib.library->Modified());
}

TEST(SyntHighlighting, ALexerWithoutStylesOrSample)
{
    TSyntAnalyzer bare;
    bare.SetLexerName(QStringLiteral("Pusty"));
    // Makes sure that no style is left, whatever a new analyzer starts with.
    bare.Formats()->Clear();
    WhenShown<TCustomSyntDlg>([&](TCustomSyntDlg& dlg) {
        EXPECT_EQ(dlg.lbElements->count(), 0);
        EXPECT_EQ(dlg.SyntStyleFrame1->Style(), nullptr);
        EXPECT_FALSE(dlg.SyntStyleFrame1->cbBgColor->isEnabled());
        EXPECT_EQ(dlg.SyntaxMemo1->Core()->TextLength(), 0);
        // A press in an empty sample finds no token, and the list has no row to select, so the
        // current row has to stay at -1.
        Press(dlg, dlg.SyntaxMemo1->Core()->TextArea().center());
        EXPECT_EQ(dlg.lbElements->currentRow(), -1);
        dlg.btnOK->click();
    });
    // OK counts as confirmed even with nothing to edit, and the copy handed back still has its
    // name.
    EXPECT_TRUE(TCustomSyntDlg::Execute(&bare));
    EXPECT_EQ(bare.LexerName(), QStringLiteral("Pusty"));
    // No callback is set for this call, so it has to return by itself without waiting for a dialog
    // to be closed.
    EXPECT_FALSE(TCustomSyntDlg::Execute(nullptr));
}
