// One long line painted and hit-tested from its run stops gives what a walk from the line's
// start gives: the whole line painted on an image wide enough to need no scrolling is the
// reference for a narrow view scrolled near its end. A proportional font with bold runs,
// tabs, wide and combining characters and hidden text makes any drift visible.
#include "editor/ecCollapsedRanges.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutter.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "platform/PainterCanvas.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

QString Family(const char* file)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

// About 6 000 characters: words, a tab every so often, wide and combining characters.
QString LongText()
{
    QString s;
    for (int i = 0; s.size() < 6000; ++i) {
        s += QStringLiteral("word%1 ").arg(i);
        if (i % 37 == 5)
            s += QStringLiteral("\tx");
        if (i % 53 == 11)
            s += QStringLiteral(" \u6F22\u5B57 ");
        if (i % 41 == 3)
            s += QStringLiteral("e\u0301a\u0308 ");
    }
    return s;
}

// A core painting on its own image: bold on every fifth word-sized stretch, hidden text
// at two places, the caret on the line.
struct LongLineView {
    QImage image;
    QPainter painter;
    PainterCanvas canvas{painter};
    FakeEditorHost host;
    TSyntMemoCore core;
    TSyntaxFormat bold;
    TSyntaxFormat hidden;

    LongLineView(const QString& text, QSize size) : image(size, QImage::Format_RGB32), painter(&image)
    {
        host.clientSize = size;
        host.focused = true;
        core.SetHost(&host);
        core.SetCanvas(&canvas);
        TFont font;
        font.SetName(Family("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        Family("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        font.SetSize(10);
        core.SetFont(&font);
        core.SetColor(clWhite);
        core.Gutter()->SetVisible(false);
        bold.SetFormatFlags(ffBold);
        bold.Font()->SetStyle(TFont::fsBold);
        bold.Font()->SetColor(clNone);
        hidden.SetHidden(true);
        core.OnGetStyleEntry = [this](TSyntMemoCore*, int pos, TStyleEntries& list, int& next) {
            for (auto [s, e] : {std::pair{1500, 1540}, std::pair{4000, 4100}})
                if (pos >= s && pos < e) {
                    list.Add(&hidden, s, e, false);
                    next = e;
                    return;
                }
            const int start = pos - pos % 50;
            if ((pos / 50) % 5 == 2)
                list.Add(&bold, start, start + 50, false);
            next = start + 50;
        };
        core.SetText(text);
    }
    ~LongLineView()
    {
        core.SetCanvas(nullptr);
        core.SetHost(nullptr);
    }

    QImage Paint()
    {
        image.fill(Qt::black);
        core.Paint(QRect(QPoint(0, 0), image.size()));
        return image.copy();
    }
    const TLineInfo::TRunStops* Stops() { return core.GetLineInfo(0)->RunStops(); }
};

// The narrow view's text area against the same columns of the wide one.
void ExpectSamePixels(LongLineView& narrow, LongLineView& wide, const QString& what)
{
    const QImage a = narrow.Paint();
    const QImage b = wide.Paint();
    const int left = 10;  // past the text margin
    const int shift = narrow.core.ScrollPosX() * narrow.core.DefTextExt().width();
    const int height = narrow.core.GetLineInfo(0)->Height();
    ASSERT_GT(height, 0);
    ASSERT_LE(left + shift + a.width(), b.width()) << "the wide view is too narrow";
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = left; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x + shift, y) && ++differing < 4)
                ADD_FAILURE() << qPrintable(what) << ": pixel " << x << "," << y << " differs";
    EXPECT_EQ(differing, 0) << qPrintable(what);
}

struct Pair {
    std::unique_ptr<LongLineView> narrow;
    std::unique_ptr<LongLineView> wide;
    explicit Pair(const QString& text)
        : narrow(std::make_unique<LongLineView>(text, QSize(400, 60))),
          wide(std::make_unique<LongLineView>(text, QSize(60000, 60)))
    {
    }
    // Caret alike in both; the narrow view scrolled so that text column Column is near its
    // left edge, the wide one not at all.
    void Show(int CaretX, int Column)
    {
        for (LongLineView* v : {narrow.get(), wide.get()})
            v->core.SetCaretPos(TCaretPos{CaretX, 0});
        wide->core.SetScrollPosX(0);
        const int x = wide->core.CaretToMouse(Column, 0).x() - wide->core.Margin().left();
        narrow->core.SetScrollPosX(std::max(0, x / wide->core.DefTextExt().width() - 5));
    }
};

}  // namespace

