/*
 * Checks the text form in which components are saved and read back, by comparing exact bytes,
 * resulting objects and error messages. Most tests build a fixture component or a literal text,
 * pass it through the in-memory helpers Save and Load, and examine what comes out; the file tests
 * use SaveToFile and LoadFromFile in a temporary directory. Errors the reader offers to the user
 * go to a ScriptedPrompt, which a test creates before loading, and which supplies prepared answers
 * and records the questions. The last part fills objects from seeded random generators and expects
 * write, read and write again to give the same text.
 */
#include "TextFormFixtures.h"

#include "platform/ClassRegistry.h"
#include "platform/testing/ScriptedPrompt.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The initialiser runs during static initialisation, ahead of any test body, so the classes are
// registered before the first text names one. The returned bool exists just to give the
// namespace-level variable something to be initialised with.
const bool g_registered = [] {
    RegisterClass<TFormSample>();
    RegisterClass<TFormLibrary>();
    RegisterClass<TSyntStyles>();
    return true;
}();

// Exceptions from SaveToStream pass straight through, which the tests for values that cannot be
// written rely on.
QByteArray Save(TLoadableComponent& c)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    c.SaveToStream(buffer);
    return buffer.data();
}

void Load(TLoadableComponent& c, const QByteArray& text)
{
    // The data has to be set before the buffer is opened, because QBuffer ignores setData on an
    // open device and the reader would then see an empty text. Exceptions from LoadFromStream
    // reach the caller unchanged.
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    c.LoadFromStream(buffer);
}

// Lines joined with CR LF, as files have them.
QByteArray Crlf(std::initializer_list<const char*> lines)
{
    // The last line gets its CR LF too, so Crlf({"a", "end"}) is "a\r\nend\r\n". An expected text
    // built here therefore also checks that the writer ends the file with a line break.
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

}  // namespace

// ---- golden outputs ----

TEST(TextFormWrite, LongExpressionGoesOnTwoLinesBelowItsProperty)
{
    // The expression has 64 + 36 = 100 characters. The first quoted part closes after 64 of them,
    // and the property line keeps the space after its equals sign with nothing behind it. Empty
    // collections of this class are written as <>, while the unset LexerName gives no line.
    TFormSample lexer;
    lexer.SetName(QStringLiteral("SyntAnal1"));
    auto* rule = static_cast<TRefItem*>(lexer.SubAnalyzers()->Add());
    rule->FExpression = QString(64, u'a') + QString(36, u'b');
    EXPECT_EQ(Save(lexer), Crlf({"object SyntAnal1: TFormSample",
                                 "  Formats = <>",
                                 "  SubAnalyzers = <",
                                 "    item",
                                 "      DisplayName = 'Sub lexer rule 1'",
                                 "      Expression = ",
                                 "        'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +",
                                 "        'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb'",
                                 "    end>",
                                 "  Charset = DEFAULT_CHARSET",
                                 "end"}));
}

// An item's font is written in full even when nothing in it was touched, as the second item shows,
// whereas other attributes appear just when they were changed. Setting BgColor alone also brings a
// BgColorNoChange line with the same colour.
TEST(TextFormWrite, StyleFileListsFontAndChangedAttributesOnly)
{
    TSyntStyles styles;
    styles.SetName(QStringLiteral("SyntStyles"));
    TSyntaxFormat* s = styles.Styles()->Add();
    // The apostrophe at the end of the name is written as a code after the closed quotes, giving
    // 'Key chars'#39.
    s->SetDisplayName(QStringLiteral("Key chars'"));
    s->SetBgColor(clYellow);
    s->SetBorderTypeBottom(blWavyLine);
    s->SetBorderColorBottom(clRed);
    s->SetFormatFlags(TFormatFlags(ffBold) | ffItalic);
    s->Font()->SetStyle(fsBold);
    // This style is given no name, so the text shows the generated one, 'Style 1', although it is
    // the second item of the list.
    styles.Styles()->Add()->SetEnabled(false);
    EXPECT_EQ(Save(styles), Crlf({"object SyntStyles: TSyntStyles",
                                  "  Styles = <",
                                  "    item",
                                  "      DisplayName = 'Key chars'#39",
                                  "      Font.Charset = DEFAULT_CHARSET",
                                  "      Font.Color = clWindowText",
                                  "      Font.Height = -13",
                                  "      Font.Name = 'Courier New'",
                                  "      Font.Style = [fsBold]",
                                  "      BgColor = clYellow",
                                  "      BgColorNoChange = clYellow",
                                  "      BorderTypeBottom = blWavyLine",
                                  "      BorderColorBottom = clRed",
                                  "      FormatFlags = [ffBold, ffItalic]",
                                  "    end",
                                  "    item",
                                  "      DisplayName = 'Style 1'",
                                  "      Enabled = False",
                                  "      Font.Charset = DEFAULT_CHARSET",
                                  "      Font.Color = clWindowText",
                                  "      Font.Height = -13",
                                  "      Font.Name = 'Courier New'",
                                  "      Font.Style = []",
                                  "    end>",
                                  "end"}));
}

// Unlike the lexers, a library without content writes no empty lists, so header and end follow
// each other directly.
TEST(TextFormWrite, EmptyLibraryIsHeaderAndEndOnly)
{
    TComponent window;
    auto* lib = new TFormLibrary(&window);
    lib->SetName(QStringLiteral("SyntaxManager"));
    EXPECT_EQ(Save(*lib), Crlf({"object SyntaxManager: TFormLibrary", "end"}));
}

