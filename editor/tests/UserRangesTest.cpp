// User ranges: lines from positions, the text form and its round trip, the three lists
// that must always agree with the ranges' properties, the queries painting asks, what the
// editor is told, and the USER_RANGES section of an INI file.

#include "editor/ecUserRanges.h"
#include "editor/testing/FakeEditorOwner.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <set>
#include <sys/stat.h>

namespace {

// Eight lines of seven characters with their break: line k starts at 7k.
const QString kText = QStringLiteral("line 0\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\n");

struct Styled {
    FakeEditorOwner editor{kText};
    TStylesCollection user;
    TStylesCollection lexer;
    TSyntaxFormat* comment;
    TSyntaxFormat* keyword;
    TSyntaxFormat* lexerOnly;
    TUserRanges ranges{&editor};

    Styled()
    {
        editor.userStyles = &user;
        editor.lexerFormats = &lexer;
        comment = Style(user, QStringLiteral("Comment"), TColor(0x00FFFF), TColor(0x008000));
        keyword = Style(user, QStringLiteral("Keyword"), clNone, TColor(0x800000));
        lexerOnly = Style(lexer, QStringLiteral("Lex"), TColor(0xEEEEEE), clNone);
        Style(lexer, QStringLiteral("Comment"), clRed, clRed);  // hidden behind the user style
    }
    // Adds a style to the collection and returns it for later comparison. Passing clNone for a
    // colour makes a style that leaves that colour alone, which the tests of overlapping ranges
    // depend on.
    static TSyntaxFormat* Style(TStylesCollection& c, const QString& name, TColor bg, TColor fg)
    {
        TSyntaxFormat* s = c.Add();
        s->SetDisplayName(name);
        s->SetBgColor(bg);
        s->Font()->SetColor(fg);
        return s;
    }
};

// Puts the six values that the text form stores into one string, so a single comparison covers a
// whole range and a failure shows all of it.
QString Fields(const TUserRange* r)
{
    return QStringLiteral("%1..%2 flags %3 [%4] colour %5 tag %6")
        .arg(r->StartPos().Value())
        .arg(r->EndPos().Value())
        .arg(r->Flags())
        .arg(r->Style())
        .arg(r->LineBreakColor().Value())
        .arg(r->Tag());
}

// Each list holds exactly the ranges whose property says so, each once, and nothing else.
void ExpectListsAgree(const TUserRanges& ranges, const char* where)
{
    // The expected sets are built anew from each range's own properties. The three properties are
    // independent, so one range may belong in all three lists or in none.
    std::set<const TUserRange*> styled, foldable, separated;
    for (int i = 0; i < ranges.Count(); ++i) {
        const TUserRange* r = ranges.Items(i);
        if (!r->Style().isEmpty())
            styled.insert(r);
        if (r->Collapsable())
            foldable.insert(r);
        if (r->LineBreaks().toInt() != 0)
            separated.insert(r);
    }
    auto same = [](const QList<TUserRange*>& list, const std::set<const TUserRange*>& expected) {
        const std::set<const TUserRange*> got(list.cbegin(), list.cend());
        // Turning the list into a set hides repeats, so the sizes are compared too: a list holding
        // the same range twice gives an equal set but has size 2 instead of 1.
        return got == expected && size_t(list.size()) == expected.size();
    };
    EXPECT_TRUE(same(ranges.Formatted(), styled)) << where;
    EXPECT_TRUE(same(ranges.Collapsible(), foldable)) << where;
    EXPECT_TRUE(same(ranges.WithSeparators(), separated)) << where;
}

// Opens without text mode, so line breaks arrive as they are in the file. A file that cannot be
// opened gives an empty array.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(UserRanges, LinesFollowPositionsThroughTheEditor)
{
    FakeEditorOwner editor(kText);
    TUserRanges ranges(&editor);
    TUserRange* r = ranges.Add();
    r->SetBounds(TextPos(0), TextPos(21));  // to the start of line 3
    EXPECT_EQ(r->StartLine(), TextLine(0));
    EXPECT_EQ(r->EndLine(), TextLine(2));
    r->SetEndPos(TextPos(22));
    EXPECT_EQ(r->EndLine(), TextLine(3));
    r->SetEndLine(TextLine(4));  // ends with the break of line 4
    EXPECT_EQ(r->EndPos(), TextPos(35));
    r->SetStartLine(TextLine(2));
    EXPECT_EQ(r->StartPos(), TextPos(14));
    r->SetEndLine(TextLine(99));  // no such line: ignored
    r->SetEndLine(TextLine(-1));
    EXPECT_EQ(r->EndPos(), TextPos(35));

    TUserRange loose;  // no collection, no editor: positions only
    loose.SetStartPos(TextPos(30));
    // Without an editor there is no text to turn a line into a position, so this write is ignored
    // and the start stays at 30; reading a line gives 0.
    loose.SetStartLine(TextLine(1));
    EXPECT_EQ(loose.StartPos(), TextPos(30));
    EXPECT_EQ(loose.StartLine(), TextLine(0));
}

TEST(UserRanges, TextFormHoldsSixFieldsWithTheStyleQuoted)
{
    TUserRanges ranges;
    TUserRange* r = ranges.AddRange(TextPos(10), TextPos(25), true, QStringLiteral("Comment"),
                                    ecUserRangeTypes::lbBottom);
    // The order is start, end, flags, style, line break colour and tag. The flags pack the fold
    // setting and the separator sides into one number, 6 here. The colour was never set and shows
    // its default.
    EXPECT_EQ(r->AsString(), QStringLiteral("10;25;6;\"Comment\";16711680;0"));
    TUserRange* back = ranges.Add();
    back->SetAsString(r->AsString());
    EXPECT_EQ(Fields(back), Fields(r));
    EXPECT_TRUE(back->Collapsable());
    EXPECT_EQ(back->LineBreaks(), TLineBreakBound(ecUserRangeTypes::lbBottom));
}

// Reading never raises: it stops at the first part that is missing or no number.
TEST(UserRanges, MalformedTextStopsWhereItFailsWithoutRaising)
{
    // Fields read before the failure are kept and the later ones stay at their defaults: "1;x;3"
    // stores the start 1 and then stops. A number too large for an int counts as no number. An
    // unquoted name ends at a blank, so "My Style" leaves "My" and stops there. A quoted name may
    // hold semicolons and doubled quotes, and a missing closing quote takes the rest as the name.
    const std::pair<QString, QString> cases[] = {
        {"1;2", "1..2 flags 0 [] colour 16711680 tag 0"},
        {"999999;5", "999999..5 flags 0 [] colour 16711680 tag 0"},
        {"", "0..0 flags 0 [] colour 16711680 tag 0"},
        {"x;2", "0..0 flags 0 [] colour 16711680 tag 0"},
        {"1;x;3", "1..0 flags 0 [] colour 16711680 tag 0"},
        {"99999999999;2", "0..0 flags 0 [] colour 16711680 tag 0"},
        {" 1 ; 2 ;12", "1..2 flags 12 [] colour 16711680 tag 0"},
        {"1;2;6;Comment;255;7", "1..2 flags 6 [Comment] colour 255 tag 7"},
        {"1;2;0;My Style;5;6", "1..2 flags 0 [My] colour 16711680 tag 0"},
        {"1;2;0;\"a \"\"b\"\"; c\u00A0d\";-16777211;-3", "1..2 flags 0 [a \"b\"; c\u00A0d] colour -16777211 tag -3"},
        {"1;2;0;\"unclosed; name", "1..2 flags 0 [unclosed; name] colour 16711680 tag 0"},
        {"1;2;3;\"\";", "1..2 flags 3 [] colour 16711680 tag 0"},
    };
    for (const auto& [text, fields] : cases) {
        TUserRanges ranges;
        TUserRange* r = ranges.Add();
        EXPECT_NO_THROW(r->SetAsString(text));
        EXPECT_EQ(Fields(r), fields) << text.toStdString();
    }
}

// AsString read back gives the same range, whatever the name holds.
TEST(UserRanges, TextFormRoundTripsEveryRange)
{
    const QString names[] = {
        QString(), QStringLiteral("Comment"), QStringLiteral("with \"quotes\""), QStringLiteral("semi;colon"),
        QStringLiteral("nbsp\u00A0inside"), QStringLiteral(" blanks "), QStringLiteral("\"\""), QStringLiteral("Zażółć 😀"),
        QStringLiteral("tab\there"), QStringLiteral(";"), QStringLiteral("\""), QStringLiteral("per %5 cent %1"),
    };
    QRandomGenerator random(6);
    TUserRanges ranges;
    for (int i = 0; i < 2000; ++i) {
        TUserRange* r = ranges.Add();
        // Any int can come up, so negative positions and starts beyond the end occur as well; the
        // text form has to carry them unchanged.
        r->SetStartPos(TextPos(int(random.generate())));
        r->SetEndPos(TextPos(int(random.generate())));
        r->SetFlags(random.bounded(16));
        // About a third of the names get a letter added, which turns a quote or blank at the end
        // of a name into one in the middle.
        r->SetStyle(names[random.bounded(int(std::size(names)))] + (random.bounded(3) == 0 ? QStringLiteral("x") : QString()));
        r->SetLineBreakColor(TColor(qint32(random.generate())));
        r->SetTag(int(random.generate()));
        TUserRange* back = ranges.Add();
        back->SetAsString(r->AsString());
        ASSERT_EQ(Fields(back), Fields(r)) << r->AsString().toStdString();
        // Comparing the text as well makes sure that writing, reading and writing again settles on
        // one form.
        ASSERT_EQ(back->AsString(), r->AsString());
        // Frees both ranges, so r and back are dead after this line; each turn starts with an
        // empty collection.
        ranges.Clear();
    }
}

// Whatever happens to ranges (writers, text forms, moving between collections, deleting
// in every way), the three lists hold exactly the ranges whose property says so.
TEST(UserRanges, TheThreeListsAlwaysAgreeWithTheRanges)
{
    FakeEditorOwner editor(kText);
    const QString styles[] = {QString(), QStringLiteral("A"), QStringLiteral("B")};
    QRandomGenerator random(5921);
    for (int round = 0; round < 100; ++round) {
        // Both collections are rebuilt in each round and destroyed at its end, usually with ranges
        // still in them.
        auto a = std::make_unique<TUserRanges>(&editor);
        auto b = std::make_unique<TUserRanges>(&editor);
        for (int step = 0; step < 60; ++step) {
            TUserRanges& c = random.bounded(2) ? *a : *b;
            // The collection that was not picked, which serves as the target of a move and the
            // source of a copy.
            TUserRanges& other = &c == a.get() ? *b : *a;
            // Null when the collection is empty. The cases that use r test it first, except the
            // plain delete, which does nothing on null.
            TUserRange* r = c.Count() > 0 ? c.Items(random.bounded(c.Count())) : nullptr;
            switch (random.bounded(12)) {
            case 0:
                c.AddRange(TextPos(random.bounded(50)), TextPos(random.bounded(50)), random.bounded(2),
                           styles[random.bounded(3)], TLineBreakBound::fromInt(random.bounded(4)));
                break;
            case 1:
                if (r)
                    r->SetStyle(styles[random.bounded(3)]);
                break;
            case 2:
                if (r)
                    r->SetCollapsable(random.bounded(2));
                break;
            case 3:
                if (r)
                    r->SetLineBreaks(TLineBreakBound::fromInt(random.bounded(4)));
                break;
            case 4:
                if (r)
                    r->SetFlags(random.bounded(16));
                break;
            case 5:
                // One call writes the flags and the style together, so a range may enter or leave
                // all three lists at once.
                if (r)
                    r->SetAsString(QStringLiteral("1;2;%1;\"%2\"").arg(random.bounded(16)).arg(styles[random.bounded(3)]));
                break;
            case 6:
                if (r)
                    c.Delete(r->Index());
                break;
            case 7:
                // Deletes the range behind the collection's back; the range has to take itself out
                // of the collection and its lists, or the check below would meet a dangling
                // pointer.
                delete r;
                break;
            case 8:
                // The range leaves one collection and joins the other, so the lists of both
                // change. That is why both are checked after every step.
                if (r)
                    r->SetCollection(&other);
                break;
            case 9:
                // Clearing happens only one time in four when drawn, as does copying a whole
                // collection below, so the collections get the chance to grow.
                if (random.bounded(4) == 0)
                    c.Clear();
                break;
            case 10:
                if (random.bounded(4) == 0)
                    c.Assign(&other);
                break;
            case 11:
                if (r)
                    c.Add()->Assign(r);
                break;
            }
            ExpectListsAgree(*a, "a");
            ExpectListsAgree(*b, "b");
            // The checks in the helper do not stop the test by themselves. Leaving at the first
            // bad step keeps one fault from being reported again on each later step.
            if (HasFailure())
                return;
        }
    }
}

TEST(UserRanges, QueriesFindRangesPositionsAndLineStates)
{
    FakeEditorOwner editor(kText);
    TUserRanges ranges(&editor);
    TUserRange* outer = ranges.AddRange(TextPos(0), TextPos(100), false, QString(), {});
    TUserRange* inner = ranges.AddRange(TextPos(10), TextPos(20), false, QString(), {});
    TUserRange* twin = ranges.AddRange(TextPos(10), TextPos(30), false, QString(), {});
    // All three ranges hold 15, and inner and twin both start at 10, later than outer. At 25 inner
    // has ended, so twin is the one that starts last.
    EXPECT_EQ(ranges.RangeAtPos(TextPos(15)), inner);  // starts last; the first of the two on a tie
    EXPECT_EQ(ranges.RangeAtPos(TextPos(25)), twin);
    EXPECT_EQ(ranges.RangeAtPos(TextPos(50)), outer);
    // The end is exclusive: outer runs to 100 but does not hold position 100.
    EXPECT_EQ(ranges.RangeAtPos(TextPos(100)), nullptr);
    // Takes a start and a length and wants an exact match: 10 + 20 is the end of twin, while no
    // range covers just 10 to 15.
    EXPECT_EQ(ranges.RangeAtSel(TextPos(10), 20), twin);
    EXPECT_EQ(ranges.RangeAtSel(TextPos(10), 5), nullptr);
    ranges.Clear();

    // A foldable range on lines 2-5, one on a single line (ignored), separators.
    TUserRange* fold = ranges.AddRange(TextPos(14), TextPos(40), true, QString(), ecUserRangeTypes::lbTop);
    fold->SetLineBreakColor(clRed);
    ranges.AddRange(TextPos(49), TextPos(52), true, QString(), {});
    TUserRange* below = ranges.AddRange(TextPos(0), TextPos(7), false, QString(), ecUserRangeTypes::lbBottom);
    below->SetLineBreakColor(clGreen);
    ASSERT_EQ(fold->StartLine(), TextLine(2));
    ASSERT_EQ(fold->EndLine(), TextLine(5));
    const std::pair<int, int> states[] = {{1, -3}, {2, 0}, {3, -2}, {4, -2}, {5, -1}, {6, -3}, {7, -3}};
    for (const auto& [line, state] : states)
        EXPECT_EQ(ranges.GetLineState(TextLine(line)), state) << line;
    EXPECT_EQ(ranges.GetCollapsible(TextLine(2)), fold);
    EXPECT_EQ(ranges.GetCollapsible(TextLine(7)), nullptr);
    EXPECT_EQ(ranges.GetLineBreak(TextLine(2)), clRed);
    EXPECT_EQ(ranges.GetLineBreak(TextLine(1)), clGreen);  // below line 0, which the range ends on
    EXPECT_EQ(ranges.GetLineBreak(TextLine(6)), clNone);
}

TEST(UserRanges, StylesOfTheRangesAtAPositionAndTheirLines)
{
    Styled s;
    TUserRange* a = s.ranges.AddRange(TextPos(5), TextPos(30), false, QStringLiteral("Comment"), {});
    TUserRange* b = s.ranges.AddRange(TextPos(10), TextPos(20), false, QStringLiteral("Lex"), {});
    s.ranges.AddRange(TextPos(0), TextPos(40), false, QStringLiteral("Unknown"), {});
    s.ranges.AddRange(TextPos(35), TextPos(45), false, QStringLiteral("Keyword"), {});
    EXPECT_EQ(s.ranges.FindStyle(QStringLiteral("Comment")), s.comment);  // the user's before the lexer's
    EXPECT_EQ(s.ranges.FindStyle(QStringLiteral("Lex")), s.lexerOnly);
    EXPECT_EQ(s.ranges.FindStyle(QStringLiteral("comment")), nullptr);  // names compare exactly

    TStyleEntries entries;
    // The result is the next position where the styles may change: from 12 the nearest is 20, the
    // end of the "Lex" range, before the end of the "Comment" range at 30.
    EXPECT_EQ(s.ranges.GetRangeStyles(TextPos(12), entries), 20);
    // Three ranges hold position 12, but the style name "Unknown" is in neither collection, so
    // that range adds no entry.
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries.Items(0)->Style(), s.lexerOnly);  // the last styled range first
    EXPECT_EQ(entries.Items(1)->Style(), s.comment);
    EXPECT_EQ(entries.Items(1)->StartPos(), 5);
    EXPECT_FALSE(entries.Items(1)->IsDynoStyle());
    TStyleEntries none;
    // Only the range with the unknown style holds 2, so there is no entry, yet the next change is
    // still reported: the "Comment" range starts at 5.
    EXPECT_EQ(s.ranges.GetRangeStyles(TextPos(2), none), 5);  // only the next start
    EXPECT_EQ(none.Count(), 0);
    // No range holds 50 or begins after it, so there is no next position and the answer is -1.
    EXPECT_EQ(s.ranges.GetRangeStyles(TextPos(50), none), -1);

