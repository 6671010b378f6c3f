#pragma once
// The six completion providers of one document window, one per language. The providers
// reach each other through it: the HTML provider hands style attributes, scripts and PHP
// code over to the CSS, JavaScript and PHP providers of the same document.
//
// Which provider serves a request depends on the language key at the caret: "html",
// "php" and "javascript" go through the HTML provider (which hands over by the lexer in
// force at the caret), "css" to the CSS provider, "xml" and "latex" to theirs.

#include "engine/CaretPos.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CompletionProvider;
class ITextView;
class TLumCSSParser;
class TLumHTMLParser;
class TLumJSParser;
class TLumPHPParser;
class TLumTEXParser;
class TLumXMLParser;

class CompletionProviders {
public:
    // The vocabularies are read from ProgramFolder's data/sfiles/.
    explicit CompletionProviders(const QString& ProgramFolder);
    ~CompletionProviders();
    CompletionProviders(const CompletionProviders&) = delete;
    CompletionProviders& operator=(const CompletionProviders&) = delete;

    TLumHTMLParser& HTMLParser() const { return *FHTML; }
    TLumCSSParser& CSSParser() const { return *FCSS; }
    TLumJSParser* JSParser() const { return FJS.get(); }
    TLumPHPParser* PHPParser() const { return FPHP.get(); }
    TLumXMLParser* XMLParser() const { return FXML.get(); }
    TLumTEXParser* TEXParser() const { return FTEX.get(); }

    // The providers a change of the text with the language key Key at the caret concerns, in
    // the order they are told: inside a web page the HTML provider first, as the others read
    // the regions it found. The LaTeX provider reads its whole text each time and is never told.
    std::vector<CompletionProvider*> ChangeTargets(const QString& Key) const;
    // Tells those providers of the change.
    void Change(const QString& Key, int Pos, int Count, int LineChange);
    // Fills the completion lists for the language key Key at the caret; a key no provider
    // serves leaves both lists empty.
    void GetData(const QString& Key, const ITextView& Edytor, QStringList& List, QStringList& Display,
                 TCaretPos aPos);

private:
    std::unique_ptr<TLumHTMLParser> FHTML;
    std::unique_ptr<TLumCSSParser> FCSS;
    std::unique_ptr<TLumJSParser> FJS;
    std::unique_ptr<TLumPHPParser> FPHP;
    std::unique_ptr<TLumXMLParser> FXML;
    std::unique_ptr<TLumTEXParser> FTEX;
};
