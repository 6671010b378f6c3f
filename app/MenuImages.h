#pragma once
// The two picture lists the definition files' "icon" indexes point into: the main list
// (the main tool bar's pictures, with the HTML snippets' pictures from 10 on) and the TeX list
// of toolbars with imagelist="imagelisttex". The program draws them itself.

#include <QIcon>

// The picture at Index of the TeX list or the main list; an empty icon outside the list.
QIcon DefinitionImage(int Index, bool TeX);
// What the picture at Index shows, in a word (the element it writes, the command it runs);
// empty outside the list.
QString DefinitionImageName(int Index, bool TeX);
// The index of the picture named Name; -1 when there is none.
int DefinitionImageIndex(const QString& Name, bool TeX);
