/*
 * Maps a stored cursor id to its Qt shape, giving none for ids it lacks, so callers unset the
 * cursor.
 */
#include "platform/Cursors.h"

std::optional<Qt::CursorShape> CursorShape(TCursor Cursor)
{
    switch (Cursor) {
    case crArrow: return Qt::ArrowCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return std::nullopt;
    }
}
