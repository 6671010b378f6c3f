#pragma once

#include <QString>

#include <optional>

// What the window's "select around the caret" commands pick in a text, without an editor:
// the sentence, the tag, the tag block and the bracketed text around a caret. The line and
// the word come from the editor control itself, which knows its line breaks and word
// characters.
enum class SelectAroundKind { Sentence = 2, Tag = 3, TagBlock = 4, Brackets = 5 };

struct SelectedRange {
    int start = 0;
    int length = 0;
    bool operator==(const SelectedRange&) const = default;
};

// The range around Caret (a character offset, clamped into the text) for Kind, always
// inside Text; none when nothing around the caret fits.
std::optional<SelectedRange> SelectAround(const QString& Text, int Caret, SelectAroundKind Kind);
