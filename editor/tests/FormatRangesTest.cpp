// Formatting ranges: applying, querying and removing styles, following edits, and the
// invariants every operation leaves behind.

#include "editor/tests/EmbObjRig.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Span = EmbObjRig::Span;

// Needs both the flag and the font bit: a style whose font is bold but which lacks the flag reads
// as not bold.
bool Bold(const TSyntaxFormat* s) { return s->FormatFlags().testFlag(ffBold) && s->Font()->Style().testFlag(TFont::fsBold); }
bool Italic(const TSyntaxFormat* s)
{
    return s->FormatFlags().testFlag(ffItalic) && s->Font()->Style().testFlag(TFont::fsItalic);
}

// Sorted, not overlapping, not empty; touching ranges differ in style; every style used
// and the indexes dense.
void ExpectInvariants(const TecEmbeddedObjects& src)
{
    // Counts the ranges that use each style. The ASSERT macros return from this helper only, so a
    // caller that must stop on a failure has to ask HasFatalFailure itself.
    std::vector<int> uses(size_t(src.StyleCount()), 0);
    for (int i = 0; i < src.RangeCount(); ++i) {
        const TFormatRange* r = src.Ranges(i);
        ASSERT_LT(r->StartPos(), r->EndPos()) << i;
        ASSERT_GE(r->StyleIdx(), 0);
        ASSERT_LT(r->StyleIdx(), src.StyleCount());
        ++uses[size_t(r->StyleIdx())];
        if (i > 0) {
            const TFormatRange* p = src.Ranges(i - 1);
            // Equality is allowed and means the two ranges touch; only then must their styles
            // differ, since equal ones belong in one range.
            ASSERT_LE(p->EndPos(), r->StartPos()) << i;
            if (p->EndPos() == r->StartPos())
                ASSERT_NE(p->StyleIdx(), r->StyleIdx()) << i;
        }
    }
    // With no ranges left, any style still in the table has a count of zero, so this also demands
    // an empty table.
    for (size_t s = 0; s < uses.size(); ++s)
        ASSERT_GT(uses[s], 0) << "style " << s << " unused";
}

TEST(FormatRanges, OverlappingStylesMergeWhereTheyMeet)
{
    EmbObjRig rig;
    auto bold = AttrStyle(TFont::fsBold);
    auto italic = AttrStyle(TFont::fsItalic);
    rig.src.FormatRange(10, 20, bold.get());
    EXPECT_EQ(rig.Spans(), (std::vector<Span>{{10, 20, 0}}));
    // The overlap gets a third style holding both attributes: 10 to 15 is bold, 15 to 20 is both
    // and 20 to 25 is italic.
    rig.src.FormatRange(15, 25, italic.get());
    ASSERT_EQ(rig.src.RangeCount(), 3);
    ASSERT_EQ(rig.src.StyleCount(), 3);
    const TSyntaxFormat* a = rig.src.Styles(rig.src.Ranges(0)->StyleIdx());
    const TSyntaxFormat* b = rig.src.Styles(rig.src.Ranges(1)->StyleIdx());
    const TSyntaxFormat* c = rig.src.Styles(rig.src.Ranges(2)->StyleIdx());
    EXPECT_EQ(rig.src.Ranges(0)->EndPos(), 15);
    EXPECT_EQ(rig.src.Ranges(1)->EndPos(), 20);
    EXPECT_EQ(rig.src.Ranges(2)->EndPos(), 25);
    EXPECT_TRUE(Bold(a) && !Italic(a));
    EXPECT_TRUE(Bold(b) && Italic(b));
    EXPECT_TRUE(!Bold(c) && Italic(c));
    ExpectInvariants(rig.src);

    // Querying: the whole span is formatted, and what the three share is neither attribute.
    std::unique_ptr<TSyntaxFormat> common;
    EXPECT_TRUE(rig.src.RangeStyle(10, 25, common));
    ASSERT_TRUE(common);
    EXPECT_FALSE(Bold(common.get()));
    EXPECT_FALSE(Italic(common.get()));
    std::unique_ptr<TSyntaxFormat> none;
    // Characters 5 to 9 carry no range, so the answer is false and the pointer stays null,
    // although 10 and 11 are bold.
    EXPECT_FALSE(rig.src.RangeStyle(5, 12, none));
    EXPECT_FALSE(none);
    std::unique_ptr<TSyntaxFormat> inside;
    EXPECT_TRUE(rig.src.RangeStyle(16, 19, inside));
    EXPECT_TRUE(Bold(inside.get()) && Italic(inside.get()));
}

