// Finding in an editor: the search operations from the caret, the scope of a run
// (selection, column block, caret), selecting and marking, continuing from the start,
// the reports, the editor's find commands and how the options window is filled.

#include "TextFinderFixture.h"

#include <gtest/gtest.h>

namespace {

using F = TTextFinder;
using namespace ecSyntMemoTypes;

// Gives tests the filling step the options window runs.
class FillProbe : public TSyntFindDialog {
public:
    // Fills with no form, so a test reads the outcome from the dialog's own FindText and Flags.
    void Fill() { OptionsToForm(nullptr); }
};

TEST(TextFinderRun, OneCharacterBackwardsThenNotFoundOrCycling)
{
    for (bool cycle : {false, true}) {
        FindRig rig(QStringLiteral("x x x"));
        rig.dialog.SetFindText(QStringLiteral("x"));
        rig.dialog.SetCycleSearch(cycle);
        // At the end of the text, so all three matches, at 0, 2 and 4, lie behind the caret.
        rig.editor.SetCaretStrPos(5);
        std::vector<int> carets;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(rig.dialog.FindPrev());
            carets.push_back(rig.editor.CaretStrPos());
        }
        EXPECT_EQ(carets, (std::vector<int>{4, 2, 0}));
        // Each single step replaces the mark of the one before, so only the last match is left
        // marked.
        EXPECT_EQ(rig.Marks(), (std::vector<std::pair<int, int>>{{0, 1}}));
        if (cycle) {
            EXPECT_TRUE(rig.dialog.FindPrev());
            // With nothing before 0 the search goes round to the last match at 4. No question text
            // has been set, so it does so without asking.
            EXPECT_EQ(rig.editor.CaretStrPos(), 4);
            EXPECT_TRUE(rig.Messages(QStringLiteral("box")).isEmpty());
        } else {
            EXPECT_FALSE(rig.dialog.FindPrev());
            EXPECT_EQ(rig.Messages(QStringLiteral("box")),
                      QStringList{QStringLiteral("Szukana fraza 'x' nie została znaleziona.")});
        }
    }
}

TEST(TextFinderRun, OverlappingTextStepsByWholeMatchesInEitherDirection)
{
    FindRig rig(QStringLiteral("aaaa"));
    rig.dialog.SetFindText(QStringLiteral("aa"));
    rig.dialog.SetSelectResult(true);
    // "aa" also fits at 1. Going back from 4, the steps have to be 2 and then 0, never 1, which
    // would overlap the match just found.
    rig.editor.SetCaretStrPos(4);
    ASSERT_TRUE(rig.dialog.FindPrev());
    EXPECT_EQ(rig.editor.SelStart(), 2);
    EXPECT_EQ(rig.editor.CaretStrPos(), 2);  // backwards the caret rests at the start
    ASSERT_TRUE(rig.dialog.FindPrev());
    EXPECT_EQ(rig.editor.SelStart(), 0);
    EXPECT_FALSE(rig.dialog.FindPrev());  // nothing before the start of the text

    ASSERT_TRUE(rig.dialog.FindFirst());
    // The caret already stands at 0 after the backward steps, and the match there is found again
    // from the front.
    EXPECT_EQ(rig.editor.SelStart(), 0);
    EXPECT_EQ(rig.editor.SelLength(), 2);
    EXPECT_EQ(rig.editor.CaretStrPos(), 2);  // forwards after the match
    ASSERT_TRUE(rig.dialog.FindNext());
    EXPECT_EQ(rig.editor.SelStart(), 2);
    // The caret is at 4, the end of the text, after the match at 2.
    EXPECT_FALSE(rig.dialog.FindNext());
}

