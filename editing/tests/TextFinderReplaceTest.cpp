// Replacing in an editor: the question loop and its answers, replacing everything in one
// pass, templates and the replacement handler, refused replacements, the scope limit for
// expression matches, cancelling, a large text, and where the question window goes.

#include "TextFinderFixture.h"

#include <gtest/gtest.h>

namespace {

using F = TTextFinder;
using namespace ecSyntMemoTypes;

// Without the entire-scope flag a run over a single range starts at the caret.
const F::TSearchOptions Whole = F::ftEntireScope;
const F::TSearchOptions Asking = F::ftEntireScope | F::ftPromtOnReplace;

QString Lines3(const char* Line)
{
    // Joins the copies with CR LF and leaves no break at the end: "ab ab" gives lines at offsets
    // 0, 7 and 14 and 19 characters in all.
    const QString l = QString::fromUtf8(Line);
    return l + QStringLiteral("\r\n") + l + QStringLiteral("\r\n") + l;
}

// A column block over the first Columns columns of every line.
void SelectBlock(GuardedEditor& Editor, int Columns, int Lines)
{
    Editor.SetOptions(Editor.Options() | soEnableBlockSel);
    // The right edge is the column after the block and the bottom is the last line itself, so five
    // columns on three lines give the corners (0, 0) and (5, 2).
    Editor.SetSelRect(QRect(QPoint(0, 0), QPoint(Columns, Lines - 1)));
}

TEST(TextFinderReplace, BackwardsNeverReentersAReplacement)
{
    for (bool asking : {true, false}) {
        // The new text holds the search text twice. A backward search that stepped into what it
        // had just inserted would go on replacing and never settle at two.
        ReplaceRig rig(QStringLiteral("a a"), QStringLiteral("a"), QStringLiteral("aa"), (asking ? Asking : Whole) | F::ftBackward);
        rig.prompt.answers = {mrAll};
        // With questions, Execute(false) would stop after one match; the answer All carries the
        // run on to the rest.
        EXPECT_TRUE(rig.dialog.Execute(asking ? false : true));
        EXPECT_EQ(rig.Text(), QStringLiteral("aa aa")) << asking;
        EXPECT_EQ(rig.dialog.ReplacedCount(), 2);
        // All is given at the first question, and the remaining match is replaced without another.
        EXPECT_EQ(rig.prompt.questions.size(), asking ? 1 : 0);
    }
}

TEST(TextFinderReplace, AnsweringNoEverywhereVisitsEachMatchOnce)
{
    for (bool backward : {false, true}) {
        ReplaceRig rig(QStringLiteral("ab ab ab"), QStringLiteral("ab"), QStringLiteral("X"), Asking | (backward ? F::ftBackward : F::TSearchOptions()));
        // Three answers for three matches. A match visited twice would use up the script, get Yes
        // from the prompt and change the text.
        rig.prompt.answers = {mrNo, mrNo, mrNo};
        EXPECT_TRUE(rig.dialog.Execute(true));  // declined matches still count as found
        EXPECT_EQ(rig.Text(), QStringLiteral("ab ab ab"));
        // The matches start at 0, 3 and 6. Forwards the caret stands behind the match at the
        // question, backwards at its start.
        EXPECT_EQ(rig.prompt.caretAt, backward ? (std::vector<int>{6, 3, 0}) : (std::vector<int>{2, 5, 8}));
        EXPECT_EQ(rig.dialog.SearchCount(), 3);
        EXPECT_TRUE(rig.Messages(QStringLiteral("box")).isEmpty());
    }
}

TEST(TextFinderReplace, AllOnTheSecondQuestionCoversTheFollowingBlockLinesAndUndoesAsOne)
{
    ReplaceRig rig(Lines3("ab ab"), QStringLiteral("ab"), QStringLiteral("X"), Asking | F::ftSelectedText);
    SelectBlock(rig.editor, 5, 3);
    // Yes replaces the first match of line one. All, given at the second, covers that match and
    // the four on the two lines below.
    rig.prompt.answers = {mrYes, mrAll};
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.Text(), Lines3("X X"));
    EXPECT_EQ(rig.prompt.questions.size(), 2);
    EXPECT_EQ(rig.prompt.questions[0], QStringLiteral("Replace this occurence of 'ab'?"));
    // One undo step takes back all six replacements, those before the answer All as well as those
    // after it.
    rig.editor.Undo();
    EXPECT_EQ(rig.Text(), Lines3("ab ab"));
}

