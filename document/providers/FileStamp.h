#pragma once
// What tells one state of a vocabulary file from another without reading it: device,
// inode, size and modification time. A vocabulary is read again only when these change,
// so an edit by the user takes effect at the next request while ordinary requests cost
// one stat call.

#include <QString>
#include <QtGlobal>

struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    qint64 size = -1;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of Path when it names a regular file; false for anything else (missing, a
// folder, a fifo or a device, whose reading would hang or never end).
bool StatRegularFile(const QString& Path, FileStamp& Stamp);
