/*
 * Offers style-sheet completions by classifying the caret's place and then filling the two lists
 * for it. InCSS finds the boundaries around the caret and walks the declarations between them, and
 * GetData turns the returned code into property names, values or selectors. Positions count from
 * 1, and the text is read afresh on each call. Selectors also depend on the id and class lists of
 * the HTML provider, which must have scanned the text first.
 */
#include "document/providers/LumCSSParser.h"

#include "document/TextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumHTMLParser.h"
#include "document/providers/ProviderText.h"
#include "storage/LumInlineUtils.h"

#include <algorithm>

namespace {

bool IsBrace(QChar c) { return c == u'{' || c == u'}'; }

bool IsSelectorWordChar(QChar c)
{
    return c == u'#' || c == u'.' || c == u':' || c == u'_' || IsAsciiDigit(c) || IsAsciiLetter(c);
}

}  // namespace

TLumCSSParser::TLumCSSParser(CompletionProviders& lOkno, const QString& lFileNameCSS, const QString& lFileNameHTML)
    : CompletionProvider(lOkno), fFileNameCSS(lFileNameCSS), fFileNameHTML(lFileNameHTML), fCSS(lFileNameCSS)
{
}

// Nothing derived from the text is cached between requests, so a change leaves nothing to update.
void TLumCSSParser::Change(int, int, int) {}

void TLumCSSParser::LoadVocabulary()
{
    // The flag makes this run once per provider: both name lists stay as first read, while
    // property values are looked up through fCSS on each request.
    fLoaded = true;
    fListaWlasciwosci = fCSS.Sections();
    fListaZnacznikow = VocabularyFile(fFileNameHTML).Sections();
}

int TLumCSSParser::InCSS(const ITextView& Edytor, QString& Tag, QString& Prop, QString& Val, bool InLineStyle,
                         bool GenALL)
{
    Tag.clear();
    Prop.clear();
    Val.clear();
    fLastBlock.clear();
    fLastDesc.clear();
    const ProviderText t(Edytor.Lines());
    const int L = t.Length();
    const int c = std::clamp(Edytor.CaretStrPos(), 0, L);

    auto bound = InLineStyle ? IsQuote : IsBrace;
    int s = c;
    while (s >= 1 && !bound(t.At(s)))
        --s;
    // The search starts one past the caret, so a boundary directly after the caret counts as the
    // end; s drops to 0 when no boundary lies before it.
    int e = c + 1;
    while (e >= 1 && e < L && !bound(t.At(e)))
        ++e;

    if (!InLineStyle) {
        // The caret is ahead of a block that already exists. In "h1 {" with the caret at 1, k
        // starts on the "1" and the result is csSelector; if only blanks lead back to a "}", it is
        // csNone, and GetData then adds braces.
        if (t.At(s) != u'{' && t.At(e) == u'{') {
            int k = c + 1;
            while (k > s && IsBlank(t.At(k)))
                --k;
            return !IsBlank(t.At(k)) && t.At(k) != u'}' ? csSelector : csNone;
        }
        if (t.At(s) != u'{')
            return csNone;
    }

    int result = csProperty;
    Tag = QStringLiteral("X");
    if (GenALL) {
        fLastBlock = t.Span(s, e);
        // Takes the word directly before the brace: "ul li.x {" gives "li.x", because the blank
        // stops the walk.
        int r = s - 1;
        while (r > 1 && IsBlank(t.At(r)))
            --r;
        int p = r;
        while (p > 1 && IsSelectorWordChar(t.At(p - 1)))
            --p;
        fLastDesc = t.Span(p, r);
    }

    // In "a{color:red}" with the caret at 10, s is 2 and e is 12; the colon at 8 gives Prop
    // "color" and Val "red", and the result is csValue. With the caret at 5 the same colon lies
    // ahead, which gives csPropName.
    int pStart = -1;
    int j = s + 1;
    while (j <= e) {
        const QChar ch = t.At(j);
        if (!IsBlank(ch) && pStart == -1) {
            // A name that starts further on belongs to a later declaration; stopping here keeps it
            // from replacing Prop, Val and the result.
            if (j > c + 1)
                break;
            pStart = j;
        }
        if ((IsBlank(ch) || ch == u':') && pStart > 0) {
            Prop = t.Span(pStart, j - 1);
            Val.clear();
            pStart = -1;
        }
        if (ch == u':' && !Prop.isEmpty()) {
            const int colon = j;
            ++j;
            while (j < e && IsBlank(t.At(j)))
                ++j;
            const int valueStart = j;
            while (j < e && t.At(j) != u';')
                ++j;
            Val = t.Span(valueStart, j - 1);
            if (colon > c)
                result = csPropName;
            else
                result = t.At(j) == u';' && j <= c ? csProperty : csValue;
            pStart = -1;
        }
        ++j;
    }
    return result;
}

void TLumCSSParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos)
{
    GetData(Edytor, List, Display, aPos, false);
}

void TLumCSSParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos,
                            bool InLineStyle)
{
    if (!fLoaded)
        LoadVocabulary();
    List.clear();
    Display.clear();
    TLumHTMLParser& html = fOkno.HTMLParser();
    // Needed for a plain style sheet, where no HTML request has run the scan. Parse clears
    // FirstRun, so a text without ids and classes is not scanned again on each request.
    if (html.FirstRun() && html.ListaID().isEmpty() && html.ListaCLASS().isEmpty())
        html.Parse(Edytor);

    QString Tag, Prop, Val;
    const int r = InCSS(Edytor, Tag, Prop, Val, InLineStyle, false);
    if (r == csProperty || r == csPropName) {
        for (const QString& p : fListaWlasciwosci) {
            // The colon is added only when the text does not have one after the name yet.
            List << (r == csPropName ? p : p + u':');
            Display << DisplayLine(kKindProperty, p);
        }
        return;
    }
    if (r == csValue) {
        QStringList values;
        SplitToStrings(values, fCSS.Value(Prop, QStringLiteral("values")), QStringLiteral(";"), false);
        for (const QString& v : values) {
            List << v;
            Display << DisplayLine(kKindValue, v);
        }
        return;
    }

    // Selector completion: what the word before the caret begins with decides the kind.
    const ProviderText t(Edytor.Lines());
    int p = std::clamp(Edytor.CaretStrPos(), 0, t.Length());
    while (p > 1 && IsBlank(t.At(p)))
        --p;
    // Walks back to the "#" or "." that opens the word, or to a blank or the text's start. In
    // "div#ma" it stops at 4, so only ids are offered.
    while (p > 1 && !IsBlank(t.At(p)) && t.At(p) != u'#' && t.At(p) != u'.')
        --p;
    const bool idKind = t.At(p) == u'#';
    const bool classKind = t.At(p) == u'.';
    const bool openKind = !idKind && !classKind;
    const QString braces = r == csNone ? QStringLiteral(" {}") : QString();
    if (idKind || openKind) {
        for (const QString& d : html.ListaID()) {
            // A "#" already typed is not inserted a second time, though the popup line still shows
            // it.
            List << (openKind ? u'#' + d : d) + braces;
            Display << DisplayLine(QLatin1StringView("id"), u'#' + d);
        }
    }
    if (classKind || openKind) {
        for (const QString& d : html.ListaCLASS()) {
            List << (openKind ? u'.' + d : d) + braces;
            Display << DisplayLine(QLatin1StringView("class"), u'.' + d);
        }
    }
    if (openKind) {
        for (const QString& tag : fListaZnacznikow) {
            List << tag + braces;
            Display << DisplayLine(kKindTag, tag);
        }
    }
}
