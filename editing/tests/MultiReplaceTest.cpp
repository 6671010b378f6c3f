// Multi-replace groups on strings and on a headless editor: passes, the scan rule, word
// bounds, templates, sub-items, the targets, the enabling tests, the key hook and the
// runs that must stop (an item matching its own replacement, sub-items nested too deep).

#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/testing/FakeAppServices.h"

#include <gtest/gtest.h>

namespace {

// Runs replace items first on plain strings and then through groups on an editor without a window.
// ItemSpec describes an item, AddItem turns it into a real one, and RunItems or EditorRig::Group
// builds whole lists from such descriptions. A pass walks through the text and tries its items at
// each position in list order; later passes start again on the result. A run that does not end, or
// sub-items nested too deep, makes Transform throw EMultiReplaceStopped and leave the string
// alone. On an editor, Execute turns a runaway into a false result and a status message.
struct ItemSpec {
    const char* find;
    const char* replace;
    // Applies when a description gives only the two texts, so {"(a", "x"} is an expression with a
    // template. Tests of plain text must pass Plain.
    TecReplaceFlags flags = rfRegularExpr | rfReplaceTemplate;
    int pass = 0;
};

// Sets the flags and the pass every time, so the defaults of a new item play no part in these
// tests. The item is returned so that callers can hang sub-items on it.
TecReplaceItem* AddItem(TecReplaceItems* items, const ItemSpec& spec)
{
    TecReplaceItem* item = items->Add();
    item->SetFindText(QString::fromUtf8(spec.find));
    item->SetReplaceText(QString::fromUtf8(spec.replace));
    item->SetFlags(spec.flags);
    item->SetPassNumber(spec.pass);
    return item;
}

QString RunItems(std::initializer_list<ItemSpec> specs, const char* text)
{
    TecReplaceItems items;
    for (const ItemSpec& spec : specs)
        AddItem(&items, spec);
    QString s = QString::fromUtf8(text);
    items.Transform(s);
    return s;
}

// No flags at all: the text is taken literally, compared without case, and the scan goes on after
// the replacement.
const TecReplaceFlags Plain = {};

TEST(MultiReplaceTransform, ScanRules)
{
    struct Case {
        const char* name;
        // An initializer_list does not own its elements. They live as long as the cases array here
        // because the list is initialised in place; a list assigned later from a temporary would
        // point to dead elements.
        std::initializer_list<ItemSpec> items;
        const char* text;
        const char* expected;
    };
    // Passes go by number, not by list order: "aa" becomes "xx" in pass 0, "yy" in pass 1 and "zz"
    // in pass 2. Keeping the position lets the remaining items work at the same place, after which
    // the scan moves on by one character. So of five spaces, the first position turns two into one
    // and leaves four, the second does it again and leaves three, and the third has a single space
    // before "b" and finds no pair.
    const Case cases[] = {
        {"plain, match at the very end", {{"b", "c", Plain}}, "abab", "acac"},
        {"plain ignores case by default", {{"B", "c", Plain}}, "abAb", "acAc"},
        {"plain with case", {{"B", "c", rfCaseSensitive}}, "abAB", "abAc"},
        {"a later item sees what was in the text", {{"a", "b", Plain}, {"b", "c", Plain}}, "ab", "bc"},
        {"passes run in order, each over the whole text",
         {{"y", "z", Plain, 2}, {"a", "x", Plain, 0}, {"x", "y", Plain, 1}},
         "aa",
         "zz"},
        {"a negative pass never runs", {{"a", "x", Plain, -1}, {"b", "y", Plain}}, "ab", "ay"},
        {"passes need not start at 0", {{"a", "b", Plain, 5}}, "aa", "bb"},
        {"word bounds", {{"cat", "dog", rfWordBreakBound}}, "a cat. concat cats", "a dog. concat cats"},
        {"template", {{"(\\w+)-(\\w+)", "\\2-\\1"}}, "left-right", "right-left"},
        {"expression without template inserts the text as is", {{"(a)", "\\1x", rfRegularExpr}}, "a", "\\1x"},
        {"expression ignores case unless told", {{"A", "x"}}, "aA", "xx"},
        {"expression with case", {{"A", "x", rfRegularExpr | rfCaseSensitive}}, "aA", "ax"},
        {"empty match with empty replacement changes nothing", {{"x*", ""}}, "abc", "abc"},
        {"an expression that does not compile is skipped", {{"(a", "x"}, {"b", "y", Plain}}, "ab", "ay"},
        {"keep position lets the next item see the replacement",
         {{"a", "b", Plain | rfKeepPosition}, {"b", "c", Plain}},
         "xa",
         "xc"},
        {"without it the next item is tried after it", {{"a", "b", Plain}, {"b", "c", Plain}}, "xa", "xb"},
        {"keep position goes on at the next character", {{"  ", " ", Plain | rfKeepPosition}}, "a     b", "a   b"},
        {"line starts still seen after replacements", {{"^x", "y"}}, "x x\r\nx", "y x\r\ny"},
        {"look-behind sees replaced text far back",
         {{"(?<=^Z.*)b", "c"}, {"q", "Z", Plain}},
         "qaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
         "Zaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac"},
        {"Polish letters compared without case", {{"ŻÓŁW", "żółw", Plain}}, "żółw Żółw", "żółw żółw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunItems(c.items, c.text), QString::fromUtf8(c.expected)) << c.name;
}

TEST(MultiReplaceTransform, SubItemsReworkEachReplacement)
{
    TecReplaceItems items;
    // rfNoReplace keeps the matched text and only hands it to the sub-items, so the empty
    // replacement does not delete the tags. The lazy .*? makes each pair of tags a match of its
    // own.
    TecReplaceItem* tag = AddItem(&items, {"<b>.*?</b>", "", rfRegularExpr | rfNoReplace});
    // [^<]* cannot cross a "<", so the b inside "</b>" is left alone and only letters between the
    // tags change: "cd e" becomes "XX X".
    AddItem(tag->SubItems(), {"(?<=<b>[^<]*)[a-z]", "X"});
    QString text = QStringLiteral("ab <b>cd e</b> fg <b>h</b>");
    items.Transform(text);
    EXPECT_EQ(text, QStringLiteral("ab <b>XX X</b> fg <b>X</b>"));

    // Sub-items apply to a template's expansion too.
    TecReplaceItems swap;
    TecReplaceItem* pair = AddItem(&swap, {"(\\w+)=(\\w+)", "\\2=\\1"});
    // The template first turns "a=b" into "b=a"; the sub-item then sees that result and makes it
    // "b:a".
    AddItem(pair->SubItems(), {"=", ":", Plain});
    text = QStringLiteral("a=b c");
    swap.Transform(text);
    EXPECT_EQ(text, QStringLiteral("b:a c"));
}

TEST(MultiReplaceTransform, DoReplaceWorksAtOnePosition)
{
    TecReplaceItems items;
    TecReplaceItem* item = AddItem(&items, {"b+", "X"});
    QString text = QStringLiteral("abbbc");
    // Positions count from 1, so this is the "a". The match has to begin exactly there: the b's
    // further on do not count, and a failed try leaves pos as it was.
    int pos = 1;
    EXPECT_FALSE(item->DoReplace(text, pos));
    EXPECT_EQ(pos, 1);
    pos = 2;
    EXPECT_TRUE(item->DoReplace(text, pos));
    EXPECT_EQ(text, QStringLiteral("aXc"));
    // All three b's became one X at position 2, so pos now stands at the "c" behind it.
    EXPECT_EQ(pos, 3);

    item->SetFlags(item->Flags() | rfKeepPosition);
    text = QStringLiteral("abbbc");
    pos = 2;
    EXPECT_TRUE(item->DoReplace(text, pos));
    // With rfKeepPosition pos stays at the start of the replacement, so whatever is tried next can
    // match the X itself.
    EXPECT_EQ(pos, 2);
}

TEST(MultiReplaceTransform, RunawayItemsStopAndChangeNothing)
{
    struct Case {
        const char* name;
        ItemSpec item;
    };
    // In the first case "a" becomes "aa" and the scan moves on by one, to an "a" once more. In the
    // second the empty match before "a" inserts a "y", and behind that "y" the expression matches
    // empty again. Neither would reach the end of the text.
    const Case cases[] = {
        {"keep position, replacement matches again", {"a", "aa", Plain | rfKeepPosition}},
        {"empty match inserting text", {"x*", "y"}},
    };
    for (const Case& c : cases) {
        TecReplaceItems items;
        AddItem(&items, c.item);
        QString text = QStringLiteral("abc");
        try {
            items.Transform(text);
            // Reached only if Transform returns; a run without any limit would hang here instead
            // of failing.
            ADD_FAILURE() << c.name << ": not stopped";
        } catch (const EMultiReplaceStopped& e) {
            // The message names the limit that stopped the run.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("100000"))) << c.name;
        }
        // Replacements were made before the stop, yet the caller's string must show none of them.
        EXPECT_EQ(text, QStringLiteral("abc")) << c.name;
    }

    // Many ordinary replacements are no runaway, however many there are.
    TecReplaceItems many;
    AddItem(&many, {"a", "bb", Plain});
    // Three times the 100000 named in the message above, so the limit is not a plain count of all
    // replacements in a run.
    QString big(300000, u'a');
    many.Transform(big);
    EXPECT_EQ(big.size(), 600000);
}

TEST(MultiReplaceTransform, SubItemsNestAtMost32Deep)
{
    // Returns a list with the given number of nested levels, one item on each. The unique_ptr owns
    // the outermost list, while the pointer level only walks down to the one to be filled next.
    auto chain = [](int levels) {
        auto items = std::make_unique<TecReplaceItems>();
        TecReplaceItems* level = items.get();
        for (int i = 0; i < levels; ++i)
            level = AddItem(level, {"a", "a", Plain})->SubItems();
        return items;
    };
    auto ok = chain(MultiReplaceMaxDepth);
    // The innermost item has an empty list of sub-items, which does not count as a level.
    EXPECT_EQ(ok->Depth(), MultiReplaceMaxDepth);
    QString text = QStringLiteral("aa");
    // Every level replaces "a" with "a", so the text cannot show how far the run went; what
    // matters is that the deepest allowed chain runs without an exception.
    ok->Transform(text);
    EXPECT_EQ(text, QStringLiteral("aa"));

    auto deep = chain(MultiReplaceMaxDepth + 1);
    EXPECT_THROW(deep->Transform(text), EMultiReplaceStopped);
    EXPECT_EQ(text, QStringLiteral("aa"));
}

// Each property gets a value that differs from an empty or zero one, so a property that Assign
// forgot would show up. A new property of a group or an item belongs here too.
TEST(MultiReplaceTransform, CopiesAreDeep)
{
    TecMultiReplace set;
    TecReplaceGroup* g = set.Items()->Add();
    g->SetDisplayName(QStringLiteral("G"));
    g->SetCategory(QStringLiteral("K"));
    g->SetTarget(mrtSelLines);
    g->SetShortCut(MakeShortCut('Q', scCtrl));
    g->SetGroupIndex(7);
    g->SetCheckStart(QStringLiteral("\\w"));
    g->SetNotes({QStringLiteral("n1"), QStringLiteral("n2")});
    TecReplaceItem* item = AddItem(g->Items(), {"a", "b", Plain, 3});
    AddItem(item->SubItems(), {"b", "c", Plain});

    TecMultiReplace copy;
    copy.Assign(&set);
    ASSERT_EQ(copy.Items()->Count(), 1);
    TecReplaceGroup* c = copy.Items()->Items(0);
    EXPECT_EQ(c->DisplayName(), QStringLiteral("G"));
    EXPECT_EQ(c->Category(), QStringLiteral("K"));
    EXPECT_EQ(c->Target(), mrtSelLines);
    EXPECT_EQ(c->ShortCut(), MakeShortCut('Q', scCtrl));
    EXPECT_EQ(c->GroupIndex(), 7);
    EXPECT_EQ(c->CheckStart(), QStringLiteral("\\w"));
    EXPECT_EQ(c->Notes().size(), 2);
    ASSERT_EQ(c->Items()->Count(), 1);
    EXPECT_EQ(c->Items()->Items(0)->PassNumber(), 3);
    EXPECT_EQ(c->Items()->Items(0)->Flags(), Plain);
    ASSERT_EQ(c->Items()->Items(0)->SubItems()->Count(), 1);

    // Changed in the source after the copy was made; a sub-item shared between the two sets would
    // show "zzz" in the copy.
    item->SubItems()->Items(0)->SetReplaceText(QStringLiteral("zzz"));
    EXPECT_EQ(c->Items()->Items(0)->SubItems()->Items(0)->ReplaceText(), QStringLiteral("c"));
    // The copied item turns "a" into "b", although its only pass is 3, and the copied sub-item
    // turns that into "c".
    QString text = QStringLiteral("a");
    c->Transform(text);
    EXPECT_EQ(text, QStringLiteral("c"));
}

// ---- on an editor ----

struct EditorRig {
    FakeAppServices app;
    // Declared before set, which keeps a pointer to the editor, so the set is destroyed first.
    TSyntMemoCore editor;
    TecMultiReplace set;

    explicit EditorRig(const QString& Text)
    {
        editor.SetText(Text);
        set.SetSyntMemo(&editor);
    }
    // Groups are added in the order of the calls, and that order decides which one a shared
    // shortcut runs.
    TecReplaceGroup* Group(TMultiReplaceTarget Target, std::initializer_list<ItemSpec> Items)
    {
        TecReplaceGroup* g = set.Items()->Add();
        g->SetTarget(Target);
        for (const ItemSpec& spec : Items)
            AddItem(g->Items(), spec);
        return g;
    }
    QString Text() const { return editor.Lines()->GetTextStr(); }
};

TEST(MultiReplaceEditor, Targets)
{
    // Each line break takes two positions, so the lines begin at 0, 4 and 8. A selection from 5
    // with length 4 thus runs from the second "a" of line two to the first "a" of line three, and
    // mrtSelLines widens it to both lines.
    const QString text = QStringLiteral("aa\r\naa\r\naa");
    struct Case {
        const char* name;
        TMultiReplaceTarget target;
        int selStart, selLength;  // -1: no selection, the caret at selLength
        bool ran;
        const char* expected;
    };
    const Case cases[] = {
        {"selection or text, with a selection", mrtTextOrSel, 4, 2, true, "aa\r\nbb\r\naa"},
        {"selection or text, without", mrtTextOrSel, -1, 0, true, "bb\r\nbb\r\nbb"},
        {"only text ignores the selection", mrtOnlyText, 4, 1, true, "bb\r\nbb\r\nbb"},
        {"only selection", mrtOnlySel, 5, 1, true, "aa\r\nab\r\naa"},
        {"only selection, without one", mrtOnlySel, -1, 0, false, "aa\r\naa\r\naa"},
        {"selected lines widen the selection", mrtSelLines, 5, 4, true, "aa\r\nbb\r\nbb"},
        {"selected lines, the caret's line", mrtSelLines, -1, 4, true, "aa\r\nbb\r\naa"},
    };
    for (const Case& c : cases) {
        EditorRig rig(text);
        TecReplaceGroup* g = rig.Group(c.target, {{"a", "b", Plain}});
        if (c.selStart >= 0) {
            rig.editor.SetSelection(c.selStart, c.selLength, false);
        } else {
            rig.editor.ResetSelection();
            rig.editor.SetCaretStrPos(c.selLength);
        }
        // Asked before Execute, which changes the text and may change the selection. Both must
        // give the same answer: a disabled group does not run even when called directly.
        EXPECT_EQ(g->IsEnabled(&rig.editor), c.ran) << c.name;
        EXPECT_EQ(g->Execute(&rig.editor), c.ran) << c.name;
        EXPECT_EQ(rig.Text(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(MultiReplaceEditor, OneRunIsOneUndo)
{
    EditorRig rig(QStringLiteral("a a a"));
    TecReplaceGroup* g = rig.Group(mrtOnlyText, {{"a", "b", Plain}, {" ", "_", Plain}});
    ASSERT_TRUE(g->Execute(&rig.editor));
    EXPECT_EQ(rig.Text(), QStringLiteral("b_b_b"));
    // The run made five replacements, three letters and two spaces, and a single Undo has to take
    // all of them back.
    rig.editor.Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("a a a"));
}

TEST(MultiReplaceEditor, ColumnBlockIsReplacedAsABlock)
{
    EditorRig rig(QStringLiteral("xabx\r\nxabx\r\nxabx"));
    // The option is switched on before the rectangle is set, so that the editor accepts a column
    // selection.
    rig.editor.SetOptions(rig.editor.Options() | ecSyntMemoTypes::soEnableBlockSel);
    // Columns 1 and 2 of rows 0 and 1: the right edge is not part of the block, but the bottom row
    // is, as SelText shows below.
    rig.editor.SetSelRect(QRect(QPoint(1, 0), QPoint(3, 1)));
    ASSERT_EQ(rig.editor.SelText(), QStringLiteral("ab\r\nab\r\n"));
    TecReplaceGroup* g = rig.Group(mrtTextOrSel, {{"ab", "ABC", Plain}});
    ASSERT_TRUE(g->Execute(&rig.editor));
    // The replacement is one character longer than the match. Each row takes its own part, the "x"
    // to the right moves along, and the third row, outside the block, stays.
    EXPECT_EQ(rig.Text(), QStringLiteral("xABCx\r\nxABCx\r\nxabx"));
    EXPECT_EQ(rig.editor.SelectMode(), msColumn);
    // The block is selected again at its new width, so a second run would work on the replaced
    // text.
    EXPECT_EQ(rig.editor.SelText(), QStringLiteral("ABC\r\nABC\r\n"));
    rig.editor.Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("xabx\r\nxabx\r\nxabx"));
}

TEST(MultiReplaceEditor, EnablingRules)
{
    EditorRig rig(QStringLiteral("<tag> text"));
    TecReplaceGroup* g = rig.Group(mrtOnlyText, {{"e", "E", Plain}});
    // A missing editor is a valid argument and simply means disabled.
    EXPECT_FALSE(g->IsEnabled(nullptr));

    // The expression has to match right at the caret: at 0 it finds "<tag>", at 1 the text goes on
    // with "tag>" and the group is off.
    g->SetCheckStart(QStringLiteral("<\\w+>"));
    rig.editor.ResetSelection();
    rig.editor.SetCaretStrPos(0);
    EXPECT_TRUE(g->IsEnabled(&rig.editor));
    rig.editor.SetCaretStrPos(1);
    EXPECT_FALSE(g->IsEnabled(&rig.editor));
    EXPECT_FALSE(g->Execute(&rig.editor));
    EXPECT_EQ(rig.Text(), QStringLiteral("<tag> text"));
    // With a selection the check begins at its start. Only "<ta" is selected, yet the expression
    // needs the ">", so it may read beyond the end of the selection.
    rig.editor.SetSelection(0, 3, false);
    EXPECT_TRUE(g->IsEnabled(&rig.editor));

    // A check that does not compile disables the group instead of raising an error, while an empty
    // one means there is no check.
    g->SetCheckStart(QStringLiteral("(unclosed"));
    EXPECT_FALSE(g->IsEnabled(&rig.editor));
    g->SetCheckStart(QString());
    EXPECT_TRUE(g->IsEnabled(&rig.editor));

    rig.editor.SetReadOnly(true);
    EXPECT_FALSE(g->IsEnabled(&rig.editor));
}

TEST(MultiReplaceEditor, ShortcutRunsTheFirstEnabledGroupOnly)
{
    EditorRig rig(QStringLiteral("abc"));
    const TShortCut key = MakeShortCut('R', scCtrl);
    // First in the list but disabled, as nothing is selected. The hook has to pass over it instead
    // of giving up at the first group with the right key.
    TecReplaceGroup* needsSel = rig.Group(mrtOnlySel, {{"a", "1", Plain}});
    TecReplaceGroup* first = rig.Group(mrtOnlyText, {{"b", "2", Plain}});
    TecReplaceGroup* second = rig.Group(mrtOnlyText, {{"c", "3", Plain}});
    for (TecReplaceGroup* g : {needsSel, first, second})
        g->SetShortCut(key);
    rig.editor.ResetSelection();

    // The same letter without Ctrl belongs to no group, so the hook returns false and the key is
    // left to others.
    EXPECT_FALSE(rig.set.KeyDownHook(MakeShortCut('R')));
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));
    EXPECT_TRUE(rig.set.KeyDownHook(key));
    // Only "b" changed: the search ended with the first group that could run, otherwise "c" would
    // have become 3.
    EXPECT_EQ(rig.Text(), QStringLiteral("a2c"));
}

TEST(MultiReplaceEditor, StoppedRunTellsAndChangesNothing)
{
    EditorRig rig(QStringLiteral("abc"));
    TecReplaceGroup* g = rig.Group(mrtOnlyText, {{"a", "aa", Plain | rfKeepPosition}});
    // The exception from the runaway item does not leave Execute; the caller sees only false.
    EXPECT_FALSE(g->Execute(&rig.editor));
    EXPECT_EQ(rig.Text(), QStringLiteral("abc"));
    // The text is written to the editor only after a complete run, so a stopped one does not even
    // mark it as modified.
    EXPECT_FALSE(rig.editor.Modified());
    ASSERT_EQ(rig.app.feedback.statusMessages.size(), 1);
    EXPECT_TRUE(rig.app.feedback.statusMessages[0].contains(QStringLiteral("Przerwano Multi-Replace")));
    // The key is still taken: a stopped group is no reason to type the key instead.
    g->SetShortCut(MakeShortCut('M', scCtrl));
    EXPECT_TRUE(rig.set.KeyDownHook(MakeShortCut('M', scCtrl)));
}

}  // namespace
