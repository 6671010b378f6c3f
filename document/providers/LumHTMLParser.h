#pragma once
// Completion for HTML: tag names, the attributes of a tag and the values of an attribute
// from the vocabulary html.ini (a section per tag, a key per attribute, its values
// separated by ";"), and the tag context at the caret, which the document window's
// refresh timer also asks for. It collects the id and class values of the document for
// the CSS provider's selectors.

#include "document/providers/CompletionProvider.h"
#include "document/providers/VocabularyFile.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TLumHTMLParser : public CompletionProvider {
public:
    TLumHTMLParser(CompletionProviders& lOkno, const QString& lFileName);

    // Widens the window of changed text that the next Parse scans.
    void Change(int Pos, int Count, int LineChange) override;
    void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos) override;

    // The tag context at the caret. True when the caret stands inside an opening tag; Tag
    // is then its name (empty while the caret is in the name or the tag has no blank
    // before its end), Prop the attribute whose value holds the caret (empty at a name
    // position; Val then holds the value of the attribute whose name holds the caret).
    // Outside a tag, Tag is "<" and the name of the tag before the caret, "<?php" or
    // "<javascript>" in embedded code, or empty.
    bool InTag(const ITextView& Edytor, QString& Tag, QString& Prop, QString& Val);
    // The value of attribute Prop in the tag text Tag; the attribute's own name when it
    // has no value; empty when the tag has no such attribute.
    static QString getProp(const QString& Tag, const QString& Prop);
    // Brings the id and class lists up to date with the changes reported since the last
    // scan (the whole document the first time).
    void Parse(const ITextView& Edytor);

    const QString& FileName() const { return fFileName; }
    // The tag text (from "<" to its delimiter) found by the last InTag inside a tag.
    const QString& lastTag() const { return flastTag; }
    const QStringList& ListaID() const { return fListaID; }
    const QStringList& ListaCLASS() const { return fListaCLASS; }
    // Set: the next Parse scans the whole document again.
    bool FirstRun() const { return fFirstRun; }
    void SetFirstRun(bool Value) { fFirstRun = Value; }

private:
    void LoadTags();
    void CollectAttributes(QStringView TagText);
    static void AddOnce(QStringList& List, QSet<QString>& Seen, const QString& Value);

    QString fFileName;
    VocabularyFile fVocabulary;
    bool fLoaded = false;
    QStringList fListaZnacznikow;
    int fStartChange = 999999999;
    int fEndChange = 0;
    bool fFirstRun = true;
    QString flastTag;
    QStringList fListaID;
    QStringList fListaCLASS;
    // Case-folded members of the two lists, so a large document's values are checked for
    // duplicates without a walk through the list.
    QSet<QString> fSeenID;
    QSet<QString> fSeenCLASS;
};
