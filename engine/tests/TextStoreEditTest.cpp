// The text store's line table, positions, editing primitives and line states.

#include "TextStoreFixtures.h"

#include <QObject>
#include <climits>
#include <random>

using namespace textstore_test;

namespace {

const QString CRLF = QStringLiteral("\r\n");

TSyntMemoStrings& With(TSyntMemoStrings& s, const QString& text)
{
    s.SetTextStr(text);
    return s;
}

}  // namespace

TEST(TextStore, LineAccessFollowsTheBreakDefinition)
{
    struct Case {
        QString text;
        QStringList lines;
        int realCount;
        bool nullEnd;
    };
    const Case cases[] = {
        {QString(), {}, 0, true},
        {QStringLiteral("abc"), {"abc"}, 1, true},
        {QStringLiteral("a\r\nb\r\n"), {"a", "b", ""}, 2, false},
        {QStringLiteral("a\rb\nc\r\n\r"), {"a", "b", "c", "", ""}, 4, false},
        {QStringLiteral("a\r\rb"), {"a", "", "b"}, 3, true},
        // A form feed before a break is not part of the line; a separator character that
        // ends the text is no break.
        {QStringLiteral("x\f\r\ny\u2028"), {"x", "y"}, 2, true},
        {QStringLiteral("p\u2029q\x0Bz"), {"p\u2029q\x0Bz"}, 1, true},
    };
    for (const Case& c : cases) {
        TSyntMemoStrings s;
        With(s, c.text);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(s.ToStringList(), c.lines);
        EXPECT_EQ(s.RealCount(), c.realCount);
        EXPECT_EQ(s.IsNullEnd(), c.nullEnd);
        EXPECT_TRUE(TableInStep(s));
    }

    TSyntMemoStrings s;
    With(s, QStringLiteral("ab\f\r\n \t\r\nxyz"));
    EXPECT_EQ(s.LineIndex(1), 6);
    EXPECT_EQ(s.LineIndex(99), 10);  // beyond: the last line
    EXPECT_EQ(s.LineIndex(-1), 0);
    EXPECT_EQ(s.LineSpace(0), 5);
    EXPECT_EQ(s.LineSpace(2), 3);
    EXPECT_EQ(s.LineSpace(7), 3);
    EXPECT_EQ(s.LineLength(0), 2);
    EXPECT_EQ(s.LineLength(3), 0);
    EXPECT_EQ(s.Get(5), QString());
    EXPECT_FALSE(s.IsLineEmpty(0));
    EXPECT_TRUE(s.IsLineEmpty(1));
    EXPECT_EQ(s.SubString(10, 100), QStringLiteral("xyz"));
    EXPECT_EQ(s.SubString(0, 2), QStringLiteral("ab"));
    EXPECT_EQ(s.SubString(13, 1), QString());
    EXPECT_EQ(s.Chars(1), QChar(u'a'));
    EXPECT_EQ(s.Chars(0), QChar(0));
    EXPECT_EQ(s.Chars(12), QChar(u'z'));
    EXPECT_EQ(s.Chars(13), QChar(0));
    EXPECT_FALSE(s.ContainUnicode());
    EXPECT_TRUE(With(s, QStringLiteral("ż")).ContainUnicode());
}

TEST(TextStore, TextIsSharedNotCopied)
{
    TSyntMemoStrings s;
    const QString text = QString::fromLatin1("one\r\ntwo");
    s.SetTextStr(text);
    EXPECT_TRUE(s.Text().isSharedWith(text));
    EXPECT_EQ(&s.Text(), &s.GetTextStr());
}

TEST(TextStore, CaretPointsAndOffsetsConvert)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("hello\r\nab\ncd"));
    EXPECT_EQ(s.StrToCaret(6), (TCaretPos{5, 0}));  // between CR and LF: end of the characters
    EXPECT_EQ(s.StrToCaret(7), (TCaretPos{0, 1}));
    EXPECT_EQ(s.StrToCaret(9), (TCaretPos{2, 1}));
    EXPECT_EQ(s.StrToCaret(100), (TCaretPos{2, 2}));
    EXPECT_EQ(s.StrToCaret(-3), (TCaretPos{0, 0}));
    EXPECT_EQ(s.CaretToStr({100, 0}), 5);
    EXPECT_EQ(s.CaretToStr({1, 2}), 11);
    EXPECT_EQ(s.CaretToStr({-4, 1}), 7);
    EXPECT_EQ(s.CaretToStr({0, 3}), s.TextLength());
    EXPECT_EQ(s.CaretToStr({3, -1}), 0);
    TSyntMemoStrings empty;
    EXPECT_EQ(empty.StrToCaret(5), (TCaretPos{0, 0}));
}

