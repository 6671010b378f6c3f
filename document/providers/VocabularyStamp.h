#pragma once
// What tells one state of a vocabulary file from another without reading it: device,
// inode, size and modification time. A vocabulary is read again only when these change,
// so an edit by the user takes effect at the next request while ordinary requests cost
// one stat call.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct VocabularyStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    qint64 size = -1;
    bool operator==(const VocabularyStamp&) const = default;
};

// The stamp of Path when it names a regular file; false for anything else (missing, a
// folder, a fifo or a device, whose reading would hang or never end).
bool StatRegularFile(const QString& Path, VocabularyStamp& Stamp);

// Reads Path whole into Bytes when it is a regular file of at most MaxSize bytes, with the
// stamp of what was read. The checks are made on the opened file, without waiting on it,
// so a name that is swapped for a fifo or a device between a stat and the read still
// cannot hang the caller. False (Bytes empty) for anything else and on read errors.
bool ReadRegularFile(const QString& Path, qint64 MaxSize, QByteArray& Bytes, VocabularyStamp& Stamp);
