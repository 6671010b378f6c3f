#pragma once
// The glyphs of the buttons that edit a list of lexer items (add, delete, move, switch off,
// import), drawn here so that they match at any scale.

#include <QIcon>

enum class TListButton { New, Delete, DeleteAll, MoveUp, MoveDown, Disable, Import };

QIcon ListButtonIcon(TListButton Button);
