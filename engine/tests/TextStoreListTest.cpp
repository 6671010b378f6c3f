// The string-list face of the text store: line operations, assignment, streaming of the
// lines and objects per line.

#include "TextStoreFixtures.h"

#include <QObject>

using namespace textstore_test;

TEST(TextStore, LineOperationsBuildOnThePrimitives)
{
    TSyntMemoStrings s;
    EXPECT_EQ(s.Add(QStringLiteral("one")), 0);
    EXPECT_EQ(s.Text(), QStringLiteral("one"));
    EXPECT_EQ(s.Add(QStringLiteral("two")), 1);
    s.Insert(0, QStringLiteral("zero"));
    s.Insert(2, QStringLiteral("1.5"));
    EXPECT_EQ(s.Text(), QStringLiteral("zero\r\none\r\n1.5\r\ntwo"));
    s.Put(1, QStringLiteral("ONE"));
    EXPECT_EQ(s.Strings(1), QStringLiteral("ONE"));
    s.Delete(2);
    EXPECT_EQ(s.Text(), QStringLiteral("zero\r\nONE\r\ntwo"));
    s.Delete(2);  // the last line: its preceding break goes with it
    EXPECT_EQ(s.Text(), QStringLiteral("zero\r\nONE"));
    s.Delete(0);
    s.Delete(0);  // the only line: the whole text
    EXPECT_EQ(s.Text(), QString());
    EXPECT_EQ(s.Count(), 1);
    EXPECT_TRUE(TableInStep(s));

    // A text that ends with a break has an empty last line; appending keeps it.
    s.SetTextStr(QStringLiteral("a\r\n"));
    s.Add(QStringLiteral("b"));
    EXPECT_EQ(s.ToStringList(), (QStringList{"a", "", "b"}));
    // Deleting a last line after a lone CR or LF takes that break along.
    s.SetTextStr(QStringLiteral("a\rb"));
    s.Delete(1);
    EXPECT_EQ(s.Text(), QStringLiteral("a"));
    // A separator at the end of a line is content, not the break.
    s.SetTextStr(QStringLiteral("a\f\r\nb"));
    s.Delete(1);
    EXPECT_EQ(s.Text(), QStringLiteral("a\f"));
    EXPECT_TRUE(s.IsNullEnd());
    s.Add(QStringLiteral("c"));
    EXPECT_EQ(s.Text(), QStringLiteral("a\f\r\nc"));
}

TEST(TextStore, OutOfRangeLineIndexesRaiseAndChangeNothing)
{
    TSyntMemoStrings s;
    s.SetTextStr(QStringLiteral("a\r\nb"));
    ChangeLog log(s);
    EXPECT_THROW(s.Insert(3, QStringLiteral("x")), EListError);
    EXPECT_THROW(s.Insert(-1, QStringLiteral("x")), EListError);
    EXPECT_THROW(s.Put(2, QStringLiteral("x")), EListError);
    EXPECT_THROW(s.Put(-1, QStringLiteral("x")), EListError);
    EXPECT_THROW(s.Delete(2), EListError);
    EXPECT_THROW(s.Delete(-1), EListError);
    EXPECT_EQ(s.Text(), QStringLiteral("a\r\nb"));
    EXPECT_TRUE(log.changes.empty());
    TSyntMemoStrings empty;
    EXPECT_THROW(empty.Put(0, QStringLiteral("x")), EListError);
    EXPECT_THROW(empty.Delete(0), EListError);
}

TEST(TextStore, AssignAndAddStringsJoinWithCrLf)
{
    TSyntMemoStrings s;
    s.Assign(QStringList{"one", "two"});
    EXPECT_EQ(s.Text(), QStringLiteral("one\r\ntwo"));
    s.AddStrings(QStringList{"three", "four"});
    EXPECT_EQ(s.Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n"));
    s.AddStrings(QStringList{"five"});  // the empty last line takes it
    EXPECT_EQ(s.ToStringList(), (QStringList{"one", "two", "three", "four", "five", ""}));
    s.AddStrings(QStringList{});
    EXPECT_EQ(s.Count(), 6);

    TSyntMemoStrings copy;
    copy.SetTextStr(QStringLiteral("old"));
    copy.Assign(s);
    EXPECT_EQ(copy.Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n"));
    EXPECT_TRUE(copy.Equals(s));
    copy.Assign(QStringList{""});
    EXPECT_EQ(copy.Text(), QString());
    EXPECT_EQ(copy.Count(), 1);
}

TEST(TextStore, LinesStreamAsAListOfStrings)
{
    TSyntMemoStrings s;
    EXPECT_FALSE(s.ShouldWriteStrings(nullptr));
    s.SetTextStr(QStringLiteral("\r\nb\r\n"));
    EXPECT_TRUE(s.ShouldWriteStrings(nullptr));
    const QStringList written = s.WriteStrings();
    EXPECT_EQ(written, (QStringList{"", "b", ""}));

    TSyntMemoStrings read;
    read.ReadStrings(written);
    EXPECT_EQ(read.Text(), s.Text());
    EXPECT_FALSE(read.ShouldWriteStrings(&s));
    read.Put(1, QStringLiteral("c"));
    EXPECT_TRUE(read.ShouldWriteStrings(&s));
}

TEST(TextStore, ObjectsStayOneForEachLine)
{
    int freed = 0;
    auto make = [&] {
        auto* o = new QObject;
        QObject::connect(o, &QObject::destroyed, [&] { ++freed; });
        return o;
    };
    TSyntMemoStrings s;
    s.SetTextStr(QStringLiteral("a\nb\nc"));
    EXPECT_FALSE(s.SupportObjects());
    QObject stray;
    s.PutObject(0, &stray);  // ignored without an object list
    EXPECT_EQ(s.GetObject(0), nullptr);

    s.SetObjectsStore(true, true);
    QObject* b = make();
    s.PutObject(1, b);
    s.PutObject(2, make());
    EXPECT_THROW(s.PutObject(3, nullptr), EListError);
    s.InsertTxt(QStringLiteral("new\n"), 0);
    EXPECT_EQ(s.GetObject(2), b);
    s.Delete(3);  // "c" and its object
    EXPECT_EQ(freed, 1);
    s.PutObject(2, make());  // replacing an owned object frees it
    EXPECT_EQ(freed, 2);
    s.SetObjectsStore(false, false);
    EXPECT_EQ(freed, 3);

    TSyntMemoStrings refs;
    refs.SetObjectsStore(true, false);
    QObject kept;
    refs.AddStrings(QStringList{"x", "y"}, {nullptr, &kept});
    EXPECT_EQ(refs.GetObject(1), &kept);
    refs.Clear();
}
