/*
 * Offers LaTeX completions by reading backwards from the caret and matching the control sequence
 * found there against the vocabulary lines. A request loads the lines once and asks InTag which
 * kind of argument holds the caret. It then lists every control sequence stripped of its
 * arguments, or cuts one line down to the values of that argument. List and Display are filled in
 * step, one row for one entry.
 */
#include "document/providers/LumTEXParser.h"

#include "document/TextView.h"
#include "document/providers/ProviderText.h"
#include "document/providers/VocabularyLines.h"
#include "storage/LumInlineUtils.h"

#include <algorithm>

namespace {

// Closing brackets stop the search too, so a caret after a finished argument counts as outside it;
// line breaks keep the search within the caret's line.
bool EndsArgumentSearch(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'[' || c == u']' || c == u'{' || c == u'}';
}

// Removes at most 999 characters from the first Mark on.
QString CutFrom(QString s, QChar Mark)
{
    const qsizetype at = s.indexOf(Mark);
    if (at >= 0)
        s.remove(at, 999);
    return s;
}

// The list between Open and Close: the text after the first Open (all of it when there
// is none), up to the first Close.
QString ArgumentList(QString s, QChar Open, QChar Close)
{
    const qsizetype open = s.indexOf(Open);
    if (open >= 0)
        s.remove(0, open + 1);
    // Searched only once the text up to Open is gone, so a Close standing earlier cannot cut the
    // list short.
    const qsizetype close = s.indexOf(Close);
    if (close >= 0)
        s.truncate(close);
    return s;
}

}  // namespace

TLumTEXParser::TLumTEXParser(CompletionProviders& lOkno, const QString& lFileName)
    : CompletionProvider(lOkno), fFileName(lFileName)
{
}

void TLumTEXParser::Change(int, int, int) {}

void TLumTEXParser::LoadVocabulary()
{
    // Set first: a vocabulary that cannot be read is not tried again at every request.
    fLoaded = true;
    VocabularyLines file(fFileName);
    fListaZnacznikow = file.Lines();
}

int TLumTEXParser::InTag(const ITextView& Edytor, QString& Tag) const
{
    Tag.clear();
    const ProviderText t(Edytor.Lines());
    int p = std::clamp(Edytor.CaretStrPos(), 0, t.Length());
    while (p > 1 && !EndsArgumentSearch(t.At(p)))
        --p;
    const auto skipBlanks = [&] {
        while (p > 1 && IsBlank(t.At(p)))
            --p;
    };
    const auto nameBackToBackslash = [&] {
        const int q = p;
        while (p > 1 && t.At(p) != u'\\')
            --p;
        Tag = t.Span(p + 1, q);
    };
    if (t.At(p) == u'[') {
        --p;
        skipBlanks();
        nameBackToBackslash();
        return tcBrackets;
    }
    if (t.At(p) == u'{') {
        --p;
        skipBlanks();
        if (t.At(p) == u']') {
            // An optional argument between the name and the brace.
            while (p > 1 && t.At(p) != u'[')
                --p;
            --p;
            skipBlanks();
        }
        nameBackToBackslash();
        return tcBraces;
    }
    return tcNone;
}

void TLumTEXParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos)
{
    if (!fLoaded)
        LoadVocabulary();
    List.clear();
    Display.clear();
    QString Tag;
    const int r = InTag(Edytor, Tag);
    if (r <= tcNone) {
        for (const QString& line : fListaZnacznikow) {
            // The braces go first, then the brackets: \documentclass[a4paper]{article} becomes
            // \documentclass[a4paper] and then \documentclass.
            const QString e = CutFrom(CutFrom(line, u'{'), u'[');
            List << e;
            Display << DisplayLine(QLatin1StringView("ControlSequence"), QString(e).replace(u'\\', QStringLiteral("\\\\")));
        }
        return;
    }
    const QString key = u'\\' + Tag;
    // A prefix match, because the arguments follow the name on its line. The first fitting line
    // wins, so the vocabulary's order decides between names that begin alike.
    const auto line = std::find_if(fListaZnacznikow.cbegin(), fListaZnacznikow.cend(),
                                   [&](const QString& l) { return l.startsWith(key); });
    if (line == fListaZnacznikow.cend())
        return;
    const QString e = r == tcBraces ? ArgumentList(*line, u'{', u'}') : ArgumentList(*line, u'[', u']');
    QStringList values;
    SplitToStrings(values, e, QStringLiteral(","), false);
    for (const QString& v : values) {
        List << v;
        Display << DisplayLine(kKindValue, v);
    }
}
