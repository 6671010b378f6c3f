#pragma once
// Edit boxes, lists and combo boxes of the lexer dialogs show whether they take input by
// their background: the window colour when enabled, the colour of what they sit on (or
// the button face) when not.

#include "platform/Color.h"

class QWidget;

// The window colour for an enabled field, else Disabled.
void SetFieldColor(QWidget* Control, bool Enabled, TColor Disabled);
// Whether a control is such a field (an edit, a list or a combo box).
bool IsInputField(const QWidget* Control);
