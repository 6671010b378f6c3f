#pragma once
// The images of the main window's list that a document's tab shows: 109 while the text has
// changes not yet saved, 110 otherwise.

#include <QIcon>

class QWidget;

inline constexpr int TabImageModified = 109;
inline constexpr int TabImageSaved = 110;

// The icon of an image index; a null icon for an index the list does not hold.
QIcon MainImage(int ImageIndex);
// Shows the image on the tab that holds `Sheet` (a page of a QTabWidget) and keeps its
// index in the page's "ImageIndex" property, so a tab set rebuilt later can show it again.
void SetTabImage(QWidget* Sheet, int ImageIndex);