// The first lexer refers to the second before that one appears in the text, so the writer needs
// nothing but the name. AddSample has supplied the names SyntAnal1 and SyntAnal2 that the expected
// text uses.
TEST(TextFormWrite, LibraryWritesItsLexersAsChildObjectsWithReferencesByName)
{
    TComponent window;
    auto* lib = new TFormLibrary(&window);
    lib->SetName(QStringLiteral("SyntaxManager"));
    TFormSample* html = lib->AddSample();
    TFormSample* js = lib->AddSample();
    html->FLexerName = QStringLiteral("HTML");
    static_cast<TRefItem*>(html->SubAnalyzers()->Add())->SetSyntAnalyzer(js);
    // The empty second string must survive as '' on a line of its own, with the closing bracket
    // directly behind it; leaving it out would shorten the list when read back.
    js->SampleText()->SetStrings({QStringLiteral("var x;"), QString()});
    js->SetLeft(120);
    js->SetTop(-8);
    EXPECT_EQ(Save(*lib), Crlf({"object SyntaxManager: TFormLibrary",
                                "  object SyntAnal1: TFormSample",
                                "    Formats = <>",
                                "    SubAnalyzers = <",
                                "      item",
                                "        DisplayName = 'Sub lexer rule 1'",
                                "        SyntAnalyzer = SyntAnal2",
                                "      end>",
                                "    LexerName = 'HTML'",
                                "    Charset = DEFAULT_CHARSET",
                                "  end",
                                "  object SyntAnal2: TFormSample",
                                "    Formats = <>",
                                "    SubAnalyzers = <>",
                                "    SampleText.Strings = (",
                                "      'var x;'",
                                "      '')",
                                "    Charset = DEFAULT_CHARSET",
                                "    Left = 120",
                                "    Top = -8",
                                "  end",
                                "end"}));
}

