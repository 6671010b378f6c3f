#pragma once
// Joining the selected lines with a separator and splitting a selected text at one: the
// text that replaces the selection, or nothing when the selection is to stay as it is.

#include "engine/ecMemoStrings.h"

#include <QString>
#include <optional>

// Text with every LineBreak replaced by Separator; nothing for an empty text or separator.
std::optional<QString> JoinLines(const QString& Text, const QString& LineBreak, const QString& Separator);

// The pieces of Text between separators, each ending with LineBreak, the document's
// (adjacent separators give an empty line; an empty piece after the last one gives none);
// nothing for an empty text or separator.
std::optional<QString> SplitLines(const QString& Text, const QString& Separator, const QString& LineBreak);
