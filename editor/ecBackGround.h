#pragma once
// The fill of the text area or of the ruler: a plain colour, a two-colour gradient, or an
// image centred, tiled or stretched over the area; and the gradient fill itself, which the
// gutter bands use as well.

#include "platform/Color.h"
#include "platform/Persistent.h"

#include <QImage>
#include <QRect>
#include <functional>

class TCanvas;

class TecBackGround : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TColor GradColor READ GradColor WRITE SetGradColor)
    Q_CLASSINFO("default:GradColor", "clBlue")
    Q_PROPERTY(TFillStyle FillStyle READ FillStyle WRITE SetFillStyle)
    Q_CLASSINFO("default:FillStyle", "fstNone")

public:
    enum TFillStyle { fstNone, fstHorzGradient, fstVertGradient, fstCenter, fstTile, fstStretch };
    Q_ENUM(TFillStyle)

    using TChangeEvent = std::function<void(TecBackGround* Sender)>;

    explicit TecBackGround(TChangeEvent OnChange = {}, QObject* parent = nullptr);

    // The image of the centred, tiled and stretched fills.
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& Value);
    // The far end of the gradients; the near end is the colour the area is filled with.
    TColor GradColor() const { return FGradColor; }
    void SetGradColor(TColor Value);
    TFillStyle FillStyle() const { return FFillStyle; }
    void SetFillStyle(TFillStyle Value);

    // True when the fill comes to the plain colour alone, so the owner may paint the area
    // itself: no style, or an image style without an image.
    bool IsDefault() const;
    // Fills R as the style asks; DefColor is the plain colour and the gradients' start.
    void FillRect(TCanvas& Canvas, const QRect& R, TColor DefColor) const;

    // From another background: GradColor, Bitmap and FillStyle, then one change notice.
    void Assign(const TPersistent* Source) override;

private:
    void Changed();

    QImage FBitmap;
    TColor FGradColor = clBlue;
    TFillStyle FFillStyle = fstNone;
    TChangeEvent FOnChange;
};

using TFillStyle = TecBackGround::TFillStyle;
using enum TecBackGround::TFillStyle;

// R filled from Color1 to Color2, left to right (top to bottom when Vertical): pixel i of
// the N along the gradient has, for each of red, green and blue, Color1 + (Color2 -
// Color1) * i / N rounded toward zero. Nothing for an empty R or one outside the clip.
void FillGradientRect(TCanvas& Canvas, const QRect& R, TColor Color1, TColor Color2, bool Vertical);