// Codes are given per UTF-16 unit, not per character. U+1F600 is stored as the pair 0xD83D, 0xDE00
// and so becomes #55357#56832. Quotes close before a code and open again after it, as in
// 'it'#39's'.
TEST(TextFormWrite, StringsUseCodesForControlsApostrophesAndNonAscii)
{
    struct Case {
        QString value;
        const char* written;
    };
    // The last row marks the upper edge of what stays inside quotes: 0x7F is written as it is,
    // although it is a control character, while codes are used below the space and above ASCII.
    const Case cases[] = {
        {QString(), "''"},
        {QStringLiteral("if\r\n"), "'if'#13#10"},
        {QStringLiteral("it's"), "'it'#39's'"},
        {QStringLiteral("\tx"), "#9'x'"},
        {QStringLiteral("Zażółć"), "'Za'#380#243#322#263"},
        {QString::fromUcs4(U"a\U0001F600"), "'a'#55357#56832"},
        {QStringLiteral("~\x7f"), "'~\x7f'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormString(c.value, 0), QString::fromLatin1(c.written)) << c.value.toStdString();
}

// The second argument of TextFormString is the nesting level of the property. Continuation lines
// stand one level deeper at two spaces a level, so level 0 gives two spaces and level 1 gives
// four.
TEST(TextFormWrite, LongStringsBreakOnlyInsideQuotedRuns)
{
    // 70 codes stay on one line; the run after them closes at once, having passed 64.
    const QString codes = QString(70, u'\t') + QStringLiteral("abc");
    // The value has 70 + 3 = 73 characters, more than the 64 that fit, so it starts on a new line
    // below the property. A break needs an open quoted run, which is why the first one comes after
    // 'a' and not among the codes.
    QString expected = QStringLiteral("\r\n  ");
    for (int i = 0; i < 70; ++i)
        expected += QStringLiteral("#9");
    expected += QStringLiteral("'a' +\r\n  'bc'");
    EXPECT_EQ(TextFormString(codes, 0), expected);
    // Exactly 64 characters stay on the property line.
    EXPECT_EQ(TextFormString(QString(64, u'x'), 3), u'\'' + QString(64, u'x') + u'\'');
    // 130 characters: two full lines and a rest, all one level deeper.
    EXPECT_EQ(TextFormString(QString(130, u'y'), 1), QStringLiteral("\r\n    '%1' +\r\n    '%1' +\r\n    'yy'")
                                                         .arg(QString(64, u'y')));
}

// The name in the object header is written as plain letters and cannot use # codes, so a name
// outside ASCII decides the encoding of the whole file. String values keep their codes even then:
// Ć is U+0106 and appears as #262.
TEST(TextFormWrite, NonAsciiNameMakesTheFileUtf8WithBom)
{
    TSyntStyles styles;
    styles.SetName(QStringLiteral("Składnia"));
    styles.Styles()->Add()->SetDisplayName(QStringLiteral("Ćma"));
    const QByteArray text = Save(styles);
    ASSERT_TRUE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.contains(QStringLiteral("object Składnia: TSyntStyles").toUtf8()));
    EXPECT_TRUE(text.contains("DisplayName = #262'ma'"));

    TSyntStyles copy;
    // Loading leaves the component's own name alone, so the copy must be given the same name
    // beforehand or its header would differ in the comparison below.
    copy.SetName(QStringLiteral("Składnia"));
    Load(copy, text);
    EXPECT_EQ(Save(copy), text);

    // The style is still called Ćma here. With an ASCII component name the file has no byte order
    // mark, which shows that string values do not bring one about.
    styles.SetName(QStringLiteral("Plain"));
    EXPECT_FALSE(Save(styles).startsWith("\xEF"));
}

TEST(TextFormRead, TextWithoutByteOrderMarkIsUtf8OrElseTheAnsiCodePage)
{
    TFormSample lexer;
    // The bytes C5 82 and C5 BC are valid UTF-8 for ł and ż. The literals are split after the
    // escapes because a hex escape takes in as many hex digits as follow, and the next letters, a
    // and e, are hex digits.
    Load(lexer, "object Sk\xC5\x82" "adnia: TFormSample\r\n  LexerName = 'Wyra\xC5\xBC" "enia'\r\nend\r\n");
    EXPECT_EQ(lexer.FLexerName, QStringLiteral("Wyrażenia"));
    // A lone BF cannot occur in valid UTF-8, so the text is read again as ANSI, where this byte
    // stands for ż as in code page 1250.
    Load(lexer, "object X: TFormSample\r\n  LexerName = 'Wyra\xBF" "enia'\r\nend\r\n");
    EXPECT_EQ(lexer.FLexerName, QStringLiteral("Wyrażenia"));
}

// ---- reading ----

TEST(TextFormRead, ReadsBackWhatItWrote)
{
    TSyntStyles a;
    a.SetName(QStringLiteral("SyntStyles"));
    TSyntaxFormat* s = a.Styles()->Add();
    // The name has 7 + 90 = 97 characters, so it is written over several lines and also contains
    // an apostrophe and a line break. Reading has to join the parts without adding or losing a
    // character.
    s->SetDisplayName(QStringLiteral("Expr'\r\n") + QString(90, u'z'));
    s->SetBgColor(clDefault);
    s->Font()->SetColor(clNone);
    s->SetFormatType(ftCustomFont);
    s->SetBorderTypeLeft(blDouble);
    s->SetMultiLineBorder(true);
    s->SetChangeCase(ccTitle);
    s->Font()->SetCharset(TFontCharset(77));

    TSyntStyles b;
    b.SetName(QStringLiteral("SyntStyles"));
    Load(b, Save(a));
    ASSERT_EQ(b.Styles()->Count(), 1);
    const TSyntaxFormat* r = b.Styles()->Items(0);
    EXPECT_EQ(r->DisplayName(), s->DisplayName());
    EXPECT_EQ(r->BgColor(), clDefault);
    EXPECT_EQ(r->Font()->Color(), clNone);
    EXPECT_EQ(r->Font()->Charset(), TFontCharset(77));
    // The checks above pin down single values so that a failure points at one of them; IsEqual and
    // the comparison of the two texts then cover the remaining attributes.
    EXPECT_TRUE(r->IsEqual(s));
    EXPECT_EQ(Save(b), Save(a));
}

TEST(TextFormRead, AcceptsTheFormsOtherWritersUse)
{
    // Doubled apostrophes, hex codes, LF line ends, keywords in any case, numbers for
    // colours and charsets, blank lines inside a list.
    TFormSample lexer;
    // The string is put together from three pieces: 'it''s' gives it's, #$41 is 65 and gives A,
    // and the plus sign carries the value on to 'B' on the next line, which makes it'sAB. The
    // value of Big lies outside 32 bits, and the digits of Data may be spread over lines.
    Load(lexer, "OBJECT X: TFormSample\n"
                "  LexerName = 'it''s'#$41 +\n"
                "     'B'\n"
                "  Color = -16777203\n"
                "  Charset = 238\n"
                "  Flags = [ ffBold,ffHidden ]\n"
                "  Ratio = 1.5e1\n"
                "  Big = -9000000000\n"
                "  Data = {\n    00FF\n    10}\n"
                "  SampleText.Strings = (\n\n    'a'\n    #66)\n"
                "End\n");
    EXPECT_EQ(lexer.FLexerName, QStringLiteral("it'sAB"));
    EXPECT_EQ(lexer.FColor, clHighlight);
    EXPECT_EQ(lexer.FCharset, EASTEUROPE_CHARSET);
    EXPECT_EQ(lexer.FFlags, TFormatFlags(ffBold) | ffHidden);
    EXPECT_EQ(lexer.FRatio, 15.0);
    EXPECT_EQ(lexer.FBig, -9000000000LL);
    // The length is passed explicitly because the first byte is zero; without it QByteArray would
    // stop there and the expected value would be empty.
    EXPECT_EQ(lexer.FData, QByteArray("\x00\xFF\x10", 3));
    EXPECT_EQ(lexer.SampleText()->Strings(), QStringList({QStringLiteral("a"), QStringLiteral("B")}));
}

// The sign has to be taken into account before the range is checked. The magnitude
// $8000000000000000 is 2^63, which fits with a minus sign as the smallest qint64 but is one too
// large without it; the list of malformed texts below holds that positive case.
TEST(TextFormRead, HexNumbersReachBothEndsOfTheSignedRange)
{
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"-$8000000000000000", std::numeric_limits<qint64>::min()},
        {"$7FFFFFFFFFFFFFFF", std::numeric_limits<qint64>::max()},
        {"-$7FFFFFFFFFFFFFFF", -std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"-$1", -1},
    };
    for (const auto& c : cases) {
        TFormSample sample;
        Load(sample, QByteArray("object X: TFormSample\n  Big = ") + c.text + "\nend\n");
        EXPECT_EQ(sample.FBig, c.value) << c.text;
    }
}

// Code that finds a component by name would lose it if a file could rename it, so the name in the
// header has no effect on the object being loaded.
TEST(TextFormRead, ObjectKeepsItsOwnNameWhateverTheFileSays)
{
    TSyntStyles styles;
    styles.SetName(QStringLiteral("SyntStyles"));
    Load(styles, Crlf({"object Other: TSyntStyles", "end"}));
    EXPECT_EQ(styles.Name(), QStringLiteral("SyntStyles"));
}

