// Line metrics of the editor core on a fixed-cell canvas: 8 x 16 pixels a character, a
// row 17 pixels high (one pixel of line spacing), the text area 2 pixels from the left.
#include "MetricsRig.h"

#include "editor/ecDefaultStyles.h"
#include "editor/ecLineInfo.h"
#include "editor/ecLineInfoList.h"
#include "editor/ecVisualLineIndex.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "platform/Font.h"

#include <gtest/gtest.h>
#include <climits>
#include <random>

namespace {

QString Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l);
    return out.join(QStringLiteral("\r\n"));
}

// Words to wrap at: blanks at the given indexes where the line reaches them.
QString WithBlanks(QString s, std::initializer_list<int> at)
{
    // The blank replaces a character and adds none, so the line keeps the length the caller asked
    // for. Indexes past the end are skipped, which lets one list serve lines of any length.
    for (int i : at)
        if (i < s.size())
            s[i] = u' ';
    return s;
}

// Every visual-line answer against the walk over the layouts as they are now.
void ExpectIndexEqualsWalk(MetricsRig& rig, const std::string& where)
{
    // Each failure below carries this text, which tells the random step that led to it. An ASSERT
    // leaves only this function, so a caller that loops has to look at HasFatalFailure itself.
    SCOPED_TRACE(where);
    MetricsCore* core = rig.core.get();
    // The walk gives the expected number of rows first, and both counts of the core must equal it
    // before any single row is compared. The false asks for a count that lays nothing out, so
    // checking does not change the layouts being checked.
    const int total = rig.WalkCount();
    ASSERT_EQ(core->CalcLineCount(false), total);
    ASSERT_EQ(core->VisualLineCount(), total);
    const int lines = core->LineCount();
    // The range runs past both ends of the text, and the row within a line goes up to 3 even where
    // the line has fewer. The answers for such out-of-range input must agree with the walk too.
    for (int line = -1; line <= lines + 1; ++line)
        for (int sub = 0; sub <= 3; ++sub)
            ASSERT_EQ(core->LineToLog(line, sub), rig.WalkLineToLog(line, sub)) << line << "," << sub;
    for (int log = -2; log <= total + 2; ++log) {
        int line = 0;
        int sub = 0;
        core->LogToLine(log, line, sub);
        ASSERT_EQ(std::make_pair(line, sub), rig.WalkLogToLine(log)) << log;
    }
    // The way there and back is checked for shown lines only. A folded or hidden line has no row
    // of its own, so LogToLine can never answer with it and the comparison would fail for a
    // correct index.
    for (int line = 0; line < lines; ++line) {
        const TLineInfo* li = core->LineDesc(line);
        const int subLines = MetricsRig::SubLines(li);
        // With folding disabled the folds still exist but hide nothing, so the lines inside them
        // have rows again and take part in the check.
        if (!core->Collapsed()->IsLineVisible(TextLine(line)) && !core->DisableFolding())
            continue;
        if (li && li->Hidden())
            continue;
        for (int sub = 0; sub < subLines; ++sub) {
            int l = 0;
            int s = 0;
            core->LogToLine(core->LineToLog(line, sub), l, s);
            ASSERT_EQ(std::make_pair(l, s), std::make_pair(line, sub));
        }
    }
    // LineTop is measured from the current top line, so the sample takes lines from the start,
    // middle and end of the text, and one past it.
    for (int line : {0, lines / 3, lines / 2, lines - 1, lines + 2})
        ASSERT_EQ(core->LineTop(line), rig.WalkLineTop(line)) << line;
}

}  // namespace

// ---- the visual-line index ------------------------------------------------------------------

