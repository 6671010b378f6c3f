/*
 * Finds tags in markup by plain character scanning, without building a tree. For the caret,
 * MarkupTagContext works out the tag, attribute and value it stands in. For learning,
 * NoteTextChange gathers edits into one window, ChangedTagWindow stretches it to the ends of the
 * tags it cuts, ScanTags hands over the opening tags outside comments and CDATA, and
 * SplitTagAttributes breaks each into names and values. Positions in ProviderText count from 1,
 * those in a QStringView from 0.
 */
#include "document/providers/MarkupTags.h"

#include <algorithm>
#include <climits>

namespace {

bool IsTagDelimiter(QChar c) { return c == u'<' || c == u'>'; }

}  // namespace

qsizetype FindBlank(QStringView s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (IsBlank(s[i]))
            return i;
    return -1;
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

// The slash and blanks are left out, so a closing tag or a lone less-than sign in text does not
// open a tag context.
bool CanFollowTagOpen(QChar c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'-' || c == u':' || c == u'>' || c == u'_';
}

// c is the character just before the caret; s and e become the nearest delimiters around it. In <a
// href="x"> a caret after hr gives Tag a, an empty Prop and Val x, while a caret after x gives
// Prop href and an empty Val.
bool MarkupTagContext(const ProviderText& t, int c, QString& Tag, QString& Prop, QString& Val, QString& TagText,
                      bool NameTagBefore)
{
    const int L = t.Length();
    int s = c;
    while (s >= 1 && !IsTagDelimiter(t.At(s)))
        --s;
    int e = c + 1;
    while (e >= 1 && e < L && !IsTagDelimiter(t.At(e)))
        ++e;

    if (!(t.At(s) == u'<' && CanFollowTagOpen(t.At(s + 1)))) {
        if (!NameTagBefore || t.At(s) != u'>')
            return false;
        // In text after a tag: name that tag ("<p", "<style").
        int open = s - 1;
        while (open >= 1 && t.At(open) != u'<')
            --open;
        if (open >= 1) {
            int end = open;
            while (end < s && !IsBlank(t.At(end)))
                ++end;
            // The opening bracket is kept, which tells this name from one found inside a tag; the
            // result is still false.
            Tag = t.Span(open, end - 1);
        }
        return false;
    }

    TagText = t.Span(s, e);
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
            // c + 1 is the character right of the caret: a word starting there still belongs to
            // the caret, one starting further on does not.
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
            // A single blank stands for an empty value, so a caller can tell an attribute with
            // empty quotes from one that has no value yet.
            if (Val.isEmpty())
                Val = QStringLiteral(" ");
            // m is the stop character, so the place right after a closing quote still counts as in
            // the value.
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
    // Before the equals sign the caret is in the name: Prop is cleared and Val stays to show that
    // a value exists. From the sign on, Prop stays and Val is cleared.
    if (!Prop.isEmpty()) {
        if (c < eqPos)
            Prop.clear();
        else
            Val.clear();
    }
    return true;
}

void NoteTextChange(int Pos, int Count, int& StartChange, int& EndChange)
{
    if (Pos < 0) {
        StartChange = 1;
        EndChange = INT_MAX;
        return;
    }
    StartChange = std::min(StartChange, Pos);
    // Summed in 64 bits and capped, since Pos + Count can exceed an int.
    EndChange = std::max(EndChange, int(std::min<qint64>(qint64(Pos) + Count, INT_MAX)));
}

void ChangedTagWindow(const ProviderText& t, bool FirstRun, int StartChange, int EndChange, int& From, int& To)
{
    const int L = t.Length();
    From = 1;
    To = L;
    if (FirstRun)
        return;
    // Ten characters of margin on each side: a change from 100 to 105 gives length 25, From 90 and
    // To 114. If it lies in a tag that spans 70 to 130, the loops below widen the window to
    // exactly that.
    const qint64 length = qint64(EndChange) - StartChange + 20;
    From = std::max(StartChange - 10, 1);
    To = int(std::min<qint64>(From + length - 1, L));
    if (From > To)
        return;
    int k = From;
    while (k >= 1 && !IsTagDelimiter(t.At(k)))
        --k;
    if (t.At(k) == u'<')
        From = k;
    k = To;
    while (k <= L && !IsTagDelimiter(t.At(k)))
        ++k;
    if (t.At(k) == u'>')
        To = k;
}

void ScanTags(QStringView s, const std::function<void(QStringView)>& Collect)
{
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
        // The flags are already updated here, so the bracket that ends a comment or CDATA section
        // gets past this test. The one that opened it was never stored in a, so nothing is
        // collected unless an earlier tag is still open.
        if (inComment || inCDATA)
            continue;
        if (ch == u'<') {
            a = x;
        } else if (ch == u'>' && a >= 0) {
            // The closing bracket is included, so <b> is handed over as b> and SplitTagAttributes
            // trims it.
            const QStringView tag = s.mid(a + 1, x - a);
            if (!tag.startsWith(u'/'))
                Collect(tag);
            a = -1;
        }
    }
}

void SplitTagAttributes(QStringView TagText, bool UnquotedEndEndsTag, const std::function<void(QStringView Name)>& Tag,
                        const std::function<void(QStringView Name, QStringView Value)>& Attribute)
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
    if (Tag)
        Tag(name);
    t = nameEnd < 0 ? QStringView() : TrimBlanks(t.mid(nameEnd));

    while (!t.isEmpty()) {
        qsizetype p = 0;
        while (p < t.size() && !IsBlank(t[p]) && t[p] != u'=')
            ++p;
        const QStringView attr = t.left(p);
        t = TrimBlanks(t.mid(p));
        // An attribute without an equals sign gets its own name as value: checked yields checked,
        // checked.
        QStringView value = attr;
        if (t.startsWith(u'=')) {
            t = TrimBlanks(t.mid(1));
            const bool quoted = !t.isEmpty() && IsQuote(t.front());
            const QChar quote = quoted ? t.front() : QChar();
            if (quoted)
                t = t.mid(1);
            // For type=text at the end of the tag, UnquotedEndEndsTag reports type once. Without
            // it text stays in t and is reported again, as an attribute text with the value text.
            const qsizetype stop = quoted ? t.indexOf(quote) : FindBlank(t);
            if (stop >= 0) {
                value = t.left(stop);
                t = t.mid(stop + 1);
            } else if (!quoted && UnquotedEndEndsTag) {
                value = t;
                t = QStringView();
            } else {
                value = t;  // read again as further names
            }
        }
        while (!value.isEmpty() && IsQuote(value.front()))
            value = value.mid(1);
        while (!value.isEmpty() && IsQuote(value.back()))
            value.chop(1);
        Attribute(attr, value);
        t = TrimBlanks(t);
    }
}