TEST(TextFormRead, MalformedTextNamesTheLineAndChangesNothing)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Some rows sit just past a limit: #70000 exceeds the 16-bit maximum 65535, $FFFFFFFFFFFFFFFF
    // must not wrap round to -1, and {0A1} has an odd number of hex digits. In the last row the
    // byte order mark promises UTF-8, so the bad byte is an error and does not lead to the ANSI
    // code page.
    const Case cases[] = {
        {"object S: TSyntStyles\r\n  Styles = <\r\n    itemx\r\n  end>\r\nend\r\n", "Line 3: 'item' expected"},
        {"object S: TSyntStyles\r\n  Styles = <\r\n    item\r\n      DisplayName = 'abc\r\n", "Line 4: Unterminated string"},
        {"object S: TSyntStyles\r\n  Styles = <>\r\n", "Line 3: Property name expected"},
        {"object S: TSyntStyles\r\nend\r\nend\r\n", "Line 3: End of file expected"},
        {"object S: TSyntStyles\r\n  X = 'a' +\r\n  Y = 1\r\nend", "Line 3: String expected"},
        {"object S: TSyntStyles\r\n  X = #70000\r\nend", "Line 2: Invalid character code"},
        {"object S: TSyntStyles\r\n  X = 12ab\r\nend", "Line 2: Invalid number"},
        {"object S: TSyntStyles\r\n  X = 99999999999999999999\r\nend", "Line 2: Number out of range"},
        {"object S: TSyntStyles\r\n  X = $FFFFFFFFFFFFFFFF\r\nend", "Line 2: Number out of range"},
        {"object S: TSyntStyles\r\n  X = $8000000000000000\r\nend", "Line 2: Number out of range"},
        {"object S: TSyntStyles\r\n  X = -$8000000000000001\r\nend", "Line 2: Number out of range"},
        {"object S: TSyntStyles\r\n  X = -$FFFFFFFFFFFFFFFF\r\nend", "Line 2: Number out of range"},
        {"object S: TSyntStyles\r\n  X = $10000000000000000\r\nend", "Line 2: Number out of range"},
        {"object S: TSyntStyles\r\n  X = $\r\nend", "Line 2: Invalid number"},
        {"object S: TSyntStyles\r\n  X = {0A1}\r\nend", "Line 2: Invalid binary value"},
        {"object S: TSyntStyles\r\n  X = [a b]\r\nend", "Line 2: ',' expected"},
        {"object S: TSyntStyles\r\n  X = @\r\nend", "Line 2: Invalid character 64"},
        {"inherited S: TSyntStyles\r\nend", "Line 1: 'object' expected"},
        {"", "Line 1: 'object' expected"},
        {"\xEF\xBB\xBF object S: TSyntStyles\xFF\r\nend", "Line 1: The file is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        TSyntStyles styles;
        // This style is there before the load. Several of the texts open a Styles list before they
        // fail, so finding the style untouched afterwards shows that the old items are not cleared
        // while the text may still turn out to be malformed.
        styles.Styles()->Add()->SetDisplayName(QStringLiteral("Kept"));
        try {
            Load(styles, c.text);
            ADD_FAILURE() << c.text;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.error)) << c.text;
        }
        ASSERT_EQ(styles.Styles()->Count(), 1);
        EXPECT_EQ(styles.Styles()->Items(0)->DisplayName(), QStringLiteral("Kept"));
        // The loading state is visible outside the component, so it has to be ended on the error
        // path as well; otherwise it would carry over into the next case.
        EXPECT_FALSE(IsLoadableComponentLoading());
    }
}

// Depth must be limited while parsing, because a reader that calls itself for each level could
// exhaust the stack on 100000 open brackets. Neither text closes what it opens, so the expected
// message also shows that the limit is met before the end of the text is noticed.
TEST(TextFormRead, DeepNestingIsRefusedBeforeAnythingIsRead)
{
    QByteArray objects = "object S: TSyntStyles\r\n";
    for (int i = 0; i < 40; ++i)
        objects += "object X: TSyntStyles\r\n";
    QByteArray lists = "object S: TSyntStyles\r\n  X = " + QByteArray(100000, '(');
    for (const QByteArray& text : {objects, lists}) {
        TSyntStyles styles;
        try {
            Load(styles, text);
            ADD_FAILURE();
        } catch (const EParserError& e) {
            // Just the end of the message is compared, since the two texts reach the limit on
            // different lines.
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Objects nested too deeply"))) << e.Message().toStdString();
        }
    }
}

TEST(TextFormRead, FileOfAnotherClassIsRefused)
{
    TSyntStyles styles;
    // TFormSample is a registered class, so the refusal is about it not fitting the object being
    // loaded, not about an unknown name.
    EXPECT_THROW(Load(styles, Crlf({"object S: TFormSample", "end"})), EReadError);
    // A base class of the object, or the object's own class in any case, is fine.
    EXPECT_NO_THROW(Load(styles, Crlf({"object S: TComponent", "end"})));
    EXPECT_NO_THROW(Load(styles, Crlf({"object S: tsyntstyles", "end"})));
}

TEST(TextFormRead, ChildObjectsOnlyOfTheClassesTheFileKindAllows)
{
    // No answers are prepared, because a class that is not allowed ends the load without a
    // question; the check at the end of the test confirms that none was asked.
    ScriptedPrompt prompt;
    {
        // A styles file has no children, even of a registered class.
        TSyntStyles styles;
        EXPECT_THROW(Load(styles, Crlf({"object S: TSyntStyles", "  object A: TSyntStyles", "  end", "end"})),
                     EClassNotFound);
        EXPECT_TRUE(styles.children().isEmpty());
    }
    {
        TComponent window;
        auto* lib = new TFormLibrary(&window);
        const QByteArray text = Crlf({"object L: TFormLibrary", "  object A: TFormSample", "  end",
                                      "  object B: TFormLibrary", "  end", "end"});
        try {
            Load(*lib, text);
            ADD_FAILURE();
        } catch (const EClassNotFound& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Line 4: Class TFormLibrary is not allowed here"));
        }
        EXPECT_THROW(Load(*lib, Crlf({"object L: TFormLibrary", "  object A: TNoSuchClass", "  end", "end"})),
                     EClassNotFound);
        EXPECT_TRUE(lib->list.isEmpty());
        // The one component left is the library itself. Children are given the library's owner, so
        // a leftover child would show up here even if it were missing from the library's list.
        EXPECT_EQ(window.ComponentCount(), 1);
    }
    EXPECT_TRUE(prompt.questions.empty());
}