TEST(VisualLines, IndexEqualsPlainSumsAcrossChunks)
{
    // A plain vector is the model; thousands of lines make chunks split, empty and join.
    std::mt19937 random(7);
    TVisualLineIndex index;
    // A value-initialised entry is what the index must hold for a line after Reset or Insert. The
    // model relies on this both here and when it grows later.
    std::vector<TVisualLineIndex::TLineValue> model(5000);
    index.Reset(5000);
    // Gives 0 to n - 1, and 0 for an empty range, so there is no division by zero when the model
    // has run empty. The fixed seed makes every run take the same steps.
    auto pick = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    for (int step = 0; step < 400; ++step) {
        const int op = pick(4);
        const int count = int(model.size());
        if (step % 40 == 39) {
            // A reset refills the chunks it keeps: nothing of their old values, sizes or
            // sums may show through, whatever the new count.
            static constexpr int sizes[] = {0, 1, 2 * TVisualLineIndex::ChunkSize - 1, 2 * TVisualLineIndex::ChunkSize,
                                            3 * TVisualLineIndex::ChunkSize + 5};
            // Ten of the 400 steps are resets: 39, 79 and so on to 399. step / 40 counts them from
            // 0, so step 79 takes the second size, 1, and step 239 starts the list again with 0.
            // The last one takes 7000 instead, which is more than the index began with.
            const int n = step == 399 ? 7000 : sizes[size_t(step / 40) % std::size(sizes)];
            index.Reset(n);
            model.assign(size_t(n), TVisualLineIndex::TLineValue{});
        } else if (op == 0) {
            // The count itself is a valid place and appends. On steps divisible by 10 up to 3000
            // lines go in at once, otherwise at most 40.
            const int at = pick(count + 1);
            const int n = 1 + pick(step % 10 == 0 ? 3000 : 40);
            index.Insert(at, n);
            model.insert(model.begin() + at, size_t(n), TVisualLineIndex::TLineValue{});
        } else if (op == 1 && count > 0) {
            const int at = pick(count);
            const int n = 1 + pick(step % 10 == 1 ? 2500 : 40);
            // The start is inside the list but at + n may lie past its end. The index must then
            // erase just to the end, as the model does with std::min.
            index.Erase(at, n);
            model.erase(model.begin() + at, model.begin() + std::min(count, at + n));
        } else {
            // An erase drawn for an empty list also lands in this branch, where the count in the
            // condition keeps the loop from running.
            for (int k = 0; k < 50 && count > 0; ++k) {
                const int line = pick(count);
                const bool shown = pick(4) != 0;
                const bool laidOut = pick(2) != 0;
                // Three kinds of line occur: not shown, with all values zero; laid out, with 1 to
                // 4 rows and a height of 10 to 39; and shown without a layout, with height 0 and
                // NoLayout set.
                TVisualLineIndex::TLineValue v{shown ? 1 + pick(4) : 0, shown && laidOut ? 10 + pick(30) : 0,
                                               shown && !laidOut};
                // The rows of a line are known only from its layout, so until then it counts as
                // one row.
                if (!laidOut && shown)
                    v.SubLines = 1;
                index.Set(line, v);
                model[size_t(line)] = v;
            }
        }
        ASSERT_EQ(index.LineCount(), int(model.size()));
        qint64 sum = 0;
        qint64 height = 0;
        // Checking every line after every step would be slow, so the checks skip ahead by 1 to 97
        // lines. The sums below are still added up for each line, which keeps them exact at the
        // next checked one.
        int next = 0;  // the next line checked
        for (int line = 0; line <= int(model.size()); ++line) {
            if (line == next) {
                next += 1 + pick(97);
                ASSERT_EQ(index.SubLinesBefore(line), sum);
                // The 5 is the height a line without a layout counts for. Lines of height 20, no
                // layout and not shown give 20 + 5 + 0 = 25.
                ASSERT_EQ(index.HeightBetween(0, line, 5), height);
                if (line < int(model.size())) {
                    ASSERT_EQ(index.Get(line), model[size_t(line)]);
                    // The visual lines of this line map back to it.
                    for (int s = 0; s < model[size_t(line)].SubLines; ++s)
                        ASSERT_EQ(index.Find(sum + s), std::make_pair(line, s));
                    // The first shown line at or after this one, and this line itself if it is
                    // shown. With none left the loop ends at the line count, and the index must
                    // answer the same.
                    int shown = line;
                    while (shown < int(model.size()) && model[size_t(shown)].SubLines == 0)
                        ++shown;
                    ASSERT_EQ(index.NextShown(line), shown);
                    // The same search backwards. It ends at -1 when no line up to this one is
                    // shown.
                    shown = line;
                    while (shown >= 0 && model[size_t(shown)].SubLines == 0)
                        --shown;
                    ASSERT_EQ(index.PrevShown(line), shown);
                }
            }
            if (line < int(model.size())) {
                sum += model[size_t(line)].SubLines;
                height += model[size_t(line)].Height + (model[size_t(line)].NoLayout ? 5 : 0);
            }
        }
        ASSERT_EQ(index.Find(index.TotalSubLines()), std::make_pair(int(model.size()), 0));
    }
}

