// The parameter hint over an editor on the offscreen platform: finding the call around
// the caret, following typing, filtering and switching declarations, the layout (through
// a fixed-cell canvas) and the grammar path over the shipped PHP lexer.

#include "editing/popups/ecComplexRender.h"
#include "editing/popups/ecParamCompletion.h"
#include "editing/tests/PopupTestSupport.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntGramma.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

// Declarations the "owner" knows, by function name.
const std::map<QString, QStringList> kDecls = {
    {QStringLiteral("f"), {QStringLiteral("f(a, b, c, d)")}},
    {QStringLiteral("g"), {QStringLiteral("g(x, y)")}},
    {QStringLiteral("name"), {QStringLiteral("name(first, second)")}},
};

// The editor is declared before the hint, so the hint is destroyed first, while the memo it is
// attached to still exists.
struct ParamComplete : ::testing::Test {
    ShownEditor editor;
    TParamCompletion params;
    std::vector<QString> asked;

    ParamComplete()
    {
        params.SetSyntMemo(editor.memo);
        params.SetDeclSeparator(u',');
        // The name is recorded before the lookup, so `asked` also holds functions that kDecls does
        // not know. For those no item is added, which is how the owner says that it has no
        // declaration.
        params.OnGetParams = [this](QObject*, const QString& name, int) {
            asked.push_back(name);
            if (auto found = kDecls.find(name); found != kDecls.end())
                for (const QString& d : found->second)
                    params.AddItem(d);
        };
    }
    TSyntMemoCore* Core() const { return editor.memo->Core(); }
    // Text with "|" where the caret goes.
    void SetText(QString text)
    {
        // The text has to contain a "|", since its index becomes the caret position: "f(a, |"
        // turns into "f(a, " with the caret at 5.
        const qsizetype caret = text.indexOf(u'|');
        text.remove(caret, 1);
        Core()->SetText(text);
        Core()->SetCaretStrPos(int(caret));
    }
    // Types at the caret as a user would: the text changes, then the caret moves on.
    void Type(const QString& s)
    {
        // The characters go in one by one because the hint reacts to each text change and caret
        // move. Inserting the whole string at once would skip the states in between.
        for (QChar c : s) {
            const int pos = Core()->CaretStrPos();
            Core()->Lines()->InsertTxt(QString(c), pos);
            Core()->SetCaretStrPos(pos + 1);
        }
    }
    QString BoldPiece() const
    {
        // Reads the pieces placed by the last layout and returns the first bold one, or an empty
        // string when none is bold.
        for (const TPlacedParam& p : params.Window()->Placed())
            if (p.Bold)
                return p.Text;
        return QString();
    }
};

TEST_F(ParamComplete, FindsTheCallAndTheParameterAroundTheCaret)
{
    struct Case {
        const char* text;
        const char* function;  // nullptr: no hint
        int param;
    } cases[] = {
        {"f(|", "f", 0},
        {"f(a, |", "f", 1},
        {"f (a,\n b, |", "f", 2},
        {"f(a, g(b, c|", "g", 1},
        // The inner call's separators do not count for the outer one.
        {"f(a, g(b, c), |", "f", 2},
        {"f(a, (b, c), d|", "f", 2},
        // An unknown inner call hands the walk back to the enclosing list.
        {"f(a, unknown(b, c|", "f", 1},
        {"f(a)|", nullptr, 0},
        {"f(a); |", nullptr, 0},
        {"f(a; b|", nullptr, 0},
        {"unknown(a, |", nullptr, 0},
        {"(a, |", nullptr, 0},
        {"|f(a", nullptr, 0},
    };
    // With parser results off, the call is found from the text alone, without a lexer or a
    // grammar.
    params.SetUseParserResults(false);
    for (const Case& c : cases) {
        SetText(QString::fromUtf8(c.text));
        asked.clear();
        const bool shown = params.Execute();
        EXPECT_EQ(shown, c.function != nullptr) << c.text;
        EXPECT_EQ(params.Visible(), shown) << c.text;
        if (!shown)
            continue;
        // The last name asked is the one that answered. In "f(a, unknown(b, c" the walk asks for
        // unknown first, gets no items and goes on to f. The comma inside unknown's list is
        // dropped, so only the one after "a" counts and the parameter is 1.
        EXPECT_EQ(asked.back(), QString::fromLatin1(c.function)) << c.text;
        EXPECT_EQ(params.ParamNumber(), c.param) << c.text;
        EXPECT_EQ(Core()->Lines()->Text().mid(params.ParamStart(), 1), QStringLiteral("(")) << c.text;
        // The hint is closed so that the next case has to open it again rather than update the one
        // on screen.
        params.CloseUp(false);
    }
}

