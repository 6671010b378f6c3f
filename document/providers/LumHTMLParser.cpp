#include "document/providers/LumHTMLParser.h"

#include "document/TextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/ProviderText.h"
#include "storage/LumInlineUtils.h"

#include <algorithm>
#include <climits>

namespace {

bool IsTagDelimiter(QChar c) { return c == u'<' || c == u'>'; }

// What may follow "<" for the caret to count as inside a tag: a letter, a digit, "-",
// ":", "_", or ">" (the empty "<>"). A "/" does not: a closing tag takes no attributes.
bool CanFollowTagOpen(QChar c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'-' || c == u':' || c == u'>' || c == u'_';
}

QStringView TrimBlanks(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.mid(a, b - a);
}

qsizetype FindBlank(QStringView s, qsizetype from = 0)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (IsBlank(s[i]))
            return i;
    return -1;
}

}  // namespace

TLumHTMLParser::TLumHTMLParser(CompletionProviders& lOkno, const QString& lFileName)
    : CompletionProvider(lOkno), fFileName(lFileName), fVocabulary(lFileName)
{
}

void TLumHTMLParser::Change(int Pos, int Count, int /*LineChange*/)
{
    if (Pos < 0) {
        // The whole text was replaced: the next scan covers all of it.
        fStartChange = 1;
        fEndChange = INT_MAX;
        return;
    }
    fStartChange = std::min(fStartChange, Pos);
    fEndChange = std::max(fEndChange, int(std::min<qint64>(qint64(Pos) + Count, INT_MAX)));
}

bool TLumHTMLParser::InTag(const ITextView& Edytor, QString& Tag, QString& Prop, QString& Val)
{
    Tag.clear();
    Prop.clear();
    Val.clear();
    flastTag.clear();
    const ProviderText t(Edytor.Lines());
    const int L = t.Length();
    const int c = std::clamp(Edytor.CaretStrPos(), 0, L);

    const QString key = Edytor.LanguageKeyAt(c);
    if (key == u"php") {
        Tag = QStringLiteral("<?php");
        return false;
    }
    if (key == u"javascript") {
        Tag = QStringLiteral("<javascript>");
        return false;
    }

    int s = c;
    while (s >= 1 && !IsTagDelimiter(t.At(s)))
        --s;
    int e = c + 1;
    while (e >= 1 && e < L && !IsTagDelimiter(t.At(e)))
        ++e;

    if (!(t.At(s) == u'<' && CanFollowTagOpen(t.At(s + 1)))) {
        if (t.At(s) != u'>')
            return false;
        // In text after a tag: name that tag ("<p", "<style").
        int open = s - 1;
        while (open >= 1 && t.At(open) != u'<')
            --open;
        if (open >= 1) {
            int end = open;
            while (end < s && !IsBlank(t.At(end)))
                ++end;
            Tag = t.Span(open, end - 1);
        }
        return false;
    }

    flastTag = t.Span(s, e);
    int i = s + 1;
    while (i < e && !IsBlank(t.At(i)))
        ++i;
    if (!IsBlank(t.At(i)))
        return true;  // no blank before the delimiter: nothing but a (partial) name
    Tag = TrimBlanks(t.Span(s + 1, i)).toString();
    if (Tag.endsWith(u'>'))
        Tag.chop(1);
    if (Tag.isEmpty() || c < i)
        return true;

    int pStart = -1;
    int eqPos = -1;
    int j = i;
    while (j <= e) {
        const QChar ch = t.At(j);
        if (!IsBlank(ch) && pStart == -1) {
            if (j > c + 1)
                break;
            pStart = j;
        }
        if ((IsBlank(ch) || ch == u'=') && pStart > 0) {
            Prop = t.Span(pStart, j - 1);
            Val.clear();
            pStart = -1;
            eqPos = -1;
        }
        if (ch == u'=' && !Prop.isEmpty()) {
            eqPos = j;
            int k = j + 1;
            while (k <= e && IsBlank(t.At(k)))
                ++k;
            const bool quoted = IsQuote(t.At(k));
            const QChar quote = t.At(k);
            const int vStart = quoted ? k + 1 : k;
            auto stops = [&](QChar x) { return quoted ? x == quote : IsBlank(x); };
            int m = vStart;
            while (m < e && !stops(t.At(m)))
                ++m;
            if (!stops(t.At(m)))
                break;  // the value runs to the delimiter
            Val = t.Span(vStart, m - 1);
            if (Val.isEmpty())
                Val = QStringLiteral(" ");
            if (m + 1 > c)
                break;  // the caret is in this value
            Prop.clear();
            Val.clear();
            pStart = -1;
            // The next attribute may begin right after the value's stop character.
            j = m + 1;
            continue;
        }
        ++j;
    }
    if (!Prop.isEmpty()) {
        if (c < eqPos)
            Prop.clear();
        else
            Val.clear();
    }
    return true;
}

