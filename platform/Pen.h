#pragma once
// A pen description: colour, line style and width, convertible to the QPen to draw with.

#include "platform/Color.h"
#include "platform/Persistent.h"

class QPen;

class TPen : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("default:Color", "clBlack")
    Q_PROPERTY(TPenStyle Style READ Style WRITE SetStyle)
    Q_CLASSINFO("default:Style", "psSolid")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("default:Width", "1")

public:
    enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    Q_ENUM(TPenStyle)

    explicit TPen(QObject* parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    int Width() const { return FWidth; }
    void SetWidth(int value);

    void Assign(const TPersistent* source) override;

    // Width 0 and 1 both draw one pixel; line ends are flat, so a line covers exactly its
    // two end points' span as on the desktop.
    QPen ToQPen() const;

Q_SIGNALS:
    void Changed();

private:
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
};

using TPenStyle = TPen::TPenStyle;
using enum TPen::TPenStyle;