TEST_F(ParamComplete, TypingOpensAfterTheDelayMovesTheBoldAndClosesOnTheBracket)
{
    // "x = " puts the start of the name at column 4, the column used for the position check below.
    SetText(QStringLiteral("x = |"));
    Type(QStringLiteral("name("));
    EXPECT_FALSE(params.Visible());
    ASSERT_TRUE(params.Timer()->isActive());
    EXPECT_EQ(params.Timer()->interval(), 500);
    // The handler is called directly, so the test does not have to wait out the 500 ms.
    params.TimerExpired();
    ASSERT_TRUE(params.Visible());
    EXPECT_EQ(BoldPiece(), QStringLiteral("name(first,"));
    // The hint sits above the caret's line.
    EXPECT_LE(params.Container()->geometry().bottom(),
              editor.memo->viewport()->mapToGlobal(Core()->CaretToMouse(4, 0)).y());
    Type(QStringLiteral("1,"));
    EXPECT_EQ(params.ParamNumber(), 1);
    EXPECT_EQ(BoldPiece(), QStringLiteral(" second)"));
    // An inner call nobody knows keeps the hint on the outer one.
    Type(QStringLiteral(" zz("));
    EXPECT_TRUE(params.Visible());
    EXPECT_EQ(BoldPiece(), QStringLiteral(" second)"));
    // This bracket closes the unknown inner call, so the hint stays on the second parameter of
    // name. The next one closes name's own list and with it the hint.
    Type(QStringLiteral(")"));
    EXPECT_EQ(BoldPiece(), QStringLiteral(" second)"));
    Type(QStringLiteral(")"));
    EXPECT_FALSE(params.Visible());

    // Moving the caret away before the delay runs out disarms it.
    Type(QStringLiteral("; name("));
    ASSERT_TRUE(params.Timer()->isActive());
    // At position 0 the caret is in front of the bracket that armed the timer, so there is no
    // longer a call to show.
    Core()->SetCaretStrPos(0);
    EXPECT_FALSE(params.Timer()->isActive());
}

TEST_F(ParamComplete, ZeroDelayOpensAtOnceAndSwitchesOffAsAsked)
{
    // With no delay the hint opens while the bracket is being typed, so no timer has to be run by
    // hand here.
    params.SetDelay(0);
    SetText(QStringLiteral("|"));
    Type(QStringLiteral("g("));
    EXPECT_TRUE(params.Visible());
    params.CloseUp(false);
    // Ends the first call, so that the next "g(" is a new one and not nested in it.
    Type(QStringLiteral("); "));
    params.SetEnabled(false);
    Type(QStringLiteral("g("));
    EXPECT_FALSE(params.Visible());
    params.SetEnabled(true);
    params.SetAutomatic(false);
    // The caret still stands inside "g(", so it is the Automatic setting and not the position that
    // makes Execute() refuse.
    EXPECT_FALSE(params.Execute());
}