TEST(TextStore, InsertBetweenCrAndLfGoesAfterTheLf)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("ab\r\ncd"));
    ChangeLog log(s);
    s.InsertTxt(QStringLiteral("x"), 3);
    EXPECT_EQ(s.Text(), QStringLiteral("ab\r\nxcd"));
    EXPECT_EQ(log.changes, (std::vector<Change>{{4, 1, 0}}));
    EXPECT_TRUE(TableInStep(s));
}

TEST(TextStore, InsertMarksTheTouchedLineAndTheNewOnes)
{
    TSyntMemoStrings s;
    ChangeLog log(s);
    s.InsertTxt(QStringLiteral("a\r\nb"), 0);
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsNew, lsNew}));
    EXPECT_EQ(log.changes.back(), (Change{0, 4, 2}));

    With(s, QStringLiteral("l0\r\nl1\r\nl2\r\nline3\r\nl4"));
    s.ResetLineStates(0, -1);  // a new text keeps the old states by index
    s.InsertTxt(QStringLiteral("a\r\nb"), s.CaretToStr({2, 3}));
    EXPECT_EQ(s.ToStringList(), (QStringList{"l0", "l1", "l2", "lia", "bne3", "l4"}));
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsNormal, lsNormal, lsNormal, lsModified, lsNew, lsNormal}));
    EXPECT_EQ(log.changes.back(), (Change{14, 4, 1}));

    // At a line start the new lines go in front, and the state of the pushed-down line
    // travels down with it.
    s.SetLineState(5, lsSaved);
    s.InsertTxt(QStringLiteral("n1\r\nn2\r\n"), s.CaretToStr({0, 5}));
    EXPECT_EQ(s.ToStringList(), (QStringList{"l0", "l1", "l2", "lia", "bne3", "n1", "n2", "l4"}));
    EXPECT_EQ(States(s),
              (std::vector<TLineState>{lsNormal, lsNormal, lsNormal, lsModified, lsNew, lsNew, lsNew, lsModified}));
    EXPECT_TRUE(TableInStep(s));
}

TEST(TextStore, DeleteRemovesTheStatesOfRemovedLines)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5"));
    for (int i = 0; i < s.Count(); ++i)
        s.SetLineState(i, TLineState(i % 4));
    // States: 0 normal, 1 modified, 2 new, 3 saved, 4 normal, 5 modified.
    ChangeLog log(s);

    // Line 2 entirely: its state goes, line 3 keeps its own.
    s.DeleteTxt(s.CaretToStr({0, 2}), s.LineSpace(2));
    EXPECT_EQ(s.ToStringList(), (QStringList{"l0", "l1", "l3", "l4", "l5"}));
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsNormal, lsModified, lsSaved, lsNormal, lsModified}));
    EXPECT_EQ(log.changes.back(), (Change{8, -4, -1}));

    // Two whole lines at once: the line after them keeps its state.
    s.DeleteTxt(s.CaretToStr({0, 1}), s.LineSpace(1) + s.LineSpace(2));
    EXPECT_EQ(s.ToStringList(), (QStringList{"l0", "l4", "l5"}));
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsNormal, lsNormal, lsModified}));

    // Through a break into the next line: the joined line is changed.
    s.DeleteTxt(1, 4);
    EXPECT_EQ(s.ToStringList(), (QStringList{"l4", "l5"}));
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsModified, lsModified}));

    EXPECT_TRUE(TableInStep(s));

    // From a line start into the middle of the next line: what is left of it changed.
    TSyntMemoStrings t;
    With(t, QStringLiteral("aa\nbb\ncc"));
    t.DeleteTxt(0, 4);
    EXPECT_EQ(t.ToStringList(), (QStringList{"b", "cc"}));
    EXPECT_EQ(States(t), (std::vector<TLineState>{lsModified, lsNormal}));
}

