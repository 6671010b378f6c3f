/*
 * Picks a name out of plain text and turns such a name into file paths or a search address; it
 * also prepares file and clipboard text for insertion. The functions share no state, and each
 * result depends on the arguments, plus the disk and code page setting when a file is read.
 * Failure comes back as an empty string, empty paths or an invalid URL; only the file reader adds
 * a message.
 */
#include "document/DocumentElement.h"

#include "platform/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QUrlQuery>

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'$' || c == u'_' || c == u'!' || c == u'.' || c == u'/' || c == u':' ||
           c == u'\\';
}

bool IsArrowEnd(const QString& Text, int i) { return i > 0 && Text.at(i) == u'>' && Text.at(i - 1) == u'-'; }

}  // namespace

QString ElementAtCaret(const QString& Text, int Caret, const QString& Selected)
{
    if (!Selected.isEmpty() && Selected.size() < 50) {
        // A selection of blanks alone trims to nothing and falls through to the search around the
        // caret.
        const QString trimmed = Selected.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    Caret = qBound(0, Caret, int(Text.size()));
    int b = Caret - 1;
    if (b < 0 || !(IsNameChar(Text.at(b)) || IsArrowEnd(Text, b)))
        return {};
    bool arrowTaken = false;
    // Walks left over name characters and at most one arrow, so with the caret at the end of
    // "$a->b->c" the result is "b->c": the second arrow met ends the walk. On leaving, b is one
    // before the first character taken, possibly -1.
    while (b >= 0) {
        if (IsNameChar(Text.at(b))) {
            --b;
        } else if (!arrowTaken && IsArrowEnd(Text, b)) {
            arrowTaken = true;
            b -= 2;
        } else {
            break;
        }
    }
    int f = Caret;
    while (f < Text.size() && IsNameChar(Text.at(f)))
        ++f;
    return Text.mid(b + 1, f - b - 1);
}

ElementPaths ElementFilePaths(const QString& Element, const QString& FileName, const QString& ShowName,
                              const std::function<bool(const QString&)>& IsFile)
{
    ElementPaths paths;
    if (!Element.contains(u'.') || Element.contains(QLatin1String("://")))
        return paths;
    if (QDir::isAbsolutePath(Element)) {
        paths.Create = paths.Open = Element;
        return paths;
    }
    if (ShowName.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
        const qsizetype cut = std::max(ShowName.lastIndexOf(u'/'), ShowName.lastIndexOf(u'\\'));
        paths.Create = paths.Open = ShowName.left(cut + 1) + Element;
        return paths;
    }
    // An untitled document has no folder to be relative to.
    if (!QDir::isAbsolutePath(FileName))
        return paths;
    paths.Create = QFileInfo(FileName).path() + u'/' + Element;
    // Without a test function, or when it says no, Open stays empty while Create still holds the
    // path, so a caller can tell a missing file from no name at all.
    if (IsFile && IsFile(paths.Create))
        paths.Open = paths.Create;
    return paths;
}

QUrl WebSearchUrl(const QString& Base, const QString& Element)
{
    QUrl url(Base, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return {};
    // "&", "#", "+" and "=" are the query's own delimiters: written as text they must be
    // encoded, or the search would get another question.
    QUrlQuery query;
    QString value = QString::fromLatin1(QUrl::toPercentEncoding(Element));
    query.setQueryItems({{QStringLiteral("q"), value}});
    // Replaces any query Base already had. An element "a+b" ends up as "q=a%2Bb".
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QString InsertedFileText(const QString& Path, const QString& LineBreak, QString& Error)
{
    Error.clear();
    const QFileInfo info(Path);
    // A folder, a fifo or a device would block or mean nothing as text.
    if (!info.isFile()) {
        Error = QStringLiteral("\"%1\" nie jest zwykłym plikiem.").arg(Path);
        return {};
    }
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(Path, file.errorString());
        return {};
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading fails, so only the error state reveals a
    // partial read.
    if (file.error() != QFileDevice::NoError) {
        Error = QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(Path, file.errorString());
        return {};
    }
    QString text;
    if (auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);  // drops the mark itself
        text = decoder.decode(bytes);
    } else {
        bool lossy = false;
        text = Utf8ToUnicode(bytes, &lossy);
        // Text that is not valid UTF-8 was written in the local 8-bit code page.
        if (lossy)
            text = AnsiToUnicodeCP(bytes, CP_ACP);
    }
    // Pairs go first; replacing single CRs before them would turn each CR LF into two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and an empty piece, which would add a blank line. An empty
    // file thus gives empty text with Error empty too.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    for (const QString& line : lines)
        out += line + LineBreak;
    return out;
}

QString TrimmedSlotText(const QString& Text)
{
    qsizetype b = 0, e = Text.size();
    while (b < e && Text.at(b) <= u' ')
        ++b;
    // Stopping at b keeps the length from going negative when the text is all blanks.
    while (e > b && Text.at(e - 1) <= u' ')
        --e;
    return Text.mid(b, e - b);
}
