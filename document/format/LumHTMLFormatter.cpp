/*
 * Rebuilds the layout of an HTML, XML or PHP page token by token. Parse asks NextToken for one
 * piece at a time, be it text, a tag, a comment or a whole block such as a script, and appends it
 * to fOutput, breaking and indenting by the rule table Lista. White space ahead of a token is not
 * copied but noted in its flags, from which Parse restores a space or a break. fIdent holds the
 * nesting depth in columns, FLastBreak the position of the last break written. Parse resets both,
 * but fNewLine and fXML have to be set before it.
 */
#include "document/format/LumHTMLFormatter.h"

#include "document/format/FormatScan.h"

using namespace FormatChars;

namespace {

bool StartsWithAt(const QString& s, qsizetype p, QLatin1String what, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return QStringView(s).mid(p, what.size()).compare(what, cs) == 0 && p + what.size() <= s.size();
}

// "<name" followed by white space or ">", in any letter case.
bool OpensElement(const QString& s, qsizetype p, QLatin1String name)
{
    // For the name "pre" this is the fifth character from p: ">" in "<pre>" matches, "v" in
    // "<preview>" does not, and neither does a name cut off by the end of the text.
    const qsizetype after = p + 1 + name.size();
    return s[p] == u'<' && StartsWithAt(s, p + 1, name, Qt::CaseInsensitive) && after < s.size() &&
           (s[after] == u'>' || IsWhite(s[after]));
}

bool IsNameChar(QChar c)
{
    return !IsWhite(c) && c != u'"' && c != u'\'' && c != u'<' && c != u'>' && c != u'/' && c != u'=';
}

QString Quoted(const QString& value, bool& ok)
{
    if (!value.contains(u'"'))
        return u'"' + value + u'"';
    // A value that holds a double quote keeps single quotes; one holding both kinds
    // cannot be quoted without changing it.
    if (!value.contains(u'\''))
        return u'\'' + value + u'\'';
    // The flag is only ever cleared here, so the caller has to set it to true beforehand.
    ok = false;
    return {};
}

}  // namespace

TLumHTMLFormatter::TLumHTMLFormatter()
{
    // A rule holds the tag name, the change of indentation, and whether a line break goes before
    // and after the tag. End tags are listed with their slash, as NextToken leaves it in the name.
    // A tag without a rule stays in the line.
    const auto add = [this](const char* tag, int change, bool before, bool after) {
        Lista.push_back({QString::fromLatin1(tag), change, before, after});
    };
    // The names in exclamation marks are chosen by Parse for XML. An opening tag breaks before
    // itself and an end tag after itself, so "<a><b>x</b></a>" keeps "<b>x</b>" together on a line
    // indented by 2, while "</a>" returns to column 0.
    add("!xml!", 2, true, false);
    add("/!xml!", -2, false, true);
    add("!xml2!", 0, true, true);
    add("!doctype", 0, true, true);
    add("meta", 0, true, true);
    add("link", 0, true, true);
    add("title", 0, true, false);
    add("/title", 0, false, true);
    add("html", 0, true, true);
    add("/html", 0, true, true);
    for (const char* pair : {"body", "head", "noscript", "form", "table", "tbody", "theader", "tfooter", "tr"}) {
        add(pair, 2, true, true);
        add(("/" + std::string(pair)).c_str(), -2, true, true);
    }
    add("td", 0, true, false);
    add("/td", 0, false, true);
    add("p", 0, true, false);
    add("/p", 0, false, true);
    for (const char* pair : {"div", "ul", "ol"}) {
        add(pair, 2, true, true);
        add(("/" + std::string(pair)).c_str(), -2, true, true);
    }
    add("li", 2, true, false);
    add("/li", -2, false, true);
}

const THTMLTagsItem* TLumHTMLFormatter::FindRule(const QString& Tag) const
{
    for (const THTMLTagsItem& item : Lista)
        if (item.fTag == Tag)
            return &item;
    return nullptr;
}

void TLumHTMLFormatter::Append(const QString& Text)
{
    for (qsizetype i = Text.size() - 1; i >= 0; --i)
        if (IsBreak(Text[i])) {
            // Positions count from the start of the whole output: with 10 characters written,
            // appending "a\r\nb" gives 12, the place of the "\n". Text without a break leaves the
            // old position valid.
            FLastBreak = fOutput.size() + i;
            break;
        }
    fOutput += Text;
}

void TLumHTMLFormatter::DropBlanks()
{
    DropTrailingBlanks(fOutput);
}

