#pragma once
// The pictures of the splash, the About box and the start window, drawn by the program from
// its name and version: no picture files to ship or to lose.

#include <QPixmap>
#include <QString>

// The splash picture, 519 × 364: the name large on a dark blue field.
QPixmap SplashPicture();
// The program picture of the About box's first page, 120 × 120.
QPixmap ProgramPicture();
// The maker's logo of the About box, 140 × 40.
QPixmap MakerLogo();
// The start window's header, Width × 60, with Version beside the name.
QPixmap StartHeader(int Width, const QString& Version);
