#pragma once
// Lays out markup (HTML, PHP pages, XML) in one pass: tags with a layout rule start or end
// lines and move the indentation, other tags stay inline, text is wrapped after column 80,
// style elements go through the style-sheet formatter and PHP blocks through the PHP
// formatter. Script, pre and textarea content, comments and declarations pass through as
// they are; element and attribute names keep their case in XML and in SVG and MathML.

#include "document/format/HTMLToken.h"
#include "document/format/LumCSSFormatter.h"
#include "document/format/LumPHPFormatter.h"

#include <QString>
#include <vector>

struct THTMLTagsItem {
    QString fTag;
    int fIdent = 0;
    bool fBefore = false;
    bool fAfter = false;
};

class TLumHTMLFormatter {
public:
    TLumHTMLFormatter();

    bool fXML = false;
    // The document's line-break text.
    QString fNewLine = QStringLiteral("\r\n");
    QString fOutput;
    // The style-sheet formatter of style elements, for its one-line switch.
    TLumCSSFormatter& CSS() { return fCSS; }

    void Parse(const QString& Code);
    // The last Parse gave up: its layout grew past MaxOutputSize of the text (fOutput is
    // then empty).
    bool TooLarge() const { return FTooLarge; }

private:
    bool FTooLarge = false;
    TLumCSSFormatter fCSS;
    TLumPHPFormatter fPHP;
    std::vector<THTMLTagsItem> Lista;
    QString fCode;
    qsizetype fLen = 0;
    qsizetype fP = 0;
    int fIdent = 0;
    qsizetype FLastBreak = -1;  // position of the last CR or LF in fOutput
    int FForeignDepth = 0;      // open svg and math elements: their names keep their case

    bool NextToken(THTMLToken& Token);
    qsizetype FindBlockEnd(const QString& Terminator, qsizetype From, bool LineComments, bool BlockComments,
                           bool MarkupComments, bool Strings) const;
    const THTMLTagsItem* FindRule(const QString& Tag) const;
    void LineBreak(int Change, bool AfterForm, bool Keep);
    void Append(const QString& Text);
    void DropBlanks();
    void ApplyChange(int Change);
    void AppendIndent();
    QString FormatTag(const QString& Tag, bool KeepCase) const;
    QString FormatStyle(const QString& Element);
    QString FormatPHP(const QString& Block);
    bool AtLineStart() const;
};
