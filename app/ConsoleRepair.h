#pragma once
// Polish letters in program output that reached the console in the wrong code page: UTF-8
// letters read as Windows-1250 ("Ĺ›" for "ś") and code page 852 letters read as
// Windows-1250 ("©" for "ę"). Only for lines that were read through the code page: in a
// line decoded as it was written, "©" is a copyright sign and "ľ" a Slovak letter.
#include <QString>

QString RepairPolishLetters(const QString& Line);
