#pragma once
// Painting the gutter beside each text line: its bands (with the line-state colour), the
// line number, the images of the line's gutter objects, the fold line and the fold button;
// and gathering those objects, with the place of each image, before the line is painted
// (the mouse and the hints gather them the same way to find what lies under a point).
// The view reads the editor through its model and its view style; the editor it belongs
// to lets its handlers add objects of their own for a line.

#include "platform/TextStyle.h"

#include <QList>
#include <optional>

class TCanvas;
class TCustomGutterObject;
class TEditModel;
class TSyntMemoCore;
struct TViewStyle;

class TMarginView {
public:
    explicit TMarginView(TSyntMemoCore& Owner) : FOwner(Owner) {}
    TMarginView(const TMarginView&) = delete;
    TMarginView& operator=(const TMarginView&) = delete;

    // The gutter objects shown beside the line gathered last; handlers add to it.
    QList<TCustomGutterObject*>& LineObjects() { return FLineObjects; }
    // Fills the list for a line and places each object's image; emptying frees the objects
    // a handler made for the line.
    void CollectLineObjects(const TEditModel& Model, const TViewStyle& Style, int Line);
    void ClearLineObjects();
    // Forgets the listed objects without freeing any: the gutter they belong to is going.
    void DropLineObjects() { FLineObjects.clear(); }

    // A paint starts: the line numbers' font is measured again for it.
    void BeginPaint() { FLineNumberStyle.reset(); }
    // The gutter beside a line from Top to Bottom: bands, number, images, fold line and
    // button (Fold: the line's fold state, the last line of the text ending an open fold).
    void PaintLine(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, int Top, int Bottom, int Line,
                   int Fold);
    // The bands between two y values; Line -1 (below the text) takes no line-state colour.
    static void PaintBands(TCanvas& Canvas, const TViewStyle& Style, int Line, int Top, int Bottom);
    // The number of Line; Under: something else stands beside it, so only UnderColor shows it.
    void PaintLineNumber(TCanvas& Canvas, const TEditModel& Model, const TViewStyle& Style, bool Under, int Line,
                         int Top, int Bottom);

private:
    TSyntMemoCore& FOwner;
    QList<TCustomGutterObject*> FLineObjects;
    // The line numbers' font and colours at the paint's resolution, made for the first
    // number a paint draws and kept to its end.
    std::optional<TTextStyle> FLineNumberStyle;
};
