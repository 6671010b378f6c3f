/*
 * Reads two versions of a text and tells whether they differ in more than layout. SameCss and
 * SamePhp cut both texts into flat token lists and compare these in order. SameMarkup runs a
 * MarkupReader over each text and compares the two event lists pair by pair in SameEvent, which
 * hands style content and PHP blocks back to SameCss and SamePhp. An unclosed comment, string or
 * tag runs to the end of the text instead of failing. Nothing is kept between calls but constant
 * tables.
 */
#include "document/format/FormatCheck.h"

#include "document/format/FormatScan.h"
#include "document/format/HTMLToken.h"

#include <QStringList>

using namespace FormatChars;

namespace {

QString Squeezed(QStringView s)
{
    return s.toString().simplified();
}

// The size test comes first, so a text that ends in the middle of `what` is no match.
bool At(const QString& s, qsizetype p, QLatin1String what, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return p + what.size() <= s.size() && QStringView(s).mid(p, what.size()).compare(what, cs) == 0;
}

// ---- style sheets ----

QStringList CssTokens(const QString& s)
{
    static const QString punctuation = QStringLiteral("{}();:,>+~[]=!");
    QStringList tokens;
    const qsizetype n = s.size();
    qsizetype p = 0;
    while (p < n) {
        const QChar c = s[p];
        if (IsWhite(c)) {
            ++p;
        } else if (At(s, p, QLatin1String("/*"))) {
            // Comments stay in the list, so one that is lost or moved makes the lists differ.
            const qsizetype end = FormatScan::SkipComment(s, p);
            tokens << Squeezed(QStringView(s).mid(p, end - p));
            p = end;
        } else if (c == u'"' || c == u'\'') {
            const qsizetype end = FormatScan::SkipString(s, p);
            // Strings are taken as written, because white space inside them is part of the value.
            tokens << s.mid(p, end - p);
            p = end;
        } else if (punctuation.contains(c)) {
            tokens << QString(c);
            ++p;
        } else {
            const qsizetype start = p;
            // The branches above have ruled out each stop condition for the first character, so
            // this loop takes at least one and the outer loop moves on.
            while (p < n && !IsWhite(s[p]) && !punctuation.contains(s[p]) && s[p] != u'"' && s[p] != u'\'' &&
                   !At(s, p, QLatin1String("/*")))
                ++p;
            tokens << s.mid(start, p - start);
        }
    }
    // An empty statement, and the ";" after a block's last declaration, say nothing.
    QStringList kept;
    // In "{a:b;;}" the first ";" goes because another follows and the second because "}" follows,
    // which leaves "{ a : b }". The test for a leading ";" looks at `kept`, not at `tokens`, so a
    // run of them after "{" goes as a whole.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == u";") {
            const bool last = i + 1 >= tokens.size() || tokens[i + 1] == u"}" || tokens[i + 1] == u";";
            const bool first = kept.isEmpty() || kept.back() == u"{";
            if (last || first)
                continue;
        }
        kept << tokens[i];
    }
    return kept;
}

// ---- PHP ----

bool IsPhpWordChar(QChar c)
{
    // "$" and the backslash belong to the word, so "$a" and "\Foo\Bar" are one token each and a
    // blank put inside them shows as a difference.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'\\' || c.unicode() >= 0x80;
}