    TTextStyle value;
    EXPECT_EQ(s.ranges.ApplyStyles(value, TextPos(12)), 20);
    // Styles are applied in the order of the ranges, the reverse of the entries above, so that the
    // later one overwrites the earlier.
    EXPECT_EQ(s.editor.calls.filter(QStringLiteral("ApplyStyle")), (QStringList{"ApplyStyle(Comment)", "ApplyStyle(Lex)"}));
    EXPECT_EQ(value.BgColor, TColor(0xEEEEEE));   // the later range lies over the earlier
    EXPECT_EQ(value.FontColor, TColor(0x008000)); // the lexer style sets no font colour

    a->SetHighlightLines(true);
    b->SetHighlightLines(true);
    bool selected = false;
    TColor bg = clNone, fg = clNone;
    s.ranges.GetLineHighlight(TextLine(1), selected, bg, fg);
    EXPECT_TRUE(selected);
    EXPECT_EQ(bg, TColor(0xEEEEEE));
    EXPECT_EQ(fg, TColor(0x008000));
    s.lexerOnly->SetEnabled(false);
    bg = fg = clNone;
    s.ranges.GetLineHighlight(TextLine(2), selected, bg, fg);
    EXPECT_EQ(bg, TColor(0x00FFFF));
    // Reset by hand, as the earlier calls left it true and a line without highlighting must not
    // turn it on.
    selected = false;
    s.ranges.GetLineHighlight(TextLine(7), selected, bg, fg);
    EXPECT_FALSE(selected);

