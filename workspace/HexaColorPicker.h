#pragma once
// The pickers of the palette's page "&Inne": a hexagon of hues, white in the middle and full
// colours at the corners, and below it a bar of the chosen hue from grey to its full colour.

#include "platform/Color.h"

#include <QImage>
#include <QPolygonF>

#include <optional>
#include <QWidget>

class THexaColorPicker : public QWidget {
    Q_OBJECT

public:
    explicit THexaColorPicker(QWidget* Parent = nullptr);

    void SetColor(TColor Color);
    TColor Color() const { return FColor; }
    // The colour under Point; nothing outside the hexagon.
    std::optional<TColor> ColorAt(QPoint Point) const;

    QSize sizeHint() const override { return {200, 180}; }

Q_SIGNALS:
    void Picked(TColor Color);
    void Hovered(TColor Color);
    void DoubleClicked(TColor Color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPolygonF Hexagon() const;
    void Render();

    TColor FColor = clBlack;
    QImage FImage;
};

class TSaturationBar : public QWidget {
    Q_OBJECT

public:
    explicit TSaturationBar(QWidget* Parent = nullptr);

    // The bar shows the hue and value of Color; its saturation is marked.
    void SetColor(TColor Color);
    TColor Color() const { return FColor; }
    TColor ColorAt(int X) const;

    QSize sizeHint() const override { return {200, 18}; }

Q_SIGNALS:
    void Picked(TColor Color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TColor FColor = clBlack;
};
