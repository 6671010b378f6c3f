#pragma once
// Whether a file's bytes read as text in an 8-bit code page. One characteristic byte of a
// character set cannot tell the sets apart: the same codes are common letters in Czech
// Windows-1250 text and in KOI8-R, and a Russian Windows-1251 file is all letters in KOI8-R
// too, only with the case turned round. Text read in the wrong code page gives itself away
// in its high bytes: symbols or control codes where letters should be, a Cyrillic letter
// inside a word of Latin letters, capitals in the middle of words, or capitals for almost
// every letter.

#include <QByteArray>
#include <optional>

// How many of the high bytes (0x80–0xFF) of Bytes look wrong when read in CodePage, and how
// many high bytes there are. Empty when the code page cannot be judged here: the system's
// (0), a multi-byte one, or one the converters do not know.
struct TextMisfits {
    qint64 HighBytes = 0;
    qint64 Misfits = 0;
};
std::optional<TextMisfits> CountMisfits(const QByteArray& Bytes, int CodePage);

// Plausible text in CodePage: few misfits among the high bytes (none at all is needed of a
// text with only a few of them). Empty when the code page cannot be judged.
std::optional<bool> IsPlausibleText(const QByteArray& Bytes, int CodePage);
