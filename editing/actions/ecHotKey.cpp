#include "editing/actions/ecHotKey.h"

#include <QKeyEvent>

TecHotKey::TecHotKey(QWidget* parent) : QLineEdit(parent)
{
    // Only key presses change the box: no typing through an input method, no pasting, no
    // dropped text, so the text always is the shortcut text of HotKey.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

void TecHotKey::SetHotKey(TShortCut Value)
{
    FHotKey = Value;
    setText(ShortCutToText(Value));
}

bool TecHotKey::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The key is meant for the box, not for a window action that has it.
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Straight to the capture: the widget's own handling would turn Tab into a focus
        // move before any key handler saw it.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    default:
        return QLineEdit::event(event);
    }
}

void TecHotKey::keyPressEvent(QKeyEvent* event)
{
    // A lone modifier (and a key without a code of its own) leaves the last key in place:
    // the user is still on the way to the key he means.
    if (const TShortCut key = ShortCutFromKeyEvent(*event))
        SetHotKey(key);
    // Consumed in any case: Enter and Escape must not reach the dialog's buttons.
    event->accept();
}

void TecHotKey::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
