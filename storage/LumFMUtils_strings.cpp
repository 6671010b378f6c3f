// Splitting, string, hexadecimal and URL routines of the utility class.

#include "storage/BlankText.h"
#include "storage/LumFMUtils.h"
#include "storage/LumInlineUtils.h"

namespace {

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// The first `sep` in `s`; with `quoteAware`, only where it starts outside a stretch opened
// by a quote and closed by the next quote of the same kind (an opening quote is outside).
qsizetype findSeparator(QStringView s, QStringView sep, bool quoteAware)
{
    // An empty separator must count as not found. indexOf would report it at position 0, and
    // ExplodeStr would then cut off nothing and loop on the same text forever.
    if (sep.isEmpty())
        return -1;
    if (!quoteAware)
        return s.indexOf(sep);
    return IndexOutsideQuotes(s, u"\"'", false, [&](qsizetype i) { return s.sliced(i).startsWith(sep); });
}

}  // namespace

// ---- splitting and lists ----

void TLumFMUtils::ExplodeStr(QStringList& T, const QString& S, const QString& SP, bool AddEmpty)
{
    // The cut of SplitToStrings; only this entry point keeps what T already holds.
    QStringList pieces;
    SplitToStrings(pieces, S, SP, AddEmpty);
    T << pieces;
}

void TLumFMUtils::ExplodeStr1(QStringList& T, const QString& S, const QString& SP, bool AddEmpty)
{
    ExplodeStr(T, S, SP, AddEmpty);
}

// Appends to T1 and T2 in step, so a key and its value share one index as long as both lists start
// equally long. With ";" and "=", the text "a=1;b;=3" adds the keys a, b and the values "1", "":
// an item without SP2 is a key with an empty value, and an item that starts with SP2 is skipped.
void TLumFMUtils::ExplodeStr(QStringList& T1, QStringList& T2, const QString& S, const QString& SP1,
                             const QString& SP2, bool LowerKey, bool ParamCudz, bool TrimParamCudz)
{
    // A view into S, so cutting copies nothing. Keys and values become strings of their own before
    // they are stored.
    QStringView rest(S);
    while (!rest.isEmpty()) {
        const qsizetype p = findSeparator(rest, SP1, ParamCudz);
        const QStringView item = p < 0 ? rest : rest.first(p);
        // Without a further separator the rest is the last item, and the empty view ends the loop.
        rest = p < 0 ? QStringView() : rest.sliced(p + SP1.size());
        if (item.isEmpty())
            continue;
        const qsizetype q = findSeparator(item, SP2, ParamCudz);
        if (q == 0)
            continue;  // no key
        QString key = (q < 0 ? item : item.first(q)).toString();
        QString value = q < 0 ? QString() : item.sliced(q + SP2.size()).toString();
        if (LowerKey)
            key = key.toLower();
        // Quotes come off only after both cuts, because the cuts need them to tell which
        // separators are quoted.
        if (ParamCudz && TrimParamCudz) {
            key = TrimQuotes(key);
            value = TrimQuotes(value);
        }
        T1 << key;
        T2 << value;
    }
}

