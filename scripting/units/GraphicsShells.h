#pragma once
// A bitmap as scripts know it: an image of its size with a canvas drawing on it. The canvas
// lives as long as the bitmap and its size: a resize or the bitmap's end ends the painting,
// and a script still holding the old canvas gets an error instead of drawing into freed
// memory (its value only watches the canvas).

#include "platform/Persistent.h"

#include <QImage>
#include <memory>

class QPainter;
class TCanvas;

class TBitmap : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    explicit TBitmap(QObject* parent = nullptr);
    ~TBitmap() override;

    int Width() const { return FWidth; }
    void SetWidth(int value) { Resize(value, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int value) { Resize(FWidth, value); }

    // What was drawn so far; the painting goes on afterwards.
    const QImage& Image() const { return FImage; }
    // The canvas over the image, begun on first use. Watch it through a weak pointer: it
    // ends with the bitmap and with every change of size.
    std::shared_ptr<TCanvas> Canvas();

    // The largest side a bitmap may have: a script asking for more gets an error, not an
    // allocation that takes the machine's memory.
    static constexpr int MaxSide = 16384;

private:
    void Resize(int width, int height);
    void EndPainting();

    int FWidth = 0;
    int FHeight = 0;
    QImage FImage;  // none while a side is 0
    std::unique_ptr<QPainter> FPainter;
    std::shared_ptr<TCanvas> FCanvas;
};

class TScriptAdapter;
class PascalValue;
// A canvas as a script value that watches it: once the canvas ends, every use raises.
PascalValue WrapCanvas(const TScriptAdapter& adapter, const std::shared_ptr<TCanvas>& canvas);
