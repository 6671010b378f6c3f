#pragma once
// The windows taldrix-shot can show: each builds its window with fixture content (from
// FILE when the window shows a file) and returns it shown, ready to be grabbed.

#include <QString>

class QWidget;

QWidget* GotoLineShot(const QString& file);
