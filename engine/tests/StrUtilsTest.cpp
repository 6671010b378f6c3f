// Line starts, character classes, case, blanks, searching and search-history escaping.

#include "engine/ecStrUtils.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QRandomGenerator>

namespace {

// Keeps the ANSI code page found at construction and puts it back when the scope ends, also when a
// failed ASSERT returns early. The page is shared state that the byte versions of the character
// functions read, so a page left behind would change the results of later tests. The guard sets no
// page itself: create it first, then call SetAnsiCodePage.
class AnsiCodePageGuard {
public:
    AnsiCodePageGuard() : FSaved(AnsiCodePage()) {}
    ~AnsiCodePageGuard() { SetAnsiCodePage(FSaved); }

private:
    int FSaved;
};

}  // namespace

// Starts are 0-based offsets, and the return value is their number. A text ending in a break has
// one more, empty line: "a\r\n" gives 0 and 3, where 3 equals the length. CR LF is consumed as one
// break, so "a\r\r\nb" breaks after the lone CR at 1 and after the pair at 2 and 3, giving 0, 2
// and 4. The empty text has no lines at all.
TEST(StrUtilsLineStarts, SplitsAtCrLfLoneCrAndLoneLf)
{
    struct Case {
        QString text;
        QList<int> starts;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("abc"), {0}},
        {QStringLiteral("a\r\n"), {0, 3}},
        {QStringLiteral("a\r\nb"), {0, 3}},
        {QStringLiteral("a\rb\nc"), {0, 2, 4}},
        {QStringLiteral("\n\n"), {0, 1, 2}},
        {QStringLiteral("a\n\rb"), {0, 2, 3}},   // LF CR is two breaks
        {QStringLiteral("a\r\r\nb"), {0, 2, 4}},
        {QStringLiteral("a\u2028b\fc\u0085"), {0}},  // other break-class characters do not split
    };
    for (const Case& c : cases) {
        // The stale 99 shows that old contents are replaced and not appended to.
        QList<int> starts{99};
        EXPECT_EQ(BuildLineStarts(c.text, &starts), c.starts.size()) << c.text.toStdString();
        // As vectors: comparing two empty QLists passes a null pointer to memcmp in Qt 6.4.
        EXPECT_EQ(std::vector<int>(starts.begin(), starts.end()), std::vector<int>(c.starts.begin(), c.starts.end()))
            << c.text.toStdString();
        // With a null list the function only counts, and the count has to agree with the filled
        // list.
        EXPECT_EQ(BuildLineStarts(c.text, nullptr), c.starts.size());
    }
}

