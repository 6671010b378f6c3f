#pragma once
// Giving a key back to the window's shortcuts: a control that held a key back (waiting for
// the rest of a key sequence of its own) lets the window's action have it after all.

#include "platform/ShortCut.h"

class QWidget;

// Runs the enabled action of Focus's window that Key would have run had the focused control
// not taken it. True when an action ran.
bool RunWindowShortcut(QWidget* Focus, TShortCut Key);
