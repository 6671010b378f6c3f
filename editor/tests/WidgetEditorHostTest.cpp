// The widget host: scroll bars set as the editor counts them, the caret drawn by XOR and
// blinking by the timer's step, cursors and screen mapping of the viewport.

#include "editor/WidgetEditorHost.h"

#include "editor/QuietScrollBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// A viewport painted white, with the host's caret over it.
class Area : public QAbstractScrollArea {
public:
    WidgetEditorHost host{this};
    Area()
    {
        resize(300, 200);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), Qt::white);
        host.PaintCaret(p);
    }
};

}  // namespace

TEST(WidgetEditorHost, ScrollBarsTakeTheEditorsRangeAndPageWithoutReportingBack)
{
    Area area;
    area.show();
    int moved = 0;
    QObject::connect(area.verticalScrollBar(), &QScrollBar::valueChanged, [&] { ++moved; });
    area.host.SetScrollBar(TScrollBarKind::Vertical, TScrollBarInfo{0, 99, 10, 35}, true, true);
    const QScrollBar* bar = area.verticalScrollBar();
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 90);  // the first visible line runs to 99 - 10 + 1
    EXPECT_EQ(bar->pageStep(), 10);
    EXPECT_EQ(bar->value(), 35);
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(area.host.ScrollBarShown(TScrollBarKind::Vertical));
    EXPECT_EQ(area.host.ScrollBar(TScrollBarKind::Vertical), (TScrollBarInfo{0, 99, 10, 35}));

    area.verticalScrollBar()->setValue(50);  // the user drags
    EXPECT_EQ(area.host.ScrollBar(TScrollBarKind::Vertical).Pos, 50);

    // A page larger than the range: nothing to scroll, shown disabled.
    area.host.SetScrollBar(TScrollBarKind::Horizontal, TScrollBarInfo{0, 5, 20, 0}, true, false);
    EXPECT_EQ(area.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(area.horizontalScrollBar()->isEnabled());
    area.host.SetScrollBar(TScrollBarKind::Horizontal, TScrollBarInfo{}, false, true);
    EXPECT_FALSE(area.host.ScrollBarShown(TScrollBarKind::Horizontal));
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Counts the paints of one widget.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The editor sets its bars after every key; a bar repaints only when what it shows changes,
// and always shows the last values it was given.
TEST(WidgetEditorHost, QuietBarRepaintsOnlyWhenItsHandleOrAnEndChanges)
{
    Area area;
    area.resize(400, 200);
    area.setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal));
    area.host.SetScrollBar(TScrollBarKind::Horizontal, TScrollBarInfo{0, 10009, 10, 0}, true, true);
    area.show();
    QApplication::processEvents();
    QScrollBar* bar = area.horizontalScrollBar();
    PaintCount count;
    bar->installEventFilter(&count);

    struct Step {
        TScrollBarInfo info;
        bool painted;
    };
    const Step steps[] = {
        {{0, 10009, 10, 1}, true},          // off the start: the left arrow wakes
        {{0, 10010, 10, 2}, false},         // a column on ten thousand: no pixel moves
        {{0, 10011, 10, 3}, false},
        {{0, 10011, 10, 3}, false},         // nothing changed at all
        {{0, 10011, 10, 5000}, true},       // the handle moves
        {{0, 10011, 10, 10002}, true},      // the end reached
        {{0, 20, 10, 5}, true},             // a short range: a bigger handle
        {{0, 20, 11, 5}, true},             // the page grows the handle
    };
    for (const Step& step : steps) {
        count.paints = 0;
        area.host.SetScrollBar(TScrollBarKind::Horizontal, step.info, true, true);
        QApplication::processEvents();
        EXPECT_EQ(count.paints > 0, step.painted) << step.info.Max << " " << step.info.Pos;
        EXPECT_EQ(area.host.ScrollBar(TScrollBarKind::Horizontal), step.info);
        EXPECT_EQ(bar->value(), step.info.Pos);
        EXPECT_EQ(bar->maximum(), step.info.Max - step.info.Page + 1);
    }
    // The user's drag repaints as any bar does.
    count.paints = 0;
    bar->setValue(4);
    QApplication::processEvents();
    EXPECT_GT(count.paints, 0);
}

TEST(WidgetEditorHost, TheCaretShowsOnceEveryHideIsMatchedAndBlinksByTheTimerStep)
{
    Area area;
    area.show();
    WidgetEditorHost& host = area.host;
    host.CreateCaret(TCaretShape{TCaretShape::Solid, QSize(2, 16), {}});
    host.SetCaretPos(QPoint(10, 20));
    EXPECT_FALSE(host.CaretOn());  // a new caret starts hidden
    host.ShowCaret();
    EXPECT_TRUE(host.CaretOn());
    host.HideCaret();
    host.HideCaret();
    host.ShowCaret();
    EXPECT_FALSE(host.CaretOn());
    host.ShowCaret();
    EXPECT_TRUE(host.CaretOn());

    QImage shot = area.viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(10, 20)), QColor(Qt::black));  // white inverted
    EXPECT_EQ(QColor(shot.pixel(11, 35)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(12, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(10, 36)), QColor(Qt::white));

    host.ToggleBlink();
    EXPECT_FALSE(host.CaretOn());
    shot = area.viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(10, 20)), QColor(Qt::white));
    host.SetCaretPos(QPoint(40, 20));  // a move shows it at once
    EXPECT_TRUE(host.CaretOn());

    host.SetCaretBlinkTime(250);
    EXPECT_EQ(host.BlinkInterval(), 250);
    host.DestroyCaret();
    EXPECT_FALSE(host.CaretOn());
}

TEST(WidgetEditorHost, CursorsAndScreenPositionsAreTheViewports)
{
    Area area;
    area.show();
    area.host.SetCursor(crHSplit);
    EXPECT_EQ(area.viewport()->cursor().shape(), Qt::SplitHCursor);
    area.host.SetCursor(crDefault);
    EXPECT_FALSE(area.viewport()->testAttribute(Qt::WA_SetCursor));
    const QPoint p(17, 23);
    EXPECT_EQ(area.host.ScreenToClient(area.host.ClientToScreen(p)), p);
    EXPECT_EQ(area.host.ClientToScreen(p), area.viewport()->mapToGlobal(p));
    EXPECT_EQ(area.host.ClientSize(), area.viewport()->size());
    EXPECT_EQ(area.host.ControlSize(), QSize(300, 200));
    EXPECT_TRUE(EditorHasWindow(&area.host));
    EXPECT_FALSE(EditorHasWindow(nullptr));
}
