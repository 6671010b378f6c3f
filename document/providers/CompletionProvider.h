#pragma once
// The contract every language's completion provider keeps with its document window. A
// provider looks at the text around the caret and fills the completion popup's two lists
// of equal length: List[i] is the text inserted when entry i is picked, Display[i] the
// entry's line in the popup's item mark-up. Both lists are cleared first.

#include "engine/CaretPos.h"

#include <QStringList>

class CompletionProviders;
class ITextView;

class CompletionProvider {
public:
    explicit CompletionProvider(CompletionProviders& Owner) : fOkno(Owner) {}
    virtual ~CompletionProvider() = default;
    CompletionProvider(const CompletionProvider&) = delete;
    CompletionProvider& operator=(const CompletionProvider&) = delete;

    // Count characters changed at offset Pos. LineChange (new minus old line count) is
    // passed on by the text store and used by no provider.
    virtual void Change(int Pos, int Count, int LineChange) = 0;
    // aPos is the popup's caret point; the caret itself is read from Edytor.
    virtual void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos) = 0;

protected:
    // The document window's providers, through which a provider reaches its siblings.
    CompletionProviders& fOkno;
};