TEST(VisualLines, LayoutListFollowsInsertsAndRemovalsAsAPlainList)
{
    // A slot per line is the model; the list keeps only the lines laid out, and every edit
    // must move them with their lines.
    std::mt19937 random(99);
    auto pick = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    TLineInfoList list;
    // The pointers are only compared here, never followed or deleted. That is enough to show that
    // a layout stayed with its line.
    std::vector<TLineInfo*> model;
    list.Resize(300);
    model.assign(300, nullptr);
    for (int step = 0; step < 600; ++step) {
        const int count = int(model.size());
        // Five of the seven draws change the list as a whole or drop something. The other two
        // reach the default and make layouts, so there is something for the next edits to move.
        switch (pick(7)) {
        case 0: {
            const int at = pick(count + 1);
            const int n = 1 + pick(30);
            list.Insert(at, n);
            model.insert(model.begin() + at, size_t(n), nullptr);
            break;
        }
        case 1: {
            // On an empty list this is 0, a line that does not exist. Erase must then do nothing,
            // and the model's own erase is guarded for the same case.
            const int at = pick(count);
            const int n = 1 + pick(30);
            list.Erase(at, n);
            if (at < count)
                model.erase(model.begin() + at, model.begin() + std::min(count, at + n));
            break;
        }
        case 2: {
            const int line = pick(count);
            list.Drop(line);
            if (line < count)
                model[size_t(line)] = nullptr;
            break;
        }
        case 3: {
            // Reaches zero for certain on the steps ending in 03 that draw this case. Otherwise
            // the new count is at most 2 * count + 1, so the list can shrink, grow, and also leave
            // the empty state again.
            const int n = step % 100 == 3 ? 0 : pick(2 * count + 2);
            list.Resize(n);
            model.resize(size_t(n), nullptr);
            break;
        }
        case 4:
            // Dropping everything is allowed on one step in fifty only, or few layouts would live
            // long enough to be moved by several edits. The line count stays as it was.
            if (step % 50 == 4) {
                list.DropAll();
                std::fill(model.begin(), model.end(), nullptr);
            }
            break;
        default:
            for (int k = 0; k < 5 && count > 0; ++k) {
                const int line = pick(count);
                TLineInfo* made = list.Make(line);
                ASSERT_NE(made, nullptr);
                // Asked again, the line keeps the layout it has.
                if (model[size_t(line)])
                    ASSERT_EQ(made, model[size_t(line)]);
                model[size_t(line)] = made;
            }
        }
        ASSERT_EQ(list.Count(), int(model.size()));
        // The expected answer of Laid: the lines that have a layout, each with its pointer, in
        // rising order of lines.
        std::vector<std::pair<int, TLineInfo*>> laid;
        for (int line = 0; line < int(model.size()); ++line) {
            ASSERT_EQ(list.Get(line), model[size_t(line)]) << "step " << step << " line " << line;
            if (model[size_t(line)])
                laid.emplace_back(line, model[size_t(line)]);
        }
        // Outside the lines Get answers null, and Make refuses the line after the last one instead
        // of growing the list.
        ASSERT_EQ(list.Get(-1), nullptr);
        ASSERT_EQ(list.Get(int(model.size())), nullptr);
        ASSERT_EQ(list.Make(int(model.size())), nullptr);
        ASSERT_EQ(list.Laid(0, int(model.size())), laid);
    }
}

TEST(VisualLines, IndexEqualsWalkAfterRandomEditsFoldsAndWrap)
{
    std::mt19937 random(12345);
    auto pick = [&](int n) { return n <= 0 ? 0 : int(random() % unsigned(n)); };
    QStringList text;
    // About a third of the lines have 20 to 149 characters and can wrap, the others 0 to 29, with
    // empty ones among them.
    for (int i = 0; i < 60; ++i)
        text << WithBlanks(QString(pick(3) == 0 ? 20 + pick(130) : pick(30), QChar(u'a' + i % 26)), {7, 40});
    MetricsRig rig(text.join(QStringLiteral("\r\n")));
    MetricsCore* core = rig.core.get();
    ExpectIndexEqualsWalk(rig, "start");
    for (int step = 0; step < 160; ++step) {
        const int lines = core->LineCount();
        const int length = core->TextLength();
        std::string what;
        switch (pick(10)) {
        case 0: {
            QString s;
            // Adds one to four line breaks with up to 59 characters before each. The tail of y
            // without a break then joins the text that stood after the insert position.
            for (int k = pick(4); k >= 0; --k)
                s += QString(pick(60), u'x') + QStringLiteral("\r\n");
            s += QString(pick(10), u'y');
            core->Lines()->InsertTxt(s, pick(length + 1));
            what = "insert";
            break;
        }
        case 1:
            // Every third step may delete up to 399 characters and so join or remove several
            // lines; the other steps stay within 39. The count may reach past the end of the text.
            core->Lines()->DeleteTxt(pick(length), pick(step % 3 == 0 ? 400 : 40));
            what = "delete";
            break;
        case 2:
            if (lines > 3)
                rig.Fold(pick(lines - 2), 2 + pick(std::min(8, lines - 2)));
            what = "fold";
            break;
        case 3:
            if (core->Collapsed()->Count() > 0)
                core->Collapsed()->Delete(pick(core->Collapsed()->Count()));
            what = "unfold";
            break;
        case 4:
            core->SetWordWrap(!core->WordWrap());
            what = "wrap";
            break;
        case 5: {
            // Hide one line by its style; laying it out marks it hidden.
            const int line = pick(lines);
            rig.hidden = {{rig.LineStart(line), rig.LineStart(line) + core->Lines()->LineLength(line) + 1}};
            // Without this a line that is already laid out would be answered as it is, and the new
            // hidden range would not be seen until some later edit.
            core->ResetLineHeights(false, TextLine(line), TextLine(line));
            core->GetLineInfo(line);
            what = "hide";
            break;
        }
        case 6:
            core->SetDisableFolding(!core->DisableFolding());
            what = "disable folding";
            break;
        case 7:
            core->ShowLine(pick(lines));
            what = "show line";
            break;
        default: {
            const int from = pick(lines);
            // The limit is drawn again on each pass, so the run ends at the first draw that falls
            // short. The first line is laid out whatever the draw, and 30 lines are the most.
            for (int line = from; line < std::min(lines, from + 1 + pick(30)); ++line)
                core->GetLineInfo(line);
            what = "lay out";
            break;
        }
        }
        // A random top line makes the LineTop checks cover lines above and below it. It goes back
        // to 0 afterwards so that each step starts from the same view.
        core->SetTop(pick(core->LineCount()));
        ExpectIndexEqualsWalk(rig, std::to_string(step) + " " + what);
        core->SetTop(0);
        // A failed ASSERT has left only the helper. Going on would repeat the same mismatch for
        // the remaining steps and bury the step that caused it.
        if (HasFatalFailure())
            return;
    }
}