TEST(TextFinderReplace, TemplatesAndTheHandler)
{
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        bool handler;
        const char* result;
    };
    // In the first row each match is expanded with its own groups: a=b turns into b=a, then c=d
    // into d=c.
    const Case cases[] = {
        {"a=b c=d", "(\\w+)=(\\w+)", "\\2=\\1", false, "b=a d=c"},
        // One digit names a group: \12 is group 1 and a "2"; \0 the whole match.
        {"ab", "(a)(b)", "[\\12|\\0]", false, "[a2|ab]"},
        // The handler's text wins and is expanded afterwards.
        {"ab", "(a)b", "ignored", true, "<a>"},
    };
    for (const Case& c : cases) {
        ReplaceRig rig(QString::fromUtf8(c.text), QString(), QString::fromUtf8(c.with),
                       Whole | F::ftRegularExpr | F::ftReplaceTemplate);
        rig.dialog.SetFindText(QString::fromUtf8(c.find));
        QStringList sources;
        if (c.handler)
            rig.dialog.OnReplaceText = [&](TSyntReplaceDialog*, const QString& source, QString& with) {
                sources << source;
                with = QStringLiteral("<\\1>");
            };
        EXPECT_TRUE(rig.dialog.Execute(true));
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.result)) << c.find;
        if (c.handler) {
            // The handler is called once for the one match, with the text found and not the
            // replacement.
            EXPECT_EQ(sources, QStringList{QStringLiteral("ab")});
        }
    }
    // Without the template option the text goes in as it is.
    ReplaceRig plain(QStringLiteral("ab"), QString(), QStringLiteral("\\1"), Whole | F::ftRegularExpr);
    plain.dialog.SetFindText(QStringLiteral("(a)b"));
    plain.dialog.Execute(true);
    EXPECT_EQ(plain.Text(), QStringLiteral("\\1"));
}

TEST(TextFinderReplace, ForwardRunsReachTheEndOfTheScopeWhateverTheLength)
{
    for (bool asking : {true, false}) {
        // One text shortens the line and one lengthens it, so the scope's end at 8 has to move
        // along. With a fixed end, "aaaa" would push the third match to 10 and lose it, while "b"
        // would pull the fourth to 6 and replace it by mistake.
        for (const char* with : {"b", "aaaa"}) {
            ReplaceRig rig(QStringLiteral("aa aa aa aa"), QStringLiteral("aa"), QString::fromUtf8(with),
                           (asking ? Asking : Whole) | F::ftSelectedText);
            // Covers "aa aa aa" and leaves the fourth pair outside; it has to survive unchanged.
            rig.editor.SetSelection(0, 8, false);
            EXPECT_TRUE(rig.dialog.Execute(true));
            const QString w = QString::fromUtf8(with);
            EXPECT_EQ(rig.Text(), w + QLatin1Char(' ') + w + QLatin1Char(' ') + w + QStringLiteral(" aa"))
                << with << asking;
            EXPECT_EQ(rig.dialog.ReplacedCount(), 3);
        }
    }
}

