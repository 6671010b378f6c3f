#pragma once
// Pictures the program draws itself instead of shipping image files: drawn on a 16×16
// grid, and again at twice that size for dense screens.

#include <QIcon>

#include <functional>

class QPainter;

// A picture drawn on a 16×16 grid by Draw, at that size and at twice it.
QIcon DrawnIcon(const std::function<void(QPainter&)>& Draw);