TEST(VisualLines, ExactCountLaysOutEveryShownLine)
{
    MetricsRig rig(Lines({"short", "a line of forty-eight characters then it wraps on", "x", "y"}),
                   QSize(200, 160));  // 25 columns
    rig->SetWordWrap(true);
    rig.Fold(2, 2);
    EXPECT_EQ(rig->CalcLineCount(false), 3);  // nothing laid out: one row a line
    EXPECT_EQ(rig->CalcLineCount(true), 5);  // line 1 takes three rows
    EXPECT_NE(rig->LineDesc(1), nullptr);
    EXPECT_EQ(rig->LineDesc(3), nullptr);  // folded away: never laid out
    EXPECT_EQ(rig->LineToLog(2, 0), 4);
    int line = 0;
    int sub = 0;
    rig->LogToLine(2, line, sub);
    EXPECT_EQ(std::make_pair(line, sub), std::make_pair(1, 1));
    rig->LogToLine(5, line, sub);  // past the end
    EXPECT_EQ(std::make_pair(line, sub), std::make_pair(4, 0));
    rig->LogToLine(-5, line, sub);
    EXPECT_EQ(std::make_pair(line, sub), std::make_pair(0, 0));
}

// ---- laying out a line -------------------------------------------------------------------------

namespace {

// Notes each position up to which analysis is asked for, then passes the call on, so the core
// behaves as it would without the recording.
class RecordingCore : public MetricsCore {
public:
    std::vector<int> analysedTo;
    void ContinueAnalysis(int Pos) override
    {
        analysedTo.push_back(Pos);
        MetricsCore::ContinueAnalysis(Pos);
    }
};

}  // namespace

TEST(LineMetrics, GetLineInfoLaysOutOnceAndKeepsTheCountInStep)
{
    MetricsRig rig;
    auto* core = new RecordingCore;
    // The rig now owns the new core and drops its own. Host, canvas, gutter and margins belong to
    // the core that was replaced, so they are set again before any text is laid out.
    rig.core.reset(core);
    core->SetHost(&rig.host);
    core->SetCanvas(&rig.canvas);
    core->Gutter()->SetVisible(false);
    core->UpdateMargins();
    core->SetText(Lines({"one", "a line long enough to wrap on a narrow window", "three"}));
    core->SetWordWrap(true);
    rig.host.clientSize = QSize(160, 160);  // 20 columns
    int calls = 0;
    core->OnAfterCalcLineInfo = [&](TSyntMemoCore*, TLineInfo*, int line) { calls += line == 1; };
    const int updates = core->scrollBarUpdates;

    TLineInfo* li = core->GetLineInfo(1);
    EXPECT_EQ(li->LineCount(), 3);
    EXPECT_EQ(li->Height(), 3 * 17);
    EXPECT_EQ(calls, 1);
    ASSERT_FALSE(core->analysedTo.empty());
    EXPECT_EQ(core->analysedTo.back(), rig.LineStart(2));  // up to the next line's start
    // The two short lines take one row each: 1 + 3 + 1.
    EXPECT_EQ(core->VisualLineCount(), 5);
    EXPECT_GT(core->scrollBarUpdates, updates);

    EXPECT_EQ(core->GetLineInfo(1), li);  // valid: answered as it is
    EXPECT_EQ(calls, 1);
    // Invalidating marks the layout but keeps the object, so li may still be read here. The next
    // GetLineInfo does the work again, which the second call of the event shows.
    core->InvalidateLines(1, 1, true);
    EXPECT_TRUE(li->Invalid());
    core->GetLineInfo(1);
    EXPECT_EQ(calls, 2);

    core->GetLineInfo(2);
    EXPECT_EQ(core->analysedTo.back(), core->TextLength());  // the last line: to the end

    // Lines outside the text share one default row.
    EXPECT_EQ(core->GetLineInfo(7)->Height(), 16);
    EXPECT_EQ(core->GetLineInfo(-1), core->GetLineInfo(7));
}