// The question gives the full path to the property, with the index of the item in its list, and
// the line in the text. After Yes, reading goes on with the next property of the same item, so
// BgColor still arrives.
TEST(TextFormRead, UnknownPropertyAnsweredYesSkipsOnlyIt)
{
    ScriptedPrompt prompt;
    prompt.answers = {mrYes};
    TSyntStyles styles;
    Load(styles, Crlf({"object S: TSyntStyles", "  Styles = <", "    item", "      DisplayName = 'A'",
                       "      Colour = clRed", "      BgColor = clBlue", "    end>", "end"}));
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0].message,
              QStringLiteral("Error reading TSyntStyles.Styles[0].Colour (line 5): Property Colour does not exist\n"
                             "Ignore this error?"));
    EXPECT_EQ(prompt.questions[0].type, mtError);
    EXPECT_EQ(prompt.questions[0].buttons, mbYes | mbNo | mbAll);
    ASSERT_EQ(styles.Styles()->Count(), 1);
    EXPECT_EQ(styles.Styles()->Items(0)->BgColor(), clBlue);
}

// The text has four faults: Foo is unknown, 3 is no Boolean, Ident is no string, and the class has
// no Font.Color. The first load asks once and the second asks four times, and since the prompt
// keeps its questions over both loads the total is 5.
TEST(TextFormRead, AllIgnoresEveryLaterErrorOfTheSameLoadOnly)
{
    ScriptedPrompt prompt;
    prompt.answers = {mrAll};
    TFormSample lexer;
    const QByteArray text = Crlf({"object X: TFormSample", "  Foo = 1", "  SkipSpaces = 3", "  LexerName = Ident",
                                  "  Font.Color = clRed", "  FullRefreshSize = 7", "end"});
    Load(lexer, text);
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(lexer.FFullRefreshSize, 7);
    // The next load asks again.
    prompt.answers = {mrYes, mrYes, mrYes, mrYes};
    Load(lexer, text);
    EXPECT_EQ(prompt.questions.size(), 5u);
}

// After No the exception carries the same description without the question that was added for the
// prompt. Properties behind the faulty one are not read, so FullRefreshSize keeps its 0, but the
// component must still finish loading or it would stay marked as loading.
TEST(TextFormRead, NoStopsTheLoadAndRaises)
{
    ScriptedPrompt prompt;
    prompt.answers = {mrNo};
    TFormSample lexer;
    const QByteArray text = Crlf({"object X: TFormSample", "  LexerName = 'before'", "  Foo = 1",
                                  "  FullRefreshSize = 7", "end"});
    try {
        Load(lexer, text);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error reading TFormSample.Foo (line 3): Property Foo does not exist"));
    }
    EXPECT_EQ(lexer.FFullRefreshSize, 0);
    EXPECT_EQ(lexer.loadedCalls, 1);  // it left the loading state
    EXPECT_FALSE(lexer.ComponentState() & csLoading);
    EXPECT_FALSE(IsLoadableComponentLoading());
    EXPECT_FALSE(lexer.IsLoadingItself());
}

// Each entry has valid syntax but a value the property cannot take, for example 3000000000 for an
// int, -1 for an unsigned number or 300 for a charset of one byte. Such a fault is offered once,
// and after Yes the load ends normally.
TEST(TextFormRead, ValuesOfTheWrongKindOrRangeAreOfferedAsErrors)
{
    const char* props[] = {
        "SkipSpaces = 1",          "FullRefreshSize = 'x'",        "FullRefreshSize = 3000000000",
        "IdleAppendDelay = -1",    "Charset = 300",                "Charset = NO_CHARSET",
        "Color = clNoSuchColour",  "Color = 99999999999",          "Flags = [ffBold, ffNope]",
        "Flags = ffBold",          "LexerName = 12",               "Formats = 'a'",
        "SampleText = 'a'",        "SampleText.Strings = ('a' 1)", "SampleText.Nope = 1",
        "Formats.Count = 1",       "Data = 'x'",                   "Ratio = True",
        "SubAnalyzers = <item SyntAnalyzer = 'a' end>",
    };
    for (const char* p : props) {
        // Prompt and lexer are created anew for each entry, so one answer is enough and the
        // question count belongs to this entry alone.
        ScriptedPrompt prompt;
        prompt.answers = {mrYes};
        TFormSample lexer;
        EXPECT_NO_THROW(Load(lexer, QByteArray("object X: TFormSample\r\n  ") + p + "\r\nend\r\n")) << p;
        EXPECT_EQ(prompt.questions.size(), 1u) << p;
        EXPECT_EQ(lexer.FFullRefreshSize, 0) << p;
    }
}

// Names within the list must differ. The clash costs the second item just its name, for which it
// has the generated 'Style 1'; the attributes after it are still read into that item.
TEST(TextFormRead, DuplicateStyleNamesKeepTheFirstAndGiveTheSecondAFreeName)
{
    TSyntStyles styles;
    Load(styles, Crlf({"object S: TSyntStyles", "  Styles = <", "    item", "      DisplayName = 'A'", "    end",
                       "    item", "      DisplayName = 'A'", "      BgColor = clRed", "    end>", "end"}));
    ASSERT_EQ(styles.Styles()->Count(), 2);
    EXPECT_EQ(styles.Styles()->Items(0)->DisplayName(), QStringLiteral("A"));
    EXPECT_EQ(styles.Styles()->Items(1)->DisplayName(), QStringLiteral("Style 1"));
    EXPECT_EQ(styles.Styles()->Items(1)->BgColor(), clRed);
}

