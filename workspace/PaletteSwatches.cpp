/*
 * Lays the colours out row by row on a fixed grid, paints them and reports mouse events as
 * colours. SwatchRect is the one source of a swatch's place: painting uses it directly, and the
 * mouse handlers use it through IndexAt, so what is drawn and what can be hit agree.
 */
#include "workspace/PaletteSwatches.h"

#include <QMouseEvent>
#include <QPainter>

TPaletteSwatches::TPaletteSwatches(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("Swatches"));
    setCursor(Qt::PointingHandCursor);
    // Without tracking, Qt sends move events only while a button is held, and Hovered would not
    // follow a free pointer.
    setMouseTracking(true);
}

void TPaletteSwatches::SetColors(const std::vector<TColor>& Colors)
{
    FColors.assign(Colors.begin(), Colors.begin() + std::min<size_t>(Colors.size(), Columns * Rows));
    // The size hint depends on the number of filled rows, so the layout has to ask again.
    updateGeometry();
    update();
}

void TPaletteSwatches::SetSelected(TColor Color)
{
    FSelected = Color;
    update();
}

// Index 17 is column 1, row 1, and its corner lies at 1 * 15 + 4 = 19 both ways.
QRect TPaletteSwatches::SwatchRect(int Index)
{
    return {(Index % Columns) * Pitch + Margin, (Index / Columns) * Pitch + Margin, Side, Side};
}

int TPaletteSwatches::IndexAt(QPoint Point) const
{
    if (Point.x() < Margin || Point.y() < Margin)
        return -1;
    const int column = (Point.x() - Margin) / Pitch;
    const int row = (Point.y() - Margin) / Pitch;
    if (column >= Columns || row >= Rows)
        return -1;
    const int index = row * Columns + column;
    // The cell is one pixel wider than the square: x = 18 still divides to column 0, but the
    // square covers 4 to 17.
    if (index >= int(FColors.size()) || !SwatchRect(index).contains(Point))
        return -1;
    return index;
}

int TPaletteSwatches::BorderWidth(int Index) const
{
    return Index >= 0 && Index < int(FColors.size()) && FColors[size_t(Index)] == FSelected ? 2 : 1;
}

int TPaletteSwatches::FilledHeight() const
{
    // Rounds up to whole rows: 17 colours take 2 rows and a height of 4 + 30 + 4 = 38.
    const int rows = (int(FColors.size()) + Columns - 1) / Columns;
    return Margin + rows * Pitch + Margin;
}

QSize TPaletteSwatches::sizeHint() const { return {Margin + Columns * Pitch + Margin, FilledHeight()}; }

void TPaletteSwatches::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < int(FColors.size()); ++i) {
        const QRect r = SwatchRect(i);
        const TColor c = FColors[size_t(i)];
        const quint32 v = quint32(c.Value());
        painter.fillRect(r, QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)));
        // The border lies inside the square, so a wider one never covers a neighbour.
        for (int w = 0; w < BorderWidth(i); ++w) {
            const QRect edge = r.adjusted(w, w, -w, -w);
            painter.fillRect(edge.left(), edge.top(), edge.width(), 1, Qt::black);
            painter.fillRect(edge.left(), edge.bottom(), edge.width(), 1, Qt::black);
            painter.fillRect(edge.left(), edge.top(), 1, edge.height(), Qt::black);
            painter.fillRect(edge.right(), edge.top(), 1, edge.height(), Qt::black);
        }
    }
}

void TPaletteSwatches::mousePressEvent(QMouseEvent* event)
{
    if (const int i = IndexAt(event->position().toPoint()); i >= 0 && event->button() == Qt::LeftButton)
        Q_EMIT Clicked(FColors[size_t(i)]);
}

// Qt delivers the first press as an ordinary one, so Clicked comes before DoubleClicked.
void TPaletteSwatches::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const int i = IndexAt(event->position().toPoint()); i >= 0 && event->button() == Qt::LeftButton)
        Q_EMIT DoubleClicked(FColors[size_t(i)]);
}

void TPaletteSwatches::mouseMoveEvent(QMouseEvent* event)
{
    if (const int i = IndexAt(event->position().toPoint()); i >= 0)
        Q_EMIT Hovered(FColors[size_t(i)]);
}