// The order of the branches matters: comments are tried before operators, "<<<" before "<<", and
// numbers before words, since a digit is a word character too.
QStringList PhpTokens(const QString& s)
{
    // The first match wins, so the three-character operators must stand before the two-character
    // ones they begin with: "<<=" after "<<" would be read as "<<" and "=". The backslash in
    // "?\?=" keeps the literal from being read as a trigraph.
    static const QStringList operators = {
        QStringLiteral("<<="), QStringLiteral(">>="), QStringLiteral("**="), QStringLiteral("..."),
        QStringLiteral("<=>"), QStringLiteral("==="), QStringLiteral("!=="), QStringLiteral("?\?="),
        QStringLiteral("?->"), QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral("**"),
        QStringLiteral("++"), QStringLiteral("--"), QStringLiteral("->"), QStringLiteral("=>"),
        QStringLiteral("::"), QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<>"),
        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("&&"), QStringLiteral("||"),
        QStringLiteral("??"), QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="),
        QStringLiteral("/="), QStringLiteral(".="), QStringLiteral("%="), QStringLiteral("&="),
        QStringLiteral("|="), QStringLiteral("^=")};
    QStringList tokens;
    const qsizetype n = s.size();
    qsizetype p = 0;
    while (p < n) {
        const QChar c = s[p];
        const QChar next = p + 1 < n ? s[p + 1] : QChar();
        if (IsWhite(c)) {
            ++p;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = FormatScan::SkipComment(s, p);
            tokens << Squeezed(QStringView(s).mid(p, end - p));
            p = end;
        } else if ((c == u'/' && next == u'/') || c == u'#') {
            const qsizetype start = p;
            // The comment ends at its line break. If a formatter joined the next line to it, that
            // code would become part of this token and the lists would differ. A "?>" ends it as
            // well, as in PHP itself.
            while (p < n && !IsBreak(s[p]) && !At(s, p, QLatin1String("?>")))
                ++p;
            tokens << Squeezed(QStringView(s).mid(start, p - start));
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            const qsizetype end = FormatScan::SkipString(s, p);
            tokens << s.mid(p, end - p);
            p = end;
        } else if (At(s, p, QLatin1String("<<<")) && FormatScan::HeredocEnd(s, p) >= 0) {
            const qsizetype end = FormatScan::HeredocEnd(s, p);
            // White space in a here-document is data, so it is compared character for character.
            tokens << s.mid(p, end - p);
            p = end;
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            const qsizetype start = p;
            // Keeps "e" from being taken for an exponent in hexadecimal: "1e+5" is one token, but
            // "0x1E+5" is "0x1E", "+" and "5".
            const bool hex = c == u'0' && (next == u'x' || next == u'X' || next == u'b' || next == u'B');
            ++p;
            while (p < n) {
                const QChar d = s[p];
                if (d.isLetterOrNumber() || d == u'_' || d == u'.')
                    ++p;
                else if (!hex && (d == u'+' || d == u'-') && (s[p - 1] == u'e' || s[p - 1] == u'E'))
                    ++p;
                else
                    break;
            }
            tokens << s.mid(start, p - start);
        } else if (IsPhpWordChar(c)) {
            const qsizetype start = p;
            while (p < n && IsPhpWordChar(s[p]))
                ++p;
            tokens << s.mid(start, p - start);
        } else {
            // A character that starts no listed operator is a token by itself. Joined operators
            // matter: "$a - -$b" gives two "-" tokens, "$a --$b" one "--".
            qsizetype len = 1;
            for (const QString& op : operators)
                if (QStringView(s).mid(p, op.size()) == op) {
                    len = op.size();
                    break;
                }
            tokens << s.mid(p, len);
            p += len;
        }
    }
    return tokens;
}

// ---- markup ----

struct MarkupEvent {
    QString kind;  // text, tag, comment, decl, raw, css, php
    // The tag name for a tag, the opening mark for PHP, and for the other kinds the content
    // itself.
    QString name;
    // For a tag, names and values in turn and then "/" or an empty string; for PHP, the code and
    // then "?>" or an empty string. Empty for the other kinds.
    QStringList data;
    bool operator==(const MarkupEvent&) const = default;
};

// Gives the position after the "?>" that ends the block, or the end of the text. Strings, block
// comments and here-documents are stepped over, so the mark inside '?>' does not count; a line
// comment stops before it, and the next pass then finds it.
qsizetype PhpBlockEnd(const QString& s, qsizetype p)
{
    const qsizetype n = s.size();
    while (p < n) {
        const QChar c = s[p];
        if (At(s, p, QLatin1String("?>")))
            return p + 2;
        if (c == u'\'' || c == u'"' || c == u'`') {
            p = FormatScan::SkipString(s, p);
        } else if (At(s, p, QLatin1String("/*"))) {
            p = FormatScan::SkipComment(s, p);
        } else if (At(s, p, QLatin1String("//")) || c == u'#') {
            while (p < n && !IsBreak(s[p]) && !At(s, p, QLatin1String("?>")))
                ++p;
        } else if (At(s, p, QLatin1String("<<<")) && FormatScan::HeredocEnd(s, p) >= 0) {
            p = FormatScan::HeredocEnd(s, p);
        } else {
            ++p;
        }
    }
    return n;
}

// Reads a text once from front to back. Characters that belong to no markup gather in Text, and
// Emit flushes them before it adds its own event, so the events keep the order of the text. It
// holds a reference to the text, which must outlive it.
class MarkupReader {
public:
    MarkupReader(const QString& s, bool xml) : S(s), N(s.size()), Xml(xml) {}

