#pragma once
// The texts of the status bar's panels, built from a document's values.

#include "engine/CaretPos.h"

#include <QString>

class IDocumentView;
class TSyntMemoStrings;

// "  column:line [offset in decimal and hexadecimal]", column and line counted from 1.
QString CaretPanelText(TCaretPos Caret, int Offset);
// The character just before the caret offset: "[ą] 261 $105", "[ ] 10 $a" for a line
// break, "---" at the start of the text (or past its end). A character outside the basic
// plane is shown whole, with its code point.
QString CharBeforeCaretText(const TSyntMemoStrings& Lines, int Offset);
// The lexer's name without "&", and of a "group::name" the part after the first "::", in its
// Polish caption where it has one; "---" without a lexer.
QString LexerPanelText(const QString& LexerName);
// "CR NL (Win)", "CR (Mac)", "NL (Unix)" or "Domyślny".
QString LineBreakText(int TextFormat);
// The document's own message: its selection, or its size and shown name (a password in an
// FTP URL masked), with the search-highlight count and the multi-replace state.
QString DocumentMessage(const IDocumentView& Document);
