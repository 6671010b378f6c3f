#pragma once
// The family of the fixed font file the pixel tests paint with, loaded once per process.

#include <QFontDatabase>
#include <QString>

inline QString TestFamily()
{
    static const int id = QFontDatabase::addApplicationFont(QStringLiteral(TALDRIX_TEST_FONT));
    return QFontDatabase::applicationFontFamilies(id).value(0);
}