    std::vector<MarkupEvent> Read()
    {
        while (P < N) {
            // Markup returns false without moving P when the "<" starts no markup, as in "a < b";
            // the "<" then becomes text.
            if (S[P] == u'<' && Markup())
                continue;
            Text += S[P++];
        }
        FlushText();
        return Events;
    }

private:
    const QString& S;
    const qsizetype N;
    const bool Xml;
    qsizetype P = 0;
    QString Text;
    std::vector<MarkupEvent> Events;

    void FlushText()
    {
        // Text of white space only gives no event, so line breaks and indentation put between two
        // tags are not compared.
        const QString t = Text.simplified();
        Text.clear();
        if (!t.isEmpty()) {
            if (!Events.empty() && Events.back().kind == u"text")
                Events.back().name += u' ' + t;
            else
                Events.push_back({QStringLiteral("text"), t, {}});
        }
    }

    void Emit(MarkupEvent e)
    {
        FlushText();
        Events.push_back(std::move(e));
    }

    // Gives N when `end` is missing, which is why the callers limit the position after the end
    // mark with qMin.
    qsizetype Until(QLatin1String end, qsizetype from, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        const qsizetype i = S.indexOf(end, from, cs);
        return i < 0 ? N : i;
    }

    // HTML names are lowered, so "<P>" equals "<p>"; XML names keep their case.
    QString Name(QString name) const { return Xml ? name : name.toLower(); }

