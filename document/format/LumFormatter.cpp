/*
 * Formats a text and lets the result through only after comparing it with the source.
 * ParseDocument takes text, caret, syntax and line break from the view and passes them to
 * FormatText, which wraps Format so that exhausted memory becomes an ordinary outcome. Format
 * picks the style sheet or the markup formatter by the syntax name, sets it up before its Parse,
 * and has FormatCheck compare source and output. ParseDocument answers the failures with a message
 * and touches the editor for a Changed result alone.
 */
#include "document/format/LumFormatter.h"

#include "document/TextEditView.h"
#include "document/format/FormatCheck.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppServices.h"

#include <new>

namespace FormatterMessages {

QString Unsupported()
{
    return QStringLiteral("Formatowanie dokumentów tego typu nie jest jeszcze obsługiwane.");
}

QString TooLarge()
{
    return QStringLiteral("Nie sformatowano dokumentu: jego zagnieżdżenie jest tak głębokie, że sformatowany tekst "
                          "byłby wielokrotnie większy od niego. Dokument pozostał bez zmian.");
}

QString Refused()
{
    return QStringLiteral("Nie sformatowano dokumentu: wynik różniłby się od niego nie tylko układem tekstu. "
                          "Dokument pozostał bez zmian.");
}

}  // namespace FormatterMessages

namespace {

// A document that ended its last line keeps doing so.
void KeepLastBreak(const QString& Code, const QString& NewLine, QString& Result)
{
    if (!Code.isEmpty() && FormatChars::IsBreak(Code.back())) {
        // Blanks go first, so a result ending in a break plus indentation is seen to end its line
        // already and gets no second break. An empty result stays empty.
        FormatChars::DropTrailingBlanks(Result);
        if (!Result.isEmpty() && !FormatChars::IsBreak(Result.back()))
            Result += NewLine;
    }
}

}  // namespace

TLumFormatter::TLumFormatter(ITextEditView& View) : fOkno(View) {}

TLumFormatter::Outcome TLumFormatter::FormatText(const QString& Syntax, const QString& Code, const QString& NewLine,
                                                 QString& Result)
{
    try {
        return Format(Syntax, Code, NewLine, Result);
    } catch (const std::bad_alloc&) {
        // A layout the memory cannot hold leaves the document as it was; the memory the
        // attempt took is given back here, not in the event loop.
        Result = QString();
        fHTML.fOutput = QString();
        fCSS.fOutput = QString();
        return Outcome::TooLarge;
    }
}

TLumFormatter::Outcome TLumFormatter::Format(const QString& Syntax, const QString& Code, const QString& NewLine,
                                             QString& Result)
{
    bool same = false;
    if (Syntax == u"css") {
        fCSS.fNewLine = NewLine;
        fCSS.Parse(Code);
        Result = fCSS.fOutput;
        // The size is tested before the comparison, so an oversized layout is dropped without
        // being read through again.
        if (Result.size() > FormatChars::MaxOutputSize(Code.size())) {
            Result.clear();
            return Outcome::TooLarge;
        }
        KeepLastBreak(Code, NewLine, Result);
        same = FormatCheck::SameCss(Code, Result);
    } else if (Syntax == u"xml" || Syntax == u"html" || Syntax == u"php") {
        // A script document is left out on purpose: joining its lines would let a line
        // comment swallow the code after it.
        fHTML.fXML = Syntax == u"xml";
        fHTML.fNewLine = NewLine;
        // Style elements are laid out by the markup formatter's own style sheet formatter; handing
        // over OneLine gives them the same declaration layout as a separate sheet.
        fHTML.CSS().OneLine = fCSS.OneLine;
        fHTML.Parse(Code);
        if (fHTML.TooLarge()) {
            Result.clear();
            return Outcome::TooLarge;
        }
        Result = fHTML.fOutput;
        KeepLastBreak(Code, NewLine, Result);
        same = FormatCheck::SameMarkup(Code, Result, fHTML.fXML);
    } else {
        return Outcome::Unsupported;
    }
    if (!same) {
        Result.clear();
        return Outcome::Refused;
    }
    return Result == Code ? Outcome::Unchanged : Outcome::Changed;
}

TLumFormatter::Outcome TLumFormatter::ParseDocument()
{
    fCode = fOkno.Lines().GetTextStr();
    fPos = fOkno.CaretStrPos();
    QString result;
    const Outcome outcome = FormatText(fOkno.Syntax(), fCode, fOkno.NewLine(), result);
    if (outcome == Outcome::Unsupported) {
        App().ShowMessageError(FormatterMessages::Unsupported());
        return outcome;
    }
    if (outcome == Outcome::Refused) {
        App().ShowMessageError(FormatterMessages::Refused());
        return outcome;
    }
    if (outcome == Outcome::TooLarge) {
        App().ShowMessageError(FormatterMessages::TooLarge());
        return outcome;
    }
    if (outcome == Outcome::Unchanged)
        return outcome;
    // Skips the common beginning: for "a{}" turned into "a {}" the loop stops at 1, and the two
    // characters from there are replaced by " {}". If the result merely continues the text, i
    // equals its length and nothing is removed.
    const qsizetype common = std::min(fCode.size(), result.size());
    qsizetype i = 0;
    while (i < common && fCode[i] == result[i])
        ++i;
    fOkno.BeginUpdate();
    fOkno.ReplaceText(int(i), int(fCode.size() - i), result.mid(i));
    fOkno.EndUpdate();
    // A shorter result may end before the old offset: caret 120 with a result of 100 characters
    // lands at 100.
    fOkno.SetCaretStrPos(std::min(fPos, int(result.size())));
    return outcome;
}
