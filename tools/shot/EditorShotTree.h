#pragma once
// The editor picture's "--tree": the syntax tree view beside the editor, following it.

class QWidget;
class TSyntaxMemo;

// The editor alone without --tree; else a window holding the tree view and the editor.
QWidget* WithSyntaxTree(TSyntaxMemo* memo);