    TUserRanges orphan;  // without an editor nothing is found or applied
    orphan.AddRange(TextPos(0), TextPos(10), false, QStringLiteral("Comment"), {});
    EXPECT_EQ(orphan.ApplyStyles(value, TextPos(5)), -1);
    EXPECT_EQ(orphan.GetRangeStyles(TextPos(5), none), -1);
}

TEST(UserRanges, InactiveRangesAnswerThatThereIsNothing)
{
    Styled s;
    TUserRange* r = s.ranges.AddRange(TextPos(14), TextPos(40), true, QStringLiteral("Comment"), ecUserRangeTypes::lbTop);
    r->SetHighlightLines(true);
    // Drops the calls made while the range was added, so the next check sees only what switching
    // off causes.
    s.editor.calls.clear();
    s.ranges.SetActive(false);
    EXPECT_EQ(s.editor.calls, QStringList{"FormatChanged"});
    TStyleEntries entries;
    TTextStyle value;
    bool selected = false;
    TColor bg = clNone, fg = clNone;
    EXPECT_EQ(s.ranges.GetRangeStyles(TextPos(20), entries), -1);
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_EQ(s.ranges.ApplyStyles(value, TextPos(20)), -1);
    s.ranges.GetLineHighlight(TextLine(3), selected, bg, fg);
    EXPECT_FALSE(selected);
    EXPECT_EQ(s.ranges.GetLineBreak(TextLine(2)), clNone);
    EXPECT_EQ(s.ranges.GetCollapsible(TextLine(2)), nullptr);
    EXPECT_EQ(s.ranges.GetLineState(TextLine(2)), -3);
    EXPECT_EQ(s.ranges.RangeAtPos(TextPos(20)), nullptr);
    // 14 and 26 match the range's bounds exactly, so only the inactive state can make this answer
    // null.
    EXPECT_EQ(s.ranges.RangeAtSel(TextPos(14), 26), nullptr);

    // With no ranges in the collection, switching it off changes nothing on screen, and the editor
    // is told nothing.
    TUserRanges empty(&s.editor);
    s.editor.calls.clear();
    empty.SetActive(false);
    EXPECT_TRUE(s.editor.calls.isEmpty());
}

