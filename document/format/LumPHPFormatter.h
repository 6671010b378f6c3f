#pragma once
// Lays out the code of one PHP block: braces on their own lines with two blanks of
// indentation per level, one statement per line, one empty line where the code had any.
// Strings, comments and here-documents pass through whole; words that stood apart stay
// apart.

#include "document/format/HTMLToken.h"

#include <QString>

class TLumPHPFormatter {
public:
    // The line-break text, set by the caller before Parse: the document's line break,
    // followed by the indentation of the surrounding markup when there is one.
    QString fNewLine = QStringLiteral("\r\n");
    QString fOutput;

    // Takes the code of a block without its "<?php" and "?>".
    void Parse(const QString& Code);

private:
    QString fCode;
    qsizetype fLen = 0;
    qsizetype fP = 0;
    int fIdent = 2;
    QString FBreak;
    QString FIndent;

    bool NextToken(THTMLToken& Token);
    void LineBreak();
    bool AtLineStart() const;
};
