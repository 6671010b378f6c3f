#pragma once
// A text view without an editor: the text, one caret offset, one language key and the
// file's name, for the tools, tests and fuzzers that drive the language services over a
// file or an input.

#include "document/TextView.h"
#include "engine/ecMemoStrings.h"

class PlainTextView : public ITextView {
public:
    TSyntMemoStrings text;
    int caret = 0;
    QString key;
    QString file;

    const TSyntMemoStrings& Lines() const override { return text; }
    int CaretStrPos() const override { return caret; }
    int CaretPosToStrPos(TCaretPos P) const override { return P.X; }
    QString LanguageKeyAt(int) const override { return key; }
    QString FileName() const override { return file; }
    QString Syntax() const override { return key; }
};
