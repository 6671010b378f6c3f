/*
 * Checks who owns the objects in a TObjectStringList and how it orders and finds captions. Each
 * test fills a list with heap-allocated Probe objects, and their constructor and destructor keep a
 * shared count of live ones. The fixture zeroes that count before a test and expects zero after
 * it, once the test's local lists are gone, so a leak or a double delete fails even a test that
 * never looks at the count.
 */
#include "storage/ObjectStringList.h"

#include <gtest/gtest.h>

namespace {

// Counts how many of its kind are alive, so ownership mistakes show as numbers.
struct Probe {
    // Copies are not counted: an implicit copy would lower alive when destroyed without having
    // raised it, so the tests handle probes by pointer.
    explicit Probe(int v = 0) : value(v) { ++alive; }
    ~Probe() { --alive; }
    int value;
    static inline int alive = 0;
};

class ObjectStringList : public ::testing::Test {
protected:
    void SetUp() override { Probe::alive = 0; }
    void TearDown() override { EXPECT_EQ(Probe::alive, 0); }
};

}  // namespace

TEST_F(ObjectStringList, EqualCaptionsAreKeptAndTheNewestComesFirst)
{
    TObjectStringList<Probe> list;
    list.Add(QStringLiteral("b"), new Probe(1));
    list.Add(QStringLiteral("a"), new Probe(2));
    // Captions compare without case, and an equal one goes in front of its run, giving a, B, b, c.
    // Lookups of either spelling therefore land on index 1, value 3.
    list.Add(QStringLiteral("B"), new Probe(3));
    list.Add(QStringLiteral("c"), new Probe(4));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.getCaptionItem(0), u"a");
    EXPECT_EQ(list.getCaptionItem(1), u"B");
    EXPECT_EQ(list.getCaptionItem(2), u"b");
    EXPECT_EQ(list.IndexOf(QStringLiteral("b")), 1);
    EXPECT_EQ(list.find(QStringLiteral("b"))->value, 3);
    EXPECT_EQ(list.getValueItem(QStringLiteral("B"))->value, 3);
    EXPECT_TRUE(list.ContainsKey(QStringLiteral("C")));
    EXPECT_FALSE(list.ContainsKey(QStringLiteral("d")));
    EXPECT_EQ(list.find(QStringLiteral("d")), nullptr);
    EXPECT_EQ(list.IndexOf(QStringLiteral("d")), -1);
}

TEST_F(ObjectStringList, NextWalksOnlyTheSameSpellingAndKeepsAdvancing)
{
    TObjectStringList<Probe> list;
    EXPECT_EQ(list.Next(), -1);  // before any IndexOf
    list.Add(QStringLiteral("ABC"), new Probe);
    list.Add(QStringLiteral("Abc"), new Probe);
    list.Add(QStringLiteral("abc"), new Probe);
    list.Add(QStringLiteral("zzz"), new Probe);
    // Order now: abc, Abc, ABC, zzz.
    EXPECT_EQ(list.IndexOf(QStringLiteral("ABC")), 0);
    // A -1 here does not end the search. Each call steps one row and compares the exact spelling,
    // so the next call still reaches ABC at 2.
    EXPECT_EQ(list.Next(), -1);  // Abc differs in spelling
    EXPECT_EQ(list.Next(), 2);   // ABC
    EXPECT_EQ(list.Next(), -1);  // zzz
    EXPECT_EQ(list.Next(), -1);  // past the end

    // Goes to the front: abc, abc, Abc, ABC, zzz. Next matches at 1 and fails at 2.
    list.Add(QStringLiteral("abc"), new Probe);
    EXPECT_EQ(list.IndexOf(QStringLiteral("abc")), 0);
    EXPECT_EQ(list.Next(), 1);
    EXPECT_EQ(list.Next(), -1);

    EXPECT_EQ(list.IndexOf(QStringLiteral("none")), -1);
    EXPECT_EQ(list.Next(), -1);
    // find and ContainsKey leave the remembered search alone.
    EXPECT_EQ(list.IndexOf(QStringLiteral("abc")), 0);
    list.find(QStringLiteral("zzz"));
    list.ContainsKey(QStringLiteral("zzz"));
    EXPECT_EQ(list.Next(), 1);
}

TEST_F(ObjectStringList, DeletingFreesAndOutOfRangeDoesNothing)
{
    TObjectStringList<Probe> list;
    Probe* kept = new Probe(7);
    list.Add(QStringLiteral("a"), new Probe(1));
    list.Add(QStringLiteral("b"), kept);
    list.Add(QStringLiteral("c"), new Probe(3));
    list.Delete(-1);
    list.Delete(list.Count());
    list.Remove(QStringLiteral("absent"));
    list.Delete(static_cast<const Probe*>(nullptr));
    EXPECT_EQ(Probe::alive, 3);

    EXPECT_EQ(list.IndexOf(kept), 1);
    // The list frees the object, so kept dangles from here on.
    list.Delete(kept);
    EXPECT_EQ(Probe::alive, 2);
    list.Remove(QStringLiteral("A"));
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(list.getCaptionItem(0), u"c");
    list.Clear();
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(list.Count(), 0);

    {
        TObjectStringList<Probe> scoped;
        scoped.Add(QStringLiteral("x"), new Probe);
        scoped.Add(QStringLiteral("y"), new Probe);
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ObjectStringList, IndexAndValueAccessRaiseOrAdd)
{
    TObjectStringList<Probe> list;
    EXPECT_THROW(list.getItem(0), EListError);
    EXPECT_THROW(list.getValueItem(QStringLiteral("x")), EListError);

    EXPECT_EQ(list.setValueItem(QStringLiteral("x"), new Probe(1)), nullptr);
    ASSERT_EQ(list.Count(), 1);
    // Replacing a value hands the old object back to the caller. The unique_ptr frees it; dropping
    // the result would leave one probe alive at TearDown.
    std::unique_ptr<Probe> old(list.setValueItem(QStringLiteral("X"), new Probe(2)));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->value, 1);
    EXPECT_EQ(list.getItem(0)->value, 2);
    EXPECT_EQ(list.setItem(0, list.getItem(0)), nullptr);  // same object: nothing changes hands

    // A sorted list refuses a rename, since the new caption could break the order; sorting has to
    // be switched off first.
    EXPECT_THROW(list.setCaptionItem(0, QStringLiteral("y")), EListError);
    list.setSorted(false);
    list.setCaptionItem(0, QStringLiteral("zz"));
    list.Add(QStringLiteral("a"), new Probe(3));  // unsorted: appended
    EXPECT_EQ(list.getCaptionItem(1), u"a");
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), 1);
    // Switching sorting back on reorders the existing rows from zz, a to a, zz.
    list.setSorted(true);
    EXPECT_EQ(list.getCaptionItem(0), u"a");
    EXPECT_EQ(list.getCaptionItem(1), u"zz");
}
