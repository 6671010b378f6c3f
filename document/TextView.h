#pragma once
// What the language services see of a document window: its text, its caret, its file and
// the language in force at any place of the text. The document window implements it; the
// services keep no pointer to the window's widgets and so run and test without them.

#include "engine/CaretPos.h"

#include <QString>

class TSyntMemoStrings;

class ITextView {
public:
    virtual ~ITextView() = default;

    // The document's text store (1-based Chars and SubString, TextLength).
    virtual const TSyntMemoStrings& Lines() const = 0;
    // The caret as an offset: the number of characters before it.
    virtual int CaretStrPos() const = 0;
    virtual int CaretPosToStrPos(TCaretPos P) const = 0;
    // The short language key ("html", "php", "css", "javascript", ...) of the lexer in force
    // at Offset, an embedded one counting; empty when the document has no analysis.
    virtual QString LanguageKeyAt(int Offset) const = 0;
    // The file that holds the text; empty for a new document.
    virtual QString FileName() const = 0;
    // The language key of the document's own lexer; empty without one.
    virtual QString Syntax() const = 0;
    // The open project's home file when the project compiles it as its main file; empty
    // otherwise (no project, or one without that setting).
    virtual QString ProjectHome() const { return {}; }
};
