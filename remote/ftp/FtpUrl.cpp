#include "remote/ftp/FtpUrl.h"

#include "platform/AsciiText.h"

namespace {

int ParsePort(const QString& text)
{
    if (text.isEmpty() || text.size() > 5)
        return 21;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return 21;
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? port : 21;
}

}  // namespace

std::optional<FtpUrl> URLDecode(const QString& url)
{
    if (!SameTextAsciiNoCase(QStringView(url).left(5), u"ftp:/"))
        return std::nullopt;
    QString text = url.mid(5);
    if (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);

    FtpUrl result;
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        result.passive = text.mid(hash + 1).contains(QLatin1String("passive"));
        text.truncate(hash);
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString user = text.left(at);
        text.remove(0, at + 1);
        const qsizetype colon = user.indexOf(QLatin1Char(':'));
        result.login = colon >= 0 ? user.left(colon) : user;
        if (colon >= 0)
            result.password = user.mid(colon + 1);
    }
    QString path;
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        path = text.mid(slash);
        text.truncate(slash);
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        result.port = ParsePort(text.mid(colon + 1));
        text.truncate(colon);
    }
    result.host = text;
    if (!path.isEmpty()) {
        const qsizetype last = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
        result.fileName = path.mid(last + 1);
        result.folder = path.left(last + 1);
        if (result.folder.size() > 1 && result.folder.endsWith(QLatin1Char('/')))
            result.folder.chop(1);
    }
    return result;
}

std::optional<QString> WriteFtpUrl(const FtpUrl& url)
{
    QString rest = url.host;
    if (url.port != 21)
        rest += QLatin1Char(':') + QString::number(url.port);
    if (!url.folder.isEmpty() || !url.fileName.isEmpty()) {
        rest += url.folder;
        if (!url.folder.endsWith(QLatin1Char('/')))
            rest += QLatin1Char('/');
        rest += url.fileName;
    }
    if (url.passive)
        rest += QLatin1String("#passive");
    // An empty login still needs its "@" when the rest holds one, or the rest would be read as the login.
    QString text = QStringLiteral("ftp://");
    if (!url.login.isEmpty() || rest.contains(QLatin1Char('@')))
        text += url.login + QLatin1Char('@');
    text += rest;

    FtpUrl expected = url;
    expected.password.clear();
    const std::optional<FtpUrl> back = URLDecode(text);
    if (!back || *back != expected)
        return std::nullopt;
    return text;
}