TEST(LineMetrics, CaretLeavesAHiddenLineAfterThePaint)
{
    MetricsRig rig(Lines({"one", "two", "three"}));
    // The line is hidden only once the caret stands on it: a caret move itself skips it.
    rig->SetCaretPos(TCaretPos{1, 1});
    rig.hidden = {{rig.LineStart(1), rig.LineStart(2)}};
    rig->ResetLineHeights(false, TextLine(1), TextLine(1));
    // While painting, layouts may find hidden lines but the caret must hold still. The move is put
    // off to EndPaint.
    rig->BeginPaint();
    EXPECT_TRUE(rig->GetLineInfo(1)->Hidden());
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 1}));  // not while painting
    rig->EndPaint();
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{1, 0}));  // backwards to the shown line

    rig->SetCaretPos(TCaretPos{2, 2});
    rig->ResetLineHeights(false, TextLine(2), TextLine(2));
    rig.hidden.push_back({rig.LineStart(2), rig->TextLength() + 1});
    rig->GetLineInfo(2);
    EXPECT_EQ(rig->CaretPos(), (TCaretPos{2, 0}));
}

TEST(LineMetrics, EditsKeepTheLayoutsOfOtherLines)
{
    MetricsRig rig(Lines({"l0", "l1", "l2", "l3", "l4"}));
    for (int line = 0; line < 5; ++line)
        rig->GetLineInfo(line);
    const TLineInfo* l0 = rig->LineDesc(0);
    const TLineInfo* l4 = rig->LineDesc(4);

    rig->Lines()->InsertTxt(QStringLiteral("x\r\ny\r\n"), rig.LineStart(2) + 1);  // in line 2
    ASSERT_EQ(rig->LineCount(), 7);
    EXPECT_EQ(rig->LineDesc(0), l0);
    EXPECT_EQ(rig->LineDesc(2), nullptr);  // the edited line is laid out again
    EXPECT_EQ(rig->LineDesc(3), nullptr);
    EXPECT_EQ(rig->LineDesc(6), l4);
    EXPECT_EQ(rig->VisualLineCount(), 7);

    // Removing whole lines from a line start: the entries from that line go.
    rig->Lines()->DeleteTxt(rig.LineStart(1), rig.LineStart(4) - rig.LineStart(1));
    ASSERT_EQ(rig->LineCount(), 4);
    EXPECT_EQ(rig->LineDesc(0), l0);
    EXPECT_EQ(rig->LineDesc(3), l4);
    EXPECT_EQ(rig->VisualLineCount(), 4);
}

// ---- nearest shown position ------------------------------------------------------------------

TEST(LineMetrics, SkipHiddenLeavesAFoldLabelAndHiddenText)
{
    // Line 1 folds lines 2-3 behind a label drawn right after its text.
    MetricsRig rig(Lines({"zero", "head", "in1", "in2", "after", "ab__cd"}));
    rig.Fold(1, 3, QStringLiteral("[+]"));
    const int label = 4 + 1;  // the label's column plus one
    // The last argument gives the direction: true goes forward, false back. Column 7 is behind the
    // label, so forward leads to the line after the fold and back to the label's own place.
    EXPECT_EQ(rig->SkipHidden(7, 1, true), (TCaretPos{0, 4}));
    EXPECT_EQ(rig->SkipHidden(7, 1, false), (TCaretPos{label, 1}));
    EXPECT_EQ(rig->SkipHidden(3, 1, true), (TCaretPos{3, 1}));  // before the label: stays
    EXPECT_EQ(rig->SkipHidden(1, 2, true), (TCaretPos{1, 4}));  // a folded line
    EXPECT_EQ(rig->SkipHidden(1, 3, false), (TCaretPos{1, 1}));
    EXPECT_EQ(rig->SkipHidden(0, 40, false), (TCaretPos{0, 5}));  // past the end: last line

    rig.hidden = {{rig.LineStart(5) + 2, rig.LineStart(5) + 4}};
    EXPECT_EQ(rig->SkipHidden(3, 5, true), (TCaretPos{4, 5}));
    // Columns 2 and 3 are hidden, the end of the range being exclusive. Forward stops at 4, the
    // first column after it, while back stops at 1, the column before it, and not at its edge.
    EXPECT_EQ(rig->SkipHidden(3, 5, false), (TCaretPos{1, 5}));

    rig->SetOptionsEx(rig->OptionsEx() | soVirtualCaretPos);
    EXPECT_EQ(rig->SkipHidden(3, 40, true), (TCaretPos{3, 40}));
}

TEST(LineMetrics, ShowLineExpandsOnlyWhatHidesTheLine)
{
    struct Case {
        int line;
        bool expands;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{4, true}, Case{5, false}, Case{0, false}}) {
        MetricsRig rig(Lines({"a", "b", "c", "d", "e", "f"}));
        rig.Fold(1, 4);
        EXPECT_EQ(rig->ShowLine(c.line), c.expands) << c.line;
        EXPECT_EQ(rig->Collapsed()->Count(), c.expands ? 0 : 1) << c.line;
        EXPECT_EQ(rig->CalcLineCount(false), c.expands ? 6 : 3) << c.line;
    }
    MetricsRig rig(Lines({"a", "b", "c"}));
    rig.Fold(0, 3);
    rig->SetDisableFolding(true);
    EXPECT_FALSE(rig->ShowLine(1));
}