TEST(StrUtilsChars, UnicodeClasses)
{
    struct Case {
        char16_t c;
        bool space, lineBreak, digit, hex, alpha, word, ident;
    };
    // The classes overlap in ways callers depend on. Line breaks are also spaces, and letters and
    // digits of any script shown here are word characters, but the identifier class takes only the
    // ASCII ones and the underscore. The Arabic-Indic 3 therefore counts as digit, hex digit and
    // word character, yet not as part of an identifier.
    const Case cases[] = {
        // c       space  break  digit  hex    alpha  word   ident
        {u' ', true, false, false, false, false, false, false},
        {u'\t', true, false, false, false, false, false, false},
        {u'\n', true, true, false, false, false, false, false},
        {u'\v', true, true, false, false, false, false, false},
        {0x00A0, true, false, false, false, false, false, false},
        {0x0085, true, true, false, false, false, false, false},
        {0x2028, true, true, false, false, false, false, false},
        {0x3000, true, false, false, false, false, false, false},
        {u'a', false, false, false, true, true, true, true},
        {u'G', false, false, false, false, true, true, true},
        {u'5', false, false, true, true, false, true, true},
        {u'_', false, false, false, false, false, true, true},
        {u'-', false, false, false, false, false, false, false},
        {0x0105 /* ą */, false, false, false, false, true, true, false},
        {0x0416 /* Ж */, false, false, false, false, true, true, false},
        {0x0663 /* Arabic-Indic 3 */, false, false, true, true, false, true, false},
        {0x4E2D /* 中 */, false, false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        // The QChar type selects the Unicode overloads; a plain char would go to the code page
        // versions, which have different rules.
        const QChar ch(c.c);
        // Adds the code point to each failure below, as the expectations themselves print only
        // true or false.
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.c));
        EXPECT_EQ(IsSpaceChar(ch), c.space);
        EXPECT_EQ(IsLineBreakChar(ch), c.lineBreak);
        EXPECT_EQ(IsDigitChar(ch), c.digit);
        EXPECT_EQ(IsHexDigitChar(ch), c.hex);
        EXPECT_EQ(IsAlphaChar(ch), c.alpha);
        EXPECT_EQ(IsWordChar(ch), c.word);
        EXPECT_EQ(IsIdentChar(ch), c.ident);
    }
    EXPECT_TRUE(IsAsciiDigit(QChar(u'0')));
    EXPECT_FALSE(IsAsciiDigit(QChar(0x0663)));
    EXPECT_FALSE(IsIdentLetter(QChar(u'5')));
    // The result is a set of bits, so it is masked first: other bits may be set as well without
    // failing the check.
    EXPECT_EQ(GetCharTypeW(QChar(u'A')) & (C1_UPPER | C1_ALPHA | C1_XDIGIT), C1_UPPER | C1_ALPHA | C1_XDIGIT);
}

// The expectations outside the two inner blocks hold for windows-1250, so that page has to be in
// force on entry. Each block changes the page under its own guard, and the guard's end brings the
// first page back before the next check.
TEST(StrUtilsChars, AnsiBytesAreClassifiedInTheAnsiCodePage)
{
    const char aOgonek = char(0xB9);  // "ą" in windows-1250, "¹" in windows-1252
    EXPECT_TRUE(IsAlphaChar(aOgonek));
    EXPECT_TRUE(IsWordChar(aOgonek));
    EXPECT_FALSE(IsIdentLetter(aOgonek));
    EXPECT_EQ(UpCaseChar(aOgonek), char(0xA5));  // "Ą"
    EXPECT_EQ(UpCaseChar('a'), 'A');
    EXPECT_TRUE(IsSpaceChar(' '));
    EXPECT_TRUE(IsSpaceChar(char(0xA0)));
    EXPECT_TRUE(IsLineBreakChar('\n'));
    EXPECT_TRUE(IsLineBreakChar('\r'));
    EXPECT_FALSE(IsLineBreakChar('\v'));  // the byte form knows only CR and LF
    EXPECT_TRUE(IsDigitChar('7'));
    EXPECT_TRUE(IsHexDigitChar('f'));
    EXPECT_EQ(GetCharTypeA(char(0x98)), C1_CNTRL | C1_DEFINED);  // read as U+0098, a C1 control
    {
        AnsiCodePageGuard guard;
        SetAnsiCodePage(932);
        EXPECT_EQ(GetCharTypeA(char(0x82)), 0);  // a lead byte is no character by itself
        EXPECT_FALSE(IsWordChar(char(0x82)));
        EXPECT_TRUE(IsWordChar('a'));
    }
    {
        AnsiCodePageGuard guard;
        SetAnsiCodePage(1252);
        EXPECT_FALSE(IsAlphaChar(aOgonek));
        EXPECT_EQ(UpCaseChar(aOgonek), aOgonek);
        // The same function does change case under 1252 when the byte is a letter there, so the
        // unchanged result above comes from the character and not from the page being ignored.
        EXPECT_EQ(UpCaseChar(char(0xE9)), char(0xC9));  // é
    }
    // Repeats the first check to prove that the guards restored the page.
    EXPECT_TRUE(IsAlphaChar(aOgonek));
}

