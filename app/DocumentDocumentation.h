#pragma once
// The word "Szukaj w dokumentacji" looks up.

#include <QString>

// The selection when it is 1 to 49 characters long; otherwise the run of ASCII letters,
// digits and "_" holding the character just before Caret in Text (empty when that character
// is none of these, or there is none).
QString DocumentationWord(const QString& Selected, const QString& Text, int Caret);
