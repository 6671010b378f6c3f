// A file of one long line, as a minified script is, opened the way the program opens a
// file: the text first, then the lexer, then the caret. The window shows the line's start;
// what the analysis and the layout do on the spot is counted, not timed. What the user
// does next (going to the end, typing there and in the middle, closing while the rest is
// still analysed) ends in the same text, caret and analysis as ever.
#include "editor/ecEmbObj.h"
#include "editor/ecLineLayout.h"
#include "editor/tests/FoldRig.h"
#include "engine/ecSyntAnal_textsource.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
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

    explicit OpenedLine(const QString& text = LongLine(), TMonoFontMode mode = mfVariable)
    {
        rig->SetMonoFontMode(mode);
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
    // The program opens every document through a source that may hold embedded objects;
    // one that holds none on the line lays it out as a plain source does.
    for (const bool withObjects : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(withObjects ? "a source of embedded objects" : "a plain source");
            FoldRig rig(QString(), false);
            std::unique_ptr<TSyntTextSource> source =
                withObjects ? std::make_unique<TecEmbeddedObjects>() : std::make_unique<TSyntTextSource>();
            source->Lines()->SetTextStr(LongLine());
            rig->SetTextSource(source.get());
            source->SetSyntaxAnalyzer(rig.lexer.lexer);
            rig->SetCaretPos(c.caret);
            EXPECT_EQ(rig->CaretPos(), c.expected);
            ASSERT_NE(source->SyntObj(), nullptr);
            EXPECT_LE(AnalysedUpTo(*source->SyntObj()), ShownReach);
            const TLineInfo* li = rig->LineDesc(0);
            EXPECT_TRUE(!li || li->Invalid() || li->LaidOutTo() <= ShownReach) << "the whole line was laid out";
            rig->SetTextSource(nullptr);
        }
}

