#pragma once
// Whether a loaded text is the content of a program, an image or an archive rather than
// text: such a file opens protected, and a save must give back the bytes it had.

#include <QStringView>

// A NUL character anywhere, or control characters (other than tab, the line breaks, form
// feed, vertical tab, backspace and escape, which text files do hold) making up more than a
// tenth of the first 64 Ki characters.
bool TextLooksBinary(QStringView Text);
