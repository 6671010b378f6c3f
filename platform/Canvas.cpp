/*
 * Holds the canvas code that needs no device: unscaled image drawing and the saved-state stack.
 */
#include "platform/Canvas.h"

#include <QImage>

void TCanvas::DrawImage(QPoint At, const QImage& Image)
{
    DrawImage(QRect(At, Image.size()), Image);
}

void DevicelessCanvas::Save()
{
    FSaved.push_back(FState);
}

void DevicelessCanvas::Restore()
{
    if (FSaved.empty())
        return;
    FState = std::move(FSaved.back());
    FSaved.pop_back();
}

void DevicelessCanvas::IntersectClip(const QRect& Rect)
{
    // No clip means unbounded, so the first rectangle becomes the clip.
    FState.clip = FState.clip ? FState.clip->intersected(Rect) : Rect.normalized();
}
