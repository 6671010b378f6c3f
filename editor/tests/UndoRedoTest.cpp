// Undo and redo: groups, merging of typed runs, where the caret lands, the modified state,
// and a random walk of edits with vetoes that undo and redo must retrace exactly.
#include "editor/tests/EditRig.h"
#include "engine/ecSyntAnal_textsource.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Inserts one character per call, so each could be an undo step of its own; whether they join is
// left to the options and the update bracket under test.
void Type(EditRig& rig, const QString& s)
{
    for (QChar c : s)
        rig->InsertText(QString(c));
}

}  // namespace

TEST(UndoRedo, TypedRunUndoesAsOneWithGroupUndoOrInsideOneUpdate)
{
    {
        EditRig rig(QStringLiteral("xy"));
        rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soGroupUndo));
        rig.Caret(1);
        Type(rig, QStringLiteral("abc"));
        rig->Undo();
        EXPECT_EQ(rig.Text(), QStringLiteral("xaby"));  // one character at a time
    }
    {
        EditRig rig(QStringLiteral("xy"));
        rig->SetOptions(rig->Options() | soGroupUndo | soGroupRedo);
        rig.Caret(1);
        Type(rig, QStringLiteral("abc"));
        rig->Undo();
        EXPECT_EQ(rig.Text(), QStringLiteral("xy"));
        // Undoing the run puts the caret back where typing began, at 1; redoing it puts the caret
        // after the last of the three characters, at 4.
        EXPECT_EQ(rig.CaretPos(), 1);
        rig->Redo();
        EXPECT_EQ(rig.Text(), QStringLiteral("xabcy"));
        EXPECT_EQ(rig.CaretPos(), 4);
    }
    {
        EditRig rig(QStringLiteral("xy"));
        rig->SetOptions(rig->Options() & ~TSyntaxMemoOptions(soGroupUndo));
        rig.Caret(1);
        // Group undo is off here, so it is the update bracket alone that joins the three
        // insertions into a single undo step.
        rig->BeginUpdate();
        Type(rig, QStringLiteral("abc"));
        rig->EndUpdate(true);
        rig->Undo();
        EXPECT_EQ(rig.Text(), QStringLiteral("xy"));
    }
}

namespace {

// Typing through the editor's commands, as the keyboard does; Enter is the new-line command.
void TypeKeys(EditRig& rig, const QString& s)
{
    // The typing command takes a pointer to the character, which is the loop's own copy and lives
    // only until the next turn. The new-line command takes no text and puts a CR LF pair into the
    // document.
    for (QChar c : s) {
        if (c == u'\n')
            rig->ExecCommand(339);
        else
            rig->ExecCommand(341, &c);
    }
}

}  // namespace

// Undo then redo everything, one call at a time: each redo must bring back exactly what
// an undo took away, so every text redo shows is one that undo showed, in reverse order.
TEST(UndoRedo, RedoMirrorsUndoWithEveryGroupingOption)
{
    // The 11 steps are the keystrokes of the typed text: seven for "abc def", one for the line
    // break although it adds two characters, and three for "ghi".
    const struct {
        TSyntaxMemoOptions options;
        int undoSteps;  // undo calls until the text is empty
        bool redoMirrors;  // redo takes exactly the undo steps back
    } cases[] = {
        {soGroupUndo, 1, true},  // the document's default: one step for the whole run
        {soGroupUndo | soGroupRedo, 1, true},
        {TSyntaxMemoOptions(), 11, true},
        {soGroupRedo, 11, false},  // redo groups what undo took one by one: fewer steps
    };
    for (const auto& c : cases) {
        EditRig rig;
        // Both grouping flags are cleared before the case's own are added, otherwise a flag
        // already on in the new editor would blur the cases.
        rig->SetOptions((rig->Options() & ~TSyntaxMemoOptions(soGroupUndo | soGroupRedo)) | c.options);
        TypeKeys(rig, QStringLiteral("abc def\nghi"));
        const QString typed = rig.Text();
        ASSERT_EQ(typed, QStringLiteral("abc def\r\nghi"));

        // The list starts with the typed text, before any undo, so the number of undo calls is its
        // size less one.
        QStringList undone{typed};
        while (rig->CanUndo()) {
            rig->Undo();
            undone << rig.Text();
        }
        EXPECT_EQ(undone.size() - 1, c.undoSteps) << c.options.toInt();
        EXPECT_EQ(undone.last(), QString()) << c.options.toInt();

        QStringList redone{rig.Text()};
        while (rig->CanRedo()) {
            rig->Redo();
            redone << rig.Text();
        }
        EXPECT_EQ(redone.last(), typed) << c.options.toInt();
        // Holds for every case, mirrored or not: redo may skip over texts that undo passed
        // through, but must never show one that undo did not.
        for (const QString& text : redone)
            EXPECT_TRUE(undone.contains(text)) << c.options.toInt() << " redo showed " << text.toStdString();
        if (c.redoMirrors) {
            // Undo ran from the typed text to the empty one and redo the other way, so one of the
            // lists must be turned round before they can be compared.
            std::reverse(redone.begin(), redone.end());
            EXPECT_EQ(redone, undone) << c.options.toInt();
        } else {
            EXPECT_LT(redone.size(), undone.size()) << c.options.toInt();
        }
    }
}