TEST(TextStore, DeleteAllLeavesOneEmptyLineButClearLeavesNone)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("ab\r\ncd"));
    ChangeLog log(s);
    s.DeleteTxt(0, s.TextLength());
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.LineStarts(), QList<int>{0});
    EXPECT_EQ(log.changes.back(), (Change{0, -6, -1}));
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(log.changes.back(), (Change{-1, 0, 0}));
    s.DeleteTxt(0, 5);  // no lines: nothing
    EXPECT_EQ(log.changes.size(), 2u);
}

TEST(TextStore, EditsAtTheEdgesAndOutOfRangeChangeNothingUnasked)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("ab\r\ncd"));
    ChangeLog log(s);
    s.InsertTxt(QString(), 2);
    s.DeleteTxt(6, 10);   // at the end
    s.DeleteTxt(40, 2);   // past the end
    s.DeleteTxt(2, 0);
    s.DeleteTxt(2, -3);
    EXPECT_TRUE(log.changes.empty());
    EXPECT_EQ(s.Text(), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsNormal, lsNormal}));

    s.InsertTxt(QStringLiteral(">"), -5);      // before the start: at 0
    s.InsertTxt(QStringLiteral("<"), 1000);    // beyond the end: appended
    s.DeleteTxt(-2, 3);                         // cut to the text: removes ">"
    s.DeleteTxt(s.TextLength() - 1, 100);      // removes "<"
    EXPECT_EQ(s.Text(), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(log.changes, (std::vector<Change>{{0, 1, 0}, {7, 1, 0}, {0, -1, 0}, {6, -1, 0}}));

    // Deleting only the LF of a CR LF leaves a lone CR: still a break.
    s.DeleteTxt(3, 1);
    EXPECT_EQ(s.ToStringList(), (QStringList{"ab", "cd"}));
    EXPECT_EQ(log.changes.back(), (Change{3, -1, 0}));
    // Deleting the CR between two lines joins them.
    s.DeleteTxt(2, 1);
    EXPECT_EQ(s.ToStringList(), QStringList{"abcd"});
    EXPECT_TRUE(TableInStep(s));
}

// Breaks that meet at the seams of an edit pair up exactly as a rebuild pairs them.
TEST(TextStore, SeamsOfAnEditPairBreaksAsARebuildDoes)
{
    struct Case {
        const char16_t* before;
        int pos;
        const char16_t* insert;  // nullptr: delete `count` characters
        int count;
    };
    const Case cases[] = {
        {u"a\rb", 2, u"\n", 0},          // LF after a lone CR joins it
        {u"a\r", 2, u"\nb", 0},          // at the end, after a final CR
        {u"ab\ncd", 2, u"x\r", 0},       // CR before an LF joins it
        {u"a\rb\nc", 2, nullptr, 1},     // the CR and LF around "b" meet
        {u"a\r\nb", 2, nullptr, 1},      // only the LF of a CR LF
        {u"a\r\nb", 1, nullptr, 1},      // only the CR of a CR LF
        {u"a\u2028b\x0B" u"c\fd\u0085e", 3, u"\u2029\f", 0},  // separators are no breaks
        {u"\r\n\r\n", 1, u"\r", 0},      // inside a pair: goes after its LF
        {u"\n\r", 1, nullptr, 1},
    };
    for (const Case& c : cases) {
        TSyntMemoStrings s;
        With(s, QString::fromUtf16(c.before));
        ChangeLog log(s);
        const int before = s.Count();
        if (c.insert)
            s.InsertTxt(QString::fromUtf16(c.insert), c.pos);
        else
            s.DeleteTxt(c.pos, c.count);
        SCOPED_TRACE(s.Text().toStdString());
        EXPECT_TRUE(TableInStep(s));
        ASSERT_EQ(log.changes.size(), 1u);
        EXPECT_EQ(log.changes[0].lineChange, s.Count() - before);
    }
}

