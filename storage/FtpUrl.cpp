#include "storage/FtpUrl.h"

#include "platform/AsciiText.h"

#include <QStringList>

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

// Where the parts of an FTP URL lie in its text. The decoder, the mask and the
// password-free form all read the text through this one split, so what is masked is
// exactly what a connection would send as the password.
struct Split {
    qsizetype rest = 0;       // first character after "ftp:/" and its optional "/"
    qsizetype end = 0;        // the "#" of the flags, or the text's length
    qsizetype userEnd = -1;   // the "@" that ends the user part; -1 without one
    qsizetype passwordColon = -1;  // the ":" between login and password; -1 without one
};

std::optional<Split> SplitUrl(const QString& url)
{
    if (!SameTextAsciiNoCase(QStringView(url).left(5), u"ftp:/"))
        return std::nullopt;
    Split s;
    s.rest = url.size() > 5 && url[5] == u'/' ? 6 : 5;
    const qsizetype hash = url.indexOf(u'#', s.rest);
    s.end = hash >= 0 ? hash : url.size();
    const QStringView text = QStringView(url).mid(s.rest, s.end - s.rest);
    const qsizetype firstAt = text.indexOf(u'@');
    if (firstAt >= 0) {
        // The host follows the user part and ends at the first "/": any "@" before that
        // "/" still belongs to the password.
        const qsizetype slash = text.indexOf(u'/', firstAt + 1);
        const qsizetype lastAt = text.left(slash >= 0 ? slash : text.size()).lastIndexOf(u'@');
        s.userEnd = s.rest + lastAt;
        const qsizetype colon = text.left(lastAt).indexOf(u':');
        if (colon >= 0)
            s.passwordColon = s.rest + colon;
    }
    return s;
}

}  // namespace

std::optional<FtpUrl> URLDecode(const QString& url)
{
    const std::optional<Split> split = SplitUrl(url);
    if (!split)
        return std::nullopt;

    FtpUrl result;
    if (split->end < url.size()) {
        const QString flags = url.mid(split->end + 1);
        result.passive = flags.contains(QLatin1String("passive"));
        if (flags.contains(QLatin1String("tls-required")))
            result.tls = FtpTlsMode::Required;
        else if (flags.contains(QLatin1String("no-tls")))
            result.tls = FtpTlsMode::Off;
    }
    QString text = url.mid(split->rest, split->end - split->rest);
    if (split->userEnd >= 0) {
        const qsizetype at = split->userEnd - split->rest;
        if (split->passwordColon >= 0) {
            const qsizetype colon = split->passwordColon - split->rest;
            result.login = text.left(colon);
            result.password = text.mid(colon + 1, at - colon - 1);
        } else {
            result.login = text.left(at);
        }
        text.remove(0, at + 1);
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
    QStringList flags;
    if (url.passive)
        flags << QStringLiteral("passive");
    if (url.tls == FtpTlsMode::Required)
        flags << QStringLiteral("tls-required");
    else if (url.tls == FtpTlsMode::Off)
        flags << QStringLiteral("no-tls");
    if (!flags.isEmpty())
        rest += QLatin1Char('#') + flags.join(QLatin1Char(','));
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

QString FTPHidenPassword(const QString& url)
{
    const std::optional<Split> split = SplitUrl(url);
    if (!split || split->passwordColon < 0)
        return url;
    QString shown = url;
    shown.replace(split->passwordColon + 1, split->userEnd - split->passwordColon - 1, QStringLiteral("****"));
    return shown;
}

QString FtpUrlWithoutPassword(const QString& url)
{
    const std::optional<Split> split = SplitUrl(url);
    if (!split || split->passwordColon < 0)
        return url;
    QString kept = url;
    kept.remove(split->passwordColon, split->userEnd - split->passwordColon);
    return kept;
}