TEST(EditorOpen, ALongLineWithAnEmbeddedObjectIsLaidOutWhole)
{
    // An object takes a column of its own, so the columns shown say nothing of how far
    // into the text they reach: such a line is laid out whole, and its other lines as
    // any long line.
    const QString text = LongLine() + QStringLiteral("\n") + LongLine();
    FoldRig rig(QString(), false);
    TecEmbeddedObjects source;
    source.Lines()->SetTextStr(text);
    rig->SetTextSource(&source);
    source.InsertIcon(0, 100);
    rig->SetCaretPos(TCaretPos{0, 0});
    EXPECT_TRUE(rig->GetLineInfo(0)->LaidOutWhole());
    EXPECT_LE(rig->GetLineInfo(1)->LaidOutTo(), ShownReach);
    rig->SetTextSource(nullptr);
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

TEST(EditorOpen, CtrlEndOnALongLineOfCellsLaysOutOnlyAroundTheEnd)
{
    // Every character one cell: the place of the end follows from its column, and nothing
    // before the view needs to be walked, neither to place the caret nor to paint.
    OpenedLine open(LongLine(), mfFixed);
    ASSERT_TRUE(open.rig->MonoFont());
    const int length = int(LongLine().size());
    const quint64 before = LineLayoutWalkedChars();
    open.rig->ExecCommand(16);  // Ctrl+End
    open.rig->Paint(QRect(QPoint(0, 0), open.rig.host.clientSize));
    EXPECT_LE(LineLayoutWalkedChars() - before, quint64(ShownReach)) << "the line was walked up to its end";
    EXPECT_EQ(open.rig->CaretPos(), (TCaretPos{length, 0}));
    const int scroll = open.rig->ScrollPosX();
    EXPECT_LE(scroll, length);
    EXPECT_GE(scroll + open.rig->VisibleCols(), length);
    EXPECT_EQ(open.rig->CaretToMouse(length, 0).x(), open.rig->Margin().left() + (length - scroll) * 8);
}

TEST(EditorOpen, CtrlEndOnALongLineOfMeasuredRunsLaysOutOnlyAroundTheEnd)
{
    // Every run measured, as the program lays text out. Each font the runs may take
    // measures every printable character as one cell here, so the x of the end follows
    // from its column as in the cell layout.
    OpenedLine open;
    const int length = int(LongLine().size());
    const quint64 before = LineLayoutWalkedChars();
    open.rig->ExecCommand(16);  // Ctrl+End
    open.rig->Paint(QRect(QPoint(0, 0), open.rig.host.clientSize));
    EXPECT_LE(LineLayoutWalkedChars() - before, quint64(ShownReach)) << "the line was walked up to its end";
    EXPECT_EQ(open.rig->CaretPos(), (TCaretPos{length, 0}));
}

TEST(EditorOpen, ScrollingAlongALongLineLaysOutEachPartOnce)
{
    // Measured run by run: each part the view reaches is laid out on from where the part
    // before ended, not from the line's start again.
    OpenedLine open;
    const quint64 before = LineLayoutWalkedChars();
    for (int x = 0; x <= 100000; x += open.rig->VisibleCols()) {
        open.rig->SetScrollPosX(x);
        open.rig->GetLineInfo(0);
    }
    const TLineInfo* li = open.rig->GetLineInfo(0);
    ASSERT_FALSE(li->LaidOutWhole());
    ASSERT_GE(li->LaidOutTo(), 100000);
    EXPECT_LE(LineLayoutWalkedChars() - before, quint64(li->LaidOutTo()) * 3 / 2);
    // The part's width is that of all its characters, as one walk from the start measures.
    EXPECT_EQ(li->Width(), li->LaidOutTo() * 8);
    EXPECT_EQ(li->Height(), 17);
}

namespace {

// A long line with tabs and braces, and whatever a case adds at some places.
QString MixedLine(const QString& extra)
{
    QString s;
    for (int i = 0; s.size() < 20000; ++i) {
        s += QStringLiteral("{ w%1 = v; } ").arg(i);
        if (i % 17 == 3)
            s += u'\t';
        if (i % 200 == 150)
            s += extra;
    }
    return s;
}

// A cell canvas on which one character the lines here never hold is a pixel wider: its
// fonts no longer measure every printable character as one cell, so an editor on it
// measures every run from the line's start on, and is the reference.
class OneWideCharCanvas : public FixedCellCanvas {
public:
    QSize TextExtent(QStringView Text) const override
    {
        QSize size = FixedCellCanvas::TextExtent(Text);
        size.rwidth() += int(Text.count(u'~'));
        return size;
    }
};

// What a paint puts inside the view on the canvas, pixel column by pixel column: the
// character drawn at each x, and the colour last filled there on the line's row. Runs
// split at other places draw and fill the same.
struct Painted {
    std::map<int, QChar> text;
    std::map<int, QRgb> fill;
    bool operator==(const Painted&) const = default;
};

Painted PaintOf(FoldRig& rig, FixedCellCanvas& canvas)
{
    canvas.calls.clear();
    rig->Paint(QRect(QPoint(0, 0), rig.host.clientSize));
    const int left = rig->Margin().left();
    const int right = rig.host.clientSize.width();
    Painted out;
    for (const FixedCellCanvas::Call& c : canvas.calls) {
        if (c.kind == FixedCellCanvas::Call::Text) {
            for (qsizetype i = 0; i < c.text.size(); ++i) {
                const int x = c.rect.x() + int(i) * 8;
                if (x >= left && x < right)
                    out.text[x] = c.text[i];
            }
        } else if (c.kind == FixedCellCanvas::Call::Fill && c.rect.top() <= rig->Margin().top() &&
                   c.rect.bottom() > rig->Margin().top()) {
            for (int x = std::max(left, c.rect.left()); x <= std::min(right - 1, c.rect.right()); ++x)
                out.fill[x] = c.brush.color().rgb();
        }
    }
    return out;
}

}  // namespace

TEST(EditorOpen, PlacesOnALongLineOfCellsAreWhereAWalkFromItsStartPutsThem)
{
    // The reference measures every run of the same cells from the line's start. The
    // editor in the cell layout places far positions by their columns, and so does one
    // that measures its runs where every font measures each printable character as one
    // cell; past other characters it measures on.
    TSyntaxFormat hidden;
    hidden.SetFormatFlags(hidden.FormatFlags() | ffHidden);
    const struct {
        const char* what;
        QString extra;
        bool hide;   // two stretches of the line hidden by a style
        bool select; // a selection from before the first painted part to inside the last
    } cases[] = {
        {"tabs", QString(), false, false},
        {"right-to-left words", QStringLiteral(" \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "), false, false},
        {"letters beyond ASCII", QStringLiteral(" caf\u00E9 \u00FCber "), false, false},
        {"hidden text", QString(), true, false},
        {"a selection", QString(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hidden.SetHidden(c.hide);
        const QString text = MixedLine(c.extra);
        const int n = int(text.size());
        FoldRig cells(text);
        FoldRig measured(text);
        FoldRig walked(text);
        OneWideCharCanvas wide;
        walked->SetCanvas(&wide);
        cells->SetMonoFontMode(mfFixed);
        ASSERT_TRUE(cells->MonoFont());
        ASSERT_FALSE(measured->MonoFont());
        for (FoldRig* rig : {&cells, &measured, &walked}) {
            (*rig)->SetCaretPos(TCaretPos{0, 0});
            if (c.select)
                (*rig)->SetSelection(2500, 16000 - 2500, true);
            if (c.hide)
                (*rig)->OnGetStyleEntry = [&hidden](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
                    for (auto [s, e] : {std::pair{1500, 1540}, std::pair{9000, 9100}})
                        if (pos >= s && pos < e) {
                            list.Add(&hidden, s, e, false);
                            next = e;
                            return;
                        }
                    next = pos < 1500 ? 1500 : pos < 9000 ? 9000 : -1;
                };
        }
        // The far end first, while nothing but the start is known; then back and forth.
        for (int p : {n, n - 7, n / 2 + 3, 12000, 1520, 5000, 4100, 10}) {
            SCOPED_TRACE(p);
            const QPoint at = walked->CaretToMouse(p, 0);
            const TCaretPos hit = walked->MouseToCaret(at.x() + 3, at.y() + 2);
            for (FoldRig* rig : {&cells, &measured}) {
                EXPECT_EQ((*rig)->CaretToMouse(p, 0), at);
                EXPECT_EQ((*rig)->MouseToCaret(at.x() + 3, at.y() + 2), hit);
            }
        }
        for (int column : {n - 30, 15990, 11000, 3000}) {
            SCOPED_TRACE(column);
            for (FoldRig* rig : {&cells, &measured, &walked})
                (*rig)->SetScrollPosX(column);
            const Painted reference = PaintOf(walked, wide);
            EXPECT_EQ(PaintOf(cells, cells.canvas), reference);
            EXPECT_EQ(PaintOf(measured, measured.canvas), reference);
        }
        for (FoldRig* rig : {&cells, &measured, &walked})
            (*rig)->OnGetStyleEntry = nullptr;
        walked->SetCanvas(nullptr);
    }
    hidden.SetHidden(false);
}