TEST(TextStore, PasteOfManyLinesKeepsLineTableInStep)
{
    TSyntMemoStrings s;
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    With(s, text);
    QString paste;
    paste.reserve(100000 * 8);
    for (int i = 0; i < 100000; ++i)
        paste += i % 3 == 0 ? QStringLiteral("p\r\n") : i % 3 == 1 ? QStringLiteral("q\n") : QStringLiteral("r\r");
    ChangeLog log(s);
    s.InsertTxt(paste, s.CaretToStr({3, 1000}));
    EXPECT_EQ(s.Count(), 2001 + 100000);
    EXPECT_EQ(log.changes.back().lineChange, 100000);
    EXPECT_TRUE(TableInStep(s));
    EXPECT_EQ(s.GetLineState(1000), lsModified);
    EXPECT_EQ(s.GetLineState(1001), lsNew);
    EXPECT_EQ(s.GetLineState(101000), lsNew);
    EXPECT_EQ(s.GetLineState(101001), lsNormal);
    EXPECT_EQ(s.Get(101000), QStringLiteral("e 1000"));  // the rest of the line the paste split

    s.DeleteTxt(s.CaretToStr({0, 500}), s.CaretToStr({0, 90000}) - s.CaretToStr({0, 500}));
    EXPECT_EQ(s.Count(), 2001 + 100000 - 89500);
    EXPECT_TRUE(TableInStep(s));
}

// Whatever the editing history, the table equals a rebuild and the notices add up.
TEST(TextStore, EditsAnywhereGiveTheTextOfAPlainStringEdit)
{
    // Edits near the start move the characters in front of them, edits near the end those
    // behind: each position and length, many edits in a row on one store (so room left in
    // front by earlier edits is reused and outgrown), and a copy taken before stays as it was.
    TSyntMemoStrings s;
    QString expected = QStringLiteral("abc\ndefgh\nijklmnopqr\nstuvwxyz0123456789");
    s.SetTextStr(expected);
    const QString kept = s.Text();
    int round = 0;
    for (int pos = 0; pos <= expected.size(); ++pos) {
        const QString piece = QString(QChar(u'A' + round++ % 26)).repeated(1 + pos % 3);
        s.InsertTxt(piece, pos);
        expected.insert(pos, piece);
        ASSERT_EQ(s.Text(), expected) << "insert at " << pos;
        ASSERT_TRUE(TableInStep(s));
        const int count = int(piece.size());
        const int at = std::max(0, int(expected.size()) - pos - count);
        s.DeleteTxt(at, count);
        expected.remove(at, count);
        ASSERT_EQ(s.Text(), expected) << "delete " << count << " at " << at;
        ASSERT_TRUE(TableInStep(s));
        const QString big = QString(u'x').repeated(200 + pos);
        s.InsertTxt(big, pos);
        expected.insert(pos, big);
        s.DeleteTxt(pos, int(big.size()));
        expected.remove(pos, big.size());
        ASSERT_EQ(s.Text(), expected) << "large insert and delete at " << pos;
    }
    EXPECT_EQ(kept, QStringLiteral("abc\ndefgh\nijklmnopqr\nstuvwxyz0123456789"));
}

TEST(TextStore, RandomEditsKeepLineTableInStep)
{
    const char16_t alphabet[] = u"ab \r\n\r\n\r\n\f\u2028\x0B\u0085";
    const int letters = int(std::size(alphabet)) - 1;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        auto randomText = [&](int maxLength) {
            QString t;
            for (int i = pick(maxLength + 1); i > 0; --i)
                t += QChar(alphabet[pick(letters)]);
            return t;
        };
        TSyntMemoStrings s;
        int lineChanges = 0;
        s.OnChange = [&](TSyntMemoStrings*, int pos, int, int lineChange) {
            if (pos >= 0)
                lineChanges += lineChange;
        };
        int countBase = 0;
        for (int step = 0; step < 300; ++step) {
            const int length = s.TextLength();
            switch (pick(10)) {
            case 0:
                s.SetTextStr(randomText(12));
                lineChanges = 0;
                countBase = s.Count();
                break;
            case 1:
                if (length > 0)
                    s.SetChar(1 + pick(length), QChar(alphabet[pick(letters)]));
                break;
            case 2:
            case 3:
            case 4:
            case 5:
                s.InsertTxt(randomText(6), pick(length + 3) - 1);
                break;
            default:
                s.DeleteTxt(pick(length + 2) - 1, pick(6));
                break;
            }
            ASSERT_TRUE(TableInStep(s)) << "seed " << seed << " step " << step << " text "
                                        << s.Text().toStdString();
            ASSERT_EQ(countBase + lineChanges, s.Count()) << "seed " << seed << " step " << step;
        }
    }
}

