#pragma once
// Completion for LaTeX from the vocabulary latex/latex.dat: the control sequences, and the
// values listed for an argument when the caret stands in the braces or square brackets
// after a control sequence.
//
// latex.dat holds one control sequence a line, with its backslash, optionally followed by
// the values of its optional argument in square brackets and those of its mandatory
// argument in braces, each list separated by ",". Lines are used as they stand. The file
// is read at the first request and kept while the document is open.

#include "document/providers/CompletionProvider.h"

#include <QString>
#include <QStringList>

class TLumTEXParser : public CompletionProvider {
public:
    // Context codes of InTag.
    enum : int {
        tcNone = 0,      // not in an argument: control sequences are offered
        tcBraces = 1,    // in the braces after a control sequence
        tcBrackets = 2,  // in the square brackets after a control sequence
    };

    TLumTEXParser(CompletionProviders& lOkno, const QString& lFileName);

    void Change(int Pos, int Count, int LineChange) override;
    void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos) override;
    // The context at the caret (see the codes above); Tag is the control sequence's name
    // without its backslash for tcBraces and tcBrackets.
    int InTag(const ITextView& Edytor, QString& Tag) const;

    const QString& FileName() const { return fFileName; }

private:
    void LoadVocabulary();

    QString fFileName;
    bool fLoaded = false;
    QStringList fListaZnacznikow;
};
