#pragma once
// Completion for XML without a vocabulary file: the tags, attributes and attribute values
// the document itself holds are learned as it is scanned and offered back. It also gives
// the element path at the caret, shown below the editor of XML documents. The value of a
// style attribute goes to the CSS provider.

#include "document/providers/CompletionProvider.h"
#include "document/providers/XmlElementPath.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class ITextView;

// An attribute seen on a tag, with the values seen for it in order of first appearance;
// values that differ only in case count as one, the first spelling kept.
class TLumAtrybut {
public:
    explicit TLumAtrybut(QString lName) : Name(std::move(lName)) {}
    void AddValue(const QString& Value);

    QString Name;
    QStringList Values;

private:
    QSet<QString> FFolded;
};

// A tag seen in the document with the attributes seen on it, in order of first appearance.
class TLumZnacznik {
public:
    explicit TLumZnacznik(QString lTag) : Tag(std::move(lTag)) {}
    // The attribute of that exact name, added at the end when missing.
    TLumAtrybut& AddAtribute(const QString& Name);
    TLumAtrybut* FindAtrybut(const QString& Name);

    QString Tag;
    std::vector<TLumAtrybut> Atrybuty;

private:
    QHash<QString, qsizetype> FIndex;
};

class TLumXMLParser : public CompletionProvider {
public:
    explicit TLumXMLParser(CompletionProviders& lOkno);

    // Widens the window of changed text that the next scan reads; a negative Pos means
    // the whole text was replaced.
    void Change(int Pos, int Count, int LineChange) override;
    void GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos) override;

    // The tag context at the caret, read as the HTML provider reads it inside a tag;
    // outside a tag the result is false and Tag empty.
    bool InTag(const ITextView& Edytor, QString& Tag, QString& Prop, QString& Val);
    // The elements open at the caret, outermost first, each in bold and separated by
    // " :: "; empty inside a comment or CDATA section and outside every element.
    QString GetPath(const ITextView& Edytor) const;

    // Learns from the text changed since the last scan (all of it the first time).
    void ScanDocument(const ITextView& Edytor);
    TLumZnacznik* FindTag(const QString& Name);
    const std::vector<TLumZnacznik>& Znaczniki() const { return fZnaczniki; }
    bool FirstRun() const { return FFirstRun; }

private:
    void CollectTag(QStringView TagText);

    std::vector<TLumZnacznik> fZnaczniki;
    QHash<QString, qsizetype> FIndex;
    int fStartChange = 999999999;
    int fEndChange = 0;
    bool FFirstRun = true;
    mutable XmlElementPath fPath;
};