TEST(TextFinderRun, SelectionScopeHoldsPlainMatchesButNotExpressionEnds)
{
    FindRig rig(QStringLiteral("abcabcab"), F::ftSelectedText | F::ftEntireScope);
    // "bc" stands at 1 and at 4; the second runs from 4 to 6 and crosses the end at 5.
    rig.editor.SetSelection(0, 5, false);  // "abcab"
    rig.dialog.SetFindText(QStringLiteral("bc"));
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.dialog.SearchCount(), 1);  // the "bc" at 4 would end past the selection

    // Selected again so that the second run has the same scope, whatever the first one left
    // selected.
    rig.editor.SetSelection(0, 5, false);
    rig.dialog.SetFindText(QStringLiteral("ca\\w*"));
    rig.dialog.SetFlags(rig.dialog.Flags() | F::ftRegularExpr);
    ASSERT_TRUE(rig.dialog.Execute(false));
    // The match starts inside the selection and runs on to the end of the text at 8. A replace run
    // leaves such a match alone; finding accepts it.
    EXPECT_EQ(rig.Marks(), (std::vector<std::pair<int, int>>{{2, 8}}));  // finding keeps the whole match
}

TEST(TextFinderRun, ColumnBlockNeverFindsOutsideItsColumnsAndIgnoresTheCaret)
{
    FindRig rig(QStringLiteral("ab ab\r\nab ab\r\nab xx"), F::ftSelectedText);
    rig.editor.SetCaretStrPos(18);  // no effect on a block
    rig.editor.SetOptions(rig.editor.Options() | soEnableBlockSel);
    // Columns 3 and 4 of all three lines. The lines start at 0, 7 and 14, so "ab" is found at 3
    // and 10, while the last line has "xx" there.
    rig.editor.SetSelRect(QRect(QPoint(3, 0), QPoint(5, 2)));
    // An ordinary selection over the same corners would also take in the "ab" at 7 and 14, so the
    // block mode has to be certain before counting.
    ASSERT_EQ(rig.editor.SelectMode(), msColumn);
    rig.dialog.SetFindText(QStringLiteral("ab"));
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.dialog.SearchCount(), 2);
    EXPECT_EQ(rig.Marks(), (std::vector<std::pair<int, int>>{{3, 5}, {10, 12}}));
}

TEST(TextFinderRun, CaretCutsASingleRangeUnlessTheEntireScopeIsAsked)
{
    FindRig rig(QStringLiteral("ab ab ab"));
    rig.dialog.SetFindText(QStringLiteral("ab"));
    // The caret is at the end of the second match: one match lies ahead of it and two behind.
    rig.editor.SetCaretStrPos(5);
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.dialog.SearchCount(), 1);
    // The run before has moved the caret, so it is put back to cut the text at the same place.
    rig.editor.SetCaretStrPos(5);
    rig.dialog.SetFlags(F::ftBackward);
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.dialog.SearchCount(), 2);
    // Replaces the flags as a whole, so the backward direction is dropped too.
    rig.dialog.SetFlags(F::ftEntireScope);
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.dialog.SearchCount(), 3);
}

TEST(TextFinderRun, EmptyMatchesAdvanceOneCharacterEach)
{
    FindRig rig(QStringLiteral("ab"), F::ftRegularExpr);
    // x* can match without taking a character at offsets 0, 1 and 2, yet two matches are expected:
    // one for each character.
    rig.dialog.SetFindText(QStringLiteral("x*"));
    EXPECT_TRUE(rig.dialog.FindAll());
    EXPECT_EQ(rig.dialog.SearchCount(), 2);
    // Searching again from the same place does not stop on the same empty match.
    rig.editor.SetCaretStrPos(0);
    ASSERT_TRUE(rig.dialog.FindNext());
    const int first = rig.editor.CaretStrPos();
    ASSERT_TRUE(rig.dialog.FindNext());
    // If the caret stayed where it was, repeated searching would never get past this spot.
    EXPECT_GT(rig.editor.CaretStrPos(), first);
}

TEST(TextFinderRun, FindAllWithoutJumpMarksEveryMatchAndLeavesTheCaret)
{
    FindRig rig(QStringLiteral("ab xab ab"));
    rig.dialog.SetFindText(QStringLiteral("ab"));
    rig.dialog.SetNoJumpToFirst(true);
    // This selection is not a scope, because the selected-text flag is off. The match at 0 starts
    // before it and still has to be marked.
    rig.editor.SetSelection(1, 2, false);
    const int caret = rig.editor.CaretStrPos();
    EXPECT_TRUE(rig.dialog.FindAll());
    EXPECT_EQ(rig.editor.CaretStrPos(), caret);
    EXPECT_EQ(rig.editor.SelStart(), 1);
    EXPECT_EQ(rig.editor.SelLength(), 2);
    // The middle match sits inside "xab": without an option for whole words, part of a word
    // counts.
    EXPECT_EQ(rig.Marks(), (std::vector<std::pair<int, int>>{{0, 2}, {4, 6}, {7, 9}}));
    EXPECT_EQ(rig.dialog.SearchCount(), 3);
}

