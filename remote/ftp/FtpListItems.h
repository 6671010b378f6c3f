#pragma once
// The rows of a remote file list, made from the lines of a folder listing: what the list
// shows of each entry and the line it came from, which later commands read again.

#include "remote/ftp/FtpListing.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct FtpListItem {
    enum Column { Name, Permission, Owner, Group, Size, Date, ColumnCount };
    // The texts of the six columns: name, permission, owner, group, size, date.
    std::array<QString, ColumnCount> texts;
    TftpInfo info;
    QString line;  // the listing line as the server sent it
};

// The row for one listing line; nothing for a line that is no entry, names no entry, or
// names one whose name begins with "." (".", ".." and hidden files stay out of the list).
// The size column is the size in B, KB or MB (0 B when the line gives none); the date
// column is "yyyy-MM-dd hh:mm:ss" in local time, or the date as written in the line when
// it gives no usable time.
std::optional<FtpListItem> MakeFtpListItem(const QString& line, const QDate& today);

// Rows for all usable lines, in the order of the file lists (CompareRemoteItems): folders
// first, then by name.
std::vector<FtpListItem> MakeFtpListItems(const QStringList& lines, const QDate& today);