TEST(LongLineStops, PaintingFromAStopMatchesPaintingTheWholeLine)
{
    const QString text = LongText();
    Pair p(text);
    const int n = int(text.size());
    // The end first (only the layout's stops known), then places left and right of it.
    for (int column : {n - 20, n - 2000, n - 40, 300, 2500, n - 20}) {
        p.Show(n, column);
        ExpectSamePixels(*p.narrow, *p.wide, QStringLiteral("column %1").arg(column));
    }
    ASSERT_NE(p.narrow->Stops(), nullptr);
    EXPECT_GT(p.narrow->Stops()->index.size(), 20u);
    // The caret off the line drops the current-line styling: stops of the other styling
    // are not used, and painting still agrees.
    p.narrow->core.SetText(text + QStringLiteral("\nnext"));
    p.wide->core.SetText(text + QStringLiteral("\nnext"));
    p.Show(n, n - 30);
    ExpectSamePixels(*p.narrow, *p.wide, QStringLiteral("stops recorded on the caret's line"));
    const int scroll = p.narrow->core.ScrollPosX();
    for (LongLineView* v : {p.narrow.get(), p.wide.get()})
        v->core.SetCaretPos(TCaretPos{0, 1});
    p.wide->core.SetScrollPosX(0);
    p.narrow->core.SetScrollPosX(scroll);
    ExpectSamePixels(*p.narrow, *p.wide, QStringLiteral("caret on another line"));
}

TEST(LongLineStops, ASelectionBeforeThePaintedAreaAndEditsBeforeTheStops)
{
    const QString text = LongText();
    Pair p(text);
    const int n = int(text.size());
    p.Show(n, n - 20);
    ExpectSamePixels(*p.narrow, *p.wide, QStringLiteral("end"));
    ASSERT_NE(p.narrow->Stops(), nullptr);
    // A bold selection from the middle of the line to near its end.
    for (LongLineView* v : {p.narrow.get(), p.wide.get()}) {
        v->core.DefaultStyles()->SelectioMark()->SetFormatFlags(ffBold);
        v->core.DefaultStyles()->SelectioMark()->Font()->SetStyle(TFont::fsBold);
        v->core.SetSelection(3000, n - 3010, true);
    }
    ExpectSamePixels(*p.narrow, *p.wide, QStringLiteral("selection"));
    for (LongLineView* v : {p.narrow.get(), p.wide.get()})
        v->core.SetSelection(n, 0, false);
    // Wide characters and a tab typed near the line's start, behind every stop.
    for (LongLineView* v : {p.narrow.get(), p.wide.get()}) {
        v->core.SetCaretPos(TCaretPos{10, 0});
        v->core.InsertText(QStringLiteral("\u6F22\tW\u5B57"));
    }
    p.Show(n + 4, n - 20);
    ExpectSamePixels(*p.narrow, *p.wide, QStringLiteral("after an edit near the start"));
    // Caret x and the column under a point agree with a walk from the start.
    LongLineView& v = *p.narrow;
    // Marking the layout stale and current again drops its stops and nothing else.
    const auto dropStops = [&v] {
        TLineInfo* li = v.core.GetLineInfo(0);
        li->SetInvalid(true);
        li->SetInvalid(false);
    };
    for (int x : {5, 1520, 2999, 4050, n - 1, n + 4}) {
        dropStops();
        const QPoint expected = v.core.CaretToMouse(x, 0);
        dropStops();
        const int column = v.core.MouseToCaret(expected.x() + 3, 2).X;
        v.core.GetLineInfo(0)->SetInvalid(true);  // laid out again: stops from the layout
        v.Paint();  // stops up to the view's end
        EXPECT_EQ(v.core.CaretToMouse(x, 0), expected) << x;
        EXPECT_EQ(v.core.MouseToCaret(expected.x() + 3, 2).X, column) << x;
    }
}

