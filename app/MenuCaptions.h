#pragma once
// The Polish captions of the main window's menus and of the editor actions it puts on them:
// one table, so a word is chosen once and every menu, tool button and pop-up that shows
// the item says the same. The editor's command table keeps its own English names for the
// key-map editor; they never reach a menu of the window.

#include <QList>
#include <QString>
#include <QStringView>

struct MenuCaption {
    // The object name of the action or menu.
    const char* name;
    // "&" marks the accelerator letter; for the numbered bookmark actions "%d" takes the
    // number (the action's base caption).
    const char* caption;
    // The editor command the item runs, 0 for none.
    int command;
};

const QList<MenuCaption>& MenuCaptions();

// The caption of the item named Name; empty when the table has none.
QString MenuCaptionOf(QStringView Name);

// The caption of the item that runs editor command Command (a bookmark command with its
// number in place); empty when no item runs it.
QString CommandCaption(int Command);