TEST(TextFinderReplace, RefusedReplacementShiftsNothingAndIsToldApart)
{
    for (bool asking : {true, false}) {
        // A refusal that moved the search on by the new text's length would miss the third.
        ReplaceRig rig(QStringLiteral("ab AB ab"), QStringLiteral("ab"), QStringLiteral("wxyz"), asking ? Asking : Whole);
        // The search ignores case here and finds "AB" too, but the lock compares exactly, so only
        // the middle match is refused.
        rig.editor.locked = QStringLiteral("A");
        EXPECT_TRUE(rig.dialog.Execute(true));
        // After the first replacement "AB" stands at 5 and the last match at 8. Skipping four
        // characters from 5 would land on 9, behind it.
        EXPECT_EQ(rig.Text(), QStringLiteral("wxyz AB wxyz")) << asking;
        EXPECT_EQ(rig.dialog.ReplacedCount(), 2);
        // Refused matches count as found but not as replaced: 3 found, 2 replaced, 1 refused.
        EXPECT_EQ(rig.dialog.RefusedCount(), 1);
        EXPECT_EQ(rig.dialog.SearchCount(), 3);
        rig.editor.Undo();
        EXPECT_EQ(rig.Text(), QStringLiteral("ab AB ab"));
    }
    // Protected text between the matches: still every writable match is replaced.
    ReplaceRig rig(QStringLiteral("ab - ab - ab"), QStringLiteral("ab"), QStringLiteral("X"), Whole);
    // No match contains the dash, but a single deletion from the first match to the last would
    // cover both dashes and be refused as a whole.
    rig.editor.locked = QStringLiteral("-");
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.Text(), QStringLiteral("X - X - X"));
    EXPECT_EQ(rig.dialog.RefusedCount(), 0);
}

TEST(TextFinderReplace, ExpressionMatchRunningPastTheScopeIsNotReplaced)
{
    for (bool asking : {true, false}) {
        ReplaceRig rig(QStringLiteral("a1 a22 a3"), QString(), QStringLiteral("X"),
                       (asking ? Asking : Whole) | F::ftSelectedText | F::ftRegularExpr);
        rig.dialog.SetFindText(QStringLiteral("a\\d+"));
        rig.editor.SetSelection(0, 5, false);  // "a1 a2"
        EXPECT_TRUE(rig.dialog.Execute(true));
        EXPECT_EQ(rig.Text(), QStringLiteral("X a22 a3")) << asking;
        // The expression matches "a22" from 3 to 6, past the end at 5. That match is neither cut
        // down to "a2" nor put to the user, so "a1" brings the only question.
        EXPECT_EQ(rig.prompt.questions.size(), asking ? 1 : 0);
    }
    // A selection that ends between CR and LF never loses half of the pair.
    ReplaceRig crlf(QStringLiteral("x\r\ny"), QString(), QStringLiteral("_"), Whole | F::ftSelectedText | F::ftRegularExpr);
    crlf.dialog.SetFindText(QStringLiteral("\\s+"));
    // The scope ends at 2, behind the CR, while \s+ matches the pair from 1 to 3. The match is
    // left alone for the same reason as "a22" above.
    crlf.editor.SetSelection(0, 2, false);
    crlf.dialog.Execute(true);
    EXPECT_EQ(crlf.Text(), QStringLiteral("x\r\ny"));
}

TEST(TextFinderReplace, CancelStopsTheWholeRunAndUndoesTogether)
{
    ReplaceRig rig(Lines3("ab ab"), QStringLiteral("ab"), QStringLiteral("X"), Asking | F::ftSelectedText);
    SelectBlock(rig.editor, 5, 3);
    // The third question is about the first match on line two. Cancelling there must stop the
    // remaining block lines as well, not just the current one.
    rig.prompt.answers = {mrYes, mrYes, mrCancel};
    rig.dialog.Execute(true);
    EXPECT_TRUE(rig.dialog.Cancelled());
    EXPECT_EQ(rig.prompt.questions.size(), 3);
    EXPECT_EQ(rig.Text(), QStringLiteral("X X\r\nab ab\r\nab ab"));
    // A cancelled run is not reported as text not found.
    EXPECT_TRUE(rig.Messages(QStringLiteral("box")).isEmpty());
    rig.editor.Undo();
    EXPECT_EQ(rig.Text(), Lines3("ab ab"));
}

