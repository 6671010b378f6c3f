#include "platform/testing/FolderPassage.h"

#include <QFile>
#include <QFileInfo>
#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Access { Passable, Closed, NotOurs };

bool IsUser(acl_entry_t entry, uid_t user)
{
    void* qualifier = acl_get_qualifier(entry);
    const bool same = qualifier && *static_cast<uid_t*>(qualifier) == user;
    acl_free(qualifier);
    return same;
}

bool MayPass(acl_entry_t entry)
{
    acl_permset_t permissions = nullptr;
    return acl_get_permset(entry, &permissions) == 0 && acl_get_perm(permissions, ACL_EXECUTE) == 1;
}

// Whether the user may pass through the folder, leaving out the entry the runner gives it:
// every run decides alike whether another run's entry is there or not.
Access AccessOf(int folder, uid_t user, gid_t group)
{
    struct stat status {};
    if (::fstat(folder, &status) != 0)
        return Access::NotOurs;
    const auto byModeBits = [&] {
        const mode_t bit = status.st_uid == user ? S_IXUSR : status.st_gid == group ? S_IXGRP : S_IXOTH;
        return (status.st_mode & bit) ? Access::Passable : Access::Closed;
    };
    acl_t acl = acl_get_fd(folder);
    if (!acl)
        return byModeBits();  // no access lists here: opening it fails later and says so
    bool owner = false, owningGroup = false, other = false, mask = false, ours = false, foreign = false;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_get_tag_type(entry, &tag);
        switch (tag) {
        case ACL_USER_OBJ: owner = MayPass(entry); break;
        case ACL_GROUP_OBJ: owningGroup = MayPass(entry); break;
        case ACL_OTHER: other = MayPass(entry); break;
        case ACL_MASK: mask = true; break;
        case ACL_USER: (IsUser(entry, user) ? ours : foreign) = true; break;
        default: foreign = true; break;
        }
    }
    acl_free(acl);
    // Someone else's list (named entries, or a mask of its own) is not ours to change.
    if (foreign || (mask && !ours))
        return Access::NotOurs;
    const bool passes = status.st_uid == user ? owner : status.st_gid == group ? owningGroup : other;
    return passes ? Access::Passable : Access::Closed;
}

QString SystemError(const QByteArray& path, const char* what)
{
    return QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(what), QFile::decodeName(path),
                                           QString::fromLocal8Bit(std::strerror(errno)));
}

// Adds the user's entry (pass through only) unless it is there.
bool AddEntry(int folder, uid_t user)
{
    acl_t acl = acl_get_fd(folder);
    if (!acl)
        return false;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_USER && IsUser(entry, user)) {
            acl_free(acl);
            return true;
        }
    }
    acl_permset_t permissions = nullptr;
    // The mask is the owning group's bits and this entry's: the group keeps what it had.
    const bool added = acl_create_entry(&acl, &entry) == 0 && acl_set_tag_type(entry, ACL_USER) == 0 &&
                       acl_set_qualifier(entry, &user) == 0 && acl_get_permset(entry, &permissions) == 0 &&
                       acl_clear_perms(permissions) == 0 && acl_add_perm(permissions, ACL_EXECUTE) == 0 &&
                       acl_set_permset(entry, permissions) == 0 && acl_calc_mask(&acl) == 0 &&
                       acl_set_fd(folder, acl) == 0;
    acl_free(acl);
    return added;
}

// Takes the user's entry out; with no other named entry left the mask goes too, and the
// folder is back to its mode bits alone.
void RemoveEntry(int folder, uid_t user)
{
    acl_t acl = acl_get_fd(folder);
    if (!acl)
        return;
    bool found = false, othersNamed = false;
    acl_entry_t entry = nullptr, mask = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_get_tag_type(entry, &tag);
        if (tag == ACL_USER && IsUser(entry, user)) {
            acl_delete_entry(acl, entry);
            found = true;
        } else if (tag == ACL_MASK) {
            mask = entry;
        } else if (tag == ACL_USER || tag == ACL_GROUP) {
            othersNamed = true;
        }
    }
    if (found) {
        if (!othersNamed && mask)
            acl_delete_entry(acl, mask);
        else
            acl_calc_mask(&acl);
        acl_set_fd(folder, acl);
    }
    acl_free(acl);
}

}  // namespace

FolderPassage::FolderPassage(uid_t user, gid_t group, const QStringList& paths) : FUser(user), FGroup(group)
{
    // Every folder from the root down to each path (a file's own folder), in one order for
    // all runs, so runs that lock the same folders never wait on each other in a circle.
    std::set<QByteArray> folders;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        const QByteArray folder = QFile::encodeName(info.isDir() ? canonical : QFileInfo(canonical).path());
        folders.insert(QByteArrayLiteral("/"));
        for (qsizetype slash = folder.indexOf('/', 1); slash > 0; slash = folder.indexOf('/', slash + 1))
            folders.insert(folder.left(slash));
        folders.insert(folder);
    }
    for (const QByteArray& folder : folders) {
        Open(folder);
        if (!FError.isEmpty()) {
            CloseAll();
            return;
        }
    }
}

FolderPassage::~FolderPassage()
{
    CloseAll();
}

QStringList FolderPassage::Opened() const
{
    QStringList opened;
    for (const Folder& folder : FFolders)
        opened << QFile::decodeName(folder.path);
    return opened;
}

void FolderPassage::Open(const QByteArray& path)
{
    const int lock = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) {
        FError = SystemError(path, "cannot open");
        return;
    }
    if (AccessOf(lock, FUser, FGroup) != Access::Closed) {
        ::close(lock);
        return;
    }
    // Shared while this run needs the entry: the run that ends last finds the lock free.
    int locked;
    while ((locked = ::flock(lock, LOCK_SH)) != 0 && errno == EINTR) {
    }
    if (locked != 0 || !AddEntry(lock, FUser)) {
        FError = SystemError(path, "cannot open the way through");
        ::close(lock);
        return;
    }
    FFolders.push_back({path, lock});
}

void FolderPassage::CloseAll()
{
    for (auto folder = FFolders.rbegin(); folder != FFolders.rend(); ++folder) {
        ::flock(folder->lock, LOCK_UN);
        if (::flock(folder->lock, LOCK_EX | LOCK_NB) == 0)
            RemoveEntry(folder->lock, FUser);
        ::close(folder->lock);
    }
    FFolders.clear();
}
