#pragma once
// The main window's picture list as the documents' gutters draw from it: the pictures of
// bookmarks 0 to 9 at 161 to 170, drawn by the program itself. The other places of the list
// are empty here; the windows that show those pictures draw them as icons of their own.

#include <memory>

class TImageList;

inline constexpr int BookmarkImageFirst = 161;

std::unique_ptr<TImageList> NewMainImageList();
