#pragma once
// The formatting command of a document window: formats the whole text by the document's
// language and writes back only the changed tail, in one editor update, with the caret
// put back at its offset. A result that the check reads differently from the document is
// never written.

#include "document/format/LumCSSFormatter.h"
#include "document/format/LumHTMLFormatter.h"

#include <QString>

class ITextEditView;

class TLumFormatter {
public:
    explicit TLumFormatter(ITextEditView& View);

    // TooLarge: the layout would grow far beyond the text (nesting no real document has),
    // or the memory for it ran out; the text stays as it is.
    enum class Outcome { Changed, Unchanged, Unsupported, Refused, TooLarge };

    // Formats the view's text in place; messages go through the main window's services.
    Outcome ParseDocument();

    // Formats `Code` of the language `Syntax` with the line break `NewLine`; `Result` gets
    // the new text unless the language has no formatter or the check finds a difference.
    Outcome FormatText(const QString& Syntax, const QString& Code, const QString& NewLine, QString& Result);

    TLumCSSFormatter& CSS() { return fCSS; }
    TLumHTMLFormatter& HTML() { return fHTML; }

private:
    Outcome Format(const QString& Syntax, const QString& Code, const QString& NewLine, QString& Result);

    ITextEditView& fOkno;
    TLumHTMLFormatter fHTML;
    TLumCSSFormatter fCSS;
    QString fCode;
    int fPos = 0;
};

// The messages of the command.
namespace FormatterMessages {
QString Unsupported();
QString Refused();
QString TooLarge();
}  // namespace FormatterMessages