// Position n is the gap before the n-th character, counting from 1. It is a boundary when exactly
// one of its two neighbours is a word character: in "ab c" position 3 lies between "b" and the
// space. Both ends of the text count as boundaries, and so do positions outside it, such as 0.
TEST(StrUtilsChars, WordBoundaries)
{
    EXPECT_TRUE(IsWordBoundary(1, u"abc"));
    EXPECT_TRUE(IsWordBoundary(1, u""));
    EXPECT_TRUE(IsWordBoundary(3, u"ab c"));
    EXPECT_FALSE(IsWordBoundary(3, u"abc"));
    EXPECT_TRUE(IsWordBoundary(4, u"abc"));   // beyond the end
    EXPECT_FALSE(IsWordBoundary(3, u"a  b"));  // space then space
    EXPECT_FALSE(IsWordBoundary(2, u"żółw"));
    EXPECT_TRUE(IsWordBoundary(0, u"abc"));
}

TEST(StrUtilsChars, ReadingDirection)
{
    // The results are 0 for left to right, 1 for right to left and 2 for characters without a
    // direction of their own. Digits follow their script: "5" gives 0, but the Arabic-Indic 3
    // gives 1. Plus and dollar signs count as left to right, unlike the full stop and the bracket.
    const std::pair<char16_t, int> cases[] = {
        {u'a', 0}, {u'5', 0}, {u'+', 0}, {u'$', 0},  {0x05D0 /* א */, 1},
        {0x0628 /* ب */, 1}, {0x0663, 1}, {u' ', 2}, {u'.', 2}, {u'(', 2},
    };
    for (auto [c, dir] : cases)
        EXPECT_EQ(GetCharDirection(QChar(c)), dir) << int(c);
}

TEST(StrUtilsCase, ChangeStringCaseModes)
{
    struct Case {
        QString in;
        TChangeCase mode;
        QString out;
    };
    // The string is changed in place, one character for one, so positions held elsewhere stay
    // valid. Title mode raises the first character and leaves the rest alone: "ąBC dEF" keeps its
    // inner capitals. A surrogate pair is mapped as one character, U+10428 to U+10400, while half
    // a pair stays as it is and does not stop the letter after it from changing.
    const Case cases[] = {
        {QStringLiteral("aB1"), ccToggle, QStringLiteral("Ab1")},
        {QStringLiteral("Zażółć"), ccUpper, QStringLiteral("ZAŻÓŁĆ")},
        {QStringLiteral("ZAŻÓŁĆ"), ccLower, QStringLiteral("zażółć")},
        {QStringLiteral("ąBC dEF"), ccTitle, QStringLiteral("ĄBC dEF")},
        {QStringLiteral("aB"), ccNone, QStringLiteral("aB")},
        {QStringLiteral("straße"), ccUpper, QStringLiteral("STRAßE")},  // one for one: length kept
        {QStringLiteral("\U00010428x"), ccUpper, QStringLiteral("\U00010400X")},  // outside the BMP
        {QStringLiteral("\U00010428"), ccTitle, QStringLiteral("\U00010400")},
        {QStringLiteral("\U00010400a"), ccToggle, QStringLiteral("\U00010428A")},
        {QString(QChar(0xD801)) + QStringLiteral("a"), ccUpper, QString(QChar(0xD801)) + QStringLiteral("A")},
        {QString(), ccUpper, QString()},
    };
    for (const Case& c : cases) {
        QString s = c.in;
        ChangeStringCase(s, c.mode);
        EXPECT_EQ(s, c.out) << c.in.toStdString() << " mode " << int(c.mode);
    }
    EXPECT_EQ(UpperCaseCopy(QStringLiteral("łódź")), QStringLiteral("ŁÓDŹ"));
    EXPECT_EQ(UpCaseChar(QChar(0x0105)), QChar(0x0104));
    EXPECT_EQ(LowCaseChar(QChar(0x0141)), QChar(0x0142));
    // A single QChar can hold only half of such a pair, so there is nothing to map and it comes
    // back unchanged.
    EXPECT_EQ(UpCaseChar(QChar(0xD801)), QChar(0xD801));
}

