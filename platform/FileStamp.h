#pragma once
// What a file on disk was when the program last read or wrote it, to tell later whether
// another program has written it since; and whether two names reach one file.

#include <QString>

struct FileStamp {
    bool Exists = false;
    qint64 Size = 0;
    // The last write, in nanoseconds: two writes within one second (or one millisecond)
    // still differ.
    qint64 ModifiedNs = 0;

    // The file the name reaches, symbolic links followed; a stamp that does not exist when
    // there is no such file, or what is there is no regular file (a folder put in its place).
    static FileStamp Of(const QString& FileName);
    bool operator==(const FileStamp&) const = default;
};

// Both names reach one existing file (the same device and inode, symbolic links followed):
// a link to a file, a second hard link, or another spelling on a file system that ignores
// letter case.
bool SameFile(const QString& A, const QString& B);
