#pragma once
// Lays out a style sheet: one selector group per line, declaration blocks with one
// declaration per line (or all on one line, by the "FormatCSSLine" switch), nested rule
// blocks one level deeper, comments on their own lines where they stood on their own.
// Strings, comments and parenthesised values ("url(data:...;...)") pass through whole.

#include "document/format/HTMLToken.h"

#include <QString>
#include <optional>

class TLumCSSFormatter {
public:
    // The line-break text, set by the caller before Parse: the document's line break,
    // followed by the indentation of the surrounding markup when there is one.
    QString fNewLine = QStringLiteral("\r\n");
    QString fOutput;
    // Declarations on one line; unset, the switch Functions/FormatCSSLine of the settings
    // store decides (off when absent).
    std::optional<bool> OneLine;

    void Parse(const QString& Code);

private:
    QString fCode;
    qsizetype fLen = 0;
    qsizetype fP = 0;
    QString FBreak;
    QString FIndent;
    bool FOneLine = false;

    bool NextToken(THTMLToken& Token);
    QString FormatBlock(const QString& Block, int Level) const;
    void NewLine();
    bool AtLineStart() const;
};
