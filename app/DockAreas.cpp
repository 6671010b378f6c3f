#include "app/DockAreas.h"

#include <QDockWidget>
#include <QMainWindow>
#include <algorithm>

namespace {

const std::pair<Qt::DockWidgetArea, const char*> kSites[] = {
    {Qt::LeftDockWidgetArea, "panelDockLeft"},
    {Qt::RightDockWidgetArea, "panelDockRight"},
    {Qt::TopDockWidgetArea, "panelDockTop"},
    {Qt::BottomDockWidgetArea, "panelDockBottom"},
};

bool across(Qt::DockWidgetArea area) { return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea; }

// Along a top or bottom row panels stand side by side; on the left and right, one under
// another.
Qt::Orientation rowDirection(Qt::DockWidgetArea area) { return across(area) ? Qt::Horizontal : Qt::Vertical; }

Qt::Orientation sizeDirection(Qt::DockWidgetArea area)
{
    return across(area) ? Qt::Vertical : Qt::Horizontal;
}

bool docked(const QMainWindow* window, const QDockWidget* panel)
{
    return !panel->isFloating() && window->dockWidgetArea(const_cast<QDockWidget*>(panel)) != Qt::NoDockWidgetArea;
}

}  // namespace

QString DockSiteName(Qt::DockWidgetArea area)
{
    for (const auto& [a, name] : kSites)
        if (a == area)
            return QString::fromLatin1(name);
    return {};
}

std::optional<Qt::DockWidgetArea> DockSiteArea(const QString& name)
{
    for (const auto& [a, site] : kSites)
        // Component names are found whatever their letter case.
        if (name.compare(QLatin1String(site), Qt::CaseInsensitive) == 0)
            return a;
    return std::nullopt;
}

DockPlace CurrentDockPlace(const QMainWindow* window, const QDockWidget* panel)
{
    DockPlace place;
    place.area = window->dockWidgetArea(const_cast<QDockWidget*>(panel));
    const bool horizontal = across(place.area);
    auto rowOf = [horizontal](const QDockWidget* d) { return horizontal ? d->geometry().top() : d->geometry().left(); };
    place.pos = horizontal ? panel->geometry().left() : panel->geometry().top();
    // Rows are told apart by where they start across the side; hidden panels hold no
    // row, their geometry may be one they never had on the screen.
    QList<int> rows;
    for (const QDockWidget* other : window->findChildren<QDockWidget*>())
        if (docked(window, other) && window->dockWidgetArea(const_cast<QDockWidget*>(other)) == place.area &&
            (other == panel || !other->isHidden()) && !rows.contains(rowOf(other)))
            rows << rowOf(other);
    std::sort(rows.begin(), rows.end());
    place.row = int(rows.indexOf(rowOf(panel)));
    return place;
}

void PlaceDockedPanels(QMainWindow* window, QList<std::pair<QDockWidget*, DockPlace>> panels)
{
    std::stable_sort(panels.begin(), panels.end(), [](const auto& a, const auto& b) {
        if (a.second.area != b.second.area)
            return a.second.area < b.second.area;
        if (a.second.row != b.second.row)
            return a.second.row < b.second.row;
        return a.second.pos < b.second.pos;
    });
    const std::pair<QDockWidget*, DockPlace>* previous = nullptr;
    for (const auto& entry : panels) {
        const auto& [panel, place] = entry;
        panel->setFloating(false);
        if (previous && previous->second.area == place.area && previous->second.row == place.row)
            window->splitDockWidget(previous->first, panel, rowDirection(place.area));
        else
            // A new row of the side: it goes after the rows placed before it.
            window->addDockWidget(place.area, panel, sizeDirection(place.area));
        previous = &entry;
    }
}

void DockSides::SetFolded(Qt::DockWidgetArea area, bool folded)
{
    if (IsFolded(area) == folded)
        return;
    FFolded[area] = folded;
    const Qt::Orientation direction = sizeDirection(area);
    if (folded) {
        for (QDockWidget* panel : FWindow->findChildren<QDockWidget*>()) {
            if (!docked(FWindow, panel) || FWindow->dockWidgetArea(panel) != area || panel->isHidden())
                continue;
            // Before the window is laid out a panel's size is not yet its own: the size
            // given by the settings stays.
            if (FWindow->isVisible())
                FSizes[panel] = direction == Qt::Horizontal ? panel->width() : panel->height();
            FFoldedAway << panel;
            panel->hide();
        }
        return;
    }
    QList<QDockWidget*> back;
    QList<int> sizes;
    for (qsizetype i = FFoldedAway.size() - 1; i >= 0; --i) {
        QDockWidget* panel = FFoldedAway.at(i);
        if (panel && docked(FWindow, panel) && FWindow->dockWidgetArea(panel) != area)
            continue;
        FFoldedAway.removeAt(i);
        if (!panel)
            continue;
        panel->show();
        if (FSizes.contains(panel)) {
            back << panel;
            sizes << FSizes.value(panel);
        }
    }
    if (!back.isEmpty())
        FWindow->resizeDocks(back, sizes, direction);
    // Before the window is laid out the row has no width to share yet.
    if (!across(area) || FArranged.contains(area) || !FWindow->isVisible())
        return;
    QList<QDockWidget*> row;
    for (QDockWidget* panel : FWindow->findChildren<QDockWidget*>())
        if (docked(FWindow, panel) && FWindow->dockWidgetArea(panel) == area && !panel->isHidden())
            row << panel;
    if (row.isEmpty())
        return;
    FArranged << area;
    if (row.size() > 1)
        FWindow->resizeDocks(row, QList<int>(row.size(), FWindow->width() / int(row.size())), Qt::Horizontal);
}

bool DockSides::PanelShown(const QDockWidget* panel) const
{
    return !panel->isHidden() || FFoldedAway.contains(const_cast<QDockWidget*>(panel));
}

void DockSides::ShowPanel(QDockWidget* panel, bool shown)
{
    const bool inFoldedSide = docked(FWindow, panel) && IsFolded(FWindow->dockWidgetArea(panel));
    if (!shown) {
        FFoldedAway.removeAll(panel);
        panel->hide();
    } else if (inFoldedSide) {
        // Showing a panel opens its side, with every panel that was folded away there.
        if (!FFoldedAway.contains(panel))
            FFoldedAway << panel;
        SetFolded(FWindow->dockWidgetArea(panel), false);
    } else {
        panel->show();
    }
}