TEST(UndoRedo, BackspaceRunsAndDeleteRunsMerge)
{
    EditRig rig(QStringLiteral("abcdefgh"));
    rig->SetOptions(rig->Options() | soGroupUndo);
    // Two backspaces from 6 take "f" and then "e", at positions 5 and 4. One undo brings both back
    // and sets the caret after them, at 6 again.
    rig.Caret(6);
    rig->DeleteText(-1);
    rig->DeleteText(-1);
    EXPECT_EQ(rig.Text(), QStringLiteral("abcdgh"));
    rig->Undo();  // the caret goes after the restored text
    EXPECT_EQ(rig.Text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(rig.CaretPos(), 6);

    // Two forward deletions at 1 take "b" and "c" from the same position, so one undo brings both
    // back and leaves the caret at 1.
    rig.Caret(1);
    rig->DeleteText(1);
    rig->DeleteText(1);
    EXPECT_EQ(rig.Text(), QStringLiteral("adefgh"));
    rig->Undo();  // the caret stays where the deletions were
    EXPECT_EQ(rig.Text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(rig.CaretPos(), 1);
}

// Records join only when they continue each other. An insertion of one character at 5 is continued
// at 6 but not at 7. A deletion at 5 is continued at 4 by a backspace and at 5 by a forward
// deletion. Different operations stay apart, and so do two caret moves, even identical ones.
TEST(UndoRedo, MergeRules)
{
    // In each case a is the earlier record and b the one that might be joined to it; caret tells
    // the backspace-like deletions from the forward ones.
    auto rec = [](TTextOperation op, int pos, const char* ins, const char* del, bool caret) {
        TUndoRec r;
        r.Operation = op;
        r.Position = pos;
        r.InsText = QString::fromLatin1(ins);
        r.DelText = QString::fromLatin1(del);
        r.CaretChanged = caret;
        return r;
    };
    struct Case {
        TUndoRec a, b;
        bool merge;
    } cases[] = {
        {rec(toInsert, 5, "a", "", true), rec(toInsert, 6, "b", "", true), true},
        {rec(toInsert, 5, "a", "", true), rec(toInsert, 7, "b", "", true), false},
        {rec(toDelete, 5, "", "x", true), rec(toDelete, 4, "", "y", true), true},
        {rec(toDelete, 5, "", "x", false), rec(toDelete, 5, "", "y", false), true},
        {rec(toDelete, 5, "", "x", false), rec(toInsert, 5, "y", "", false), false},
        {rec(toMoveCursor, 5, "", "", false), rec(toMoveCursor, 5, "", "", false), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(TSyntMemoCore::CanMergeUndo(cases[i].a, cases[i].b), cases[i].merge) << i;
}

TEST(UndoRedo, ReplacementUndoRestoresTheOldTextWithTheCaretAfterIt)
{
    EditRig rig(QStringLiteral("say hello there"));
    rig->ReplaceText(4, 5, QStringLiteral("bye"));
    EXPECT_EQ(rig.Text(), QStringLiteral("say bye there"));
    // The caret is moved away first, so its later positions can only come from the undo and the
    // redo.
    rig.Caret(0);
    rig->Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("say hello there"));
    // "hello" was put back at 4 and is five long, so the caret goes to 9; after the redo it stands
    // behind "bye", at 4 + 3 = 7.
    EXPECT_EQ(rig.CaretPos(), 9);
    rig->Redo();
    EXPECT_EQ(rig.Text(), QStringLiteral("say bye there"));
    EXPECT_EQ(rig.CaretPos(), 7);
}

TEST(UndoRedo, ModifiedFollowsTheDepthAndSurvivesASaveWithUndoAfterSave)
{
    EditRig rig(QStringLiteral("ab"));
    int notices = 0;
    rig->Lines()->OnModifiedChanged = [&](TSyntMemoStrings*) { ++notices; };
    rig.Caret(2);
    rig->InsertText(QStringLiteral("c"));
    EXPECT_TRUE(rig->Modified());
    rig->Undo();
    EXPECT_FALSE(rig->Modified());
    rig->Redo();
    EXPECT_TRUE(rig->Modified());
    // The insertion, its undo and its redo each flipped the state once, so each gave one notice.
    EXPECT_EQ(notices, 3);

    // Without soUndoAfterSave a save forgets the history.
    rig->SetModified(false);
    EXPECT_FALSE(rig->CanUndo());

    // With this option a save keeps the history and only moves the point that counts as
    // unmodified. Undoing past that point therefore makes the text modified, and redoing returns
    // to the saved state.
    rig->SetOptions(rig->Options() | soUndoAfterSave);
    rig->InsertText(QStringLiteral("d"));
    rig->SetModified(false);
    EXPECT_FALSE(rig->Modified());
    EXPECT_TRUE(rig->CanUndo());
    EXPECT_EQ(rig->Lines()->LineState(0), lsSaved);
    rig->Undo();
    EXPECT_TRUE(rig->Modified());
    rig->Redo();
    EXPECT_FALSE(rig->Modified());
}

TEST(UndoRedo, UndoingRecordsNothingAndNewEditsDropTheRedo)
{
    EditRig rig(QStringLiteral("ab"));
    rig.Caret(2);
    rig->InsertText(QStringLiteral("c"));
    rig->Undo();
    // The undone record stays in the list, where redo finds it. A second entry would mean that
    // undo had recorded its own deletion as an edit.
    EXPECT_EQ(rig->Lines()->UndoList().size(), 1);
    EXPECT_TRUE(rig->CanRedo());
    rig->InsertText(QStringLiteral("z"));
    EXPECT_FALSE(rig->CanRedo());
    // Only the new insertion is left: typing "z" dropped the undone record of "c" from the list.
    EXPECT_EQ(rig.Records(), QStringList{QStringLiteral("+z@2")});
}

// Random inserts, deletions and replacements, some refused or moved by the host, some
// inside protected text, some in virtual space: undoing everything gives the first text,
// redoing everything the last, whatever the grouping options.
TEST(UndoRedo, RandomEditsUndoToTheFirstTextAndRedoToTheLast)
{
    const QString first = QStringLiteral("alpha beta\r\ngamma\r\n\r\ndelta epsilon\r\nzeta");
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator rnd(seed);
        EditRig rig(first);
        rig->SetOptions(rig->Options() | (seed % 2 ? soGroupUndo : TSyntaxMemoOption(0)) |
                        (seed % 3 ? soOverwriteBlocks : TSyntaxMemoOption(0)));
        // Lets the caret stand beyond the end of a line or of the text, which the first kind of
        // step below makes use of.
        rig->SetOptionsEx(rig->OptionsEx() | soVirtualCaretPos);
        rig.Protect(6, 9);
        // Half of the calls go through untouched. The others are refused, moved to any position of
        // the text or lengthened by one character, so undo has to rely on what was really
        // inserted, not on what was asked for.
        rig->OnBeforeInsert = [&](TSyntMemoCore*, int& pos, QString& s, bool& accept) {
            switch (rnd.bounded(6)) {
            case 0: accept = false; break;
            case 1: pos = rnd.bounded(rig->TextLength() + 1); break;
            case 2: s += QStringLiteral("!"); break;
            default: break;
            }
        };
        rig->OnBeforeDelete = [&](TSyntMemoCore*, int& pos, int& count, bool& accept) {
            switch (rnd.bounded(6)) {
            case 0: accept = false; break;
            case 1: pos = rnd.bounded(rig->TextLength() + 1); break;
            case 2: count = rnd.bounded(4); break;
            default: break;
            }
        };
        const QString pieces[] = {QStringLiteral("x"), QStringLiteral("\r\n"), QStringLiteral("yz"),
                                  QStringLiteral("\tq\r\nr")};
        for (int step = 0; step < 60; ++step) {
            const int len = rig->TextLength();
            switch (rnd.bounded(5)) {
            case 0:
                // Columns go up to 11 and lines up to two past the last one, so some insertions
                // start where there is no text yet.
                rig->SetCaretPos({int(rnd.bounded(12)), int(rnd.bounded(rig->LineCount() + 2))});
                rig->InsertText(pieces[rnd.bounded(4)]);
                break;
            case 1:
                rig.Caret(rnd.bounded(len + 1));
                // The count runs from -3 to 3: negative values delete backwards, positive ones
                // forwards, and 0 asks for nothing.
                rig->DeleteText(int(rnd.bounded(7)) - 3);
                break;
            case 2: {
                const int at = rnd.bounded(len + 1);
                // The count is at most 4 and at most what is left after the position, so the
                // request itself never runs past the end.
                rig->ReplaceText(at, rnd.bounded(std::min(4, len - at) + 1), pieces[rnd.bounded(4)]);
                break;
            }
            case 3: {
                const int at = rnd.bounded(len + 1);
                rig->SetSelection(at, rnd.bounded(len - at + 1), false);
                rig->InsertText(pieces[rnd.bounded(4)]);
                break;
            }
            default:
                // Undo and redo in the middle of the walk mean that a later edit often starts with
                // undone records still waiting, and must drop them.
                if (rnd.bounded(2))
                    rig->Undo();
                else
                    rig->Redo();
                break;
            }
        }
        // A walk that ends with undone records has its last text at the top of the list.
        while (rig->CanRedo())
            rig->Redo();
        const QString last = rig.Text();
        // The two handlers are still attached here, so the comparisons would also fail if a
        // refusal or a moved position got into the retracing.
        while (rig->CanUndo())
            rig->Undo();
        EXPECT_EQ(rig.Text(), first) << "seed " << seed;
        while (rig->CanRedo())
            rig->Redo();
        EXPECT_EQ(rig.Text(), last) << "seed " << seed;
    }
}


TEST(UndoRedo, ModifiedHandlerWrittenWhileAttachedReachesTheSource)
{
    int calls = 0;
    // Declared before the rig, so it is destroyed after it and outlives the editor that uses it.
    TSyntTextSource source;
    EditRig rig;
    rig->SetTextSource(&source);
    rig->SetOnModifiedChanged([&](TSyntMemoStrings*) { ++calls; });
    rig->InsertText(QStringLiteral("x"));
    // One insertion turns an unmodified text into a modified one, so the handler set through the
    // editor is called once by the source's lines.
    EXPECT_EQ(calls, 1);
    rig->SetTextSource(nullptr);
    // Detaching takes the handler off the source, which could otherwise go on calling it for an
    // editor that has left, and puts it on the editor's own lines.
    EXPECT_FALSE(source.Lines()->OnModifiedChanged);
    EXPECT_TRUE(rig->OwnLines()->OnModifiedChanged);
}