TEST(FormatRanges, SameStyleJoinsAndClearingCutsAHole)
{
    EmbObjRig rig;
    auto bold = AttrStyle(TFont::fsBold);
    rig.src.FormatRange(0, 5, bold.get());
    // Starts exactly where the first range ends. Two touching ranges of equal style would break
    // the invariant, so they become one.
    rig.src.FormatRange(5, 10, bold.get());
    EXPECT_EQ(rig.Spans(), (std::vector<Span>{{0, 10, 0}}));

    rig.src.ClearFormatting();
    rig.src.FormatRange(10, 20, bold.get());
    rig.src.ClearFormatting(12, 14);
    EXPECT_EQ(rig.Spans(), (std::vector<Span>{{10, 12, 0}, {14, 20, 0}}));
    // A gap in the middle means the span is not formatted throughout.
    std::unique_ptr<TSyntaxFormat> style;
    EXPECT_FALSE(rig.src.RangeStyle(10, 20, style));
    EXPECT_FALSE(style);

    rig.src.ClearFormatting(0, 60);
    EXPECT_FALSE(rig.src.HasFormatting());
    EXPECT_EQ(rig.src.StyleCount(), 0);
}

TEST(FormatRanges, RangesFollowEdits)
{
    auto bold = AttrStyle(TFont::fsBold);
    // Each case starts from one bold range, 10 to 20. Inserting at 15 widens it to 23, at 20
    // leaves it alone and at 10 pushes its start to 13. Deleting 7 at 5 removes 5 to 12, so two
    // formatted characters go and the other eight move to 5 to 13; deleting 14 at 8 removes the
    // range whole.
    const struct {
        int pos, count;  // count < 0: deleted
        std::vector<Span> expected;
    } cases[] = {
        {15, 3, {{10, 23, 0}}},  {20, 3, {{10, 20, 0}}}, {10, 3, {{13, 23, 0}}}, {5, -7, {{5, 13, 0}}},
        {15, -10, {{10, 15, 0}}}, {12, -6, {{10, 14, 0}}}, {8, -14, {}},          {25, -5, {{10, 20, 0}}},
        {0, -10, {{0, 10, 0}}},
    };
    for (const auto& c : cases) {
        EmbObjRig rig;
        rig.src.FormatRange(10, 20, bold.get());
        if (c.count > 0)
            rig.src.Lines()->InsertTxt(QString(c.count, u'y'), c.pos);
        else
            rig.src.Lines()->DeleteTxt(c.pos, -c.count);
        EXPECT_EQ(rig.Spans(), c.expected) << c.pos << " " << c.count;
        EXPECT_EQ(rig.src.StyleCount(), c.expected.empty() ? 0 : 1);
    }
}

TEST(FormatRanges, ReplacingTheWholeTextDropsTheFormatting)
{
    EmbObjRig rig;
    auto bold = AttrStyle(TFont::fsBold);
    rig.src.FormatRange(1, 4, bold.get());
    rig.src.Lines()->SetText(QStringLiteral("other text"));
    EXPECT_FALSE(rig.src.HasFormatting());
    EXPECT_EQ(rig.src.StyleCount(), 0);
}

TEST(FormatRanges, StyleEntriesTellWhereFormattingChanges)
{
    EmbObjRig rig;
    auto bold = AttrStyle(TFont::fsBold);
    rig.src.FormatRange(10, 20, bold.get());
    TStyleEntries entries;
    // Position 3 lies before the range: no entry is added, and the result is the next position
    // where formatting changes, the start at 10.
    EXPECT_EQ(rig.src.GetStyleEntries(3, entries), 10);
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_EQ(rig.src.GetStyleEntries(12, entries), 20);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries.Items(0)->StartPos(), 10);
    EXPECT_EQ(rig.src.GetStyleEntries(20, entries), -1);
    rig.src.SetFormatEnabled(false);
    // Emptied first, so that the zero count below shows the disabled call added nothing.
    entries.Clear();
    EXPECT_EQ(rig.src.GetStyleEntries(12, entries), -1);
    EXPECT_EQ(entries.Count(), 0);
}