TEST_F(ParamComplete, TheCommandOpensTheHintAndFallsThroughOutsideACall)
{
    params.SetUseParserResults(false);
    SetText(QStringLiteral("f(a, |"));
    bool handled = false;
    params.BeforeExecute(702, nullptr, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(params.Visible());
    params.CloseUp(false);
    SetText(QStringLiteral("plain text|"));
    // `handled` is still true from the first call, so the check below shows that BeforeExecute()
    // itself resets it when there is no call around the caret.
    params.BeforeExecute(702, nullptr, handled);
    EXPECT_FALSE(handled);
}

TEST_F(ParamComplete, FilterHidesShortDeclarationsAndClosesWhenNoneIsLeft)
{
    // This handler answers for any name with declarations of one, two and four parameters, so
    // their indexes 0, 1 and 2 tell which of them the filter kept.
    params.OnGetParams = [this](QObject*, const QString&, int) {
        params.AddItem(QStringLiteral("h(a)"));
        params.AddItem(QStringLiteral("h(a, b)"));
        params.AddItem(QStringLiteral("h(a, b, c, d)"));
    };
    SetText(QStringLiteral("h(1, |"));
    ASSERT_TRUE(params.Execute());
    // Lists the declarations on show by index. The pieces of one declaration follow each other, so
    // comparing with the last entry is enough to drop repeats.
    auto shownDecls = [&]() {
        std::vector<int> decls;
        for (const TPlacedParam& p : params.Window()->Placed())
            if (decls.empty() || decls.back() != p.Decl)
                decls.push_back(p.Decl);
        return decls;
    };
    // The caret is in parameter 1, which needs at least two parameters and hides index 0. After
    // "2, " it is in parameter 2 and only the four-parameter declaration is left. After "3, 4, "
    // it is in parameter 4, which none of them has.
    EXPECT_EQ(shownDecls(), (std::vector<int>{1, 2}));
    Type(QStringLiteral("2, "));
    EXPECT_EQ(shownDecls(), (std::vector<int>{2}));
    Type(QStringLiteral("3, 4, "));
    EXPECT_FALSE(params.Visible());
    // Without the filter every declaration stays.
    params.SetFilterItems(false);
    ASSERT_TRUE(params.Execute());
    EXPECT_EQ(shownDecls(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ParamComplete, UpDownSwitchShowsOneDeclarationAndCycles)
{
    params.OnGetParams = [this](QObject*, const QString&, int) {
        for (const char* d : {"h(a)", "h(a, b)", "h(a, b, c)"})
            params.AddItem(QString::fromLatin1(d));
    };
    params.SetUpDownSwitch(true);
    SetText(QStringLiteral("h(|"));
    ASSERT_TRUE(params.Execute());
    EXPECT_EQ(params.ItemCount(), 3);
    FixedCellCanvas canvas;
    // The canvas records the drawing calls, so the text and the colour of the counter can be read
    // back. The counter is drawn first and starts at one, while Selected() starts at zero.
    params.Window()->LayOut(canvas, true);
    ASSERT_FALSE(canvas.Calls(FixedCellCanvas::Call::Text).empty());
    EXPECT_EQ(canvas.Calls(FixedCellCanvas::Call::Text).front().text, QStringLiteral("1 from 3"));
    EXPECT_EQ(canvas.Calls(FixedCellCanvas::Call::Text).front().pen.color(), QColor(Qt::blue));

    TecUpDown* upDown = params.Window()->UpDown();
    ASSERT_TRUE(upDown->isVisible());
    // The selection wraps at both ends: down from 0 gives 2, up from 2 gives 0, and up again gives
    // 1.
    QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
    EXPECT_EQ(params.Selected(), 2);  // from the first back to the last
    EXPECT_TRUE(params.Visible());    // a click on the switch keeps the hint
    QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
    EXPECT_EQ(params.Selected(), 0);
    QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
    EXPECT_EQ(params.Selected(), 1);
    std::vector<int> decls;
    for (const TPlacedParam& p : params.Window()->Placed())
        decls.push_back(p.Decl);
    // One declaration is placed, the selected one, and "h(a, b)" makes two pieces, so index 1
    // appears twice.
    EXPECT_EQ(decls, (std::vector<int>{1, 1}));
    // The clicks must not take the focus from the editor, or the user could not go on typing.
    EXPECT_TRUE(editor.EditorHasFocus());
}

TEST_F(ParamComplete, LongDeclarationsWrapBetweenParametersOnly)
{
    // Cells of 10 pixels: "alpha, " is 70 wide.
    struct Case {
        const char* name;
        QString decl;
        int maxWidth;
    } cases[] = {
        {"two pieces a row", QStringLiteral("alpha, beta, gamma, delta, epsilon"), 150},
        {"one piece a row", QStringLiteral("alpha, beta, gamma"), 60},
        {"piece wider than the limit", QStringLiteral("a_very_long_parameter_name, b"), 100},
        {"one 5000-character line", QString(5000, u'x') + QStringLiteral(", y"), 300},
    };
    // In the first case "alpha," and " beta," take 60 pixels each and share a row, since from the
    // left margin of 2 they end at 122. " gamma," with its 70 would reach 192, past the limit of
    // 150, and starts the next row.
    for (const Case& c : cases) {
        params.SetItems({c.decl});
        params.SetParamNumber(0);
        params.Window()->SetMaxWidth(c.maxWidth);
        FixedCellCanvas canvas(10, 16);
        const QSize size = params.Window()->LayOut(canvas, false);
        const std::vector<TPlacedParam>& placed = params.Window()->Placed();
        QString joined;
        for (size_t i = 0; i < placed.size(); ++i) {
            joined += placed[i].Text;
            // QRect::right() is the last pixel inside the rectangle, so the edge compared with the
            // limit is right() + 1.
            const QRect& r = placed[i].Rect;
            // Each row starts at the left margin; a piece that is not first in its row fits.
            if (i > 0 && r.top() == placed[i - 1].Rect.top())
                EXPECT_LE(r.right() + 1, c.maxWidth) << c.name << " " << i;
            else
                EXPECT_EQ(r.left(), 2) << c.name << " " << i;
        }
        EXPECT_EQ(joined, c.decl) << c.name;  // nothing cut inside a parameter
        // The reported size stays near the limit even when a single piece is far wider: the 5000
        // characters take 50000 pixels, yet the width may not pass 305.
        EXPECT_LE(size.width(), c.maxWidth + 5) << c.name;
    }
}

TEST_F(ParamComplete, SeveralDeclarationsAndLinesStackWithSeparators)
{
    // The second list holds a tag for each line, and neighbouring lines with the same tag form one
    // declaration. The tags 7, 7, 0 therefore turn three lines into two declarations.
    params.SetItems({QStringLiteral("f(a,"), QStringLiteral("  b)"), QStringLiteral("f()")}, {7, 7, 0});
    EXPECT_EQ(params.ItemCount(), 2);
    EXPECT_EQ(params.DeclLines(0), (std::vector<int>{0, 1}));
    // An item with a line break is split into two lines that share a new tag. It comes out as 1,
    // different from the 0 before it, so the lines do not join the previous declaration.
    params.AddItem(QStringLiteral("g(x,\ny)"));
    EXPECT_EQ(params.ItemTags(), (std::vector<int>{7, 7, 0, 1, 1}));
    params.SetFilterItems(false);
    // The limit is far wider than the longest line, so no row comes from wrapping.
    params.Window()->SetMaxWidth(1000);
    params.Window()->resize(400, 200);
    FixedCellCanvas canvas(10, 16);
    const QSize size = params.Window()->LayOut(canvas, true);
    // Rows: "f(a," / "  b)" / "f()" / "g(x," / "y)": each source line a row of its own.
    std::vector<int> tops;
    for (const TPlacedParam& p : params.Window()->Placed())
        if (tops.empty() || tops.back() != p.Rect.top())
            tops.push_back(p.Rect.top());
    // With cells 16 pixels high, a row inside a declaration starts 17 below the one before, as
    // from 2 to 19. Between declarations the step is 18, as from 19 to 37, which leaves room for
    // the separator line.
    EXPECT_EQ(tops, (std::vector<int>{2, 19, 37, 55, 72}));
    EXPECT_EQ(canvas.Calls(FixedCellCanvas::Call::Line).size(), 2u);
    // The widest rows have 4 characters, or 40 pixels. The last row starts at 72 and adds 17,
    // which gives the 89.
    EXPECT_EQ(size, QSize(2 + 40 + 5, 89 + 1));
    params.SetItems({});
    EXPECT_EQ(params.Window()->LayOut(canvas, false), QSize(0, 0));
}

TEST_F(ParamComplete, FormattedModeStylesTheCurrentParameterAcrossLines)
{
    params.SetFmtEnable(true);
    params.SetFmtSelParamStyleIndex(2);
    params.SetFmtSelStartImage(4);
    params.SetFmtSelEndImage(5);
    // Each of the two lines holds one parameter, and its marks parse into a pair of custom
    // elements, one in front of the parameter and one behind it.
    params.AddItem(QStringLiteral("f(\\s3\\\\x\\a\\x\\ ,\n\\x\\b\\x\\ )"));
    params.SetParamNumber(1);
    params.Window()->Prepare(1000, nullptr);
    TComplexRender* render = params.Window()->Render();
    ASSERT_NE(render, nullptr);
    // Takes `render` by reference, so it reads the renewed pointer after the second Prepare()
    // below.
    auto customs = [&](int line) {
        std::vector<std::pair<int, int>> out;  // style, image
        for (const TElemRec& e : render->ParsedLine(line)->FElems)
            if (e.FIsCustom)
                out.emplace_back(e.FStyleIdx, e.FImageIdx);
        return out;
    };
    EXPECT_EQ(customs(0), (std::vector<std::pair<int, int>>{{-1, -1}, {-1, -1}}));
    // The opening element of the current parameter gets the chosen style 2 and start image 4, the
    // closing one style 0 and end image 5. The elements of the other parameter keep -1 for both.
    EXPECT_EQ(customs(1), (std::vector<std::pair<int, int>>{{2, 4}, {0, 5}}));
    FixedCellCanvas canvas;
    EXPECT_GT(params.Window()->LayOut(canvas, false).height(), 0);
    // The first parameter's pair is on the first line.
    params.SetParamNumber(0);
    // The marks are resolved while the window is prepared, so a new parameter number needs another
    // Prepare() before the elements are read.
    params.Window()->Prepare(1000, nullptr);
    render = params.Window()->Render();
    EXPECT_EQ(customs(0), (std::vector<std::pair<int, int>>{{2, 4}, {0, 5}}));
    // With the filter, the third parameter of a two-parameter declaration hides it.
    params.SetParamNumber(2);
    EXPECT_EQ(params.Window()->CalcPopupSize(1000), QSize(0, 0));
}

TEST_F(ParamComplete, DeepNestingIsWalkedOnce)
{
    // The text walk has to cope with depth as well as length. In the first case the nearest g
    // answers at once, in the second the walk must get past 10 000 calls that kDecls does not
    // know, and in the third it skips the balanced brackets and counts the one comma after them.
    params.SetUseParserResults(false);
    struct Case {
        const char* name;
        QString text;
        QString function;
        int param;
    } cases[] = {
        {"10 000 open inner calls", QStringLiteral("f(") + QStringLiteral("g(").repeated(10000) + u'|', "g", 0},
        {"10 000 unknown inner calls", QStringLiteral("f(") + QStringLiteral("k(").repeated(10000) + u'|', "f", 0},
        {"10 000 closed brackets", QStringLiteral("f(") + QString(10000, u'(') + QString(10000, u')') + ", |", "f",
         1},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        asked.clear();
        ASSERT_TRUE(params.Execute()) << c.name;
        EXPECT_EQ(asked.back(), c.function) << c.name;
        EXPECT_EQ(params.ParamNumber(), c.param) << c.name;
        params.CloseUp(false);
    }
}

// ---- grammar over the shipped PHP lexer -------------------------------------------------

TSyntaxManager& ShippedLexers()
{
    // The library is loaded on first use and then kept until the process ends. Its analyzers are
    // shared by the tests, so a change to one of them lasts until it is undone.
    static TSyntaxManager* library = [] {
        RegisterLexerClasses();
        auto* lib = new TSyntaxManager(nullptr);
        lib->LoadFromFile(QStringLiteral(EDITING_SOURCE_DIR "/data/LexLib.lxl"));
        return lib;
    }();
    return *library;
}

struct ParamCompletePhp : ParamComplete {
    std::vector<std::vector<TFuncName>> paths;
    std::vector<std::pair<QString, int>> calls;

    ParamCompletePhp()
    {
        // Two analyzers are involved: the memo gets the one chosen for the file name, while the
        // grammar goes to the embedded one that handles the PHP code inside it.
        TSyntAnalyzer* php = ShippedLexers().AnalyzerForFile(QStringLiteral("fixture.php"));
        TSyntAnalyzer* code = ShippedLexers().FindAnalyzer(QStringLiteral("Embedded::PHP"));
        // ASSERT_NE cannot be used in a constructor because it returns from the function, so the
        // pointers are checked with EXPECT_NE.
        EXPECT_NE(php, nullptr);
        EXPECT_NE(code, nullptr);
        // A call path: names joined by "->" or "::".
        code->Gramma()->SetGramma(QStringLiteral("Name = <Identifier>;\n"
                                                 "Step = \"->\" Name | \"::\" Name;\n"
                                                 "Path = Name Step*;"));
        editor.memo->SetSyntaxAnalyzer(php);
        // The grammar spells this rule "Path", and the name rule is later given as "NAME": rule
        // names are matched without regard to case.
        params.SetFuncPathRule(QStringLiteral("path"));
        // Replaces the handler of the base fixture. It knows every function, so a hint that does
        // not open is down to the grammar and not to a missing declaration.
        params.OnGetParams = [this](QObject*, const QString& name, int end) {
            calls.emplace_back(name, end);
            params.AddItem(QStringLiteral("%1($first, $second)").arg(name));
        };
    }
    ~ParamCompletePhp() override
    {
        // The analyzer belongs to the shared library, so the grammar set by the constructor is
        // cleared for the tests that follow.
        if (TSyntAnalyzer* code = ShippedLexers().FindAnalyzer(QStringLiteral("Embedded::PHP")))
            code->Gramma()->SetGramma(QString());
    }
};

TEST_F(ParamCompletePhp, GrammarRulesNameTheCalledFunction)
{
    const QString fixture = QStringLiteral("<?php\n$rows = $db->query($sql, |");
    SetText(fixture);
    ASSERT_TRUE(params.Execute());
    // The "|" comes after the name, so the index is the same with and without it. "query" starts
    // at 19 and the end lies just behind it, at 24.
    const int methodEnd = int(fixture.indexOf(QStringLiteral("query"))) + 5;
    // Without a name rule the whole matched path is handed over as the function's name.
    EXPECT_EQ(calls.back(), std::pair(QStringLiteral("$db->query"), methodEnd));
    EXPECT_EQ(params.ParamNumber(), 1);
    params.CloseUp(false);

    // With a name rule: every name on the path, earliest first, to the path handler; the
    // plain handler gets the last one.
    params.SetFuncNameRule(QStringLiteral("NAME"));
    SetText(QStringLiteral("<?php\nDb::connect(|"));
    ASSERT_TRUE(params.Execute());
    // "<?php" and the line break take 6 characters and "Db::connect" 11, so the name ends at 17.
    EXPECT_EQ(calls.back(), std::pair(QStringLiteral("connect"), 6 + 11));
    params.CloseUp(false);
    params.OnGetParamsEx = [this](QObject*, const std::vector<TFuncName>& names) {
        paths.push_back(names);
        params.AddItem(QStringLiteral("x($a)"));
    };
    SetText(QStringLiteral("<?php\n$a->b->c(|"));
    ASSERT_TRUE(params.Execute());
    ASSERT_EQ(paths.size(), 1u);
    QStringList names;
    for (const TFuncName& n : paths.back())
        names << n.Name;
    EXPECT_EQ(names, (QStringList{"$a", "b", "c"}));
    // The end position is that of the last name: 6 characters for the first line and 8 for
    // "$a->b->c" give 14.
    EXPECT_EQ(paths.back().back().EndPos, 6 + 8);
}

TEST_F(ParamCompletePhp, NoMatchNoRuleOrBracketsInStringsGiveNoHint)
{
    // Parser results stay on here, so brackets and commas are judged by token. In the last case
    // the comma inside 'a, b' belongs to the string and only the one after it counts, which gives
    // parameter 1. The keyword `if` is no identifier, so the path rule does not match it.
    struct Case {
        const char* name;
        const char* text;
        const char* rule;
        bool shown;
        int param;
    } cases[] = {
        {"keyword before the bracket", "<?php\nif (|", "path", false, 0},
        {"rule missing", "<?php\nfoo(|", "nope", false, 0},
        {"plain call", "<?php\nfoo(|", "path", true, 0},
        // Brackets and commas inside a string are not tokens of their own.
        {"bracket in a string", "<?php\n$s = 'foo(a, |", "path", false, 0},
        {"comma in a string", "<?php\nfoo('a, b', |", "path", true, 1},
    };
    for (const Case& c : cases) {
        params.SetFuncPathRule(QString::fromLatin1(c.rule));
        SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(params.Execute(), c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(params.ParamNumber(), c.param) << c.name;
        }
        // Runs for the cases without a hint too, so each one starts with the hint closed.
        params.CloseUp(false);
    }
}

}  // namespace
