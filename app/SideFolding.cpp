/*
 * Turns double clicks into folds and keeps four thin bars in step with them. The event filter sits
 * on the main window, its central widget and the bars: a double click in the gap between panels
 * and document area goes through SplitterAt to Fold, one on a bar unfolds its side. Fold records
 * the state in DockSides, and UpdateBars places the bars from what it reads there, as it also does
 * after resizes and layout changes.
 */
#include "app/SideFolding.h"

#include "app/DockAreas.h"

#include <QDockWidget>
#include <QEvent>
#include <QFrame>
#include <QMainWindow>
#include <QMouseEvent>

namespace {

// The order matters: the names in the constructor and FBars use the same index, and the first two
// entries are the sides whose bars stand upright and get the horizontal resize cursor.
constexpr std::array<Qt::DockWidgetArea, 4> kAreas = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                                      Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};
constexpr int kBar = 6;

int indexOf(Qt::DockWidgetArea area)
{
    for (int i = 0; i < 4; ++i)
        if (kAreas[i] == area)
            return i;
    return -1;
}

}  // namespace

// Only the central widget present now gets the filter, so it must be set on the window before this
// object is made. Sides is kept by reference and must outlive it.
SideFolding::SideFolding(QMainWindow* Window, DockSides& Sides) : QObject(Window), FWindow(Window), FSides(Sides)
{
    const char* names[] = {"spLeft", "spRight", "spTop", "spBottom"};
    for (int i = 0; i < 4; ++i) {
        auto* bar = new QFrame(Window);
        bar->setObjectName(QString::fromLatin1(names[i]));
        bar->setFrameShape(QFrame::StyledPanel);
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::Mid);
        bar->setCursor(i < 2 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        bar->setToolTip(QStringLiteral("Kliknij dwukrotnie, aby rozwinąć panele"));
        bar->hide();
        bar->installEventFilter(this);
        FBars[i] = bar;
    }
    Window->installEventFilter(this);
    // The document area settles its place after the window's layout request: the bars follow it.
    if (QWidget* central = Window->centralWidget())
        central->installEventFilter(this);
}

QWidget* SideFolding::Bar(Qt::DockWidgetArea Area) const
{
    const int i = indexOf(Area);
    return i >= 0 ? FBars[i] : nullptr;
}

std::optional<Qt::DockWidgetArea> SideFolding::SplitterAt(const QPoint& Point) const
{
    const QWidget* central = FWindow->centralWidget();
    if (!central || !central->isVisible())
        return std::nullopt;
    const QRect middle = central->geometry();
    for (Qt::DockWidgetArea area : kAreas) {
        if (FSides.IsFolded(area))
            continue;
        // The edge of the side's panels that faces the document area.
        std::optional<int> edge;
        // With several panels on a side, the one reaching furthest towards the middle counts: left
        // panels ending at x 99 and 199 give the edge 199.
        for (QDockWidget* panel : FWindow->findChildren<QDockWidget*>()) {
            if (panel->isFloating() || panel->isHidden() || FWindow->dockWidgetArea(panel) != area)
                continue;
            const QRect r = panel->geometry();
            switch (area) {
            case Qt::LeftDockWidgetArea: edge = std::max(edge.value_or(r.right()), r.right()); break;
            case Qt::RightDockWidgetArea: edge = std::min(edge.value_or(r.left()), r.left()); break;
            case Qt::TopDockWidgetArea: edge = std::max(edge.value_or(r.bottom()), r.bottom()); break;
            default: edge = std::min(edge.value_or(r.top()), r.top()); break;
            }
        }
        if (!edge)
            continue;
        // A left or right splitter runs along the document area's height, a top or bottom one
        // along its width; points beyond that, near the corners, belong to no side.
        const bool across = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea
                                ? Point.y() >= middle.top() && Point.y() <= middle.bottom()
                                : Point.x() >= middle.left() && Point.x() <= middle.right();
        if (!across)
            continue;
        // Both bounds are exclusive because QRect's right and bottom are the last pixels inside:
        // with the left edge at 199 and the document area starting at 204, x from 200 to 203 is
        // the splitter.
        if ((area == Qt::LeftDockWidgetArea && Point.x() > *edge && Point.x() < middle.left()) ||
            (area == Qt::RightDockWidgetArea && Point.x() > middle.right() && Point.x() < *edge) ||
            (area == Qt::TopDockWidgetArea && Point.y() > *edge && Point.y() < middle.top()) ||
            (area == Qt::BottomDockWidgetArea && Point.y() > middle.bottom() && Point.y() < *edge))
            return area;
    }
    return std::nullopt;
}

void SideFolding::Fold(Qt::DockWidgetArea Area, bool Folded)
{
    FSides.SetFolded(Area, Folded);
    UpdateBars();
}

void SideFolding::UpdateBars()
{
    QWidget* central = FWindow->centralWidget();
    if (!central)
        return;
    // A bar takes its strip of the document area for its own, so it hides no document's
    // edge (a gutter's bookmarks, a tab's first letters).
    auto room = [this](Qt::DockWidgetArea Area) { return FSides.IsFolded(Area) ? kBar : 0; };
    central->setContentsMargins(room(Qt::LeftDockWidgetArea), room(Qt::TopDockWidgetArea),
                                room(Qt::RightDockWidgetArea), room(Qt::BottomDockWidgetArea));
    const QRect middle = central->geometry();
    for (int i = 0; i < 4; ++i) {
        QWidget* bar = FBars[i];
        if (!FSides.IsFolded(kAreas[i])) {
            bar->hide();
            continue;
        }
        // Over the document area's edge on that side, which the folded side left to it.
        switch (kAreas[i]) {
        case Qt::LeftDockWidgetArea: bar->setGeometry(middle.left(), middle.top(), kBar, middle.height()); break;
        case Qt::RightDockWidgetArea:
            // right() is the last pixel inside, hence the + 1: an area from 204 to 803 puts the 6
            // pixel bar at 798, so it ends at 803.
            bar->setGeometry(middle.right() + 1 - kBar, middle.top(), kBar, middle.height());
            break;
        case Qt::TopDockWidgetArea: bar->setGeometry(middle.left(), middle.top(), middle.width(), kBar); break;
        default: bar->setGeometry(middle.left(), middle.bottom() + 1 - kBar, middle.width(), kBar); break;
        }
        bar->show();
        // The bar and the central widget are siblings in the window, so the bar has to be raised
        // to lie on top.
        bar->raise();
    }
}

// Returns true only for a double click that folded or unfolded a side, which stops it there;
// resize, move and layout events are acted on and still reach their widget.
bool SideFolding::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (Watched == FWindow) {
        if (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show)
            UpdateBars();
        if (type == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(Event);
            if (mouse->button() == Qt::LeftButton) {
                if (const auto area = SplitterAt(mouse->position().toPoint())) {
                    Fold(*area, true);
                    return true;
                }
            }
        }
        return false;
    }
    if (Watched == FWindow->centralWidget()) {
        if (type == QEvent::Resize || type == QEvent::Move)
            UpdateBars();
        return false;
    }
    if (type == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 4; ++i)
            if (Watched == FBars[i]) {
                Fold(kAreas[i], false);
                return true;
            }
    }
    return false;
}
