#pragma once
// A text view the language services may also write to: one editor update that replaces a
// stretch of the text (one undo step), the caret set back, and the line-break text the
// document uses. The document window implements it.

#include "document/TextView.h"

class ITextEditView : public ITextView {
public:
    // The document's line break ("\r\n", "\n" or "\r").
    virtual QString NewLine() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Replaces Count characters from the 0-based Offset by Text.
    virtual void ReplaceText(int Offset, int Count, const QString& Text) = 0;
    virtual void SetCaretStrPos(int Offset) = 0;
};
