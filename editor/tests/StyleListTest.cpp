/*
 * Checks which styles the line layout collects for a text position, how it lays them over one
 * another, and what that does to measuring and drawing. The rig's view holds the sources: the
 * analysis, user ranges, handlers and the selection; search marks and default styles lie beside
 * it. GetStyleList fills a list from the sources its mask admits and returns the next position
 * where the styles may change, which bounds a run. ApplyStyleEntries and ApplyChangeCase then
 * apply such a list in its order. The drawing tests measure a line before they draw it, and read
 * the result from the calls a fixed-cell canvas of 8 x 16 pixels recorded.
 */
#include "LayoutRig.h"
#include "editor/ecUserRanges.h"
#include "editor/testing/FakeEditorOwner.h"
#include "engine/testing/AnalysisDoc.h"
#include "engine/testing/BraceLexer.h"

#include <gtest/gtest.h>

namespace {

// Joins the names in list order and marks dynamic entries with an asterisk, so one string
// comparison checks the sources, their order and their kind.
QString Names(const TStyleEntries& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Items(i)->Style()->DisplayName() + (list.Items(i)->IsDynoStyle() ? QStringLiteral("*") : QString());
    return out.join(u' ');
}

// A styled document: the brace lexer's analysis, a user range, an event entry and a
// search mark, all over "ab" of "{ ab } cd".
struct SourcesRig {
    // The order of the members matters, as they are destroyed in reverse: the document is built
    // from the lexer, the rig's view points into the document, and the user ranges hold the
    // owner's address.
    BraceLexer lexer;
    std::unique_ptr<Doc> doc;
    LayoutRig rig;
    FakeEditorOwner owner;
    TStylesCollection userStyles;
    TUserRanges userRanges{&owner};
    TSyntaxFormat eventStyle;

    explicit SourcesRig(const QString& s) : rig(s), owner(s)
    {
        // Set before the document is made and analysed, so that the brace range carries its style
        // wherever the caret is.
        lexer.open->SetDynHighlight(dhRange);
        doc = std::make_unique<Doc>(lexer.lexer, s);
        AnalyzeAndFinishQuiet();
        rig.view.Lines = &doc->text;
        rig.view.SyntObj = doc->an.get();
        TSyntaxFormat* user = userStyles.Add();
        user->SetDisplayName(QStringLiteral("User"));
        owner.userStyles = &userStyles;
        // The range names its style instead of pointing to it, which is why the collection with
        // "User" is handed to the owner first.
        userRanges.AddRange(TextPos(0), TextPos(int(s.size())), false, QStringLiteral("User"), {});
        rig.view.UserRanges = &userRanges;
        eventStyle.SetDisplayName(QStringLiteral("Event"));
        // Answers for one character at a time, so no run is longer than that while this handler is
        // set. It captures this, so the rig must stay where it was built.
        rig.view.OnGetStyleEntry = [this](int pos, TStyleEntries& list, int& next) {
            list.Add(&eventStyle, pos, pos + 1);
            next = pos + 1;
        };
        rig.defaults.SearchMark()->SetDisplayName(QStringLiteral("Mark"));
        rig.marks.Add(std::make_unique<TRange>(2, 4));
    }
    // A function of its own because a fatal assertion returns from the function it stands in,
    // which GoogleTest does not allow in a constructor. After a failure the constructor goes on.
    void AnalyzeAndFinishQuiet()
    {
        doc->an->Analyze();
        ASSERT_TRUE(WaitFinishing(*doc->an));
    }
};

}  // namespace

TEST(StyleList, EachMaskTakesItsSources)
{
    // Position 2 is the "a", the first place where all the sources overlap.
    SourcesRig s(QStringLiteral("{ ab } cd"));
    const struct {
        int mask;
        // The order is the order of application, from the range style at the bottom to the search
        // mark on top. slNoDynamic still lets the mark through, although its entry is flagged
        // dynamic; only slNoMarks and slTokensOnly leave it out. User ranges and the handler are
        // asked under every mask here.
        const char* expected;
    } cases[] = {
        {slAll, "Brace Word User Event Mark*"},
        {slNoDynamic, "Brace Word User Event Mark*"},
        {slNoMarks, "Brace Word User Event"},
        {slTokensOnly, "Word User Event"},
    };
    for (const auto& c : cases) {
        TStyleEntries list;
        s.rig.layout.GetStyleList(2, list, c.mask, false);
        EXPECT_EQ(Names(list), QString::fromLatin1(c.expected)) << c.mask;
    }
}