TEST(StrUtilsSpaces, BlanksAndSkipping)
{
    EXPECT_TRUE(IsStringBlank(u""));
    EXPECT_TRUE(IsStringBlank(u" \t\r\n\u00A0"));
    EXPECT_FALSE(IsStringBlank(u" a "));

    // Leading blanks vanish, and each later run, line breaks included, becomes one space. A
    // trailing run is not trimmed away: "  a\t\tb  " becomes "a b " with its last space. A text of
    // blanks alone is one leading run and ends up empty.
    const std::pair<QString, QString> collapse[] = {
        {QStringLiteral("  a\t\tb  "), QStringLiteral("a b ")},
        {QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral(" \r\n "), QString()},
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a b")},
    };
    for (const auto& [in, out] : collapse) {
        QString s = in;
        CollapseSpaces(s);
        EXPECT_EQ(s, out) << in.toStdString();
    }

    // The position is moved to the first character that is not blank, and the result is the number
    // of line breaks crossed. Here LF at 3 is one and CR LF at 4 and 5 another, so the result is 2
    // and the position stops on "x" at 7.
    int pos = 1;
    EXPECT_EQ(SkipSpaces(u"  \n\r\n x", pos), 2);
    EXPECT_EQ(pos, 7);
    // Running out of text gives -1 instead of a count, although a break was crossed, and leaves
    // the position one past the end: 5 for four characters.
    pos = 2;
    EXPECT_EQ(SkipSpaces(u"a \n ", pos), -1);
    EXPECT_EQ(pos, 5);
    pos = 1;
    EXPECT_EQ(SkipSpaces(u"x", pos), 0);
    EXPECT_EQ(pos, 1);

    // The single-line form treats a break as a stop and not as a blank. It returns true only when
    // the text ran out, so false with the position on the LF at 3 means the line ended first.
    pos = 1;
    EXPECT_FALSE(SkipSpacesInLine(u" \t\nx", pos));
    EXPECT_EQ(pos, 3);
    pos = 1;
    EXPECT_TRUE(SkipSpacesInLine(u" \t", pos));
    EXPECT_EQ(pos, 3);
}

