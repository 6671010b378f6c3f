// A file of one long line, as a minified script is, opened the way the program opens a
// file: the text first, then the lexer, then the caret. The window shows the line's start;
// what the analysis and the layout do on the spot is counted, not timed. What the user
// does next (going to the end, typing there and in the middle, closing while the rest is
// still analysed) ends in the same text, caret and analysis as ever.
#include "editor/tests/FoldRig.h"
#include "engine/ecSyntAnal_textsource.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

// Half a million characters; the window shows 50 columns of them.
const QString& LongLine()
{
    static const QString line = QStringLiteral("{ a = b; } ").repeated(50000);
    return line;
}
constexpr int ShownReach = 2000;  // a few windows' worth, far below the line

// How far the analysis has parsed the text.
int AnalysedUpTo(const TClientSyntAnalyzer& analysis)
{
    return analysis.TagCount() > 0 ? analysis.Tags(analysis.TagCount() - 1).EndPos() : 0;
}

// The tokens and the ranges of a finished analysis, one line of text each.
QStringList Results(const TClientSyntAnalyzer& analysis)
{
    QStringList out;
    for (int i = 0; i < analysis.TagCount(); ++i)
        out << QStringLiteral("t %1 %2 %3")
                   .arg(analysis.Tags(i).StartPos())
                   .arg(analysis.Tags(i).EndPos())
                   .arg(quintptr(analysis.Tags(i).Rule()));
    for (int i = 0; i < analysis.RangeCount(); ++i)
        out << QStringLiteral("r %1 %2 %3").arg(analysis.Ranges(i)->StartIdx()).arg(analysis.Ranges(i)->EndIdx()).arg(analysis.Ranges(i)->StartPos());
    return out;
}

// Where two result lists first part: empty when they are equal.
QString FirstDifference(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("at %1: %2 / %3").arg(i).arg(a[i], b[i]);
    return a.size() == b.size() ? QString() : QStringLiteral("%1 / %2 results").arg(a.size()).arg(b.size());
}

// An editor opened on the long line as the program opens a file.
struct OpenedLine {
    FoldRig rig{QString(), false};
    std::unique_ptr<TSyntTextSource> source = std::make_unique<TSyntTextSource>();

    explicit OpenedLine(const QString& text = LongLine())
    {
        source->Lines()->SetTextStr(text);
        rig->SetTextSource(source.get());
        source->SetSyntaxAnalyzer(rig.lexer.lexer);
        rig->SetCaretPos(TCaretPos{0, 0});
    }
    ~OpenedLine()
    {
        if (source)
            rig->SetTextSource(nullptr);
    }
    TClientSyntAnalyzer& Analysis() const { return *source->SyntObj(); }
    // The rest of the analysis, in the slices the idle time runs, and its finishing pass.
    void FinishAnalysis() const
    {
        for (int i = 0; i < 10000000 && !Analysis().IsFinished(); ++i)
            Analysis().IdleTimerTick();
        ASSERT_TRUE(Analysis().IsFinished());
        ASSERT_TRUE(WaitFinishing(Analysis()));
    }
    void Type(QChar c) const { rig->ExecCommand(341, &c); }
};

// What Lexer makes of Text analysed at once.
QStringList FreshResults(TSyntAnalyzer* lexer, const QString& text)
{
    TSyntTextSource fresh;
    fresh.Lines()->SetTextStr(text);
    fresh.SetSyntaxAnalyzer(lexer);
    fresh.SyntObj()->CompleteAnalysis();
    EXPECT_TRUE(WaitFinishing(*fresh.SyntObj()));
    return Results(*fresh.SyntObj());
}

}  // namespace

