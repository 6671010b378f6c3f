#include "platform/Canvas.h"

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
    FState.clip = FState.clip ? FState.clip->intersected(Rect) : Rect.normalized();
}