TEST(LongLineStops, WordWrapAndFoldingAfterStopsWereRecorded)
{
    const QString text = LongText();
    const int n = int(text.size());
    LongLineView cached(text, QSize(400, 600));
    cached.core.SetCaretPos(TCaretPos{n, 0});
    cached.core.ScrollCaret();
    cached.Paint();
    ASSERT_NE(cached.Stops(), nullptr);
    cached.core.SetScrollPosX(0);
    cached.core.SetWordWrap(true);
    LongLineView fresh(text, QSize(400, 600));
    fresh.core.SetCaretPos(TCaretPos{n, 0});
    fresh.core.SetWordWrap(true);
    EXPECT_EQ(cached.Paint(), fresh.Paint()) << "word wrap";
    EXPECT_EQ(cached.core.CaretToMouse(n - 7, 0), fresh.core.CaretToMouse(n - 7, 0));

    // Folded from the middle of the line after stops reached past the fold's start.
    std::vector<std::unique_ptr<LongLineView>> views;
    for (int i = 0; i < 2; ++i) {
        views.push_back(std::make_unique<LongLineView>(text + QStringLiteral("\nx"), QSize(400, 60)));
        views.back()->core.SetCaretPos(TCaretPos{0, 1});
    }
    LongLineView& stale = *views[0];
    stale.core.SetCaretPos(TCaretPos{n, 0});
    stale.core.ScrollCaret();
    stale.Paint();
    stale.core.SetCaretPos(TCaretPos{0, 1});
    ASSERT_NE(stale.Stops(), nullptr);
    ASSERT_GT(stale.Stops()->index.back(), 3000);
    for (auto& v : views) {
        v->core.Collapsed()->Add(new TCollapsedRange(TextLine(0), TextPos(3000), TextPos(n + 1), 1));
        v->core.SetScrollPosX(0);
    }
    for (int x : {2990, 3000, n}) {
        TLineInfo* li = views[1]->core.GetLineInfo(0);
        li->SetInvalid(true);
        li->SetInvalid(false);
        EXPECT_EQ(stale.core.CaretToMouse(x, 0), views[1]->core.CaretToMouse(x, 0)) << x;
    }
    EXPECT_EQ(stale.Paint(), views[1]->Paint()) << "folded";
}

// Word wrap measures a character in the font of its run: with bold and regular stretches
// alternating, each sub-line ends before the word that would not fit. The unwrapped line
// of a wide view gives the x of every column. Wrapping adds up whole-pixel widths of
// single characters, at most a pixel over each, so a sub-line never overflows, and breaks
// early by at most a pixel a character.
TEST(LongLineStops, WordWrapMeasuresEachRunInItsOwnFont)
{
    QString text;
    for (int i = 0; text.size() < 1400; ++i)
        text += i % 3 == 0 ? QStringLiteral("WWWWWW ") : QStringLiteral("iiiim ");
    LongLineView wrapped(text, QSize(400, 600));
    wrapped.core.SetWordWrap(true);
    wrapped.Paint();
    LongLineView wide(text, QSize(60000, 60));
    const auto x = [&wide](int column) { return wide.core.CaretToMouse(column, 0).x(); };
    const TLineInfo* li = wrapped.core.GetLineInfo(0);
    ASSERT_GT(li->WordBreakCount(), 10);
    const int available = 400 - wrapped.core.Margin().left() - wrapped.core.Margin().right();
    for (int k = 0; k + 1 < li->LineCount(); ++k) {
        const int start = k == 0 ? 0 : li->GetWordBreak(k - 1).Value();
        const int next = li->GetWordBreak(k).Value();
        ASSERT_EQ(text[next - 1], u' ') << "sub-line " << k << " ends inside a word";
        int nextWordEnd = next;
        while (nextWordEnd < text.size() && text[nextWordEnd] != u' ')
            ++nextWordEnd;
        EXPECT_LE(x(next - 1) - x(start), available) << "sub-line " << k << " overflows";
        EXPECT_GE(x(nextWordEnd) - x(start), available - (nextWordEnd - start)) << "sub-line " << k << " broke early";
    }
}

// A current-line style that upper-cases its line: the layout and the hit tests measure the
// text as it is painted (the stops they record place the painting), and the text itself
// keeps its letters.
TEST(LongLineStops, TheCurrentLineInUpperCaseIsMeasuredAsPainted)
{
    const QString text = LongText();
    const int n = int(text.size());
    Pair p(text);
    // Set before the line is laid out: a changed default style only repaints.
    for (LongLineView* v : {p.narrow.get(), p.wide.get()}) {
        v->core.DefaultStyles()->CurrentLine()->SetEnabled(true);
        v->core.DefaultStyles()->CurrentLine()->SetChangeCase(ccUpper);
        v->core.SetText(text);
    }
    for (int column : {n - 20, 2500}) {
        p.Show(n, column);
        ExpectSamePixels(*p.narrow, *p.wide, QStringLiteral("column %1").arg(column));
    }
    // The same style without the case (it shows hidden text on its line) over upper-case text.
    LongLineView upper(text.toUpper(), QSize(60000, 60));
    upper.core.DefaultStyles()->CurrentLine()->SetEnabled(true);
    upper.core.SetText(text.toUpper());
    upper.core.SetCaretPos(TCaretPos{n, 0});
    upper.core.SetScrollPosX(0);
    for (int x : {300, 2500, n - 20})
        EXPECT_EQ(p.wide->core.CaretToMouse(x, 0), upper.core.CaretToMouse(x, 0)) << x;
    EXPECT_EQ(p.narrow->core.Lines()->Text(), text);
}
