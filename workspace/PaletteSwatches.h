#pragma once
// The swatches of a palette: up to 16 by 16 squares of 14 pixels every 15 pixels, 4 pixels in
// from the corner, one widget painted in one pass. A swatch holding the selected colour has a
// border 2 pixels wide, every other one 1 pixel.

#include "platform/Color.h"

#include <QWidget>

#include <vector>

class TPaletteSwatches : public QWidget {
    Q_OBJECT

public:
    static constexpr int Columns = 16;
    static constexpr int Rows = 16;
    static constexpr int Pitch = 15;
    static constexpr int Side = 14;
    static constexpr int Margin = 4;

    explicit TPaletteSwatches(QWidget* Parent = nullptr);

    // At most 256 colours are shown; swatch (column, row) holds colour row * 16 + column.
    void SetColors(const std::vector<TColor>& Colors);
    const std::vector<TColor>& Colors() const { return FColors; }
    void SetSelected(TColor Color);

    // The swatch under Point, -1 between swatches and past the last colour.
    int IndexAt(QPoint Point) const;
    static QRect SwatchRect(int Index);
    // The width of the swatch's border.
    int BorderWidth(int Index) const;
    // The height the filled rows take, with the margin below them.
    int FilledHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void Clicked(TColor Color);
    void DoubleClicked(TColor Color);
    void Hovered(TColor Color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::vector<TColor> FColors;
    TColor FSelected = clBlack;
};