QString TLumHTMLParser::getProp(const QString& Tag, const QString& Prop)
{
    QStringView t = TrimBlanks(Tag);
    while (!t.isEmpty() && (IsBlank(t.front()) || t.front() == u'<'))
        t = t.mid(1);
    while (!t.isEmpty() && (IsBlank(t.back()) || t.back() == u'/' || t.back() == u'>'))
        t.chop(1);
    if (Prop.isEmpty())
        return QString();

    // Walk the attributes as names and values, so a name only matches a whole attribute
    // name: "color" is neither found in "bgcolor" nor in a value that mentions it.
    qsizetype p = FindBlank(t);  // past the tag's own name
    if (p < 0)
        return QString();
    qsizetype match = -1;
    while (p < t.size()) {
        while (p < t.size() && IsBlank(t[p]))
            ++p;
        const qsizetype nameStart = p;
        while (p < t.size() && !IsBlank(t[p]) && t[p] != u'=')
            ++p;
        if (p > nameStart && t.mid(nameStart, p - nameStart).compare(Prop, Qt::CaseInsensitive) == 0) {
            match = p;
            break;
        }
        qsizetype q = p;
        while (q < t.size() && IsBlank(t[q]))
            ++q;
        if (q < t.size() && t[q] == u'=') {
            ++q;
            while (q < t.size() && IsBlank(t[q]))
                ++q;
            if (q < t.size() && IsQuote(t[q])) {
                const qsizetype close = t.indexOf(t[q], q + 1);
                q = close < 0 ? t.size() : close + 1;
            } else {
                while (q < t.size() && !IsBlank(t[q]))
                    ++q;
            }
        }
        p = std::max(q, p == nameStart ? p + 1 : p);
    }
    if (match < 0)
        return QString();

    QString result = Prop;
    QStringView rest = TrimBlanks(t.mid(match));
    if (rest.startsWith(u'=')) {
        rest = TrimBlanks(rest.mid(1));
        if (!rest.isEmpty()) {
            QChar stop = u' ';
            if (IsQuote(rest.front())) {
                stop = rest.front();
                rest = rest.mid(1);
            }
            const qsizetype at = rest.indexOf(stop);
            QStringView value = TrimBlanks(at < 0 ? rest : rest.left(at + 1));
            if (value.endsWith(stop))
                value.chop(1);
            result = value.toString();
        }
    }
    return result;
}

void TLumHTMLParser::LoadTags()
{
    fLoaded = true;
    fListaZnacznikow = fVocabulary.Sections();
}

void TLumHTMLParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos)
{
    if (!fLoaded)
        LoadTags();
    List.clear();
    Display.clear();
    QString Tag, Prop, Val;
    const bool inTag = InTag(Edytor, Tag, Prop, Val);
    Parse(Edytor);

    if (Tag == u"<javascript>") {
        if (CompletionProvider* js = fOkno.JSParser())
            js->GetData(Edytor, List, Display, aPos);
        return;
    }
    if (Tag == u"<?php") {
        if (CompletionProvider* php = fOkno.PHPParser())
            php->GetData(Edytor, List, Display, aPos);
        return;
    }
    if (!Tag.isEmpty() && Prop == u"style") {
        fOkno.CSSParser().GetData(Edytor, List, Display, aPos, true);
        return;
    }
    if (!Tag.isEmpty() && !Prop.isEmpty()) {
        QStringList values;
        SplitToStrings(values, fVocabulary.Value(Tag, Prop), QStringLiteral(";"), false);
        for (const QString& v : values) {
            List << v;
            Display << DisplayLine(QLatin1StringView("value"), v);
        }
    } else if (!Tag.isEmpty()) {
        for (const QString& n : fVocabulary.Keys(Tag)) {
            List << (Val.isEmpty() ? n + QStringLiteral("=\"\"") : n);
            Display << DisplayLine(QLatin1StringView("properties"), n);
        }
    } else {
        for (const QString& tag : fListaZnacznikow) {
            List << (inTag ? tag : u'<' + tag + u'>');
            Display << DisplayLine(QLatin1StringView("tag"), tag);
        }
    }
}