TEST(TextFinderRun, ContinuingFromTheStartIsDecidedByHandlerOrQuestion)
{
    FindRig rig(QStringLiteral("ab ab"));
    rig.dialog.SetFindText(QStringLiteral("ab"));
    // Behind the last match, so a forward search can succeed only by going on from the start.
    rig.editor.SetCaretStrPos(5);
    EXPECT_FALSE(rig.dialog.FindNext());
    EXPECT_EQ(rig.Messages(QStringLiteral("box")).size(), 1);

    bool asked = false;
    // The handler decides through the reference, and the search goes on without showing a question
    // box.
    rig.dialog.OnNeedCycleSearch = [&](TSyntFindDialog*, bool& go) {
        asked = true;
        go = true;
    };
    EXPECT_TRUE(rig.dialog.FindNext());
    EXPECT_TRUE(asked);
    EXPECT_EQ(rig.editor.CaretStrPos(), 2);

    // Taken away so that the decision falls to the question text set below.
    rig.dialog.OnNeedCycleSearch = nullptr;
    rig.dialog.SetCycleSearch(true);
    rig.dialog.SetCycleSearchMsg(QStringLiteral("Od początku?"));
    // The continued search left the caret at 2; from there the second match would be found without
    // any question.
    rig.editor.SetCaretStrPos(5);
    rig.app.answers = {mrNo};
    EXPECT_FALSE(rig.dialog.FindNext());
    rig.app.answers = {mrYes};
    // Needs no new caret position: the declined search left the caret at the end, so the question
    // comes up again.
    EXPECT_TRUE(rig.dialog.FindNext());
    // The first search's not-found report, then each question; declining ends as not found.
    const QString notFound = QStringLiteral("Szukana fraza 'ab' nie została znaleziona.");
    const QString question = QStringLiteral("Od początku?");
    EXPECT_EQ(rig.Messages(QStringLiteral("box")), (QStringList{notFound, question, notFound, question}));
}

