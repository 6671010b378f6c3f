#pragma once
// Key preview: a form sees every key pressed in any of its controls before the control
// does, so a form-wide key (Escape closing a dialog) works wherever the focus is, even in
// a control that would take the key for itself.

#include <QKeyEvent>

class QWidget;

// A form that wants its keys first. The event arrives ignored; accepting it keeps it from
// the control.
class KeyPreviewForm {
public:
    virtual ~KeyPreviewForm() = default;
    virtual void FormKeyDown(QKeyEvent* event) = 0;
};

// Gives `form` its keys first when it is a KeyPreviewForm; calling it again changes nothing.
// A null form is ignored.
void EnableKeyPreview(QWidget* form);
