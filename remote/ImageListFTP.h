#pragma once
// The images of the FTP tool bars, by the numbers the buttons use: 1 disconnect,
// 2 download, 3 upload, 4 delete, 5 up, 7 new folder, 8 refresh. Drawn by the desktop
// style, so they match the rest of the program; any other number gives no image.

#include <QIcon>

QIcon ImageListFTP(int index);
