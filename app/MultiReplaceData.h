#pragma once
// The main window's multi-replace set and its file, data/Data.mrt in the user data folder:
// read at start, written back at exit. A file that is there but cannot be read stays as
// the user has it: the set keeps its groups and the file is not written over at exit.

#include <QString>

class QObject;
class TecMultiReplace;

class MultiReplaceData {
public:
    // The set, owned by `Owner`, under the name the main window's tools know it by.
    explicit MultiReplaceData(QObject* Owner);

    TecMultiReplace* Set() const { return FSet; }

    // Reads the file when it exists; false when it exists and could not be read (reported).
    bool Load(const QString& FileName);
    // Writes the set unless its file could not be read; raises the write errors.
    void Save(const QString& FileName) const;
    bool Unread() const { return FUnread; }

private:
    TecMultiReplace* FSet;
    bool FUnread = false;
};