TEST(StyleList, DynamicRangeStylesNeedTheirOwnBit)
{
    BraceLexer lexer;
    lexer.open->SetDynHighlight(dhBound);
    lexer.open->SetHighlightPos(cpOutOfRange);
    Doc doc(lexer.lexer, QStringLiteral("{ a } b"));
    doc.an->Analyze();
    ASSERT_TRUE(WaitFinishing(*doc.an));
    // Offset 6 is the "b" behind the closing brace. With cpOutOfRange the brace style applies only
    // while the caret is outside the range, so this is what switches it on.
    ASSERT_TRUE(doc.an->SetCurPos(6, false));
    LayoutRig rig;
    rig.view.Lines = &doc.text;
    rig.view.SyntObj = doc.an.get();
    // No handler, so that the analysis is the only source of entries.
    rig.view.OnGetStyleEntry = nullptr;
    for (int mask : {slAll, slNoDynamic, slNoMarks}) {
        TStyleEntries list;
        rig.layout.GetStyleList(0, list, mask, false);
        EXPECT_EQ(Names(list), mask == slAll ? QStringLiteral("Brace*") : QString()) << mask;
    }
}

TEST(StyleList, NextPositionIsTheNearestChangeAfterThePosition)
{
    LayoutRig rig(QStringLiteral("0123456789abcdef"));
    rig.view.OnGetStyleEntry = nullptr;
    TStyleEntries list;
    // Nothing to ask: no entry, and no change before the end of the text.
    EXPECT_EQ(rig.layout.GetStyleList(3, list, slAll, true), 16);
    EXPECT_EQ(list.Count(), 0);

    rig.marks.Add(std::make_unique<TRange>(2, 4));
    rig.marks.Add(std::make_unique<TRange>(8, 10));
    rig.defaults.SearchMark()->SetDisplayName(QStringLiteral("Mark"));
    // Between two marks: none, bounded by the next one's start; inside: its end.
    EXPECT_EQ(rig.layout.GetStyleList(5, list, slAll, false), 8);
    EXPECT_EQ(list.Count(), 0);
    // A mark holds its start but not its end: at 8 the entry is there, and 10 is where the styles
    // change.
    EXPECT_EQ(rig.layout.GetStyleList(8, list, slAll, false), 10);
    EXPECT_EQ(Names(list), QStringLiteral("Mark*"));
    // Emptied before the next query, so that entries found earlier do not mix with the new ones.
    list.Clear();
    EXPECT_EQ(rig.layout.GetStyleList(12, list, slAll, false), 16);

    // Touching marks are one mark.
    rig.marks.Add(std::make_unique<TRange>(10, 12));
    EXPECT_EQ(rig.layout.GetStyleList(9, list, slAll, false), 12);
    ASSERT_EQ(list.Count(), 1);
    // The marks 8..10 and 10..12 come back as one entry, so a run is not split at 10.
    EXPECT_EQ(list.Items(0)->StartPos(), 8);
    EXPECT_EQ(list.Items(0)->EndPos(), 12);
    list.Clear();

    // A handler that leaves the position at -1, or one at or before CurPos, bounds nothing.
    for (int left : {-1, 5, 3}) {
        // Position 5 is asked for, so -1, 5 and 3 all fail to lie after it, and the start of the
        // next mark at 8 decides. Taking such an answer as it is would let a walk stand still or
        // go backwards.
        rig.view.OnGetStyleEntry = [left](int, TStyleEntries&, int& next) { next = left; };
        EXPECT_EQ(rig.layout.GetStyleList(5, list, slAll, false), 8) << left;
    }
    // The walk's runs end at the marks only.
    rig.view.OnGetStyleEntry = [](int, TStyleEntries&, int& next) { next = -1; };
    rig.Measure(0);
    rig.Draw(0, rig.canvas);
    // At 8 pixels a character the runs start at columns 0, 2, 4, 8 and 12: the mark 2..4, the
    // joined mark 8..12 and the text between them.
    EXPECT_EQ(LayoutRig::Texts(rig.canvas), QStringList({"01@0,0", "23@16,0", "4567@32,0", "89ab@64,0", "cdef@96,0"}));
    // Search marks are a source of their own: without their bit, only the handler's bound.
    rig.view.OnGetStyleEntry = [](int, TStyleEntries&, int& next) { next = 12; };
    EXPECT_EQ(rig.layout.GetStyleList(5, list, slNoMarks, false), 12);
}