TEST(TextFinderRun, BadInputIsReportedAndChangesNothing)
{
    // No text: nothing found, nothing changed.
    FindRig rig(QStringLiteral("abc"));
    EXPECT_FALSE(rig.dialog.FindNext());
    EXPECT_FALSE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));

    // A broken expression: the engine's complaint, not a claim that the text was searched.
    FindRig bad(QStringLiteral("a(b"), F::ftRegularExpr);
    bad.dialog.SetFindText(QStringLiteral("a(b"));
    EXPECT_FALSE(bad.dialog.FindNext());
    EXPECT_FALSE(bad.dialog.Execute(true));
    // One complaint for each of the two calls.
    EXPECT_EQ(bad.Messages(QStringLiteral("error")).size(), 2);
    EXPECT_TRUE(bad.Messages(QStringLiteral("box")).isEmpty());

    // A runaway expression on 100 KB ends with a message.
    FindRig slow(QString(100 * 1024, QLatin1Char('x')), F::ftRegularExpr | F::ftEntireScope);
    slow.dialog.SetFindText(QStringLiteral("(x+x+)+y"));
    EXPECT_FALSE(slow.dialog.Execute(true));
    ASSERT_EQ(slow.Messages(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(slow.Messages(QStringLiteral("error"))[0].contains(QStringLiteral("zbyt złożone")));
}

TEST(TextFinderRun, NotFoundShowsTheSearchTextAsItIsNotAsMarkup)
{
    FindRig rig(QStringLiteral("abc"));
    rig.dialog.SetFindText(QStringLiteral("<b>x</b> & <i>"));
    EXPECT_FALSE(rig.dialog.FindNext());
    ASSERT_EQ(rig.app.messages.size(), 1u);
    EXPECT_EQ(rig.app.messages[0].kind, QStringLiteral("box"));
    EXPECT_TRUE(rig.app.messages[0].body.contains(QStringLiteral("<b>x</b> & <i>")));
    // The body is the same either way; only this flag makes the tags appear as typed.
    EXPECT_FALSE(rig.app.messages[0].html);
}

TEST(TextFinderRun, KeepSelectionLeavesTheSelectionWhileTheCaretMoves)
{
    FindRig rig(QStringLiteral("one two one"));
    rig.dialog.SetFindText(QStringLiteral("one"));
    rig.dialog.SetKeepSelection(true);
    // Without persistent blocks a moving caret would normally drop the selection, so its survival
    // below is due to the dialog's setting.
    rig.editor.SetOptions(rig.editor.Options() & ~TSyntaxMemoOptions(soPersistentBlocks));
    rig.editor.SetSelection(4, 3, false);
    ASSERT_TRUE(rig.dialog.FindNext());
    // The selected "two" lies between the matches; the next one runs from 8 to 11 and the caret
    // goes behind it.
    EXPECT_EQ(rig.editor.CaretStrPos(), 11);
    EXPECT_EQ(rig.editor.SelStart(), 4);
    EXPECT_EQ(rig.editor.SelLength(), 3);
    // Keeping the selection must not leave the editor's own option switched on.
    EXPECT_FALSE(rig.editor.Options().testFlag(soPersistentBlocks));
}

TEST(TextFinderRun, EditorCommandsReachTheDialogOfTheirEditorOnly)
{
    FindRig rig(QStringLiteral("ab ab"));
    rig.dialog.SetFindText(QStringLiteral("ab"));
    rig.editor.ExecCommand(601);  // find next
    EXPECT_EQ(rig.editor.CaretStrPos(), 2);

    GuardedEditor other;
    other.SetText(QStringLiteral("xx ab"));
    rig.dialog.SetControl(&other);
    rig.editor.ExecCommand(601);
    // Had the command still reached the dialog, the caret would have moved to 5, behind the second
    // match.
    EXPECT_EQ(rig.editor.CaretStrPos(), 2);  // no longer listed there
    other.ExecCommand(601);
    EXPECT_EQ(other.CaretStrPos(), 5);
    // The second editor is destroyed before the rig, so this also makes sure the dialog no longer
    // has it as its control by then.
    rig.dialog.SetControl(nullptr);
    EXPECT_EQ(other.FindDialog(false), nullptr);
}

TEST(TextFinderRun, WindowFillsFromTheEditorUnlessTheTextWasPreset)
{
    FakeAppServices app;
    GuardedEditor editor;
    editor.SetText(QStringLiteral("hello world\r\nsecond"));
    FillProbe dialog;
    dialog.SetControl(&editor);
    // Supplies the result itself. Cancel shows that a dismissed dialog also ends the protection of
    // a preset text.
    dialog.OnShowDialog = [](TBaseFindDialog*, int& result) { result = mrCancel; };

    // Inside "world", which starts at 6; the filling takes the whole word round the caret.
    editor.SetCaretStrPos(7);
    dialog.Fill();
    EXPECT_EQ(dialog.FindText(), QStringLiteral("world"));

    dialog.SetFindText(QStringLiteral("preset"));  // a caller's text survives the filling
    dialog.Fill();
    EXPECT_EQ(dialog.FindText(), QStringLiteral("preset"));
    dialog.ShowDialog();  // ... until the window has been shown once
    dialog.Fill();
    EXPECT_EQ(dialog.FindText(), QStringLiteral("world"));

    // A selection within one line becomes the search text and does not limit the scope.
    editor.SetSelection(0, 5, false);
    dialog.Fill();
    EXPECT_EQ(dialog.FindText(), QStringLiteral("hello"));
    EXPECT_FALSE(dialog.Flags().testFlag(F::ftSelectedText));

    // Runs from 6 to 16, over "world", the CR LF and "sec".
    editor.SetSelection(6, 10, false);  // over a line break: a scope, not a text
    dialog.Fill();
    EXPECT_TRUE(dialog.FindText().isEmpty());
    EXPECT_TRUE(dialog.Flags().testFlag(F::ftSelectedText));
    // The entire scope is set as well, so the caret cannot cut the selected range short.
    EXPECT_TRUE(dialog.Flags().testFlag(F::ftEntireScope));
}

}  // namespace