// Cuts S in a single loop that expects each item to be closed by a separator. With SP and Quote
// both "@all@" and TrimQuote set, the text a, "b;c" ;d gives three items: a, b;c and d. The quoted
// semicolon does not cut, and the blanks around the items are dropped.
void TLumFMUtils::ExplodeStrExt(QStringList& T, const QString& S, const QString& SP, bool AddEmpty,
                                const QString& Quote, bool TrimQuote)
{
    // Separator: a literal text, or one character out of a set in the keyword modes.
    QString separators;
    if (SP == u"@all@")
        separators = QStringLiteral(",;");
    else if (SP == u"@all+space@")
        separators = QStringLiteral(",; ");
    const bool keywordMode = !separators.isEmpty();
    QString quotes;
    if (Quote == u"@all@")
        quotes = QStringLiteral("\"'");
    else if (!Quote.isEmpty())
        quotes = Quote.left(1);

    // The text gets a closing separator unless it already ends in one, so the loop needs no
    // special case for the last item. "a;b" is cut as "a;b;", while "a;b;" stays as it is and
    // gains no extra empty item.
    QString text = S;
    if (keywordMode) {
        if (!text.isEmpty() && !separators.contains(text.back()))
            text += u';';
    } else if (!text.isEmpty() && !SP.isEmpty() && !text.endsWith(SP)) {
        text += SP;
    }

    auto addItem = [&](QString item) {
        item = TrimBlanks(item);
        if (item.isEmpty()) {
            if (AddEmpty)
                T << item;
            return;
        }
        // The size test keeps a lone quote, which is its own first and last character. What was
        // inside the quotes is trimmed again and may turn out empty, hence the second AddEmpty
        // test below.
        if (TrimQuote && item.size() >= 2 && quotes.contains(item.front()) && item.back() == item.front())
            item = TrimBlanks(item.mid(1, item.size() - 2));
        if (!item.isEmpty() || AddEmpty)
            T << item;
    };

    // startsWith accepts an empty text at every position, so the loop below would never move on.
    if (!keywordMode && SP.isEmpty()) {
        // Nothing to cut at: the whole text is one item.
        if (!text.isEmpty())
            addItem(text);
        return;
    }

    QStringView rest(text);
    while (!rest.isEmpty()) {
        const qsizetype sepLength = keywordMode ? 1 : SP.size();
        const qsizetype at = IndexOutsideQuotes(rest, quotes, false, [&](qsizetype i) {
            return keywordMode ? separators.contains(rest[i]) : rest.sliced(i).startsWith(SP);
        });
        if (at < 0)
            break;  // what is left sits inside an unclosed quote: dropped
        addItem(rest.first(at).toString());
        rest = rest.sliced(at + sepLength);
        // Blanks after a cut are skipped before the next search. In the mode where a space
        // separates, "a   b" therefore gives two items and no empty ones between them.
        if (keywordMode)
            rest = TrimBlanksView(rest);
    }
}

// Looks up one of the key and value list pairs that ExplodeStr fills. Case is ignored, the first
// match wins, and a key whose index lies beyond the end of L2 yields lDefault.
QString TLumFMUtils::FindValueInLL(const QString& lName, const QStringList* L1, const QStringList* L2,
                                   const QString& lDefault)
{
    if (!L1 || !L2)
        return lDefault;
    for (qsizetype i = 0; i < L1->size(); ++i)
        if (L1->at(i).compare(lName, Qt::CaseInsensitive) == 0)
            return i < L2->size() ? L2->at(i) : lDefault;
    return lDefault;
}

// ---- strings ----

QString TLumFMUtils::ReplaceString(const QString& S, const QString& fromS, const QString& toS)
{
    // Qt finds an empty text at every position, so without this guard toS would be inserted
    // throughout S.
    if (fromS.isEmpty())
        return S;
    QString out = S;
    return out.replace(fromS, toS, Qt::CaseInsensitive);
}

// Removes the listed characters everywhere in S, not just at its ends, and in either case: "Abca"
// with "a" leaves "bc".
QString TLumFMUtils::TrimChars(const QString& S, const QString& chars)
{
    QString out = S;
    for (QChar c : chars)
        out.remove(c, Qt::CaseInsensitive);
    return TrimBlanks(out);
}

// Takes off one matching pair at most. A lone quote, or two quotes of different kinds, leaves S
// unchanged.
QString TLumFMUtils::TrimQuotes(const QString& S)
{
    if (S.size() >= 2 && isQuote(S.front()) && S.back() == S.front())
        return S.mid(1, S.size() - 2);
    return S;
}

QString TLumFMUtils::TrimNewLines(const QString& S)
{
    QString out = S;
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return TrimBlanks(out);
}

