// The outline shared by the tree view and the dump tool: group paths, the depth limit, the
// group filter and open ranges.
#include "editor/tests/SyntaxTreeRig.h"

namespace {

struct GroupCase {
    const char* groupFmt;
    const char* outline;
};

class SyntaxTreeOutlineGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(SyntaxTreeOutlineGroups, GroupPathPlacesNodes)
{
    TreeRig rig;
    rig.lexer.open->SetGroupFmt(QString::fromUtf8(GetParam().groupFmt));
    rig.SetText(QStringLiteral("{a {b}} {c}"));
    EXPECT_EQ(DumpOutline(*BuildStructureTree(*rig.core->SyntObj())), QString::fromUtf8(GetParam().outline));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SyntaxTreeOutlineGroups,
    ::testing::Values(
        GroupCase{"", "a(b) c"},
        // One word: every range of the rule under one group of that name at its level.
        GroupCase{"Blocks", "[Blocks](a([Blocks](b)) c)"},
        // Two words: two group levels.
        GroupCase{"Outer\\Inner", "[Outer]([Inner](a([Outer]([Inner](b))) c))"},
        // A leading empty component starts from the top level.
        GroupCase{"\\Top", "[Top](a b c)"},
        // ".." climbs one level first: b leaves a for a's group, which it names again.
        GroupCase{"..\\G", "[G](a b c)"},
        // "." stays where the cursor is: the ranges keep their parents.
        GroupCase{".", "a(b) c"},
        // A trailing ".." or empty component leaves the node where the word put it.
        GroupCase{"G\\..", "[G](a([G](b)) c)"},
        GroupCase{"G\\", "[G](a([G](b)) c)"},
        // A doubled backslash is a backslash inside a name.
        GroupCase{"x\\\\y", "[x\\y](a([x\\y](b)) c)"},
        GroupCase{"\\\\", "[\\](a([\\](b)) c)"}));

TEST(SyntaxTreeOutline, GroupNamesMatchWhateverTheirCase)
{
    TreeRig rig;
    rig.lexer.open->SetGroupFmt(QStringLiteral("\\%S-1"));
    rig.SetText(QStringLiteral("{a {A}} {c}"));
    EXPECT_EQ(DumpOutline(*BuildStructureTree(*rig.core->SyntObj())), QStringLiteral("[a](a A) [c](c)"));
}

TEST(SyntaxTreeOutline, MaxLevelsDropsDeeperRanges)
{
    TreeRig rig;
    rig.SetText(QStringLiteral("{a {b {d}} [e]} {c}"));
    const struct {
        int maxLevels;
        const char* outline;
    } cases[] = {{0, "a(b(d) e) c"}, {1, "a c"}, {2, "a(b e) c"}, {3, "a(b(d) e) c"}};
    for (const auto& c : cases) {
        TSyntTreeOutline outline(*rig.core->SyntObj());
        outline.MaxLevels = c.maxLevels;
        outline.Run();
        EXPECT_EQ(DumpOutline(*outline.Root()), QString::fromUtf8(c.outline)) << "MaxLevels " << c.maxLevels;
    }
}

TEST(SyntaxTreeOutline, MaxLevelsCountsGroupLevels)
{
    TreeRig rig;
    rig.lexer.open->SetGroupFmt(QStringLiteral("G"));
    rig.SetText(QStringLiteral("{a {b}} {c}"));
    TSyntTreeOutline outline(*rig.core->SyntObj());
    outline.MaxLevels = 1;
    outline.Run();
    // The group takes the only level there is.
    EXPECT_EQ(DumpOutline(*outline.Root()), QStringLiteral("[G]"));
}

TEST(SyntaxTreeOutline, GroupIndexShowsRulesSharingABit)
{
    TreeRig rig;
    rig.lexer.open->SetGroupIndex(1);
    rig.square->SetGroupIndex(2 | 4);
    rig.SetText(QStringLiteral("{a [b]} [c {d}]"));
    const struct {
        int groupIndex;
        const char* outline;
    } cases[] = {{0, "a(b) c(d)"}, {2, "b c"}, {1, "a d"}, {4, "b c"}, {8, ""}};
    for (const auto& c : cases) {
        TSyntTreeOutline outline(*rig.core->SyntObj());
        outline.GroupIndex = c.groupIndex;
        outline.Run();
        EXPECT_EQ(DumpOutline(*outline.Root()), QString::fromUtf8(c.outline)) << "GroupIndex " << c.groupIndex;
    }
}

TEST(SyntaxTreeOutline, HiddenRuleLeavesItsChildrenOneLevelUp)
{
    TreeRig rig;
    rig.square->SetDisplayInTree(false);
    rig.SetText(QStringLiteral("{a [x {b}]} {c}"));
    EXPECT_EQ(DumpOutline(*BuildStructureTree(*rig.core->SyntObj())), QStringLiteral("a(b) c"));
}

TEST(SyntaxTreeOutline, OpenRangeHasNoChildrenAndNoEnd)
{
    TreeRig rig;
    rig.SetText(QStringLiteral("{x} {a {b}"));
    const auto root = BuildStructureTree(*rig.core->SyntObj());
    ASSERT_EQ(DumpOutline(*root), QStringLiteral("x a b"));
    EXPECT_EQ(root->Children[0]->EndPos, 3);
    EXPECT_EQ(root->Children[1]->EndPos, -1);
    EXPECT_EQ(root->Children[1]->StartPos, 4);
}

TEST(SyntaxTreeOutline, StepsOneRangeAtATime)
{
    TreeRig rig;
    rig.SetText(QStringLiteral("{a {b}} {c}"));
    TSyntTreeOutline outline(*rig.core->SyntObj());
    QStringList seen;
    outline.OnCreateTreeNode = [&seen](StructureNode* node, const TTextRange*) { seen << node->Text; };
    int steps = 0;
    while (outline.Step())
        ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(outline.Done());
    EXPECT_EQ(seen, (QStringList{"a", "b", "c"}));
}

}  // namespace