TEST(TextStore, SetCharRebuildsOnBreaksAndReportsTheLineChange)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("ab\r\ncd"));
    s.SetLineState(1, lsModified);
    ChangeLog log(s);
    s.SetChar(1, u'x');
    EXPECT_EQ(s.Text(), QStringLiteral("xb\r\ncd"));
    s.SetChar(2, u'\n');
    EXPECT_EQ(s.ToStringList(), (QStringList{"x", "", "cd"}));
    s.SetChar(4, u'-');  // the LF of the CR LF: the CR stands alone
    EXPECT_EQ(s.ToStringList(), (QStringList{"x", "", "-cd"}));
    EXPECT_EQ(log.changes, (std::vector<Change>{{0, 0, 0}, {1, 0, 1}, {3, 0, 0}}));
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsNormal, lsModified, lsNormal}));  // kept by index
    EXPECT_THROW(s.SetChar(0, u'a'), EListError);
    EXPECT_THROW(s.SetChar(s.TextLength() + 1, u'a'), EListError);
    EXPECT_EQ(s.Text(), QStringLiteral("x\n\r-cd"));
}

TEST(TextStore, LineStatesResetAndSave)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("a\nb\nc\nd"));
    s.SetLineState(0, lsModified);
    s.SetLineState(1, lsNew);
    s.SetLineState(3, lsModified);
    s.SaveLineStates();
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsSaved, lsSaved, lsNormal, lsSaved}));
    s.ResetLineStates(1, -1);
    EXPECT_EQ(States(s), (std::vector<TLineState>{lsSaved, lsNormal, lsNormal, lsNormal}));
    s.SetLineState(3, lsNew);
    s.ResetLineStates(0, 99);
    EXPECT_EQ(States(s), (std::vector<TLineState>(4, lsNormal)));
    EXPECT_THROW(s.GetLineState(4), EListError);
    EXPECT_THROW(s.SetLineState(-1, lsNew), EListError);
}

TEST(TextStore, ChangeMarksTellHowMuchOfTheTextIsAsItWas)
{
    TSyntMemoStrings s;
    With(s, QStringLiteral("abcdefghij\r\nklmnop"));
    const quint64 start = s.ChangeMark();
    EXPECT_EQ(s.UnchangedBefore(start), INT_MAX);

    // Edits without a mark taken in between share one entry; the lowest offset counts.
    s.InsertTxt(QStringLiteral("X"), 8);
    s.DeleteTxt(5, 1);
    s.InsertTxt(QStringLiteral("Y"), 12);
    EXPECT_EQ(s.UnchangedBefore(start), 5);
    const quint64 later = s.ChangeMark();
    s.SetChar(11, u'Z');
    EXPECT_EQ(s.UnchangedBefore(later), 10);
    EXPECT_EQ(s.UnchangedBefore(start), 5);
    s.Put(0, QStringLiteral("new"));  // a line replaced from its start
    EXPECT_EQ(s.UnchangedBefore(later), 0);

    // The whole text replaced, a mark of another store, one the log forgot.
    const quint64 before = s.ChangeMark();
    s.SetTextStr(QStringLiteral("other"));
    EXPECT_EQ(s.UnchangedBefore(before), 0);
    TSyntMemoStrings other;
    EXPECT_EQ(s.UnchangedBefore(other.ChangeMark()), 0);
    EXPECT_EQ(other.UnchangedBefore(s.ChangeMark()), 0);
    const quint64 old = s.ChangeMark();
    for (int i = 0; i < 100; ++i) {
        s.InsertTxt(QStringLiteral("z"), s.TextLength());
        (void)s.ChangeMark();
    }
    EXPECT_EQ(s.UnchangedBefore(old), 0);
    const quint64 recent = s.ChangeMark();
    s.InsertTxt(QStringLiteral("z"), s.TextLength());
    EXPECT_EQ(s.UnchangedBefore(recent), s.TextLength() - 1);
}
