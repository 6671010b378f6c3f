/*
 * Builds the providers of one document from a program folder and routes text changes and
 * completion requests to them by language key. A change can reach several providers, while a
 * request goes to at most one, which may pass it on through the reference to this object that it
 * was given. A key that matches no branch leads to no provider.
 */
#include "document/providers/CompletionProviders.h"

#include "document/TextView.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/LumHTMLParser.h"
#include "document/providers/LumJSParser.h"
#include "document/providers/LumPHPParser.h"
#include "document/providers/LumTEXParser.h"
#include "document/providers/LumXMLParser.h"

#include <QDir>

// Each provider receives *this while the members assigned after it are still null, so a provider's
// constructor may store the reference but must not reach for its siblings.
CompletionProviders::CompletionProviders(const QString& ProgramFolder)
{
    const QDir folder(ProgramFolder);
    const QString html = folder.filePath(QStringLiteral("data/sfiles/html/html.ini"));
    FHTML = std::make_unique<TLumHTMLParser>(*this, html);
    FCSS = std::make_unique<TLumCSSParser>(*this, folder.filePath(QStringLiteral("data/sfiles/css/css.ini")), html);
    FJS = std::make_unique<TLumJSParser>(*this, folder.filePath(QStringLiteral("data/sfiles/js/data.ini")));
    FPHP = std::make_unique<TLumPHPParser>(*this, folder.filePath(QStringLiteral("data/sfiles/php/system.php")));
    FXML = std::make_unique<TLumXMLParser>(*this);
    FTEX = std::make_unique<TLumTEXParser>(*this, folder.filePath(QStringLiteral("data/sfiles/latex/latex.dat")));
}

// Defined here because the header only declares the provider classes, and unique_ptr needs their
// full types to delete them.
CompletionProviders::~CompletionProviders() = default;

std::vector<CompletionProvider*> CompletionProviders::ChangeTargets(const QString& Key) const
{
    if (Key == u"html" || Key == u"php" || Key == u"javascript") {
        std::vector<CompletionProvider*> targets{FHTML.get()};
        if (FPHP)
            targets.push_back(FPHP.get());
        targets.push_back(FCSS.get());
        targets.push_back(FJS.get());
        return targets;
    }
    if (Key == u"css")
        return {FCSS.get()};
    if (Key == u"xml")
        return {FXML.get()};
    return {};
}

void CompletionProviders::Change(const QString& Key, int Pos, int Count, int LineChange)
{
    for (CompletionProvider* provider : ChangeTargets(Key))
        provider->Change(Pos, Count, LineChange);
}

void CompletionProviders::GetData(const QString& Key, const ITextView& Edytor, QStringList& List,
                                  QStringList& Display, TCaretPos aPos)
{
    // Cleared here as well, since a key without a provider calls nothing that would empty the
    // lists.
    List.clear();
    Display.clear();
    if (Key == u"latex") {
        FTEX->GetData(Edytor, List, Display, aPos);
    } else if (Key == u"xml") {
        FXML->GetData(Edytor, List, Display, aPos);
    } else if (Key == u"html" || Key == u"php" || Key == u"javascript") {
        FHTML->GetData(Edytor, List, Display, aPos);
    } else if (Key == u"css") {
        FCSS->GetData(Edytor, List, Display, aPos, false);
    }
}
