/*
 * Derives a language key in three steps whose order matters: the table holds lower-case names and
 * is compared with what the cut leaves.
 */
#include "engine/ecSyntaxNames.h"

QString DecodeSyntaxName(const QString& LexerName)
{
    QString s = LexerName;
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    // "Web:: Style Sheets" is "web:: style sheets" by now; the cut leaves "style sheets", which
    // the table turns into "css".
    const qsizetype sep = s.indexOf(QStringLiteral("::"));
    if (sep >= 0)
        s = s.mid(sep + 2).trimmed();
    static const std::pair<const char16_t*, const char16_t*> longNames[] = {
        {u"html documents", u"html"},
        {u"style sheets", u"css"},
        {u"java script", u"javascript"},
        {u"mysql sql", u"mysql"},
    };
    for (const auto& [from, to] : longNames)
        if (s == QStringView(from))
            return QString::fromUtf16(to);
    return s;
}