TEST(TextFormRead, ReadingACollectionReplacesItsItems)
{
    TSyntStyles styles;
    styles.Styles()->Add();
    styles.Styles()->Add();
    int wholeChanges = 0;
    // A null item stands for a change of the whole collection, so the comparison adds 1 for such a
    // notice and 0 for a notice about one item. The handler is set after the two Add calls, which
    // therefore do not count.
    styles.Styles()->OnChange = [&](TSyntCollection*, TSyntCollectionItem* item) { wholeChanges += item == nullptr; };
    Load(styles, Crlf({"object S: TSyntStyles", "  Styles = <", "    item", "      DisplayName = 'Only'", "    end>",
                       "end"}));
    ASSERT_EQ(styles.Styles()->Count(), 1);
    EXPECT_EQ(styles.Styles()->Items(0)->DisplayName(), QStringLiteral("Only"));
    EXPECT_EQ(wholeChanges, 1);  // one notice for the whole read
}

// ---- references and names ----

TEST(TextFormRead, SubLexerNamedLaterInTheFileIsResolvedBeforeLoaded)
{
    TComponent window;
    auto* lib = new TFormLibrary(&window);
    Load(*lib, Crlf({"object SyntaxManager: TFormLibrary", "  object SyntAnal1: TFormSample",
                     "    SubAnalyzers = <", "      item", "        SyntAnalyzer = SyntAnal2", "      end>", "  end",
                     "  object SyntAnal2: TFormSample", "    LexerName = 'JS'", "  end", "end"}));
    ASSERT_EQ(lib->list.size(), 2);
    TFormSample* first = lib->list[0];
    TFormSample* second = lib->list[1];
    // The child belongs to the window that owns the library, not to the library, which just keeps
    // it in its list.
    EXPECT_EQ(first->Owner(), &window);
    EXPECT_EQ(first->SubAnalyzers()->Item(0)->SyntAnalyzer(), second);
    EXPECT_TRUE(first->referenceResolvedAtLoaded);
    EXPECT_EQ(first->loadedCalls, 1);
    EXPECT_EQ(second->FLexerName, QStringLiteral("JS"));
}

TEST(TextFormRead, ClashingChildIsRenamedAndReferencesFollowIt)
{
    TComponent window;
    auto* other = new TFormSample(&window);  // a component of the window that is no lexer of the file
    other->SetName(QStringLiteral("SyntAnal3"));
    auto* lib = new TFormLibrary(&window);
    // Children join the window's components, where the name SyntAnal3 is already taken, so the
    // first child gets a name made from its class, FormSample1. References go by the name in the
    // file, so SyntAnal3 in the second child must lead to the renamed lexer.
    Load(*lib, Crlf({"object SyntaxManager: TFormLibrary", "  object SyntAnal3: TFormSample", "  end",
                     "  object SyntAnal4: TFormSample", "    SubAnalyzers = <", "      item",
                     "        SyntAnalyzer = SyntAnal3", "      end>", "  end", "end"}));
    ASSERT_EQ(lib->list.size(), 2);
    EXPECT_EQ(lib->list[0]->Name(), QStringLiteral("FormSample1"));
    EXPECT_EQ(other->Name(), QStringLiteral("SyntAnal3"));
    // The rule still names the lexer of its own file, not the window's component.
    EXPECT_EQ(lib->list[1]->SubAnalyzers()->Item(0)->SyntAnalyzer(), lib->list[0].data());
    // Outside a load the ordinary rule holds: a clash is an error.
    EXPECT_THROW(lib->list[1]->SetName(QStringLiteral("SyntAnal3")), EComponentError);
}

// A name that is not found leaves the reference empty without a question, whereas a name that is
// found but belongs to the wrong class is offered as an error. The single prepared answer is meant
// for the second load.
TEST(TextFormRead, ReferencesResolveOnlyToFittingComponentsOfTheRoot)
{
    ScriptedPrompt prompt;
    prompt.answers = {mrYes};
    TComponent window;
    auto* sibling = new TFormSample(&window);
    sibling->SetName(QStringLiteral("Sibling"));
    TComponent elsewhere;
    auto* stranger = new TFormSample(&elsewhere);
    stranger->SetName(QStringLiteral("Stranger"));
    auto* single = new TFormSample(&window);
    // The four items cover a component with the same owner, one with another owner, the word nil,
    // and X, the name the file gives to the object being loaded. X must lead back to that object
    // although the load does not rename it.
    Load(*single, Crlf({"object X: TFormSample", "  SubAnalyzers = <", "    item", "      SyntAnalyzer = Sibling",
                        "    end", "    item", "      SyntAnalyzer = Stranger", "    end", "    item",
                        "      SyntAnalyzer = nil", "    end", "    item", "      SyntAnalyzer = X", "    end>", "end"}));
    EXPECT_EQ(single->SubAnalyzers()->Item(0)->SyntAnalyzer(), sibling);
    EXPECT_EQ(single->SubAnalyzers()->Item(1)->SyntAnalyzer(), nullptr);  // not found: empty, no question
    EXPECT_EQ(single->SubAnalyzers()->Item(2)->SyntAnalyzer(), nullptr);
    EXPECT_EQ(single->SubAnalyzers()->Item(3)->SyntAnalyzer(), single);
    EXPECT_TRUE(prompt.questions.empty());

    // A name of the root that is no lexer does not fit the property.
    auto* lib = new TFormLibrary(&window);
    lib->SetName(QStringLiteral("Lib"));
    // Reading the list again replaces the four items from the first load, so Item(0) below is the
    // new one.
    Load(*single, Crlf({"object X: TFormSample", "  SubAnalyzers = <", "    item", "      SyntAnalyzer = Lib",
                        "    end>", "end"}));
    EXPECT_EQ(single->SubAnalyzers()->Item(0)->SyntAnalyzer(), nullptr);
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_TRUE(prompt.questions[0].message.contains(QStringLiteral("Lib is not a TFormSample")));
}

