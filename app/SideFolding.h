#pragma once
// Folding a side of the main window by hand: a double click on the splitter between a side's
// panels and the document area folds that side away; the folded side leaves a thin bar at
// the window's edge, and a double click on the bar opens the side again. The fold is the one
// DockSides keeps, so it is saved with the window's other settings.

#include <QObject>
#include <QPoint>
#include <Qt>
#include <array>
#include <optional>

class DockSides;
class QMainWindow;
class QWidget;

class SideFolding : public QObject {
public:
    SideFolding(QMainWindow* Window, DockSides& Sides);

    // The side whose splitter lies under Point (window coordinates); none elsewhere.
    std::optional<Qt::DockWidgetArea> SplitterAt(const QPoint& Point) const;
    void Fold(Qt::DockWidgetArea Area, bool Folded);
    // The bar a folded side leaves ("spLeft", "spRight", "spTop", "spBottom"); hidden while open.
    QWidget* Bar(Qt::DockWidgetArea Area) const;
    // Puts the bars where the sides are folded now.
    void UpdateBars();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QMainWindow* FWindow;
    DockSides& FSides;
    std::array<QWidget*, 4> FBars{};
};
