#pragma once
// The main window's docked panels as its settings keep them: the dock site a panel sits in
// (by name), its row and position in that site, and sides of the window folded away with
// their panels in them.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <Qt>
#include <optional>

class QDockWidget;
class QMainWindow;

// "panelDockLeft", "panelDockRight", "panelDockTop", "panelDockBottom".
QString DockSiteName(Qt::DockWidgetArea area);
// Nothing for a name that is no dock site.
std::optional<Qt::DockWidgetArea> DockSiteArea(const QString& name);

// A docked panel's place: rows run across the side (top to bottom, or left to right), the
// position is the panel's offset along its row in pixels of the window.
struct DockPlace {
    Qt::DockWidgetArea area = Qt::NoDockWidgetArea;
    int row = 0;
    int pos = 0;
};

// The place of a docked panel as the window lays it out now.
DockPlace CurrentDockPlace(const QMainWindow* window, const QDockWidget* panel);
// Docks the panels in their places: by rows, and along each row by position.
void PlaceDockedPanels(QMainWindow* window, QList<std::pair<QDockWidget*, DockPlace>> panels);

// Sides folded away: the panels docked there are hidden but not closed, and come back with
// the size they had when the side is opened again. A panel the user shows opens its side.
class DockSides {
public:
    explicit DockSides(QMainWindow* window) : FWindow(window) {}

    bool IsFolded(Qt::DockWidgetArea area) const { return FFolded.value(area, false); }
    void SetFolded(Qt::DockWidgetArea area, bool folded);

    // Shown by the user, also while its side is folded.
    bool PanelShown(const QDockWidget* panel) const;
    void ShowPanel(QDockWidget* panel, bool shown);

    // The size a panel comes back with: its width on the left and right, its height at
    // the top and bottom. Taken from the panel when its side folds, or set from settings.
    void KeepSize(QDockWidget* panel, int size) { FSizes[panel] = size; }
    // The panels of a top or bottom side have their widths along the row from the settings.
    // A side without them shares its row evenly the first time it opens: the layout alone
    // would give a panel little more than the width of its tabs.
    void KeepWidths(Qt::DockWidgetArea area) { FArranged << area; }

private:
    QMainWindow* FWindow;
    QMap<Qt::DockWidgetArea, bool> FFolded;
    // Panels hidden by the folding of their side, not by the user.
    QList<QPointer<QDockWidget>> FFoldedAway;
    QMap<const QDockWidget*, int> FSizes;
    QList<Qt::DockWidgetArea> FArranged;
};