TEST(TextFormRead, LeftAndTopComeBackUnchanged)
{
    TFormSample lexer;
    Load(lexer, Crlf({"object X: TFormSample", "  Left = 40", "  Top = 0", "end"}));
    EXPECT_EQ(lexer.Left(), 40);
    EXPECT_EQ(lexer.Top(), 0);
    // Top = 0 is written here beside a Left that is not zero, while the expected texts above,
    // where neither was set, have no position lines.
    EXPECT_TRUE(Save(lexer).endsWith(Crlf({"  Left = 40", "  Top = 0", "end"})));
}

// ---- files ----

TEST(TextFormFile, SaveReplacesTheFileAndAFailedSaveLeavesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data.ecs"));
    TSyntStyles styles;
    styles.SetName(QStringLiteral("SyntStyles"));
    styles.Styles()->Add()->SetDisplayName(QStringLiteral("Good"));
    styles.SaveToFile(path);
    EXPECT_EQ(styles.FileName(), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    // A value with no text form (a flag no name stands for) fails the write halfway.
    TSyntStyles broken;
    // The flag names cover the ten bits up to 0x200, so 0x400 has none. The item and its name come
    // before the flags in the output, which means that the failure happens after writing has
    // begun.
    broken.Styles()->Add()->SetFormatFlags(TFormatFlags(QFlag(0x400)));
    EXPECT_THROW(broken.SaveToFile(path), EPropertyError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();
    // Data.ecs has to be the sole file left, so a failed save may not leave a partly written or
    // temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Data.ecs")});

    // Missing directories are not created on the way; the save raises an error instead.
    EXPECT_THROW(styles.SaveToFile(dir.filePath(QStringLiteral("no/such/dir/x.ecs"))), EFCreateError);

    TSyntStyles loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.FileName(), path);
    EXPECT_EQ(loaded.Styles()->Items(0)->DisplayName(), QStringLiteral("Good"));
    EXPECT_THROW(loaded.LoadFromFile(dir.filePath(QStringLiteral("missing.ecs"))), EFOpenError);
}

// ---- read(write(x)) == x on generated objects ----

namespace {

// The characters are those that the text form treats specially or could confuse with its own
// signs: quotes, codes, plus signs, line breaks and brackets. The two surrogate halves are drawn
// separately, so a string may hold one without the other.
QString RandomString(QRandomGenerator& rng)
{
    static const char16_t pool[] = {u'a', u'Z', u'0', u' ', u'\'', u'#', u'+', u'\r', u'\n', u'\t',
                                    0x7f, 0xE9, 0x105, 0x2028, 0xD83D, 0xDE00, u'(', u')', u'<', u'>'};
    // One string in four may have up to 199 characters and so pass the 64 that fit on a line; the
    // others have at most 11.
    const int length = rng.bounded(4) == 0 ? rng.bounded(200) : rng.bounded(12);
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(pool[rng.bounded(int(std::size(pool)))]);
    return s;
}

// The count is exclusive, so 3 gives the values 0 to 2. This requires an enum whose values run
// from zero without gaps, and a count above zero.
template <class E>
E RandomEnum(QRandomGenerator& rng, int count)
{
    return E(rng.bounded(count));
}

// The samples must all be in the library before this is called, because rules choose their lexer
// from lib->list; that may be x itself or one further on in the list. With a null lib the rules
// get no lexer. The order of the random calls determines the data, so adding one changes
// everything drawn after it for the same seed.
void FillRandomly(TFormSample& x, TFormLibrary* lib, QRandomGenerator& rng)
{
    x.FLexerName = RandomString(rng);
    x.FSkipSpaces = rng.bounded(2);
    x.FFullRefreshSize = int(rng.generate());
    x.FIdleAppendDelay = rng.generate();
    x.FBig = qint64(rng.generate64());
    // Dividing by 1024, a power of two, is exact in a double, so the value has a finite decimal
    // form.
    x.FRatio = double(int(rng.generate())) / 1024;
    x.FData = QByteArray(rng.bounded(70), '\0');
    for (char& c : x.FData)
        c = char(rng.bounded(256));
    // 1024 is 2^10, which covers every combination of the ten named flags. A larger bound would
    // produce bits without a name, and saving would fail.
    x.FFlags = TFormatFlags(rng.bounded(1024));
    x.FColor = rng.bounded(3) == 0 ? clNone : TColor(qint32(rng.generate()));
    x.FCharset = TFontCharset(quint8(rng.bounded(256)));
    QStringList lines;
    for (int i = rng.bounded(4); i > 0; --i)
        lines << RandomString(rng);
    x.SampleText()->SetStrings(lines);
    x.SetLeft(rng.bounded(3) == 0 ? rng.bounded(-500, 500) : 0);
    for (int i = rng.bounded(4); i > 0; --i) {
        TSyntaxFormat* s = x.Formats()->Add();
        // An empty name is not written and comes back as a generated one.
        s->SetDisplayName(u'S' + RandomString(rng));
        s->SetEnabled(rng.bounded(2));
        s->SetBgColor(TColor(qint32(rng.generate())));
        s->SetVertAlignment(RandomEnum<TVertAlignment>(rng, 3));
        s->SetFormatType(RandomEnum<TFormatType>(rng, 4));
        s->SetHidden(rng.bounded(2));
        for (int side = 0; side < 4; ++side) {
            s->SetBorderType(side, RandomEnum<TBorderLineType>(rng, 10));
            s->SetBorderColor(side, TColor(qint32(rng.generate())));
        }
        s->SetMultiLineBorder(rng.bounded(2));
        s->SetReadOnly(rng.bounded(2));
        s->SetChangeCase(RandomEnum<TChangeCase>(rng, 5));
        s->SetFormatFlags(TFormatFlags(rng.bounded(1024)));
        s->Font()->SetHeight(rng.bounded(-40, 40));
        s->Font()->SetName(rng.bounded(2) ? QStringLiteral("Courier New") : QStringLiteral("DejaVu Sans Mono"));
        s->Font()->SetStyle(TFontStyles(rng.bounded(16)));
        s->Font()->SetColor(TColor(qint32(rng.generate())));
    }
    for (int i = rng.bounded(3); i > 0; --i) {
        auto* rule = static_cast<TRefItem*>(x.SubAnalyzers()->Add());
        rule->FExpression = RandomString(rng);
        if (lib && !lib->list.isEmpty())
            rule->SetSyntAnalyzer(lib->list[rng.bounded(int(lib->list.size()))]);
    }
}

}  // namespace

// Every value a file can be given reads back as itself: the ends of each number's range,
// floats in every magnitude (2^63 and beyond, where plain digits would read as a whole
// number out of range, and below what a fixed number of decimals holds), and a run of
// floats from random bit patterns. A value no text can carry is refused when writing.
TEST(WrittenValuesReadBack, EveryValueOfEveryKindReadsBackEqual)
{
    const double floats[] = {0.0, -0.0, 0.1, -2.5, 1.0 / 3, 123456.789, 9007199254740993.0, 9.2233720368547748e18,
                             9223372036854775808.0, -9223372036854775808.0, 1e19, -1e19, 1.5e300,
                             std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e-5,
                             1.234567890123456e-7, 1e-20, std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min()};
    const qint64 bigs[] = {0, -1, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    const int ints[] = {0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const uint uints[] = {0, std::numeric_limits<uint>::max()};
    // These strings contain the form's own signs as ordinary text, a run of 200 apostrophes that
    // are written as codes throughout, half of a surrogate pair, and a zero character that must
    // not end the string.
    const QString texts[] = {QString(), QStringLiteral("''"), QStringLiteral("#13'#10"), QString(200, u'\''),
                             QString(QChar(0xD83D)), QStringLiteral("Zażółć 😀"), QString(QChar(0))};

    std::vector<double> all(std::begin(floats), std::end(floats));
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator rng(182);
    while (all.size() < 3000) {
        const quint64 bits = rng.generate64();
        double d;
        // Copying the bytes gives the double with exactly these bits; a cast would convert the
        // number instead. Patterns that turn out infinite or not a number are dropped, as those
        // are tested separately below.
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            all.push_back(d);
    }
    // The number of rows follows the longest list, here the 3000 floats. Shorter lists start again
    // through the remainder: with four values in bigs, row 5 uses bigs[1].
    const size_t rows = std::max({all.size(), std::size(bigs), std::size(ints), std::size(uints), std::size(texts)});
    for (size_t i = 0; i < rows; ++i) {
        TFormSample a;
        a.SetName(QStringLiteral("X"));
        a.FRatio = all[i % all.size()];
        a.FBig = bigs[i % std::size(bigs)];
        a.FFullRefreshSize = ints[i % std::size(ints)];
        a.FIdleAppendDelay = uints[i % std::size(uints)];
        a.FLexerName = texts[i % std::size(texts)];
        const QByteArray text = Save(a);
        TFormSample b;
        b.SetName(QStringLiteral("X"));
        ScriptedPrompt prompt;  // a value the reader refuses would be offered here
        ASSERT_NO_THROW(Load(b, text)) << text.toStdString();
        ASSERT_TRUE(prompt.questions.empty()) << text.toStdString();
        // Bit for bit: -0 may come back as 0, nothing else may differ.
        EXPECT_TRUE(b.FRatio == a.FRatio) << std::hexfloat << a.FRatio << " " << text.toStdString();
        EXPECT_EQ(b.FBig, a.FBig);
        EXPECT_EQ(b.FFullRefreshSize, a.FFullRefreshSize);
        EXPECT_EQ(b.FIdleAppendDelay, a.FIdleAppendDelay);
        EXPECT_EQ(b.FLexerName, a.FLexerName);
        // The second text must match as well, so -0 and the 0 it may come back as have to be
        // written alike.
        EXPECT_EQ(Save(b), text);
    }

    // These values have no form the reader could take back, so saving has to raise an error. The
    // kind of exception is left open.
    for (const double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        TFormSample a;
        a.SetName(QStringLiteral("X"));
        a.FRatio = d;
        EXPECT_ANY_THROW(Save(a)) << d;
    }
}

TEST(TextFormRoundTrip, GeneratedLibrariesReadBackToTheSameText)
{
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 60; ++round) {
        TComponent window;
        auto* lib = new TFormLibrary(&window);
        lib->SetName(QStringLiteral("SyntaxManager"));
        const int count = rng.bounded(4);
        // All lexers are added before the first is filled, so that a rule can also refer to one
        // that comes later in the file.
        for (int i = 0; i < count; ++i)
            lib->AddSample();
        for (const QPointer<TFormSample>& s : lib->list)
            FillRandomly(*s, lib, rng);
        const QByteArray text = Save(*lib);

        // The copy gets a window of its own. In the first window the names of its lexers would
        // already be taken, the children would be renamed, and the texts could not match.
        TComponent window2;
        auto* copy = new TFormLibrary(&window2);
        copy->SetName(QStringLiteral("SyntaxManager"));
        Load(*copy, text);
        ASSERT_EQ(Save(*copy), text) << round;
        // The count is asserted before the loop, since the loop uses indices of the original in
        // the copy's list.
        ASSERT_EQ(copy->list.size(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(copy->list[i]->FLexerName, lib->list[i]->FLexerName);
            EXPECT_EQ(copy->list[i]->FData, lib->list[i]->FData);
            EXPECT_EQ(copy->list[i]->SampleText()->Strings(), lib->list[i]->SampleText()->Strings());
            // Comparing the objects adds to comparing the texts: a value the writer left out would
            // be missing from both texts and show up just here.
            for (int k = 0; k < lib->list[i]->Formats()->Count(); ++k)
                EXPECT_TRUE(copy->list[i]->Formats()->Items(k)->IsEqual(lib->list[i]->Formats()->Items(k)));
        }
    }
}
