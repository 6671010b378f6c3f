#pragma once
// A list of small images of one size, drawn by index: gutter marks, bookmark numbers,
// completion icons. Components refer to a list they do not own and are told when it goes
// (TComponentRef); every change of the list is signalled, so what shows its images repaints.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Exception.h"

#include <QImage>
#include <vector>

class TCanvas;

class TImageList : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("default:Width", "16")
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_CLASSINFO("default:Height", "16")

public:
    explicit TImageList(QObject* owner = nullptr);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list (images of the old size no longer fit); sizes below 1
    // raise EInvalidOperation.
    void SetWidth(int Value);
    void SetHeight(int Value);
    int Count() const { return int(FImages.size()); }

    // Adds the images of a strip: `Image` is Height pixels high and a whole number of
    // images wide, cut left to right. Returns the index of the first one added. Another
    // size raises EInvalidOperation and adds nothing.
    int Add(const QImage& Image);
    // The same, with every pixel of `MaskColor` made transparent.
    int AddMasked(const QImage& Image, TColor MaskColor);
    void Delete(int Index);  // EListError outside the list
    void Clear();
    // A null image outside the list.
    QImage Image(int Index) const;
    // Draws image `Index` with its top-left corner at (X, Y); nothing for an index
    // outside the list.
    void Draw(TCanvas& Canvas, int X, int Y, int Index) const;

Q_SIGNALS:
    void Changed();

private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<QImage> FImages;
};
