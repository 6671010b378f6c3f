#pragma once
// Mouse cursors as stored settings and published properties name them: a signed 16-bit
// id, 0 for "whatever the parent shows" and negative numbers for the stock shapes, and
// the Qt shape each one shows as.

#include <QtGlobal>
#include <optional>

using TCursor = qint16;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crHandPoint = -21;

// The shape to show; none for crDefault and for ids without a shape here, which show the
// parent's cursor (the widget's cursor is unset).
std::optional<Qt::CursorShape> CursorShape(TCursor Cursor);
