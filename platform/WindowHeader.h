#pragma once
// The white band at the top of the program's tool windows: a bold title over a line that says
// what the window is for, and the sunken rule below it. The caller lays out both frames.

#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QWidget;

struct WindowHeader {
    QFrame* band = nullptr;  // "pNaglowek", holding the two labels
    QLabel* title = nullptr;  // "lNaglowek"
    QLabel* subtitle = nullptr;  // "lPodtytul"
    QFrame* rule = nullptr;
};

WindowHeader MakeWindowHeader(QWidget* parent, const QString& title, const QString& subtitle);

// Lays a tool window out under its header: the band and the rule across the top, and below
// them body with the windows' common margins (top above its first widget); body stretches.
void LayOutBelowHeader(QWidget* window, const WindowHeader& header, QBoxLayout* body, int top = 8);
