#pragma once
// The colour of one point of the desktop, as the screen shows it.

#include "platform/Color.h"

#include <QPoint>
#include <QString>

#include <optional>

// Whether the desktop lets a program read its pixels (not under Wayland, nor without a screen).
bool ScreenColorAvailable();
// Nothing where the desktop reports no picture for the point.
std::optional<TColor> ScreenColorAt(QPoint Global);