void TLumHTMLFormatter::ApplyChange(int Change)
{
    // Surplus end tags stop at column 0 instead of making the indentation negative.
    fIdent = qMax(0, fIdent + Change);
}

void TLumHTMLFormatter::AppendIndent()
{
    // The cap applies to the written blanks alone; fIdent keeps the full depth, so the end tags of
    // a deeply nested page still count back correctly.
    fOutput += QString(CappedIndent(fIdent), u' ');
}

bool TLumHTMLFormatter::AtLineStart() const
{
    // Indentation already written does not count as content, and an empty output counts as a line
    // start.
    qsizetype i = fOutput.size();
    while (i > 0 && IsBlank(fOutput[i - 1]))
        --i;
    return i == 0 || IsBreak(fOutput[i - 1]);
}

// Starts a new line, before a tag or, with AfterForm, after it. Before a tag, a negative change
// acts ahead of the indentation and a positive one behind it, so an opening tag and its end tag
// stand in the same column. After a tag, a positive change is ignored, and Keep suppresses a
// negative one that was already applied: "</div>" met at 4 goes to 2, and the line after it starts
// at 2 as well.
void TLumHTMLFormatter::LineBreak(int Change, bool AfterForm, bool Keep)
{
    // Removing the indentation first uncovers a break just before it. Two requests in a row, after
    // one tag and before the next, then give one line break and no empty line.
    DropBlanks();
    if (!fOutput.isEmpty() && !IsBreak(fOutput.back()))
        Append(fNewLine);
    if (AfterForm) {
        if (Change < 0 && !Keep)
            ApplyChange(Change);
        AppendIndent();
    } else {
        if (Change < 0)
            ApplyChange(Change);
        AppendIndent();
        if (Change > 0)
            ApplyChange(Change);
    }
}

// Returns the position just past the terminator, or fLen when the block is not closed. The flags
// say which comments and strings may hide a terminator; one such state is active at a time, so a
// quote inside a comment opens no string.
qsizetype TLumHTMLFormatter::FindBlockEnd(const QString& Terminator, qsizetype From, bool LineComments,
                                          bool BlockComments, bool MarkupComments, bool Strings) const
{
    const bool php = Terminator == u"?>";
    const bool script = Terminator == u"</script>";
    const Qt::CaseSensitivity cs = php ? Qt::CaseSensitive : Qt::CaseInsensitive;
    enum { None, Line, Block, Markup } comment = None;
    QChar quote;
    qsizetype i = From;
    while (i < fLen) {
        const QChar c = fCode[i];
        if (comment == Line) {
            if (IsBreak(c))
                comment = None;
            // A line comment ends with the block or the script element it stands in.
            else if ((script && StartsWithAt(fCode, i, QLatin1String("</script"), Qt::CaseInsensitive)) ||
                     (php && StartsWithAt(fCode, i, QLatin1String("?>"))))
                comment = None;
            else {
                ++i;
                continue;
            }
            // The position stays where it is: the character that ended the comment is examined
            // again as ordinary code, which is how a terminator right after a line comment gets
            // found.
            continue;
        }
        if (comment == Block) {
            if (StartsWithAt(fCode, i, QLatin1String("*/"))) {
                comment = None;
                i += 2;
            } else
                ++i;
            continue;
        }
        if (comment == Markup) {
            if (StartsWithAt(fCode, i, QLatin1String("-->"))) {
                comment = None;
                i += 3;
            } else
                ++i;
            continue;
        }
        if (!quote.isNull()) {
            // The escaped character is skipped with its backslash, so an escaped quote does not
            // end the string. This may step past fLen, which merely ends the loop.
            if (c == u'\\')
                i += 2;
            else {
                if (c == quote)
                    quote = QChar();
                ++i;
            }
            continue;
        }
        if (StartsWithAt(fCode, i, QLatin1String(Terminator.toLatin1()), cs))
            return i + Terminator.size();
        if (LineComments && (StartsWithAt(fCode, i, QLatin1String("//")) || (php && c == u'#'))) {
            comment = Line;
            i += php && c == u'#' ? 1 : 2;
        } else if (BlockComments && StartsWithAt(fCode, i, QLatin1String("/*"))) {
            comment = Block;
            i += 2;
        } else if (MarkupComments && StartsWithAt(fCode, i, QLatin1String("<!--"))) {
            comment = Markup;
            i += 4;
        } else if (Strings && (c == u'\'' || c == u'"')) {
            quote = c;
            // The body of a heredoc is jumped over as a whole, so quotes or "?>" in it have no
            // effect. A negative end means that "<<<" is passed as ordinary characters.
            ++i;
        } else if (php && StartsWithAt(fCode, i, QLatin1String("<<<")) && FormatScan::HeredocEnd(fCode, i) >= 0) {
            i = FormatScan::HeredocEnd(fCode, i);
        } else
            ++i;
    }
    return fLen;
}

