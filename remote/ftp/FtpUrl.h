#pragma once
// The ftp:// URLs that name remote documents:
//   "ftp://" login [":" password] "@" host [":" port] folder "/" file name ["#passive"]
// The format has no escaping: the first "#", "@", "/" and ":" decide where a part ends.
// So the writer refuses whatever would read back as something else, and it never writes
// a password: passwords are read from URLs others made, but kept out of every URL this
// program writes, shows or stores.

#include <QString>
#include <optional>

struct FtpUrl {
    QString host;
    QString login;
    QString password;
    QString folder;  // "/" or a path without its trailing "/"
    QString fileName;
    int port = 21;
    bool passive = false;

    bool operator==(const FtpUrl&) const = default;
};

// Nothing unless the text starts with "ftp:/" (in any case). After it one more "/" is
// skipped, so "ftp://host" and the "ftp:/host" form that comes of shortening "//" both
// name the host. A port that is not a number from 1 to 65535 is 21.
std::optional<FtpUrl> URLDecode(const QString& url);

// The URL of `url` without its password; nothing when URLDecode would not read every other
// part back as given (a "#" anywhere, a ":" or "@" in the login, a host with ":" or "/", a
// port out of range, a folder that is not absolute, ...).
std::optional<QString> WriteFtpUrl(const FtpUrl& url);
