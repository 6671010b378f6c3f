#pragma once
// Reading the server's replies on the control connection, and keeping the password out of
// everything that is shown or logged.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct FtpReply {
    int code = 0;
    QStringList lines;  // without the code and its separator where a line carries them
    QString Text() const { return lines.join(QLatin1Char('\n')); }
};

// Collects reply lines as they arrive (one at a time, line ends allowed) into whole replies:
// "123-" opens a reply of several lines, which "123 " closes.
class FtpReplyReader {
public:
    void AddLine(QString line);
    const QList<FtpReply>& Replies() const { return FReplies; }
    // The last complete reply with this code, or the last one of all for 0.
    std::optional<FtpReply> Last(int code = 0) const;
    void Clear();

private:
    QList<FtpReply> FReplies;
    std::optional<FtpReply> FOpen;
};

// The folder of a 257 reply: the text between the first quote and its closing quote, a
// doubled quote inside standing for one.
std::optional<QString> ParseFolderReply(const QString& text);

// The number of a 213 reply to SIZE.
std::optional<qint64> ParseSizeReply(const QString& text);

// True when a FEAT reply announces the machine-readable listing (MLST).
bool OffersMachineListing(const FtpReply& features);

// `text` with the password masked ("****") where it stands as a credential: the password
// part of an address, and the secret where it stands as a word of its own (PASS's
// argument, a server repeating it). Letters of other words that happen to spell it stay.
QString MaskSecret(QString text, const QString& secret);

// A command line for a log: the argument of PASS is replaced, the rest as MaskSecret.
QString LoggedCommand(const QString& line, const QString& secret);
