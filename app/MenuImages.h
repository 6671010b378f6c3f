#pragma once
// The two picture lists the definition files' "icon" indexes point into: the main list
// (the main tool bar's pictures, then the pictures of the HTML snippets) and the TeX list
// of toolbars with imagelist="imagelisttex". The program draws them itself.

#include <QIcon>

// The picture at Index of the TeX list or the main list; an empty icon outside the list.
QIcon DefinitionImage(int Index, bool TeX);
