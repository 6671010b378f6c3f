#pragma once
// What the colour palette puts into a document, and how it reads the colours typed into its
// fields. No widgets.

#include "platform/Color.h"

#include <QString>

#include <optional>

// "#rrggbb" in lower case; in a "latex" document "\textcolor[rgb]{r,g,b}" with each channel
// divided by 255 and written with two decimals.
QString PaletteInsertionText(TColor Color, const QString& LexerName);

struct TPaletteReplacement {
    QString Text;          // takes the selection's place
    bool CaretBack = false;  // the caret goes one character back, between the last two braces
};

// The selection's replacement: an HTML code in place of a selection that is empty or starts
// with "#", else the six digits alone (the selection was a code without its hash); in a LaTeX
// document the command with the selection in braces after it.
TPaletteReplacement PaletteReplacement(const QString& Selection, TColor Color, const QString& LexerName);

// The hex field's text: six hex digits, or seven of which the first is dropped (normally the
// hash), in any case; nothing for anything else.
std::optional<TColor> PaletteHexColor(const QString& Text);
