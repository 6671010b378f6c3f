#pragma once
// The XML well-formedness test of the background check and of the main window's XML
// analysis command.

#include <QString>

class TLumMicrosoftAnaliseXML {
public:
    // Empty when Text is well-formed XML, else the first error: the parser's reason, CR LF,
    // "Line: N", CR LF and the first 40 characters of line N of Text. Never reads anything
    // but Text: no DTD, no external entity, no network. Safe on any thread.
    static QString AnaliseXML(const QString& Text);
};