TEST(EditorOpen, OpenAnalysesOnlyShownPartOfALongLine)
{
    const struct {
        const char* what;
        TCaretPos caret;
        TCaretPos expected;
    } cases[] = {
        {"the caret left at the start", {0, 0}, {0, 0}},
        {"the caret placed in the shown part", {30, 0}, {30, 0}},
        {"the caret placed below the text", {5, 3}, {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FoldRig rig(QString(), false);
        TSyntTextSource source;
        source.Lines()->SetTextStr(LongLine());
        rig->SetTextSource(&source);
        source.SetSyntaxAnalyzer(rig.lexer.lexer);
        rig->SetCaretPos(c.caret);
        EXPECT_EQ(rig->CaretPos(), c.expected);
        ASSERT_NE(source.SyntObj(), nullptr);
        EXPECT_LE(AnalysedUpTo(*source.SyntObj()), ShownReach);
        const TLineInfo* li = rig->LineDesc(0);
        EXPECT_TRUE(!li || li->Invalid() || li->LaidOutTo() <= ShownReach) << "the whole line was laid out";
        rig->SetTextSource(nullptr);
    }
}

TEST(EditorOpen, OpenLongLineThenCtrlEndShowsAndLaysOutItsEnd)
{
    OpenedLine open;
    const int length = int(LongLine().size());
    open.rig->ExecCommand(16);  // Ctrl+End
    EXPECT_EQ(open.rig->CaretPos(), (TCaretPos{length, 0}));
    // The caret is in the window, and the line is laid out and analysed as far as it.
    EXPECT_LE(open.rig->ScrollPosX(), length);
    EXPECT_GE(open.rig->ScrollPosX() + open.rig->VisibleCols(), length);
    const TLineInfo* li = open.rig->LineDesc(0);
    ASSERT_NE(li, nullptr);
    EXPECT_TRUE(li->LaidOutWhole());
    EXPECT_EQ(AnalysedUpTo(open.Analysis()), length - 1);  // the line ends in a blank
    // Back at the start, the layout that reached the end stays.
    open.rig->ExecCommand(15);  // Ctrl+Home
    EXPECT_EQ(open.rig->CaretPos(), (TCaretPos{0, 0}));
    EXPECT_EQ(open.rig->ScrollPosX(), 0);
    EXPECT_TRUE(open.rig->GetLineInfo(0)->LaidOutWhole());
}

TEST(EditorOpen, TypingIntoALongLineEndsAsAFreshAnalysisOfTheText)
{
    // Long enough to be laid out in parts, short enough to be analysed whole many times.
    const QString line = QStringLiteral("{ a = b; } ").repeated(2000);
    const int length = int(line.size());
    const struct {
        const char* where;
        TCaretPos caret;
        bool wholeLine;  // the window reaches the line's end
    } cases[] = {
        {"at the end", {length, 0}, true},
        {"in the middle", {length / 2, 0}, false},
        {"near the start", {3, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        OpenedLine open(line);
        open.rig->SetCaretPos(c.caret);
        // A brace opens a block the rest of the line is then inside of.
        open.Type(u'{');
        open.Type(u'x');
        QString expected = line;
        expected.insert(c.caret.X, QStringLiteral("{x"));
        EXPECT_EQ(open.rig->Lines()->GetTextStr(), expected);
        EXPECT_EQ(open.rig->CaretPos(), (TCaretPos{c.caret.X + 2, 0}));
        const TLineInfo* li = open.rig->GetLineInfo(0);
        EXPECT_EQ(li->LaidOutWhole(), c.wholeLine);
        // Typing moves the caret past the part laid out, which then grows by a quarter.
        if (!c.wholeLine) {
            EXPECT_LE(li->LaidOutTo(), (c.caret.X + ShownReach) * 5 / 4);
            EXPECT_LE(AnalysedUpTo(open.Analysis()), (c.caret.X + ShownReach) * 5 / 4);
        }
        open.FinishAnalysis();
        EXPECT_EQ(FirstDifference(Results(open.Analysis()), FreshResults(open.rig.lexer.lexer, expected)), QString());
    }
}

TEST(EditorOpen, ClosingALongLineWhileItIsAnalysedLeavesNothingRunning)
{
    const struct {
        const char* when;
        int slices;  // idle slices run before the close; -1: until the finishing pass runs
    } cases[] = {
        {"right after the open", 0},
        {"while the slices run", 3},
        {"while the finishing pass runs", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        auto open = std::make_unique<OpenedLine>();
        TClientSyntAnalyzer& analysis = open->Analysis();
        if (c.slices < 0) {
            for (int i = 0; i < 10000000 && !analysis.IsFinished(); ++i)
                analysis.IdleTimerTick();
            ASSERT_TRUE(analysis.IsFinished());
        } else {
            for (int i = 0; i < c.slices; ++i)
                analysis.IdleTimerTick();
            EXPECT_LT(AnalysedUpTo(analysis), int(LongLine().size()));
        }
        // Closed as a document is: the editor lets go of the text, the text goes, and
        // its analysis with it (a finishing pass still running is stopped, not waited for).
        TSyntAnalyzer* lexer = open->rig.lexer.lexer;
        const int clients = lexer->ClientCount();
        open->rig->SetTextSource(nullptr);
        open->source.reset();
        EXPECT_EQ(lexer->ClientCount(), clients - 1);
        // The editor goes on with another text.
        open->rig->SetText(QStringLiteral("{ a }"));
        EXPECT_EQ(open->rig->Lines()->GetTextStr(), QStringLiteral("{ a }"));
        open.reset();
    }
}