// Reads one token from fP and moves fP behind it. The order of the tests matters: special blocks
// come before the general tag, and "<?xml" before "<?", which would match it too. White space at
// the very end yields no token, so a final line break is not reproduced here.
bool TLumHTMLFormatter::NextToken(THTMLToken& Token)
{
    const qsizetype start = fP;
    bool breakBefore = false;
    while (fP < fLen && IsWhite(fCode[fP])) {
        breakBefore = breakBefore || IsBreak(fCode[fP]);
        ++fP;
    }
    if (fP >= fLen)
        return false;
    Token = THTMLToken();
    Token.fSpaceBefore = fP > start;
    Token.fBreakBefore = breakBefore;
    qsizetype end;
    if (fCode[fP] != u'<') {
        end = fCode.indexOf(u'<', fP);
        if (end < 0)
            end = fLen;
        // Text runs up to the next "<", its trailing white space included. Breaks become spaces
        // and runs of spaces shrink to one, so "a\r\n  b" ends up as "a b".
        QString text = fCode.mid(fP, end - fP);
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        while (text.contains(QLatin1String("  ")))
            text.replace(QLatin1String("  "), QLatin1String(" "));
        Token.fType = 0;
        Token.fText = text;
    } else if (!fXML && OpensElement(fCode, fP, QLatin1String("script")) &&
               fCode.indexOf(u'>', fP) > 0 && fCode[fCode.indexOf(u'>', fP) - 1] != u'/') {
        end = FindBlockEnd(QStringLiteral("</script>"), fCode.indexOf(u'>', fP) + 1, true, true, false, true);
        Token.fType = 4;
    } else if (StartsWithAt(fCode, fP, QLatin1String("<?xml"))) {
        end = FindBlockEnd(QStringLiteral("?>"), fP + 5, false, false, false, true);
        Token.fType = 5;
    } else if (StartsWithAt(fCode, fP, QLatin1String("<?"))) {
        if (fXML) {
            // A processing instruction of XML is no program: it passes through.
            const qsizetype close = fCode.indexOf(QLatin1String("?>"), fP + 2);
            end = close < 0 ? fLen : close + 2;
            Token.fType = 5;
        } else {
            end = FindBlockEnd(QStringLiteral("?>"), fP + 2, true, true, false, true);
            Token.fType = 3;
        }
    } else if (!fXML && OpensElement(fCode, fP, QLatin1String("style"))) {
        const qsizetype gt = fCode.indexOf(u'>', fP);
        // Strings are not tracked here, so a lone apostrophe in the sheet cannot hide the end tag.
        // Without a ">" the rest of the text becomes this token.
        end = FindBlockEnd(QStringLiteral("</style>"), gt < 0 ? fLen : gt + 1, false, true, false, false);
        Token.fType = 6;
    } else if (!fXML && OpensElement(fCode, fP, QLatin1String("pre"))) {
        end = FindBlockEnd(QStringLiteral("</pre>"), fP + 4, false, false, true, false);
        Token.fType = 5;
    } else if (!fXML && OpensElement(fCode, fP, QLatin1String("textarea"))) {
        // Text area content is the field's value: every blank and break of it counts.
        end = FindBlockEnd(QStringLiteral("</textarea>"), fP + 9, false, false, false, false);
        Token.fType = 5;
    } else if (StartsWithAt(fCode, fP, QLatin1String("<![CDATA["))) {
        const qsizetype close = fCode.indexOf(QLatin1String("]]>"), fP + 9);
        end = close < 0 ? fLen : close + 3;
        Token.fType = 5;
    } else if (StartsWithAt(fCode, fP, QLatin1String("<!--"))) {
        const qsizetype close = fCode.indexOf(QLatin1String("-->"), fP + 4);
        end = close < 0 ? fLen : close + 3;
        Token.fType = 2;
    } else {
        // The tag ends at the first ">" outside a quoted attribute value; a quote opens a
        // value only after "=", so an apostrophe in a stray "<" text cannot swallow the page.
        end = fP + 1;
        QChar quote;
        bool afterEquals = false;
        while (end < fLen) {
            const QChar c = fCode[end];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'>') {
                break;
            } else if (afterEquals && (c == u'"' || c == u'\'')) {
                quote = c;
            }
            // White space leaves the flag as it is, so in 'a = "x>y"' the quote still opens a
            // value and the ">" inside it does not end the tag.
            if (c == u'=')
                afterEquals = true;
            else if (!IsWhite(c))
                afterEquals = false;
            ++end;
        }
        // Takes in the ">" itself; a tag that is not closed ends with the text.
        end = qMin(end + 1, fLen);
        Token.fType = 1;
        Token.fText = fCode.mid(fP, end - fP);
        qsizetype nameEnd = 1;
        while (nameEnd < Token.fText.size() && !IsWhite(Token.fText[nameEnd]) && Token.fText[nameEnd] != u'>')
            ++nameEnd;
        Token.fTag = Token.fText.mid(1, nameEnd - 1).toLower();
        Token.fInlineCloseTag = Token.fText.endsWith(QLatin1String("/>"));
    }
    if (Token.fType != 0 && Token.fType != 1)
        Token.fText = fCode.mid(fP, end - fP);
    fP = end;
    // Looks ahead without moving fP, so the next call still sees this white space and can set its
    // own flags. The end of the text counts as a break.
    Token.fBreakAfter = true;
    for (qsizetype i = fP; i < fLen; ++i) {
        if (IsBreak(fCode[i]))
            break;
        if (!IsWhite(fCode[i])) {
            Token.fBreakAfter = false;
            break;
        }
    }
    return true;
}

