#pragma once
// Completion for style sheets: selectors (the document's ids and classes, which the HTML
// provider collects, and the tag names of html.ini), property names (the sections of
// css.ini) and property values (a section's key "values", separated by ";"). It serves
// CSS documents and regions, and the value of a style attribute that the HTML provider
// hands over in inline-style mode.

#include "document/providers/CompletionProvider.h"
#include "document/providers/VocabularyFile.h"

#include <QString>
#include <QStringList>

class TLumCSSParser : public CompletionProvider {
public:
    // Context codes of InCSS.
    enum : int {
        csNone = 0,       // outside a block, where a new selector may start
        csSelector = 1,   // in a selector with selector text at or before the caret
        csProperty = 2,   // in a block at a property-name position
        csPropName = 3,   // in the name of a property whose ":" follows the caret
        csValue = 4,      // in a property's value
    };

    TLumCSSParser(CompletionProviders& lOkno, const QString& lFileNameCSS, const QString& lFileNameHTML);

    void Change(int Pos, int Count, int LineChange) override;
    // A style sheet's completion (not inline).
    void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos) override;
    void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos,
                 bool InLineStyle);

    // The context at the caret (see the codes above); Prop and Val are the declaration the
    // caret is in, Tag is "X" inside a block. With InLineStyle the text between the quotes
    // around the caret is the block. GenALL also sets lastBlock and lastDesc.
    int InCSS(const ITextView& Edytor, QString& Tag, QString& Prop, QString& Val, bool InLineStyle, bool GenALL);

    // From the last InCSS with GenALL inside a block: the block from "{" to "}", and the
    // last selector word before it.
    const QString& lastBlock() const { return fLastBlock; }
    const QString& lastDesc() const { return fLastDesc; }

private:
    void LoadVocabulary();

    QString fFileNameCSS;
    QString fFileNameHTML;
    VocabularyFile fCSS;
    bool fLoaded = false;
    QStringList fListaZnacznikow;
    QStringList fListaWlasciwosci;
    QString fLastBlock;
    QString fLastDesc;
};
