/*
 * Builds a small HTML page that shows one style block applied to a sample element. The block is
 * stripped of its braces and its relative url() references get a folder in front, while the
 * selector is cut down to an element name that picks the sample markup. HintsPreviewPage then
 * joins the two under the sample's own selector, not the one from the style sheet. The functions
 * share no changing state, and file lookups go through the caller's Exists, so the results depend
 * on the arguments alone.
 */
#include "document/hints/HintsCss.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString kSampleText = QStringLiteral("Przykładowy element");

// Expects a lowered name. It decides whether text from the style sheet may be put into the markup
// as a tag, so spaces, "<" and quotes must not pass.
bool IsTagName(const QString& Name)
{
    static const QRegularExpression tag(QStringLiteral("^[a-z][a-z0-9-]*$"));
    return tag.match(Name).hasMatch();
}

// A folder name may hold characters that would end the url() or its string early; escaped,
// they stay part of the path.
QString EscapeForUrl(const QString& Path, QChar Quote)
{
    // A null Quote means an unquoted url(), where brackets, quotes and blanks need a backslash
    // too; inside quotes only the quote itself and the backslash do.
    QString out;
    out.reserve(Path.size());
    for (const QChar c : Path) {
        const bool special = Quote.isNull()
                                 ? (c == u'(' || c == u')' || c == u'\'' || c == u'"' || c == u'\\' || c.isSpace())
                                 : (c == Quote || c == u'\\');
        // A backslash before a real line break would not keep it in CSS, so it is written as a hex
        // code: a line feed becomes "\a ". The blank ends the code, so a following "b" is not read
        // as another digit.
        if (c == u'\n' || c == u'\r' || c == u'\f')
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else {
            if (special)
                out += u'\\';
            out += c;
        }
    }
    return out;
}

}  // namespace

// The closing brace goes only if an opening one was removed: "{ color: red }" gives "color: red",
// but "color: red }" keeps its brace.
QString HintsBlockText(const QString& CSS)
{
    QString text = CSS.trimmed();
    if (text.startsWith(u'{')) {
        text.remove(0, 1);
        if (text.endsWith(u'}'))
            text.chop(1);
    }
    return text.trimmed();
}

// Each cut shortens what the last one left, so the text before the earliest mark remains:
// "A.menu:hover" becomes "A.menu", then "A", then "a". A selector such as ".menu" gives an empty
// name, and "ul li" stays whole; HintsSampleFor shows both as the plain div.
QString HintsSelectorElement(const QString& DSC)
{
    QString name = DSC.trimmed();
    for (const QChar cut : {u':', u'.', u'#'}) {
        const qsizetype at = name.indexOf(cut);
        if (at >= 0)
            name.truncate(at);
    }
    return name.toLower();
}

HintsSample HintsSampleFor(const QString& Element, const QString& PictureUrl)
{
    if (!IsTagName(Element))
        return {QStringLiteral("#element"), QStringLiteral("<div id=\"element\">") + kSampleText + QStringLiteral("</div>")};
    // Table parts need a whole table around them, or an HTML parser drops the tags. The selector
    // stays Element, so the style lands on the part that was asked for.
    if (Element == u"td" || Element == u"th" || Element == u"table" || Element == u"tr") {
        const QString cell = Element == u"th" ? QStringLiteral("th") : QStringLiteral("td");
        return {Element, QStringLiteral("<table><tr><%1>%2</%1></tr></table>").arg(cell, kSampleText)};
    }
    if (Element == u"img")
        return {Element, QStringLiteral("<img src=\"") + PictureUrl.toHtmlEscaped() + QStringLiteral("\" />")};
    // These elements have no content, so they get no sample text.
    if (Element == u"hr" || Element == u"br")
        return {Element, QStringLiteral("<%1 />").arg(Element)};
    return {Element, QStringLiteral("<%1>%2</%1>").arg(Element, kSampleText)};
}

// Absolute paths, anything with a scheme such as "data:" and references shorter than three
// characters are left alone.
bool HintsIsRelativeReference(const QString& Reference)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return Reference.size() >= 3 && !QDir::isAbsolutePath(Reference) && !scheme.match(Reference).hasMatch();
}

// The document's folder wins if the file exists there; otherwise the project folder is used
// without a check. Folders are joined as they are, so they must end with a separator: "a.png" with
// "/site/css/" gives "/site/css/a.png".
QString HintsResolveReference(const QString& Reference, const QString& DocumentFolder, const QString& ProjectFolder,
                              const HintsFileExists& Exists)
{
    if (!HintsIsRelativeReference(Reference))
        return Reference;
    const QString beside = DocumentFolder + Reference;
    if (!ProjectFolder.isEmpty() && (DocumentFolder.isEmpty() || !Exists(beside)))
        return ProjectFolder + Reference;
    return DocumentFolder.isEmpty() ? Reference : beside;
}

QString HintsRewriteUrls(const QString& Block, const QString& DocumentFolder, const QString& ProjectFolder,
                         const HintsFileExists& Exists)
{
    static const QString open = QStringLiteral("url(");
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Block.indexOf(open, from);
        if (at < 0)
            break;
        const qsizetype start = at + open.size();
        const qsizetype close = Block.indexOf(u')', start);
        // An unclosed url( ends the loop, and the rest of the block is copied unchanged after it.
        if (close < 0)
            break;
        out += QStringView(Block).mid(from, start - from);
        const QString raw = Block.mid(start, close - start);
        // Blanks and quotes around the reference are the style sheet's, not the path's.
        const QString inner = raw.trimmed();
        qsizetype lead = 0;
        while (lead < raw.size() && raw.at(lead).isSpace())
            ++lead;
        QChar quote;
        if (inner.size() >= 2 && (inner.front() == u'"' || inner.front() == u'\'') && inner.back() == inner.front())
            quote = inner.front();
        const QString reference = quote.isNull() ? inner : inner.mid(1, inner.size() - 2);
        const QString file = HintsResolveReference(reference, DocumentFolder, ProjectFolder, Exists);
        if (file == reference || inner.isEmpty()) {
            out += raw;
        } else {
            // Only the folder put in front is new text; the reference is written as it was.
            const QString folder = file.left(file.size() - reference.size());
            // The folder is whatever precedes the reference in file, as resolving only adds text
            // in front. With the folder "/d/" chosen, " 'a.png' " becomes " '/d/a.png' ", keeping
            // its blanks and quotes.
            out += raw.left(lead);
            if (!quote.isNull())
                out += quote;
            out += EscapeForUrl(folder, quote) + reference;
            if (!quote.isNull())
                out += quote;
            out += raw.mid(lead + inner.size());
        }
        // Continues at the bracket, not after it, so that the next copy writes it out.
        from = close;
    }
    out += QStringView(Block).mid(from);
    return out;
}

QString HintsPreviewPage(const QString& Block, const HintsSample& Sample)
{
    QString style = Block;
    // A "</style" in the block would end the style element early. "\3c " is the CSS escape for
    // "<", so strings in the style keep their meaning.
    style.replace(u'<', QStringLiteral("\\3c "));
    static const QString eol = QStringLiteral("\r\n");
    // Selector and Element go in unescaped, so they must come from HintsSampleFor. The parts are
    // joined with plus, so a "%1" inside the block is not taken for a placeholder.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style type=\"text/css\">") + eol + Sample.Selector +
           QStringLiteral(" {") + style + u'}' + eol + QStringLiteral("</style></head><body>") + eol + Sample.Element +
           eol + QStringLiteral("</body></html>") + eol;
}