TEST(TextFinderReplace, SearchOperationsReplaceFromTheCaret)
{
    ReplaceRig rig(QStringLiteral("ab ab ab"), QStringLiteral("ab"), QStringLiteral("xyz"));
    rig.editor.SetCaretStrPos(1);
    // The match at 0 lies behind the caret at 1, so the one at 3 is replaced. The caret ends at 3
    // + 3 = 6, behind the new text.
    EXPECT_TRUE(rig.dialog.FindNext());
    EXPECT_EQ(rig.Text(), QStringLiteral("ab xyz ab"));
    EXPECT_EQ(rig.editor.CaretStrPos(), 6);  // where the search goes on
    EXPECT_TRUE(rig.dialog.FindPrev());
    EXPECT_EQ(rig.Text(), QStringLiteral("xyz xyz ab"));
    // Backwards the caret rests at the start of the new text, so the next step back cannot meet it
    // again.
    EXPECT_EQ(rig.editor.CaretStrPos(), 0);
    EXPECT_TRUE(rig.dialog.FindAll());
    EXPECT_EQ(rig.Text(), QStringLiteral("xyz xyz xyz"));
    EXPECT_FALSE(rig.dialog.FindNext());
    // Only this last search, with no "ab" left, produces a message; the three before it stay
    // silent.
    EXPECT_EQ(rig.Messages(QStringLiteral("box")).size(), 1);
}

TEST(TextFinderReplace, MillionMatchesInTwentyMegabytes)
{
    // 20 characters per match, one million of them.
    QString text;
    text.reserve(20'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        text += QStringLiteral("ab cdefghijklmnopqr\n");
    ReplaceRig rig(text, QStringLiteral("ab"), QStringLiteral("xyz"), Whole);

    // A second dialog on the same editor. It is declared after the rig and so is destroyed before
    // the editor it points to.
    TSyntFindDialog finder;
    finder.SetControl(&rig.editor);
    finder.SetFindText(QStringLiteral("ab"));
    EXPECT_TRUE(finder.FindAll());
    EXPECT_EQ(finder.SearchCount(), 1'000'000);

    // The rig's entire-scope flag makes the run independent of where FindAll left the caret.
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.dialog.ReplacedCount(), 1'000'000);
    // Each match grows by one character, so a million of them add a million to the length.
    EXPECT_EQ(rig.editor.TextLength(), 21'000'000);
    EXPECT_TRUE(rig.Text().startsWith(QStringLiteral("xyz cdefghijklmnopqr\nxyz ")));
    // Brings "ab" back in every line, which the expression run below needs.
    rig.editor.Undo();
    EXPECT_EQ(rig.editor.TextLength(), 20'000'000);

    rig.dialog.SetFlags(Whole | F::ftRegularExpr | F::ftReplaceTemplate);
    rig.dialog.SetFindText(QStringLiteral("a(b)"));
    // Group 1 is "b", so each "ab" becomes "bbb".
    rig.dialog.SetReplaceText(QStringLiteral("\\1\\1\\1"));
    EXPECT_TRUE(rig.dialog.Execute(true));
    EXPECT_EQ(rig.dialog.ReplacedCount(), 1'000'000);
    EXPECT_TRUE(rig.Text().startsWith(QStringLiteral("bbb cdefghijklmnopqr\nbbb ")));
}

TEST(TextFinderReplace, QuestionWindowSitsNextToTheMatchInsideTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize window(300, 100);
    struct Case {
        QPoint anchor;
        bool autoPos;
        QPoint topLeft;
    };
    // The anchor's y is the top of the match's line. Above means 400 - 100 = 300. At 50 the window
    // would start at -50, so it goes below the line at 50 + 20 = 70. At x 900 it would end at
    // 1200, so it is pulled left to 700. Centring gives (1000 - 300) / 2 and (800 - 100) / 2, both
    // 350.
    const Case cases[] = {
        {{200, 400}, true, {200, 300}},   // above the match
        {{200, 50}, true, {200, 70}},     // first screen line: below the line (height 20)
        {{900, 400}, true, {700, 300}},   // near the right edge: pulled left
        {{-30, 400}, true, {0, 300}},     // left of the screen
        {{200, 790}, true, {200, 690}},   // above still fits at the bottom
        {{200, 400}, false, {350, 350}},  // centred
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceReplacePrompt(c.anchor, 20, window, screen, c.autoPos).topLeft(), c.topLeft)
            << c.anchor.x() << "," << c.anchor.y();
    // Below the line but off the bottom: moved up to end at the screen's edge.
    EXPECT_EQ(PlaceReplacePrompt({200, 50}, 20, QSize(300, 780), screen, true).bottom(), 799);
}

}  // namespace