// Writes a tag in uniform spelling: single spaces between attributes, quoted values, and
// lower-case names unless KeepCase is set. It is all or nothing: at the first part that cannot be
// read with certainty the tag is returned exactly as it came.
QString TLumHTMLFormatter::FormatTag(const QString& Tag, bool KeepCase) const
{
    if (Tag.size() < 3 || !Tag.startsWith(u'<') || !Tag.endsWith(u'>'))
        return Tag;
    if (!Tag[1].isLetter() && Tag[1] != u'/')
        return Tag;
    QString inner = Tag.mid(1, Tag.size() - 2);
    bool selfClosing = false;
    if (inner.endsWith(u'/')) {
        selfClosing = true;
        inner.chop(1);
    }
    inner = inner.trimmed();
    if (inner.isEmpty() || inner.startsWith(u'!'))
        return Tag;
    const qsizetype n = inner.size();
    qsizetype p = 0;
    while (p < n && !IsWhite(inner[p]))
        ++p;
    QString name = inner.left(p);
    // The slash of an end tag is allowed at the front; anywhere else in the name it makes the tag
    // stay as written.
    for (qsizetype i = name.startsWith(u'/') ? 1 : 0; i < name.size(); ++i)
        if (!IsNameChar(name[i]))
            return Tag;
    if (!KeepCase)
        name = name.toLower();
    QString result = u'<' + name;
    while (true) {
        while (p < n && IsWhite(inner[p]))
            ++p;
        if (p >= n)
            break;
        const qsizetype nameStart = p;
        while (p < n && !IsWhite(inner[p]) && inner[p] != u'=')
            ++p;
        QString attribute = inner.mid(nameStart, p - nameStart);
        for (QChar c : attribute)
            if (!IsNameChar(c))
                return Tag;
        if (!KeepCase)
            attribute = attribute.toLower();
        // A separate position looks for "=", since blanks may stand before it. If there is none, p
        // remains at the end of the name and the next attribute is read from there.
        qsizetype q = p;
        while (q < n && IsWhite(inner[q]))
            ++q;
        QString value;
        if (q < n && inner[q] == u'=') {
            p = q + 1;
            while (p < n && IsWhite(inner[p]))
                ++p;
            if (p < n && (inner[p] == u'"' || inner[p] == u'\'')) {
                const QChar quote = inner[p];
                const qsizetype close = inner.indexOf(quote, p + 1);
                if (close < 0)
                    return Tag;
                value = inner.mid(p + 1, close - p - 1);
                p = close + 1;
            } else {
                const qsizetype valueStart = p;
                while (p < n && !IsWhite(inner[p]))
                    ++p;
                value = inner.mid(valueStart, p - valueStart);
            }
        } else {
            // An attribute without a value gets its own name: "<input DISABLED>" becomes '<input
            // disabled="disabled">'.
            value = attribute;
        }
        bool ok = true;
        const QString quoted = Quoted(value, ok);
        if (!ok)
            return Tag;
        result += u' ' + attribute + u'=' + quoted;
    }
    // Turns "<br>" into "<br />". In XML the slash would make an opening tag an empty element, so
    // there the tag keeps the form it had.
    if (!fXML && !selfClosing) {
        static const QStringList voids = {QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
                                          QStringLiteral("meta"), QStringLiteral("link")};
        selfClosing = voids.contains(name.toLower());
    }
    result += selfClosing ? QStringLiteral(" />") : QStringLiteral(">");
    return result;
}

