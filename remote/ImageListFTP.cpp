/*
 * Maps a button's number to a standard icon of the application's current style, asked for anew at
 * each call.
 */
#include "remote/ImageListFTP.h"

#include <QApplication>
#include <QStyle>

QIcon ImageListFTP(int index)
{
    // The style comes from QApplication, which must exist before the call.
    QStyle* style = QApplication::style();
    switch (index) {
    case 1: return style->standardIcon(QStyle::SP_DialogCloseButton);
    case 2: return style->standardIcon(QStyle::SP_ArrowDown);
    case 3: return style->standardIcon(QStyle::SP_ArrowUp);
    case 4: return style->standardIcon(QStyle::SP_TrashIcon);
    case 5: return style->standardIcon(QStyle::SP_FileDialogToParent);
    case 7: return style->standardIcon(QStyle::SP_FileDialogNewFolder);
    case 8: return style->standardIcon(QStyle::SP_BrowserReload);
    default: return {};
    }
}