TEST(StrUtilsSearch, PosFrom)
{
    struct Case {
        const char16_t* sub;
        const char16_t* s;
        int from, result;
    };
    // Positions are 1-based and 0 means not found. A search from 3 in "xabab" skips the "ab" at 2
    // and gives 4. A start of 0 works like 1, an empty substring is never found, and case always
    // counts.
    const Case cases[] = {
        {u"ab", u"xabab", 1, 2}, {u"ab", u"xabab", 3, 4}, {u"ab", u"xabab", 5, 0}, {u"AB", u"xabab", 1, 0},
        {u"", u"abc", 1, 0},     {u"c", u"abc", 3, 3},     {u"c", u"abc", 0, 3},   {u"x", u"", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosFrom(c.sub, c.s, c.from), c.result) << QString::fromUtf16(c.sub).toStdString() << " from " << c.from;
}

TEST(StrUtilsSearch, SameStrAtComparesAsTheLocaleDoes)
{
    // The arguments after the two strings are the ignore-case switch, the 1-based position in the
    // text and the length to compare. Six characters from 2 skip the leading "x".
    EXPECT_TRUE(SameStrAt(u"xZażółć", u"ZAŻÓŁĆ", true, 2, 6));
    EXPECT_FALSE(SameStrAt(u"xZażółć", u"ZAŻÓŁĆ", false, 2, 6));
    EXPECT_TRUE(SameStrAt(u"xZażółć", u"Zażółć!", false, 2, 6));  // only Len characters of Str
    EXPECT_FALSE(SameStrAt(u"xZazolc", u"Zażółć", true, 2, 6));   // accents still count
    EXPECT_FALSE(SameStrAt(u"abc", u"abcd", false, 1, 4));        // runs past the text
    // A length of 0 compares nothing, so even an unrelated string matches.
    EXPECT_TRUE(SameStrAt(u"abc", u"x", false, 2, 0));
    // Canonically equivalent spellings collate equal.
    EXPECT_TRUE(SameStrAt(u"e\u0301", u"\u00E9", false, 1, 2));
}

TEST(StrUtilsSearch, FindSubStrDirectionalTriesEveryStart)
{
    struct Case {
        const char16_t* text;
        const char16_t* sub;
        int start;
        bool back, ignoreCase;
        int result;
    };
    // The start limits where an occurrence may begin, in both directions. Backward from 3 in
    // "abcabc" the second "abc", which begins at 4, is out of reach and the result is 1; from 4 it
    // is found. A start past the end is pulled back into the text, so 10 still finds the "c" at 3.
    // An empty substring, or one longer than the text, gives 0.
    const Case cases[] = {
        // an occurrence ending with the text's last character is found both ways
        {u"abc", u"c", 1, false, false, 3},
        {u"abc", u"bc", 1, false, false, 2},
        {u"abc", u"abc", 1, false, false, 1},
        {u"abc", u"c", 3, true, false, 3},
        {u"abc", u"c", 10, true, false, 3},
        {u"abc", u"bc", 10, true, false, 2},
        {u"abc", u"c", 10, false, false, 3},
        {u"abcabc", u"abc", 2, false, false, 4},
        {u"abcabc", u"abc", 3, true, false, 1},
        {u"abcabc", u"abc", 4, true, false, 4},
        {u"abcabc", u"abc", 5, false, false, 0},
        {u"abc", u"a", -3, false, false, 1},
        {u"abc", u"a", -3, true, false, 1},
        {u"abc", u"a", 0, true, false, 0},
        {u"xąb", u"ĄB", 1, false, true, 2},
        {u"xąb", u"ĄB", 1, false, false, 0},
        {u"xąbĄB", u"ĄB", 9, true, false, 4},
        {u"", u"a", 1, false, false, 0},
        {u"ab", u"", 1, false, false, 0},
        {u"ab", u"abc", 1, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSubStrDirectional(c.text, c.sub, c.start, c.back, c.ignoreCase), c.result)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.sub).toStdString()
            << " from " << c.start << (c.back ? " back" : " fwd");
}

TEST(StrUtilsEscape, EscapesControlsMarkersAndWideCharacters)
{
    // Control characters and the two marker characters become "#" with two hex digits, and
    // characters above U+00FF become "$" with four. Markers have to be escaped themselves, or a
    // "#" typed by the user would be read back as the start of an escape.
    const QString s = QStringLiteral("a\t#\u20AC");
    EXPECT_EQ(EscapeToAnsi(s), QByteArray("a#09#23$20AC"));
    EXPECT_EQ(UnescapeFromAnsi("a#09#23$20AC"), s);
    const char16_t mixed[] = {u'$', 0, 0xFF, 0x100};
    // The explicit length is needed because the array holds a zero, which would otherwise end the
    // text. U+00FF is the last character written as one plain byte; U+0100 is the first to need
    // four digits.
    EXPECT_EQ(EscapeToAnsi(QStringView(mixed, 4)), QByteArray("#24#00\xFF$0100"));
    // A character outside the BMP is written as its two surrogates, each with its own escape, and
    // reading joins them again simply by appending.
    EXPECT_EQ(EscapeToAnsi(QStringLiteral("😀")), QByteArray("$D83D$DE00"));
    EXPECT_EQ(UnescapeFromAnsi("$D83D$DE00"), QStringLiteral("😀"));
    EXPECT_EQ(UnescapeFromAnsi("$d83d$de00"), QStringLiteral("😀"));
}

TEST(StrUtilsEscape, Latin1CharactersComeBackAsThemselves)
{
    // "¥" (U+00A5) is the byte A5, which windows-1250 reads as "Ą".
    const QString s = QStringLiteral("¥ ¹ ß é \u0080");
    EXPECT_EQ(UnescapeFromAnsi(EscapeToAnsi(s)), s);
    // From here to the end of the test another code page is active. The text must still survive,
    // since the plain bytes stand for U+0080 to U+00FF themselves and not for characters of the
    // page.
    AnsiCodePageGuard guard;
    SetAnsiCodePage(1251);
    EXPECT_EQ(UnescapeFromAnsi(EscapeToAnsi(s)), s);
}

TEST(StrUtilsEscape, IncompleteEscapesStayAsTheyAre)
{
    // A marker without enough hex digits after it is kept as ordinary text, and reading goes on
    // with the next character. In "#2#41" the first "#" has only one digit, so "#2" stays; the
    // "#41" after it is complete and gives "A".
    const std::pair<QByteArray, QString> cases[] = {
        {"#4", QStringLiteral("#4")},
        {"ab#", QStringLiteral("ab#")},
        {"#G1x", QStringLiteral("#G1x")},
        {"$12G4", QStringLiteral("$12G4")},
        {"$123", QStringLiteral("$123")},
        {"#2#41", QStringLiteral("#2A")},  // no escape is read twice
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(UnescapeFromAnsi(in), out) << in.constData();
}

TEST(StrUtilsEscape, RandomUtf16RoundTrips)
{
    // The fixed seed makes every run produce the same strings, so a failure can be repeated.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 2000; ++round) {
        QString s;
        // The bound is exclusive: lengths run from 0 to 11 steps, and the empty string is covered
        // too.
        const int length = int(rng.bounded(12));
        for (int i = 0; i < length; ++i) {
            switch (rng.bounded(5)) {
            case 0: s.append(QChar(char16_t(rng.bounded(0x20)))); break;
            case 1: s.append(QChar(char16_t(0x20 + rng.bounded(0x60)))); break;  // ASCII, "#" and "$" too
            case 2: s.append(QChar(char16_t(0x80 + rng.bounded(0x80)))); break;  // U+0080-U+00FF
            case 3: s.append(QChar(char16_t(0x100 + rng.bounded(0xFF00)))); break;  // surrogates included
            case 4: s.append(QStringLiteral("😀")); break;
            }
        }
        const QByteArray escaped = EscapeToAnsi(s);
        ASSERT_EQ(UnescapeFromAnsi(escaped), s) << escaped.constData();
        // The escaped form must hold no control bytes. The cast matters where char is signed:
        // bytes from 0x80 up would compare as negative and fail.
        for (char b : escaped)
            ASSERT_TRUE(quint8(b) >= 0x20) << escaped.constData();
    }
}

// The result tells whether the field changed, so setting the same object twice gives true and then
// false. The object has no parent here, which leaves its deletion to the test.
TEST(StrUtilsComponents, ChangeComponentRefFollowsTheReferencedObject)
{
    QObject owner;
    QPointer<QObject> field;
    auto* first = new QObject;
    EXPECT_FALSE(ChangeComponentRef<QObject>(nullptr, first, field));  // no owner: nothing changes
    EXPECT_TRUE(field.isNull());
    EXPECT_TRUE(ChangeComponentRef(&owner, first, field));
    EXPECT_FALSE(ChangeComponentRef(&owner, first, field));
    EXPECT_EQ(field.data(), first);
    delete first;
    EXPECT_TRUE(field.isNull());  // a freed component leaves no dangling reference
    // Deleting the object has already cleared the field, so assigning null is no change and gives
    // false.
    EXPECT_FALSE(ChangeComponentRef<QObject>(&owner, nullptr, field));
}

TEST(StrUtilsCanvas, TextRoutinesMeasureTheSliceAndDrawOneLine)
{
    FixedCellCanvas canvas(7, 13);
    struct Case {
        int index, count, chars;
    };
    // Index is 1-based and a count of -1 means up to the end. An index of 0 with a count of 2
    // still measures two characters. A slice with no characters is 0 wide but keeps the line
    // height of 13.
    const Case cases[] = {
        {1, -1, 6}, {3, 2, 2}, {5, 10, 2},  // a count past the end stops there
        {0, 2, 2},  {7, 1, 0}, {1, 0, 0},   // an index before the text starts at it
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanvasTextExtent(canvas, u"abcdef", c.index, c.count), QSize(c.chars * 7, 13))
            << c.index << "," << c.count;

    // The ampersand and the tab must reach the canvas untouched, as ordinary characters: no
    // shortcut underline, no tab expansion. Four characters of 7 pixels make a box 28 wide, drawn
    // by one call.
    CanvasTextOut(canvas, 30, 20, QStringLiteral("&j\tM"));
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].text, QStringLiteral("&j\tM"));
    EXPECT_EQ(canvas.calls[0].rect, QRect(30, 20, 4 * 7, 13));
}