// ---- heights and the view ------------------------------------------------------------------

TEST(LineMetrics, DefLineHeightEqualsASingleRowWithSpacing)
{
    MetricsRig rig(QStringLiteral("text"));
    rig->SetLineSpacingBefore(2);
    rig->SetLineSpacingAfter(3);
    EXPECT_EQ(rig->DefLineHeight(), 16 + 1 + 2 + 3);
    EXPECT_EQ(rig->GetLineInfo(0)->Height(), rig->DefLineHeight());
    EXPECT_EQ(rig->SingleLineHeight(0), rig->DefLineHeight());
    EXPECT_EQ(rig->LineHeight(0), rig->DefLineHeight());
}

TEST(LineMetrics, VisibleLinesCountsAPartRowFromHalfWithTiesToEven)
{
    // Two text lines of 17 pixels, then part rows of the 16-pixel default height.
    struct Case {
        int extra;
        int lines;
    };
    // The extra pixels are divided by 16 and rounded. 7 gives 0.44 and 0 rows, 9 gives 0.56 and 1.
    // The ties go to the even number: 8 is 0.5 and gives 0, 24 is 1.5 and gives 2, 40 is 2.5 and
    // gives 2.
    for (const Case c : {Case{7, 2}, Case{8, 2}, Case{9, 3}, Case{24, 4}, Case{40, 4}, Case{0, 2}}) {
        MetricsRig rig(Lines({"a", "b"}), QSize(200, 34 + c.extra));
        EXPECT_EQ(rig->VisibleLines(), c.lines) << c.extra;
    }
    MetricsRig rig(Lines({"a", "b", "c", "d"}), QSize(200, 40));
    EXPECT_EQ(rig->VisibleLines(), 2);  // the third row of 17 does not fit in 6
    EXPECT_EQ(rig->VisibleCols(), (200 - 2) / 8);
    EXPECT_EQ(rig->TextArea(), QRect(2, 0, 198, 40));
}

TEST(LineMetrics, LineTopCountsLinesAboveAndBelowTheTopLine)
{
    MetricsRig rig(Lines({"a", "b", "c", "d", "e", "f"}), QSize(400, 400));
    rig->SetWordWrap(true);
    rig.Fold(3, 2);  // line 4 folded
    rig->SetTop(2);
    EXPECT_EQ(rig->LineTop(2), 0);
    // Line 1 has no layout: the default height; line 0 was laid out when the caret on it
    // was brought into view.
    EXPECT_EQ(rig->LineTop(0), -33);
    EXPECT_EQ(rig->LineTop(0, true), -34);  // laid out: 17 each
    // Neither line has a layout yet, so each counts 16. This must come before the next call, whose
    // true lays them out and leaves them at 17 for the calls after it.
    EXPECT_EQ(rig->LineTop(5), 32);         // lines 2 and 3; line 4 is folded
    EXPECT_EQ(rig->LineTop(5, true), 34);
    EXPECT_EQ(rig->LineTop(9), 17 + 17 + 16);  // past the end: the existing lines only
}

TEST(LineMetrics, ZoomOutsideElevenTo999IsIgnored)
{
    struct Case {
        int zoom;
        int expected;
    };
    for (const Case c : {Case{10, 100}, Case{1000, 100}, Case{11, 11}, Case{999, 999}}) {
        MetricsRig rig(QStringLiteral("x"));
        int zoomed = 0;
        rig->OnZoom = [&](TSyntMemoCore*) { ++zoomed; };
        rig->SetZoom(c.zoom);
        EXPECT_EQ(rig->Zoom(), c.expected) << c.zoom;
        EXPECT_EQ(zoomed, c.expected == c.zoom ? 1 : 0) << c.zoom;
    }
}

// ---- caret and pixels --------------------------------------------------------------------------

TEST(LineMetrics, MouseToCaretInvertsCaretToMouse)
{
    QStringList text;
    for (int i = 0; i < 30; ++i)
        text << WithBlanks(QString(i * 7 % 90, QChar(u'a' + i % 26)), {5, 31});
    MetricsRig rig(text.join(QStringLiteral("\r\n")), QSize(240, 300));  // 29 columns
    rig->SetWordWrap(true);
    rig.Fold(6, 3, QStringLiteral("{...}"));
    rig.Fold(20, 2);
    for (const auto& [top, sub] : {std::pair{0, 0}, std::pair{12, 0}, std::pair{12, 1}, std::pair{25, 0}}) {
        rig->SetTop(top, sub);
        for (int line = 0; line < rig->LineCount(); ++line) {
            if (!rig->Collapsed()->IsLineVisible(TextLine(line)))
                continue;
            // The column after the last character is a caret place too and is included. At a wrap
            // the end of one row and the start of the next are the same x, and the pair of calls
            // must agree on which row it is drawn in.
            for (int x = 0; x <= rig->Lines()->LineLength(line); ++x) {
                const QPoint p = rig->CaretToMouse(x, line);
                ASSERT_EQ(rig->MouseToCaret(p.x(), p.y()), (TCaretPos{x, line}))
                    << "top " << top << " line " << line << " x " << x << " at " << p.x() << "," << p.y();
            }
        }
    }
}