QString TLumFMUtils::NL2BR(const QString& S) { return ReplaceLineBreaks(S, QStringLiteral("<br />")); }

// Keeps a text with line breaks on one line: "a", CR, LF, "b" becomes "a#13#10b". ItemToString
// turns the marks back.
QString TLumFMUtils::StringToItem(const QString& S)
{
    QString out = S;
    out.replace(u'\r', QLatin1String("#13"));
    out.replace(u'\n', QLatin1String("#10"));
    return out;
}

QString TLumFMUtils::ItemToString(const QString& S)
{
    QString out = S;
    out.replace(QLatin1String("#13"), QLatin1String("\r"));
    out.replace(QLatin1String("#10"), QLatin1String("\n"));
    return out;
}

QString TLumFMUtils::SimpleEncodeHexStr(const QString& S)
{
    QString out;
    out.reserve(S.size() * 2);
    // Padding to two digits keeps the pairs aligned for SimpleDecodeHexStr: a line feed gives
    // "0A", not "A".
    for (QChar c : S)
        out += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString TLumFMUtils::SimpleDecodeHexStr(const QString& S)
{
    QString out;
    out.reserve(S.size() / 2);
    // Only full pairs are decoded, so a single digit left at the end is ignored.
    for (qsizetype i = 0; i + 1 < S.size(); i += 2)
        out += HexToStr(S.mid(i, 2));
    return out;
}

// Reads the first two digits in either case: "4F" is 4 * 16 + 15 = 79, the letter O. A missing
// digit counts as 0.
QChar TLumFMUtils::HexToStr(const QString& Value)
{
    // Unchecked on purpose: callers decode texts this class encoded.
    auto digit = [&](qsizetype i) -> int {
        if (i >= Value.size())
            return 0;
        const char16_t c = Value[i].toUpper().unicode();
        return c >= u'A' && c <= u'F' ? c - u'A' + 10 : static_cast<int>(c) - u'0';
    };
    return QChar(static_cast<char16_t>((digit(0) * 16 + digit(1)) & 0xFFFF));
}

QString TLumFMUtils::BoolToStr(bool A) { return A ? QStringLiteral("1") : QStringLiteral("0"); }

QString TLumFMUtils::SizeToStr(qint64 K) { return FormatFileSize(K); }

// ---- URLs ----

QString TLumFMUtils::URLExtractFileName(const QString& S) { return ExtractAfterLastSeparator(S); }

QString TLumFMUtils::URLExtractFilePath(const QString& S) { return ExtractUpToLastSeparator(S); }

QString TLumFMUtils::URLExtractFileExt(const QString& S)
{
    // The last segment of a path or address: after "/", "\" or ":" (a drive or a scheme).
    qsizetype start = 0;
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        if (S[i] == u'/' || S[i] == u'\\' || S[i] == u':') {
            start = i + 1;
            break;
        }
    }
    // The dot must lie in the last segment. In "/a.b/c" that segment starts at 5 and the dot is at
    // 2, so there is no extension; without any dot, -1 fails the same test. The result keeps its
    // dot, as in ".txt".
    const qsizetype dot = S.lastIndexOf(u'.');
    return dot >= start ? S.mid(dot) : QString();
}

QString TLumFMUtils::URLDecode(const QString& S)
{
    QString out = S;
    out.replace(QLatin1String("%20"), QLatin1String(" "));
    return TrimBlanks(out);
}

QString TLumFMUtils::URLEncode(const QString& S)
{
    QString out = S;
    // Encoding comes before trimming, so spaces at the ends survive as "%20".
    out.replace(u' ', QLatin1String("%20"));
    return TrimBlanks(out);
}

QString TLumFMUtils::URLAddParams(const QString& URL, const QString& S)
{
    // Parameters already present are continued with an ampersand: "x?a=1" and "b=2" give
    // "x?a=1&b=2".
    return URL + (URL.indexOf(u'?', 1) >= 0 ? u'&' : u'?') + S;
}