TEST(FormatRanges, IndexesOutsideTheListsRaise)
{
    EmbObjRig rig;
    // A new rig has no ranges or objects, so index 0 is already out of bounds.
    EXPECT_THROW(rig.src.Ranges(0), EListError);
    EXPECT_THROW(rig.src.Styles(-1), EListError);
    EXPECT_THROW(rig.src.Items(0), EListError);
    EXPECT_THROW(rig.src.Delete(3), EListError);
    EXPECT_THROW(rig.src.ObjectCaretPos(0), EListError);
}

// Random formatting, clearing and edits: after each step the invariants hold, and every
// character carries the attributes a plain per-character model gives it.
TEST(FormatRanges, RandomOperationsKeepTheInvariants)
{
    // The fixed seed repeats the same operations on each run, so a reported round and step can be
    // replayed.
    std::mt19937 rng(35);
    std::vector<std::unique_ptr<TSyntaxFormat>> styles;
    // The index of a style in this list is its bit in the model: bold 1, italic 2, underline 4,
    // background 8.
    styles.push_back(AttrStyle(TFont::fsBold));
    styles.push_back(AttrStyle(TFont::fsItalic));
    styles.push_back(AttrStyle(TFont::fsUnderline));
    styles.push_back(AttrStyle({}, TColor(0x00FF00)));
    for (int round = 0; round < 20; ++round) {
        EmbObjRig rig(QString(80, u'a'));
        // Per character: bit mask of attributes (bit 3: background), -1 unformatted.
        std::vector<int> model(80, -1);
        for (int step = 0; step < 40; ++step) {
            const int length = int(model.size());
            // Two of the four values format, one clears and one edits, the last split between
            // inserting and deleting.
            const int op = int(rng() % 4);
            // The modulus length + 1 lets a position be the end of the text. Equal a and b are
            // possible too, so formatting and clearing also run on empty spans.
            int a = length ? int(rng() % (length + 1)) : 0;
            int b = length ? int(rng() % (length + 1)) : 0;
            if (a > b)
                std::swap(a, b);
            if (op == 0 || op == 1) {
                const int k = int(rng() % styles.size());
                rig.src.FormatRange(a, b, styles[size_t(k)].get());
                // An unformatted character is -1, which has all bits set, so it is raised to 0
                // before the new bit goes in: -1 with italic becomes 2.
                for (int i = a; i < b; ++i)
                    model[size_t(i)] = std::max(model[size_t(i)], 0) | (1 << k);
            } else if (op == 2) {
                rig.src.ClearFormatting(a, b);
                for (int i = a; i < b; ++i)
                    model[size_t(i)] = -1;
            } else if (rng() % 2) {
                const int n = 1 + int(rng() % 5);
                rig.src.Lines()->InsertTxt(QString(n, u'b'), a);
                // Inserted text takes the formatting of a range it falls strictly inside.
                const int inherit = a > 0 && a < length && model[size_t(a - 1)] >= 0 &&
                                            model[size_t(a - 1)] == model[size_t(a)]
                                        ? model[size_t(a)]
                                        : -1;
                // Equal masks on both sides are enough to mean one range, because touching ranges
                // must differ in style. At either end of the text one neighbour is missing, so
                // nothing is inherited.
                model.insert(model.begin() + a, size_t(n), inherit);
            } else if (b > a) {
                rig.src.Lines()->DeleteTxt(a, b - a);
                model.erase(model.begin() + a, model.begin() + b);
            }
            ExpectInvariants(rig.src);
            // Stops the test where the helper failed; otherwise the loop would run on with broken
            // ranges.
            ASSERT_FALSE(HasFatalFailure()) << "round " << round << " step " << step;
            for (int i = 0; i < int(model.size()); ++i) {
                std::unique_ptr<TSyntaxFormat> style;
                const bool formatted = rig.src.RangeStyle(i, i + 1, style);
                ASSERT_EQ(formatted, model[size_t(i)] >= 0) << "round " << round << " step " << step << " at " << i;
                if (formatted) {
                    ASSERT_EQ(Bold(style.get()), (model[size_t(i)] & 1) != 0) << i;
                    ASSERT_EQ(Italic(style.get()), (model[size_t(i)] & 2) != 0) << i;
                    ASSERT_EQ(style->BgColor() == TColor(0x00FF00), (model[size_t(i)] & 8) != 0) << i;
                }
            }
        }
    }
}

}  // namespace