TEST(LineMetrics, PointsOutsideTheTextFollowTheVirtualCaretOption)
{
    MetricsRig rig(Lines({"abc", "de"}), QSize(400, 400));
    EXPECT_EQ(rig->MouseToCaret(100, 300), (TCaretPos{2, 1}));  // the end of the text
    EXPECT_EQ(rig->MouseToCaret(-5, 3), (TCaretPos{0, 0}));
    EXPECT_EQ(rig->MouseToCaret(2 + 8 * 5 + 1, 20), (TCaretPos{5, 1}));  // blanks past the line end

    rig->SetOptionsEx(rig->OptionsEx() | soVirtualCaretPos);
    // Below the last line every 17 pixels is a virtual line.
    EXPECT_EQ(rig->CaretToMouse(4, 5), QPoint(2 + 32, 34 + 3 * 17));
    EXPECT_EQ(rig->MouseToCaret(2 + 32, 34 + 3 * 17 + 1), (TCaretPos{4, 5}));

    rig->SetTop(1);
    int y = -3;
    EXPECT_EQ(rig->LineAtPos(y), 0);
    EXPECT_EQ(y, 14);
    y = -40;  // above line 0
    EXPECT_EQ(rig->LineAtPos(y), -1);
    EXPECT_EQ(rig->MouseToCaret(10, -40), (TCaretPos{0, 0}));
}

TEST(LineMetrics, CollapsedLabelAndTokensAreFoundUnderThePoint)
{
    MetricsRig rig(Lines({"head", "in", "tail"}));
    rig.Fold(0, 2, QStringLiteral("[+]"));
    // The label sits after "head": columns 4..6.
    EXPECT_FALSE(rig->IsOverCollapsedTextIcon(2 + 8 * 3, 5));
    // The label's three cells cover x from 34 up to but not including 58. The checks take the
    // first and last pixel inside and the first one past them.
    EXPECT_TRUE(rig->IsOverCollapsedTextIcon(2 + 8 * 4, 5));
    EXPECT_TRUE(rig->IsOverCollapsedTextIcon(2 + 8 * 7 - 1, 5));
    EXPECT_FALSE(rig->IsOverCollapsedTextIcon(2 + 8 * 7, 5));
    rig->SetCollapseStyle(csLineSeparator);
    EXPECT_FALSE(rig->IsOverCollapsedTextIcon(2 + 8 * 4, 5));
    EXPECT_EQ(rig->TokenAtPos(QPoint(5, 5)), -1);  // no analysis
    EXPECT_EQ(rig->TokenAtPos(QPoint(0, 5)), -1);  // in the margin
}

TEST(LineMetrics, InvalidateLinesRepaintsFromTheLineDown)
{
    MetricsRig rig(Lines({"a", "b", "c"}), QSize(200, 100));
    rig->GetLineInfo(1);
    rig.host.calls.clear();
    rig->InvalidateLines(1, 1, true);
    EXPECT_TRUE(rig->LineDesc(1)->Invalid());
    // Line 0, the caret's, was laid out when the caret was brought into view: 17 above line 1.
    EXPECT_EQ(rig.host.calls, QStringList{QStringLiteral("InvalidateRect(2,17 198x83)")});
    rig.host.calls.clear();
    // An empty range asks for no repaint.
    rig->InvalidateTextRange(3, 3, true);
    EXPECT_TRUE(rig.host.calls.isEmpty());
    rig->SetTop(2);
    rig->InvalidateTextRange(4, 0, false);  // lines 0 to 1, above the top line
    EXPECT_EQ(rig.host.calls, QStringList{QStringLiteral("InvalidateRect(2,-34 198x134)")});
}

// ---- the monospaced cell layout ------------------------------------------------------------