TEST(StyleList, CurrentLineAndLineStyleCoverTheirLine)
{
    LayoutRig rig(QStringLiteral("ab\ncde\nf"));
    rig.view.OnGetStyleEntry = nullptr;
    rig.view.CaretPos = {1, 1};
    rig.defaults.CurrentLine()->SetDisplayName(QStringLiteral("Current"));
    TSyntaxFormat lineStyle;
    lineStyle.SetDisplayName(QStringLiteral("Line"));
    rig.view.OnGetLineStyle = [&](int line, TSyntaxFormat*& style) {
        if (line == 1)
            style = &lineStyle;
    };
    TStyleEntries list;
    EXPECT_EQ(rig.layout.GetStyleList(4, list, slAll, true), 7);
    ASSERT_EQ(Names(list), QStringLiteral("Current Line"));
    EXPECT_EQ(list.Items(0)->StartPos(), 3);
    EXPECT_EQ(list.Items(0)->EndPos(), 7);
    list.Clear();
    // Without IncludeLine, neither.
    rig.layout.GetStyleList(4, list, slAll, false);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StyleList, HiddenTextIsShownInTheMarksLookWhileTheyAreVisible)
{
    LayoutRig rig(QStringLiteral("abc"));
    TStyleEntries list;
    list.Add(&rig.hiddenStyle, 0, 3);
    TTextStyle style;

    rig.layout.ApplyStyleEntries(style, list, false, true);
    // With the non-printed marks off, the layout reports the run as hidden.
    EXPECT_TRUE(rig.layout.HiddenStyle());

    rig.nonPrinted.SetVisible(true);
    rig.nonPrinted.SetColor(TColor(0x123456));
    // Started afresh, so that the colour found below comes from this call and not from the one
    // before.
    style = TTextStyle();
    rig.layout.ApplyStyleEntries(style, list, false, true);
    EXPECT_FALSE(rig.layout.HiddenStyle());
    EXPECT_EQ(style.FontColor, TColor(0x123456));

    rig.nonPrinted.Font()->SetName(QStringLiteral("DejaVu Sans"));
    // The font's name alone changes nothing; UseFont makes the marks' font replace the run's.
    rig.nonPrinted.SetUseFont(true);
    style = TTextStyle();
    rig.layout.ApplyStyleEntries(style, list, false, true);
    EXPECT_FALSE(rig.layout.HiddenStyle());
    EXPECT_EQ(style.Font.family(), QStringLiteral("DejaVu Sans"));

    // Elsewhere (a printed page) hidden text stays hidden.
    rig.layout.ApplyStyleEntries(style, list, false, false);
    EXPECT_TRUE(rig.layout.HiddenStyle());
}

TEST(StyleList, ChangeCaseOfARun)
{
    TSyntaxFormat upper, lower, toggle, title;
    upper.SetChangeCase(ccUpper);
    lower.SetChangeCase(ccLower);
    toggle.SetChangeCase(ccToggle);
    title.SetChangeCase(ccTitle);
    const struct {
        TSyntaxFormat* style;
        int entryStart;
        int runStart;
        const char* in;
        const char* out;
    } cases[] = {
        {&upper, 0, 0, "żółw Ab", "ŻÓŁW AB"},
        {&lower, 0, 0, "ŻÓŁW Ab", "żółw ab"},
        {&toggle, 0, 0, "aB", "Ab"},
        {&title, 5, 5, "word", "Word"},
        // A run that does not start where the entry does keeps its first letter.
        {&title, 5, 7, "rd", "rd"},
    };
    for (const auto& c : cases) {
        TStyleEntries list;
        // The entry reaches ten characters on from its start, so each run lies within it. Only the
        // title case compares the run's start with the entry's: "rd" at 7 is the rest of a word
        // that began at 5.
        list.Add(c.style, c.entryStart, c.entryStart + 10);
        QString s = QString::fromUtf8(c.in);
        ApplyChangeCase(s, c.runStart, list);
        EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
    }
    // Entries compound in list order.
    TStyleEntries both;
    both.Add(&lower, 0, 4);
    // Lower first gives "word", then title gives "Word". In the other order the lower case would
    // undo the capital.
    both.Add(&title, 0, 4);
    QString s = QStringLiteral("WORD");
    ApplyChangeCase(s, 0, both);
    EXPECT_EQ(s, QStringLiteral("Word"));
}

