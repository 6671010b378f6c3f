#pragma once
// One line of a server's folder listing, read. Three layouts are understood: the facts
// of a machine-readable listing ("type=file;size=12;modify=20240101120000; name"), the
// columns of a Unix long listing ("-rw-r--r-- 1 owner group 12 Jan 1 2024 name") and the
// DOS layout of some servers ("01-01-24  12:00PM  <DIR>  name").

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

struct TftpInfo {
    QString name;
    bool isdir = false;
    QString month;       // as written: a name such as "Jan", or two digits
    QString day;         // as written
    QString timeoryear;  // "hh:mm" for recent entries, else the year
    QString owner;
    QString group;
    std::optional<qint64> size;  // absent when the line gives none or no number
    QString permission;          // the mode column, or the unix.mode fact
    QDateTime dt;                // invalid when the line gives no usable time
    // A link on the server, whatever it points at. `linkKnown` says whether the line can
    // tell a link from what it points to at all: a long listing's "l" does, a machine-readable
    // listing only with an "OS.unix=slink" type or a unix.mode that carries the file type; many
    // servers list a link to a folder there as a plain folder.
    bool islink = false;
    bool linkKnown = false;
    QString unique;  // the "unique" fact: the same for a folder and every link to it
};

// False when the line is no entry: empty, too few columns, no name, or a name that could
// leave its folder or split a command (see IsSafeRemoteName), "." and ".." included.
// The name is the rest of the line as the server wrote it, blanks and all; a symbolic link
// ("l" mode) loses its " -> target". A line refused only for its name keeps that name
// in `entry.name`, so a caller can say what it left out. Facts times are UTC; column and
// DOS times are taken as local. A column entry showing a time instead of a year lies within the past year:
// `today` decides which year that is.
bool ParseListLine(const QString& line, TftpInfo& entry, const QDate& today);
bool ParseListLine(const QString& line, TftpInfo& entry);

// A server's time as the modify fact and the MDTM reply give it: YYYYMMDDHHMMSS with an
// optional fraction of a second, in UTC; invalid for anything else.
QDateTime ParseFtpTime(QStringView value);

// "01" to "12" for the English month abbreviations in any case; any other text comes back
// in lower case (two-digit months pass through).
QString MonthNumber(const QString& text);

// The order of the file lists: folders before files, then by name, where only the case of
// a to z is ignored and other characters compare by their codes.
int CompareRemoteItems(const TftpInfo& a, const TftpInfo& b);