    bool Markup()
    {
        // Comments and CDATA must be tried before the general "<!", which would end at the first
        // ">" inside them.
        if (At(S, P, QLatin1String("<!--"))) {
            const qsizetype e = Until(QLatin1String("-->"), P + 4);
            Emit({QStringLiteral("comment"), Squeezed(QStringView(S).mid(P + 4, e - P - 4)), {}});
            P = qMin(e + 3, N);
            return true;
        }
        if (At(S, P, QLatin1String("<![CDATA["))) {
            const qsizetype e = Until(QLatin1String("]]>"), P);
            Emit({QStringLiteral("raw"), S.mid(P, e - P), {}});
            P = qMin(e + 3, N);
            return true;
        }
        if (At(S, P, QLatin1String("<!"))) {
            const qsizetype e = Until(QLatin1String(">"), P);
            Emit({QStringLiteral("decl"), Squeezed(QStringView(S).mid(P, e - P)), {}});
            P = qMin(e + 1, N);
            return true;
        }
        if (At(S, P, QLatin1String("<?"))) {
            // XML processing instructions, and the "<?xml" line in HTML too, are not PHP and must
            // stay as written.
            if (Xml || At(S, P, QLatin1String("<?xml"))) {
                const qsizetype e = Until(QLatin1String("?>"), P);
                Emit({QStringLiteral("raw"), S.mid(P, e - P), {}});
                P = qMin(e + 2, N);
                return true;
            }
            const qsizetype e = PhpBlockEnd(S, P + 2);
            QString block = S.mid(P, e - P);
            const bool closed = block.endsWith(QLatin1String("?>"));
            if (closed)
                block.chop(2);
            // "<?php" and "<?" count as the same opening, but "<?=" is kept apart because it
            // prints its value. From "<?php echo 1; ?>" the end mark is cut first, then "php",
            // which leaves " echo 1; " as the code. The name must be followed by white space or
            // the end of the block.
            QString opening = QStringLiteral("<?");
            if (block.startsWith(QLatin1String("<?="))) {
                opening = QStringLiteral("<?=");
            } else if (block.startsWith(QLatin1String("<?php"), Qt::CaseInsensitive) &&
                       (block.size() == 5 || IsWhite(block[5]))) {
                opening = QStringLiteral("<?");
                block.remove(2, 3);
            }
            Emit({QStringLiteral("php"), opening, {block.mid(opening.size()), closed ? QStringLiteral("?>") : QString()}});
            P = e;
            return true;
        }
        const bool closing = P + 1 < N && S[P + 1] == u'/';
        const qsizetype nameStart = P + (closing ? 2 : 1);
        // The return must come before any change to P or Text, since Read then takes the "<" as
        // text.
        if (nameStart >= N || !S[nameStart].isLetter())
            return false;
        qsizetype p = nameStart;
        while (p < N && !IsWhite(S[p]) && S[p] != u'>' && S[p] != u'/')
            ++p;
        const QString name = Name(S.mid(nameStart, p - nameStart));
        QStringList attributes;
        bool selfClosing = false;
        while (p < N) {
            // Each skipped character sets the flag anew, so it stays true only if the "/" is the
            // last one before the ">".
            while (p < N && (IsWhite(S[p]) || S[p] == u'/')) {
                selfClosing = S[p] == u'/';
                ++p;
            }
            if (p >= N || S[p] == u'>')
                break;
            selfClosing = false;
            const qsizetype a = p;
            // A "=" in first place is taken as part of the name; otherwise the name would be empty
            // and the loop would not advance.
            while (p < N && !IsWhite(S[p]) && S[p] != u'>' && S[p] != u'/' && (S[p] != u'=' || p == a))
                ++p;
            const QString attribute = Name(S.mid(a, p - a));
            qsizetype q = p;
            while (q < N && IsWhite(S[q]))
                ++q;
            // An attribute without a value gets its own name, so "checked" equals
            // checked="checked".
            QString value = attribute;
            if (q < N && S[q] == u'=') {
                p = q + 1;
                while (p < N && IsWhite(S[p]))
                    ++p;
                if (p < N && (S[p] == u'"' || S[p] == u'\'')) {
                    const qsizetype close = S.indexOf(S[p], p + 1);
                    const qsizetype e = close < 0 ? N : close;
                    // The quotes are left out, so a=x equals a="x"; white space between them still
                    // counts.
                    value = S.mid(p + 1, e - p - 1);
                    p = qMin(e + 1, N);
                } else {
                    const qsizetype v = p;
                    // A "/" does not end an unquoted value: in "<a href=x/>" the value is "x/" and
                    // the tag does not count as closed by "/".
                    while (p < N && !IsWhite(S[p]) && S[p] != u'>')
                        ++p;
                    value = S.mid(v, p - v);
                }
            }
            attributes << attribute << value;
        }
        if (p < N)
            ++p;  // the ">"
        // In HTML "<br/>" and "<br>" give the same event; in XML "<a/>" and "<a>" differ.
        if (!Xml)
            selfClosing = false;
        Emit({QStringLiteral("tag"), (closing ? QStringLiteral("/") : QString()) + name,
              attributes << (selfClosing ? QStringLiteral("/") : QString())});
        P = p;
        static const QStringList rawElements = {QStringLiteral("script"), QStringLiteral("style"),
                                                QStringLiteral("pre"), QStringLiteral("textarea")};
        if (!Xml && !closing && rawElements.contains(name)) {
            // The content of these elements is no markup: it runs to their end tag.
            const QString end = QStringLiteral("</") + name;
            // The end tag itself is left for the next call of Markup. Without one, the rest of the
            // text is content.
            const qsizetype e = S.indexOf(end, P, Qt::CaseInsensitive);
            const qsizetype stop = e < 0 ? N : e;
            const QString content = S.mid(P, stop - P);
            // Only style content may be laid out anew; script, pre and textarea must match to the
            // character.
            if (name == u"style")
                Emit({QStringLiteral("css"), content, {}});
            else
                Emit({QStringLiteral("raw"), content, {}});
            P = stop;
        }
        return true;
    }
};

// Compares two events by kind: the code in css and php events by tokens, everything else exactly.
bool SameEvent(const MarkupEvent& a, const MarkupEvent& b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == u"css")
        return FormatCheck::SameCss(a.name, b.name);
    if (a.kind == u"php")
        return a.name == b.name && a.data.value(1) == b.data.value(1) &&
               FormatCheck::SamePhp(a.data.value(0), b.data.value(0));
    return a == b;
}

}  // namespace

namespace FormatCheck {

// "a{b:c;}" and "a { b: c }" both give a, {, b, :, c, } and are the same. Order counts, so swapped
// declarations are a difference.
bool SameCss(const QString& Before, const QString& After)
{
    return CssTokens(Before) == CssTokens(After);
}

// Unlike in style sheets no ";" is dropped, so "$a;;" and "$a;" differ.
bool SamePhp(const QString& Before, const QString& After)
{
    return PhpTokens(Before) == PhpTokens(After);
}

bool SameMarkup(const QString& Before, const QString& After, bool Xml)
{
    const std::vector<MarkupEvent> a = MarkupReader(Before, Xml).Read();
    const std::vector<MarkupEvent> b = MarkupReader(After, Xml).Read();
    // Must come before the loop, which uses one index for both lists.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameEvent(a[i], b[i]))
            return false;
    return true;
}

}  // namespace FormatCheck