QString TLumHTMLFormatter::FormatStyle(const QString& Element)
{
    const QString element = Element.trimmed();
    // The sheet lies between the first ">" and the last "<". If no style end tag begins there, as
    // in an unclosed element, the element is returned untouched.
    const qsizetype open = element.indexOf(u'>');
    const qsizetype close = element.lastIndexOf(u'<');
    if (open < 0 || close <= open || !element.mid(close).startsWith(QLatin1String("</style"), Qt::CaseInsensitive))
        return Element;
    const QString indent(CappedIndent(fIdent), u' ');
    // The break text carries the indentation, so lines begun by the style sheet formatter start at
    // the level of the element: with fIdent 2 it is the line break plus two blanks. It has to be
    // set before Parse.
    fCSS.fNewLine = fNewLine + indent;
    fCSS.Parse(element.mid(open + 1, close - open - 1).trimmed());
    return element.left(open + 1) + fNewLine + indent + fCSS.fOutput + fNewLine + indent + element.mid(close);
}

QString TLumHTMLFormatter::FormatPHP(const QString& Block)
{
    const QString block = Block.trimmed();
    QString code;
    // "<?=" has to be tested before "<?", which matches it as well and would turn an output tag
    // into a "<?php" block.
    if (block.startsWith(QLatin1String("<?php"), Qt::CaseInsensitive))
        code = block.mid(5);
    else if (block.startsWith(QLatin1String("<?=")))
        return block;
    else if (block.startsWith(QLatin1String("<?")))
        code = block.mid(2);
    else
        return block;
    if (!code.endsWith(QLatin1String("?>")))
        return Block;  // an open block runs to the end of the text: all of it is code
    code.chop(2);
    const QString indent(CappedIndent(fIdent), u' ');
    fPHP.fNewLine = fNewLine + indent;
    fPHP.Parse(code.trimmed());
    // A short "<?" is written out as "<?php". The block ends with a break, which Parse recognises
    // and follows with the indentation.
    return QStringLiteral("<?php") + fNewLine + fPHP.fOutput + fNewLine + indent + QStringLiteral("?>") + fNewLine;
}

