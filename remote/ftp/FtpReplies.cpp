#include "remote/ftp/FtpReplies.h"

#include "platform/AsciiText.h"

#include <QRegularExpression>

namespace {

// "123 text" or "123-text": the code, and whether the reply goes on.
int ReplyCode(QStringView line, bool& more)
{
    if (line.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (line[i] < u'0' || line[i] > u'9')
            return 0;
    if (line.size() > 3 && line[3] != u' ' && line[3] != u'-')
        return 0;
    more = line.size() > 3 && line[3] == u'-';
    return line.left(3).toInt();
}

}  // namespace

void FtpReplyReader::AddLine(QString line)
{
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    bool more = false;
    const int code = ReplyCode(line, more);
    const QString text = code ? line.mid(4) : line;
    if (FOpen) {
        if (code == FOpen->code && !more) {
            FOpen->lines << text;
            FReplies << *FOpen;
            FOpen.reset();
        } else {
            FOpen->lines << (code == FOpen->code ? text : line);
        }
        return;
    }
    if (!code)
        return;  // not a reply: nothing the server sent opened one
    FtpReply reply{code, {text}};
    if (more)
        FOpen = reply;
    else
        FReplies << reply;
}

std::optional<FtpReply> FtpReplyReader::Last(int code) const
{
    for (qsizetype i = FReplies.size() - 1; i >= 0; --i)
        if (!code || FReplies[i].code == code)
            return FReplies[i];
    return std::nullopt;
}

void FtpReplyReader::Clear()
{
    FReplies.clear();
    FOpen.reset();
}

std::optional<QString> ParseFolderReply(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('"'));
    if (open < 0)
        return std::nullopt;
    QString folder;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == u'"') {
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                folder += u'"';
                ++i;
                continue;
            }
            return folder;
        }
        folder += text[i];
    }
    return std::nullopt;
}

std::optional<qint64> ParseSizeReply(const QString& text)
{
    const QString number = text.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 size = number.toLongLong(&ok);
    return ok ? std::optional<qint64>(size) : std::nullopt;
}

bool OffersMachineListing(const FtpReply& features)
{
    for (const QString& line : features.lines) {
        const QString feature = AsciiLowerCase(line.trimmed());
        if (feature == QLatin1String("mlst") || feature.startsWith(QLatin1String("mlst ")))
            return true;
    }
    return false;
}

QString MaskSecret(QString text, const QString& secret)
{
    // The password of an address ("ftp://user:password@host") is a credential whoever wrote it.
    static const QRegularExpression address(QStringLiteral("(://[^\\s/@:]*:)([^\\s/@]+)@"));
    text.replace(address, QStringLiteral("\\1****@"));
    if (secret.isEmpty())
        return text;
    // Elsewhere the password is masked where it stands as a word of its own: as PASS's
    // argument, or repeated by a server in its refusal. Inside another word it is only
    // letters that happen to match ("p" in "peer") and the text stays readable.
    const auto partOfWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(secret, from);
        if (at < 0)
            break;
        const qsizetype end = at + secret.size();
        const bool alone = (at == 0 || !partOfWord(text[at - 1])) && (end == text.size() || !partOfWord(text[end]));
        if (alone) {
            text.replace(at, secret.size(), QStringLiteral("****"));
            from = at + 4;
        } else {
            from = at + 1;
        }
    }
    return text;
}

QString LoggedCommand(const QString& line, const QString& secret)
{
    if (SameTextAsciiNoCase(QStringView(line).left(5), u"pass "))
        return QStringLiteral("PASS ****");
    return MaskSecret(line, secret);
}
