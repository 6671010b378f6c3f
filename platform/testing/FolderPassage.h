#pragma once
// The way for one unprivileged user to the paths a test run needs, where a folder above them
// is closed to that user: a checkout in root's own home (0700) is where a root user puts it,
// and the user could neither start the test program nor read the project's data there.
// Each such folder gets an entry for that user alone in its access list (pass through, no
// listing), for as long as a run needs it: runs side by side share the entry, and the last
// one to end takes it out again, which gives the folder back its mode bits unchanged.
// Folders whose access list is someone else's are left as they are.
// The user has to be an account of the tests alone (scripts/test.sh makes a throw-away one):
// an entry for it in these folders is taken for the runner's own.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <vector>

class FolderPassage {
public:
    FolderPassage(uid_t user, gid_t group, const QStringList& paths);
    ~FolderPassage();
    FolderPassage(const FolderPassage&) = delete;
    FolderPassage& operator=(const FolderPassage&) = delete;

    // Why a closed folder could not be opened; empty when the way is open.
    QString Error() const { return FError; }
    // The folders opened for this run.
    QStringList Opened() const;

private:
    struct Folder {
        QByteArray path;
        int lock = -1;  // the folder itself, locked shared while a run needs the entry
    };
    void Open(const QByteArray& path);
    void CloseAll();

    uid_t FUser;
    gid_t FGroup;
    std::vector<Folder> FFolders;
    QString FError;
};