// One-line records split at the delimiter: quoted items hold delimiters, blanks and
// doubled quotes; outside quotes a blank also ends an item; a delimiter at the very end
// gives an empty last item; an unclosed quote runs to the end.
TEST(StrUtilsDelimited, SplitsQuotedAndBareItems)
{
    // An item can end without a delimiter: in "\"ab\"cd;e" the closing quote ends "ab" and "cd"
    // begins a new item. Blanks around a delimiter add no empty items, so "  1 ; 2  " gives just
    // two.
    const struct {
        const char16_t* text;
        QStringList items;
    } cases[] = {
        {u"", {}},
        {u"1;2", {"1", "2"}},
        {u";", {"", ""}},
        {u"1;", {"1", ""}},
        {u"  1 ; 2  ", {"1", "2"}},
        {u"a b;c", {"a", "b", "c"}},
        {u"\"a;b\";\"x \"\"q\"\" y\"", {"a;b", "x \"q\" y"}},
        {u"\"ab\"cd;e", {"ab", "cd", "e"}},
        {u"\"open;end", {"open;end"}},
        {u"10;25;6;\"Comment\";16711680;0", {"10", "25", "6", "Comment", "16711680", "0"}},
        {u"1;\u00A0x", {"1", "\u00A0x"}},  // a no-break space is no blank
    };
    for (const auto& c : cases) {
        TzStringList list;
        // The delimiter has to be set before the text is parsed, because the splitting depends on
        // it.
        list.Delimiter = u';';
        list.SetDelimitedText(QStringView(c.text));
        EXPECT_EQ(QStringList(list), c.items) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(StrUtilsDelimited, WritingQuotesWhatReadingWouldCutAndReadsBack)
{
    TzStringList list;
    list.Delimiter = u';';
    // One item for each reason to quote, and some that need none. The delimiter, the blank and the
    // quote character force quotes, with inner quotes doubled. The empty item between two others
    // is left bare, as the neighbouring delimiters already mark it, and a no-break space is bare
    // because reading does not split there.
    list << "1" << "a;b" << "say \"hi\"" << "two words" << "" << "\u00A0";
    const QString text = list.DelimitedText();
    EXPECT_EQ(text, QStringLiteral("1;\"a;b\";\"say \"\"hi\"\"\";\"two words\";;\u00A0"));
    TzStringList back;
    back.Delimiter = u';';
    back.SetDelimitedText(text);
    EXPECT_EQ(QStringList(back), QStringList(list));

    // A lone empty item has no delimiter beside it. Written bare it would be the empty text, which
    // reads back as no items, so it must be quoted.
    TzStringList single;
    single << "";
    EXPECT_EQ(single.DelimitedText(), QStringLiteral("\"\""));
}