TEST(UserRanges, TheEditorLaysOutAndRepaintsWhatStyledRangesTouch)
{
    FakeEditorOwner editor(kText);
    auto ranges = std::make_unique<TUserRanges>(&editor);
    TUserRange* r = ranges->AddRange(TextPos(21), TextPos(30), false, QString(), {});
    editor.calls.clear();
    r->SetStyle(QStringLiteral("Comment"));
    EXPECT_EQ(editor.calls, (QStringList{"ResetLineHeights(false,3,-1)", "Invalidate"}));

    editor.calls.clear();
    r->SetBounds(TextPos(22), TextPos(35));  // two writers, one repaint
    r->SetBounds(TextPos(22), TextPos(35));  // nothing to do
    // One entry stands for both calls: changing the two ends together asks for one repaint, and
    // setting the same bounds again asks for none.
    EXPECT_EQ(editor.calls, QStringList{"Invalidate"});

    editor.calls.clear();
    // Inside the bracket the changes are only remembered; closing it sends a single repaint for
    // both of them.
    ranges->BeginUpdate();
    r->SetTag(5);
    r->SetHighlightLines(true);
    EXPECT_TRUE(editor.calls.isEmpty());
    ranges->EndUpdate();
    EXPECT_EQ(editor.calls, QStringList{"Invalidate"});

    editor.calls.clear();
    delete r;  // a styled range going lets its lines be laid out again
    EXPECT_EQ(editor.Count(QStringLiteral("ResetLineHeights(false,3,-1)")), 1);
    TUserRange* plain = ranges->AddRange(TextPos(0), TextPos(5), true, QString(), {});
    editor.calls.clear();
    // A range without a style cannot affect how high lines are, so deleting it resets no heights,
    // even though it is foldable.
    ranges->Delete(plain->Index());
    EXPECT_EQ(editor.Count(QStringLiteral("ResetLineHeights")), 0);

    ranges->AddRange(TextPos(0), TextPos(5), false, QStringLiteral("Comment"), {});
    editor.destroying = true;  // an editor on its way out is asked for nothing
    editor.calls.clear();
    // The collection still holds a styled range, whose removal would normally ask for a layout
    // reset.
    ranges.reset();
    EXPECT_TRUE(editor.calls.isEmpty());
}

