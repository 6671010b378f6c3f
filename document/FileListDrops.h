#pragma once
// Items dragged from the main window's file browser list onto a document's editor open as a
// double click on the list opens them. The list lives above this layer: the main window
// registers what such a drop does, and each document's editor is connected at its creation.

#include <functional>

class TSyntMemoCore;

// What a drop from the list does (the list acts on its selected item); empty: nothing.
void RegisterFileListDrop(std::function<void()> Handler);
// Accepts drags from the list on Core and runs the registered action when one is dropped.
// Text dragged in keeps the editor's own handling; files from other programs go on to the
// main window, which opens them.
void ConnectFileListDrops(TSyntMemoCore& Core);