void TLumHTMLParser::Parse(const ITextView& Edytor)
{
    const ProviderText text(Edytor.Lines());
    const int L = text.Length();
    int from = 1;
    int to = L;
    if (fFirstRun) {
        fListaID.clear();
        fListaCLASS.clear();
        fSeenID.clear();
        fSeenCLASS.clear();
    } else {
        // From 10 characters before the first change to 9 after the last.
        const qint64 length = qint64(fEndChange) - fStartChange + 20;
        from = std::max(fStartChange - 10, 1);
        to = int(std::min<qint64>(from + length - 1, L));
        if (from <= to) {
            // An id or class typed into a long tag lies outside that window: the scan
            // takes in the whole tag around each end of it.
            int k = from;
            while (k >= 1 && !IsTagDelimiter(text.At(k)))
                --k;
            if (text.At(k) == u'<')
                from = k;
            k = to;
            while (k <= L && !IsTagDelimiter(text.At(k)))
                ++k;
            if (text.At(k) == u'>')
                to = k;
        }
    }
    fStartChange = 999999999;
    fEndChange = 0;
    fFirstRun = false;
    if (from > to)
        return;

    const QString scanned = text.Span(from, to);
    const QStringView s(scanned);
    const qsizetype n = s.size();
    bool inComment = false;
    bool inCDATA = false;
    qsizetype a = -1;  // index of the last "<"
    // Every character is looked at, the last one too: a tag that ends the text counts.
    for (qsizetype x = 0; x < n; ++x) {
        const QChar ch = s[x];
        if (ch == u'<') {
            if (!inCDATA && s.mid(x, 4) == u"<!--")
                inComment = true;
            if (!inComment && s.mid(x, 9) == u"<![CDATA[")
                inCDATA = true;
        } else if (ch == u'>' && x >= 2) {
            if (s.mid(x - 2, 3) == u"-->")
                inComment = false;
            if (s.mid(x - 2, 3) == u"]]>")
                inCDATA = false;
        }
        if (inComment || inCDATA)
            continue;
        if (ch == u'<') {
            a = x;
        } else if (ch == u'>' && a >= 0) {
            const QStringView tag = s.mid(a + 1, x - a);
            if (!tag.startsWith(u'/'))
                CollectAttributes(tag);
            a = -1;
        }
    }
}

void TLumHTMLParser::AddOnce(QStringList& List, QSet<QString>& Seen, const QString& Value)
{
    // An empty value names nothing a selector could use.
    if (Value.isEmpty())
        return;
    const QString folded = Value.toCaseFolded();
    if (Seen.contains(folded))
        return;
    Seen.insert(folded);
    List << Value;
}

void TLumHTMLParser::CollectAttributes(QStringView TagText)
{
    QStringView t = TagText;
    while (!t.isEmpty() && (IsBlank(t.front()) || t.front() == u'/' || t.front() == u'<'))
        t = t.mid(1);
    while (!t.isEmpty() && (IsBlank(t.back()) || t.back() == u'/' || t.back() == u'>'))
        t.chop(1);
    if (t.isEmpty())
        return;
    const qsizetype nameEnd = FindBlank(t);
    const QStringView name = nameEnd < 0 ? t : t.left(nameEnd);
    if (name == u"?" || name == u"?xml")
        return;
    t = nameEnd < 0 ? QStringView() : TrimBlanks(t.mid(nameEnd));

    while (!t.isEmpty()) {
        qsizetype p = 0;
        while (p < t.size() && !IsBlank(t[p]) && t[p] != u'=')
            ++p;
        const QStringView attr = t.left(p);
        t = TrimBlanks(t.mid(p));
        QStringView value = attr;
        if (t.startsWith(u'=')) {
            t = TrimBlanks(t.mid(1));
            const bool quoted = !t.isEmpty() && IsQuote(t.front());
            const QChar quote = quoted ? t.front() : QChar();
            if (quoted)
                t = t.mid(1);
            qsizetype stop = -1;
            if (quoted)
                stop = t.indexOf(quote);
            else
                stop = FindBlank(t);
            if (stop >= 0) {
                value = t.left(stop);
                t = t.mid(stop + 1);
            } else {
                value = t;  // read again as further names
            }
        }
        while (!value.isEmpty() && IsQuote(value.front()))
            value = value.mid(1);
        while (!value.isEmpty() && IsQuote(value.back()))
            value.chop(1);
        if (attr == u"id")
            AddOnce(fListaID, fSeenID, value.toString());
        else if (attr == u"class")
            AddOnce(fListaCLASS, fSeenCLASS, value.toString());
        t = TrimBlanks(t);
    }
}