void TLumHTMLFormatter::Parse(const QString& Code)
{
    fCode = Code;
    fLen = Code.size();
    fOutput.clear();
    fOutput.reserve(fLen + fLen / 4);
    fP = 0;
    fIdent = 0;
    FLastBreak = -1;
    FForeignDepth = 0;
    int previousType = -1;
    QString previousTag;

    // White space of whatever length before a token becomes one space, and none if the output
    // already ends in white space such as fresh indentation.
    const auto spaceIfSeparate = [this](const THTMLToken& token) {
        if (token.fSpaceBefore && !fOutput.isEmpty() && !IsWhite(fOutput.back()))
            fOutput += u' ';
    };

    // Even capped, the layout of a pathological page may grow far beyond the page: it is
    // given up past this size rather than built to the end of the memory.
    const qsizetype outputLimit = MaxOutputSize(fLen);
    FTooLarge = false;
    THTMLToken token;
    while (NextToken(token)) {
        if (fOutput.size() > outputLimit) {
            FTooLarge = true;
            // The output is emptied, so a caller has to ask TooLarge to tell this from an empty
            // document.
            fOutput.clear();
            return;
        }
        switch (token.fType) {
        case 0: {
            spaceIfSeparate(token);
            int column = int(FLastBreak < 0 ? fOutput.size() - 1 : fOutput.size() - FLastBreak - 1);
            const int indent = CappedIndent(fIdent);
            // Deep text keeps 80 columns of its own: indentation 10 gives the limit 80,
            // indentation 24 gives 104.
            const int limit = indent >= 20 ? indent + 80 : 80;
            for (QChar c : token.fText) {
                fOutput += c;
                ++column;
                // Lines break at white space past the limit, so words stay whole and a line may
                // run over by the rest of a word. LineBreak removes the blank and writes the
                // indentation, hence the new column.
                if (column > limit && IsWhite(c)) {
                    LineBreak(0, true, false);
                    column = indent;
                }
            }
            break;
        }
        case 1: {
            const QString& tag = token.fTag;
            // Names inside svg and math keep their letter case, as in "viewBox". The value is
            // taken before the depth goes down, so the end tag still counts as inside; the opening
            // tag sets it itself, the depth having been 0 before it.
            bool keepCase = fXML || FForeignDepth > 0;
            if (!fXML && (tag == u"svg" || tag == u"math") && !token.fInlineCloseTag) {
                ++FForeignDepth;
                keepCase = true;
            } else if (!fXML && (tag == u"/svg" || tag == u"/math") && FForeignDepth > 0) {
                --FForeignDepth;
            }
            QString ruleName = tag;
            if (fXML && !tag.startsWith(u'!'))
                ruleName = token.fInlineCloseTag ? QStringLiteral("!xml2!")
                           : tag.startsWith(u'/') ? QStringLiteral("/!xml!") : QStringLiteral("!xml!");
            else if (fXML)
                ruleName = QStringLiteral("!xml2!");
            const QString formatted = FormatTag(token.fText, keepCase);
            // A tag left as written (a stray "<", a broken tag) moves no indentation.
            const THTMLTagsItem* rule = formatted == token.fText && !token.fText.endsWith(u'>') ? nullptr
                                                                                                 : FindRule(ruleName);
            if (rule && rule->fBefore) {
                // Handles end tags that go down a level without a break before them, such as
                // "/li". After plain text the tag stays in the line; if a nested block has just
                // ended its line, the indentation is rewritten at the lower level.
                LineBreak(rule->fIdent, false, rule->fAfter);
            } else if (rule && rule->fIdent < 0) {
                DropBlanks();
                ApplyChange(rule->fIdent);
                if (!fOutput.isEmpty() && IsBreak(fOutput.back()))
                    AppendIndent();
            } else {
                spaceIfSeparate(token);
            }
            // The type is tested too, because previousTag outlives text and comments: in
            // "<div>a</div>" it is still "div" when the end tag comes.
            if (previousType == 1 && previousTag == u"div" && tag == u"/div") {
                // An empty element stays on one line.
                while (!fOutput.isEmpty() && IsWhite(fOutput.back()))
                    fOutput.chop(1);
                // The break that FLastBreak pointed at may just have been removed, so it is
                // searched for again; otherwise the column of following text would be wrong.
                FLastBreak = fOutput.size() - 1;
                while (FLastBreak >= 0 && !IsBreak(fOutput[FLastBreak]))
                    --FLastBreak;
            }
            Append(formatted);
            // The change of level was made before the tag was appended, so Keep is set to avoid
            // applying it twice.
            if (rule && rule->fAfter)
                LineBreak(rule->fIdent, true, true);
            previousTag = tag;
            break;
        }
        case 2:
            if (token.fBreakBefore && !AtLineStart())
                LineBreak(0, true, false);
            else
                spaceIfSeparate(token);
            Append(token.fText);
            if (token.fBreakAfter)
                LineBreak(0, true, false);
            break;
        case 3:
        case 4: {
            const bool atStart = AtLineStart();
            // A short block inside a line of text stays where it stands.
            const bool inline_ = !atStart && !token.fText.contains(u'\n') && !token.fText.contains(u'\r');
            if (atStart) {
                DropBlanks();
                AppendIndent();
            } else {
                spaceIfSeparate(token);
            }
            const QString block = token.fType == 3 && !inline_ ? FormatPHP(token.fText) : token.fText;
            Append(block);
            // At the end of the text no further line is begun.
            if ((token.fBreakAfter || IsBreak(block.back())) && fP < fLen)
                LineBreak(0, true, false);
            break;
        }
        case 5:
            spaceIfSeparate(token);
            // Append records breaks inside the block, so text behind it is measured from the
            // block's last line.
            Append(token.fText);
            break;
        case 6:
            spaceIfSeparate(token);
            Append(FormatStyle(token.fText));
            break;
        }
        previousType = token.fType;
    }
    // The test in the loop runs before each token, so what the last one added is measured here.
    if (fOutput.size() > outputLimit) {
        FTooLarge = true;
        fOutput.clear();
    }
}