TEST(StyleList, LineColoursGiveWayToTheSelectionUnlessInverted)
{
    LayoutRig rig(QStringLiteral("abcdef"));
    rig.view.SelStart = 2;
    rig.view.SelLength = 2;
    rig.view.SelectMode = msNormal;
    bool inv = false;
    rig.view.OnLineHighLight = [&](int, bool& invSel, TColor& bg, TColor& fr) {
        // The flag is read by reference, so the same handler serves both halves of the test.
        invSel = inv;
        bg = TColor(0x00FF00);
        fr = TColor(0x0000FF);
    };
    rig.Measure(0);
    rig.Draw(0, rig.canvas);
    // x = 4 lies in column 0 and x = 20 in column 2, the first selected character of the span
    // 2..4.
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {4, 5}), ColorToQColor(TColor(0x00FF00)));  // "a"
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {20, 5}), ColorToQColor(clHighlight));     // "c", selected

    inv = true;
    // Drops the first drawing's fills, so that FillAt can only find those of the second.
    rig.canvas.calls.clear();
    rig.Draw(0, rig.canvas);
    // Inverted, the selected cells are filled with the line's text colour instead of the system
    // highlight.
    EXPECT_EQ(LayoutRig::FillAt(rig.canvas, {20, 5}), ColorToQColor(TColor(0x0000FF)));
}

TEST(StyleList, PrintedPagesShowRangeStylesOnlyWhenAskedAndNeverSearchMarks)
{
    SourcesRig s(QStringLiteral("{ ab } cd"));
    s.rig.view.UserRanges = nullptr;
    s.rig.view.OnGetStyleEntry = nullptr;
    s.rig.marks.Clear();
    s.rig.marks.Add(std::make_unique<TRange>(7, 9));  // "cd"
    s.rig.Measure(0);
    const QColor brace = ColorToQColor(TColor(0x00FFFF));
    const QColor mark = ColorToQColor(clBlack);

    FixedCellCanvas own(8, 16);
    // The layout takes a canvas other than this one for a printed page; that alone separates the
    // two halves of the test.
    s.rig.view.OwnCanvas = &own;
    s.rig.Draw(0, own);
    EXPECT_EQ(LayoutRig::FillAt(own, {2 * 8 + 1, 5}), brace);
    EXPECT_EQ(LayoutRig::FillAt(own, {7 * 8 + 1, 5}), mark);

    for (bool block : {false, true}) {
        FixedCellCanvas page(8, 16);
        s.rig.view.PrintOptions = TSyntMemoPrintOptions(mpBackColor);
        if (block)
            s.rig.view.PrintOptions |= mpBlockHighlight;
        s.rig.Draw(0, page);
        // Compared with block, so one line checks both ways: the brace colour at the "a" with
        // mpBlockHighlight, and its absence without.
        EXPECT_EQ(LayoutRig::FillAt(page, {2 * 8 + 1, 5}) == brace, block);
        // The search mark over "cd" must not reach the page, whichever options are set.
        EXPECT_NE(LayoutRig::FillAt(page, {7 * 8 + 1, 5}), mark);
        // The page is not filled in the editor's own colour.
        EXPECT_FALSE(LayoutRig::FillAt(page, {6 * 8 + 1, 5}).isValid());
    }
    // Without background colours nothing is filled at all.
    FixedCellCanvas plain(8, 16);
    s.rig.view.PrintOptions = TSyntMemoPrintOptions(mpBlockHighlight);
    s.rig.Draw(0, plain);
    EXPECT_TRUE(plain.Calls(FixedCellCanvas::Call::Fill).empty());
}

