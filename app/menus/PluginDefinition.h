#pragma once
// The menus and toolbars a definition file describes (the shipped menu files and every
// plug-in's plugin.xml), read into plain values before any widget is made, so a broken or
// hostile file can be read, checked and fuzzed without a window.

#include "platform/ShortCut.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class IXMLNode;

struct MenuEntryDefinition {
    QString caption;  // "-" is a separator; also the key an entry merges with an existing item by
    int icon = -1;    // index into the window's picture list; -1 for none
    TShortCut shortCut = scNone;
    QString command;  // empty when the entry names nothing to run
    int position = -1;
    QString visibled;  // condition lists, as written
    QString enabled;
    QString owner;  // of a top-level entry: the popup menu it belongs to
    // Set when the file gives the entry child entries; they may have been cut by the depth limit.
    bool hasChildren = false;
    QList<MenuEntryDefinition> children;
};

struct ToolbarItemDefinition {
    QString caption;
    int icon = -1;
    TShortCut shortCut = scNone;
    // The item's command, "^^" and its caption: the button's tool tip is what follows "^^".
    QString command;
    int position = -1;
    QString visibled;
    QString enabled;
    bool hasMenu = false;
    QList<MenuEntryDefinition> menu;  // the button's drop-down menu
};

struct ToolbarDefinition {
    QString owner = QStringLiteral("toolBarHome");
    QString caption;
    QString visibled;
    QString enabled;
    bool texImages = false;  // imagelist="imagelisttex"
    QList<ToolbarItemDefinition> items;
};

struct PluginDefinition {
    QString fileName;
    QList<MenuEntryDefinition> menus;
    QList<ToolbarDefinition> toolbars;
    // What was left out of the file, for the log.
    QStringList problems;
};

// What reading needs from outside: the placeholders of a menu entry's "open" target and
// whether that target exists ("ifexists").
struct DefinitionEnvironment {
    std::function<QString(const QString&)> expandOpen;
    std::function<bool(const QString&)> exists;
};

// Menus nested deeper than this are left out: no one builds such menus by hand, and a
// file with thousands of levels would otherwise make as many nested windows.
inline constexpr int MaxMenuDepth = 16;

// Reads the definitions under the root element of a file; Root may be null (an empty file).
PluginDefinition ReadPluginDefinition(const IXMLNode* Root, const QString& FileName, const DefinitionEnvironment& Env);
// The same from the text of a file; raises the XML reader's error.
PluginDefinition ParsePluginDefinition(const QString& Text, const QString& FileName, const DefinitionEnvironment& Env);

// The command of an entry: "[file][src]" and the first of "%" + function, code,
// "insert:" + text (its ":" written as "˙" so the command is not split there), "open:" + target;
// empty when the entry has none of them.
QString DefinitionCommand(const QString& FileName, const QString& Src, const QString& Function, const QString& Code,
                          const QString& Insert, const QString& Open);