TEST(UserRanges, TheIniSectionKeepsTheRestOfTheFileAndEveryLineIsARange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.esi"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The section stands in the middle of the file with an old entry, so the save has to
        // remove that entry and leave the sections on both sides alone.
        f.write("[Editor]\r\nCaretPos=5\r\n[USER_RANGES]\r\n0=stale\r\n[Markers]\r\n0=1;2;3;4;5\r\n");
    }
    FakeEditorOwner editor(kText);
    TUserRanges ranges(&editor);
    ranges.AddRange(TextPos(1), TextPos(9), true, QStringLiteral("Name \"x\"; y"), ecUserRangeTypes::lbTop)->SetTag(4);
    ranges.AddRange(TextPos(20), TextPos(30), false, QString(), {});
    ranges.SaveToFile(path);
    // The old section is gone from its place and the new one is written at the end after an empty
    // line. Quotes inside the style name are doubled, so the semicolon in it does not end the
    // field.
    EXPECT_EQ(ReadAll(path),
              QByteArray("[Editor]\r\nCaretPos=5\r\n[Markers]\r\n0=1;2;3;4;5\r\n\r\n[USER_RANGES]\r\n"
                         "0=1;9;5;\"Name \"\"x\"\"; y\";16711680;4\r\n1=20;30;0;\"\";16711680;0\r\n"));

    TUserRanges back(&editor);
    // Loading replaces what is there: this range must be gone afterwards, which is why the count
    // is 2 and not 3.
    back.AddRange(TextPos(3), TextPos(4), false, QString(), {});
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(Fields(back.Items(0)), Fields(ranges.Items(0)));
    EXPECT_EQ(back.Items(0)->StartLine(), TextLine(0));
    EXPECT_EQ(back.Items(1)->EndLine(), TextLine(4));

    // A hand-edited file: a repeated key is still its own line, a key without a value a
    // range at its defaults.
    {
        TMemIniFile ini(path);
        // The section is erased and written to disk before the file is opened again for appending,
        // so the raw lines form the only section of that name.
        ini.EraseSection(QStringLiteral("USER_RANGES"));
        ini.UpdateFile();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[USER_RANGES]\n0=1;2\n0=3;4\nx=\n");
    }
    back.LoadFromFile(path);
    ASSERT_EQ(back.Count(), 3);
    // The second line with key 0 gives a range of its own, starting at 3. Keys are not used to
    // tell ranges apart, and the last one is not even a number.
    EXPECT_EQ(back.Items(1)->StartPos(), TextPos(3));
    EXPECT_EQ(back.Items(2)->EndPos(), TextPos(0));

    // Without the section: no ranges.
    {
        TMemIniFile ini(path);
        ini.EraseSection(QStringLiteral("USER_RANGES"));
        ini.UpdateFile();
    }
    back.LoadFromFile(path);
    EXPECT_EQ(back.Count(), 0);

    // A file that cannot be read leaves the ranges as they were.
    const QString fifo = dir.filePath(QStringLiteral("fifo.esi"));
    // A FIFO exists under its name but is no regular file, and a plain open for reading would wait
    // for a writer. The load is expected to raise instead, before it touches the two ranges.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(ranges.LoadFromFile(fifo), EFOpenError);
    EXPECT_EQ(ranges.Count(), 2);

    // A name that no INI line can hold: the save fails and the file stays as it was.
    const QByteArray before = ReadAll(path);
    // The line break in the name would split the entry over two lines of the file. The bytes read
    // beforehand show that the refusal comes before anything is written.
    ranges.Items(1)->SetStyle(QStringLiteral("two\nlines"));
    EXPECT_THROW(ranges.SaveToFile(path), EIniFileError);
    EXPECT_EQ(ReadAll(path), before);
}
