#pragma once
// The ftp:// URLs that name remote documents:
//   "ftp://" login [":" password] "@" host [":" port] folder "/" file name ["#" flags]
// Flags, joined by ",": "passive"; "tls-required" or "no-tls" (neither: TLS when the server
// offers it).
// The format has no escaping: the first "#" starts the flags, and after the user part the
// first "/" and ":" decide where the host ends. The user part ends at the last "@" before
// the host, so a password may hold "@" (a host never does); a "@" in the path is the path's.
// The writer refuses whatever would read back as something else, and it never writes a
// password: passwords are read from URLs others made, but kept out of every URL this
// program writes, shows or stores.

#include <QString>
#include <optional>

// How a connection to a site uses TLS; the numbers are what profiles and projects store.
enum class FtpTlsMode { IfOffered = 0, Required = 1, Off = 2 };

struct FtpUrl {
    QString host;
    QString login;
    QString password;
    QString folder;  // "/" or a path without its trailing "/"
    QString fileName;
    int port = 21;
    bool passive = false;
    FtpTlsMode tls = FtpTlsMode::IfOffered;

    bool operator==(const FtpUrl&) const = default;
};

// Nothing unless the text starts with "ftp:/" (in any case). After it one more "/" is
// skipped, so "ftp://host" and the "ftp:/host" form that comes of shortening "//" both
// name the host. A port that is not a number from 1 to 65535 is 21.
std::optional<FtpUrl> URLDecode(const QString& url);

// The URL of `url` without its password; nothing when URLDecode would not read every other
// part back as given (a "#" anywhere, a ":" or "@" in the login, a host with ":", "/" or
// "@", a port out of range, a folder that is not absolute, ...).
std::optional<QString> WriteFtpUrl(const FtpUrl& url);

// For showing a document's name: an FTP URL whose user part holds a password gets "****"
// in its place, whatever its length; the rest of the text stays as it was written. Any
// other text comes back unchanged.
QString FTPHidenPassword(const QString& url);
// For names that are kept (recent files, open documents, projects): the same URL with the
// password and its ":" left out.
QString FtpUrlWithoutPassword(const QString& url);