TEST(MonoFont, ModeZoomAndStylesDecide)
{
    MetricsRig rig(QStringLiteral("text"));
    EXPECT_FALSE(rig->MonoFont());  // variable by default
    rig->SetMonoFontMode(mfFixed);
    EXPECT_TRUE(rig->MonoFont());
    // The zoom counts even when the mode is fixed, and going back to 100 restores the cells
    // without setting the mode again.
    rig->SetZoom(200);
    EXPECT_FALSE(rig->MonoFont());
    rig->SetZoom(100);
    EXPECT_TRUE(rig->MonoFont());

    rig->SetMonoFontMode(mfAuto);
    EXPECT_TRUE(rig->MonoFont());
    // A style with another font face anywhere the editor may draw turns the cells off.
    TSyntAnalyzer master;
    TSyntAnalyzer sub;
    TSubAnalyzerRule* rule = master.SubAnalyzers()->Add();
    rule->SetSyntAnalyzer(&sub);
    TSubAnalyzerRule* back = sub.SubAnalyzers()->Add();
    back->SetSyntAnalyzer(&master);  // a cycle is visited once
    rig->SetSyntaxAnalyzer(&master);
    rig->SetMonoFontMode(mfAuto);
    EXPECT_TRUE(rig->MonoFont());

    TSyntaxFormat* wide = sub.Formats()->Add();
    wide->SetFormatType(ftCustomFont);
    wide->Font()->SetName(QStringLiteral("Serif Sans"));
    // The format matters through the token rule that uses it, in an analyzer reached only through
    // the rule of the master.
    TTokenRule* token = sub.TokenRules()->Add();
    token->SetStyle(wide);
    rig->SetMonoFontMode(mfAuto);
    EXPECT_FALSE(rig->MonoFont());
    rule->SetEnabled(false);  // a sub-lexer no rule uses is not drawn
    rig->SetMonoFontMode(mfAuto);
    EXPECT_TRUE(rig->MonoFont());
    wide->Font()->SetName(rig->Font()->Name());
    wide->Font()->SetSize(rig->Font()->Size());
    rule->SetEnabled(true);
    rig->SetMonoFontMode(mfAuto);
    EXPECT_TRUE(rig->MonoFont());  // same face and size: the cell holds
    // Both analyzers are declared after the rig and so are destroyed before it. The core has to
    // let go of them first, or it would be left pointing at a dead object.
    rig->SetSyntaxAnalyzer(nullptr);
}

TEST(MonoFont, SwitchingOnMeasuresTheCellAndLaysOutAgain)
{
    MetricsRig rig(QStringLiteral("text"));
    TLineInfo* li = rig->GetLineInfo(0);
    rig->SetMonoFontMode(mfFixed);
    EXPECT_TRUE(li->Invalid());
    EXPECT_EQ(rig->DefTextExt(), QSize(8, 16));
    EXPECT_EQ(rig->GetLineInfo(0)->Height(), 17);
}

// ---- hostile sizes -------------------------------------------------------------------------------

TEST(VisualLines, MillionLinesAnswerAsTheWalkDoes)
{
    QString text;
    text.reserve(4'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        text += i % 7 ? QStringLiteral("ab\n") : QStringLiteral("\n");
    MetricsRig rig(text);
    // Makes 990 folds, each with a shown head and 499 hidden lines.
    for (int line = 10; line < 990'000; line += 1000)
        rig.Fold(line, 500);
    for (int line = 899'990; line < 900'010; ++line)
        rig->GetLineInfo(line);
    const int log = rig->LineToLog(900'000, 0);
    EXPECT_EQ(log, rig.WalkLineToLog(900'000, 0));
    int line = 0;
    int sub = 0;
    rig->LogToLine(log, line, sub);
    EXPECT_EQ(std::make_pair(line, sub), std::make_pair(900'000, 0));
    EXPECT_EQ(rig->CalcLineCount(false), rig.WalkCount());
    // The largest int must be taken as a row past the end, without overflowing on the way.
    rig->LogToLine(INT_MAX, line, sub);
    EXPECT_EQ(std::make_pair(line, sub), std::make_pair(rig->LineCount(), 0));
}

TEST(LineMetrics, FiveMegabyteLineWrapsAndMapsBothWays)
{
    QString line;
    line.reserve(5'000'000);
    while (line.size() < 5'000'000)
        line += QStringLiteral("word ");
    MetricsRig rig(line, QSize(802, 600));  // 100 columns
    rig->SetMonoFontMode(mfFixed);
    ASSERT_TRUE(rig->MonoFont());
    for (bool wrap : {true, false}) {
        rig->SetWordWrap(wrap);
        TLineInfo* li = rig->GetLineInfo(0);
        // A row of 100 columns holds exactly 20 words of 5 characters with their blanks, so
        // 5,000,000 characters make 50,000 rows. The second pass shows that turning the wrap off
        // lays the line out again.
        EXPECT_EQ(li->LineCount(), wrap ? 50'000 : 1);
        EXPECT_EQ(rig->CalcLineCount(false), li->LineCount());
        // The first and last character, and one inside: 2,500,003 is column 3 of row 25,000 when
        // wrapped. Unwrapped, the last one lies at 2 + 8 * 4,999,999 = 39,999,994 pixels, which
        // still fits an int.
        for (int x : {0, 4'999'999, 2'500'003}) {
            const QPoint p = rig->CaretToMouse(x, 0);
            EXPECT_EQ(rig->MouseToCaret(p.x(), p.y()), (TCaretPos{x, 0})) << x;
        }
    }
}