TEST(StyleList, DefaultStylesAndTheirRepaint)
{
    TDefaultStyles d;
    EXPECT_EQ(d.SearchMark()->FormatType(), ftColor);
    EXPECT_EQ(d.SearchMark()->Font()->Color(), clWhite);
    EXPECT_EQ(d.SearchMark()->BgColor(), clBlack);
    EXPECT_EQ(d.SelectioMark()->Font()->Color(), clHighlightText);
    EXPECT_EQ(d.SelectioMark()->BgColor(), clHighlight);
    EXPECT_EQ(d.CurrentLine()->FormatType(), ftBackGround);
    EXPECT_FALSE(d.CurrentLine()->Enabled());
    EXPECT_EQ(d.CollapseMark()->Font()->Color(), clSilver);
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(d.CollapseMark()->GetBorderType(side), blSolid);
        EXPECT_EQ(d.CollapseMark()->GetBorderColor(side), clSilver);
    }

    FakeEditorOwner owner;
    TDefaultStyles other(&owner);
    other.CurrentLine()->SetEnabled(true);
    other.CurrentLine()->SetBgColor(TColor(0x10));
    // At least one, because each of the two setters may ask for a repaint of its own.
    EXPECT_GE(owner.Count(QStringLiteral("Invalidate")), 1);  // a change repaints
    d.Assign(&other);
    EXPECT_TRUE(d.CurrentLine()->Enabled());
    EXPECT_EQ(d.CurrentLine()->BgColor(), TColor(0x10));
}

// Hidden range styles show where a measuring walk lays range styles on: it keeps what it
// asked at one run for the runs after it, up to where the analysis says they may change.
// The drawing walk asks afresh at every run, so the columns it draws at are the reference,
// in step with the analysis and after an edit it has not caught up with.
TEST(StyleList, MeasuringWalksLayRangeStylesWhereDrawingDoes)
{
    BraceLexer lexer;
    lexer.open->SetDynHighlight(dhRange);
    lexer.braceStyle->SetHidden(true);
    Doc doc(lexer.lexer, QStringLiteral("ab {cd} ef {g {h} i} jk {l}"));
    doc.an->Analyze();
    ASSERT_TRUE(WaitFinishing(*doc.an));
    LayoutRig rig;
    rig.view.Lines = &doc.text;
    rig.view.SyntObj = doc.an.get();
    rig.view.OnGetStyleEntry = nullptr;
    std::vector<std::pair<int, int>> drawn;  // column, x
    // Each drawn token leaves its column and its left edge, which serve as the reference for the
    // measured positions.
    rig.view.OnDrawToken = [&drawn](const QRect& r, TCaretPos at, int) { drawn.emplace_back(at.X, r.x()); };
    const auto expectSame = [&](const char* what) {
        drawn.clear();
        TLineInfo& li = rig.Measure(0);
        rig.Draw(0, rig.canvas);
        // Without enough tokens the loop below would compare little or nothing and still pass.
        ASSERT_GE(drawn.size(), 4u) << what;
        for (auto [column, x] : drawn)
            EXPECT_EQ(rig.TextToMouse(0, column).x(), x) << what << ", column " << column;
        // The measured width must also equal the x of the line's end, which covers what follows
        // the last drawn token.
        EXPECT_EQ(li.GetWidths(0), rig.TextToMouse(0, doc.text.LineLength(0)).x()) << what;
    };
    expectSame("analysed");
    // Every character takes 8 pixels, so a narrower line proves that the braces' text really was
    // hidden.
    EXPECT_LT(rig.Info(0).GetWidths(0), doc.text.LineLength(0) * 8) << "nothing hidden";
    // Goes in right behind the first opening brace, giving "ab {xy} {cd} ef" and so on. Every
    // later range is shifted by five characters and a new one has appeared.
    doc.Insert(4, QStringLiteral("xy} {"));
    // The analysis is deliberately not run again. The case has a point only while the edit is
    // still pending, with the ranges known from before it.
    EXPECT_GT(doc.an->Changes().Count(), 0) << "the analysis has caught up";
    expectSame("edited");
}
