#pragma once
// Unpacking a project template's ZIP archive into a folder of the new project.
//
// The archive comes with a template, which may come from anywhere, so nothing in it is
// trusted: every entry lands below the target folder or is refused, links are neither
// made nor followed, and the limits keep a small archive from filling the disk. The first
// refused or failed entry ends the extraction; what was written before it stays.

#include <QString>
#include <QStringList>

#include <optional>

struct TemplateArchiveLimits {
    qint64 maxEntries = 10000;
    qint64 maxTotalSize = qint64(1) << 30;  // bytes, all files together
    qint64 maxRatio = 200;                  // size : compressed size, per file
    // A file no larger than this passes whatever its ratio: a blank image or a padded data
    // file can pack a thousand to one, and a file this small cannot fill a disk; the total
    // limit still counts it.
    qint64 ratioFloor = qint64(1) << 20;
};

struct TemplateArchiveResult {
    // What was written, relative to the target with "/" between folders, in the order it
    // was written: files, and the folders made for them (with a trailing "/").
    QStringList written;
    // On failure: the entry's name as the archive holds it (control characters shown as
    // \xNN), empty when the archive as a whole was refused; why, in Polish; and the text to
    // show, which names both.
    QString entry;
    QString reason;
    QString message;
    bool ok() const { return message.isEmpty(); }
};

// Entries in the archive's order; stored and deflated files; names as UTF-8 where the
// archive marks them so, else as code page 437 (unless they read as UTF-8). The target
// folder is made when missing. An existing file of an entry's name is replaced; each file
// is written beside its place under a temporary name first and renamed over it.
TemplateArchiveResult ExtractTemplateArchive(const QString& archive, const QString& targetFolder,
                                             const TemplateArchiveLimits& limits = {});
// The same into a folder the caller has opened (a descriptor, kept open by the caller):
// reached without following links, it cannot be swapped for one while the entries are
// written. `shownFolder` names it in messages.
TemplateArchiveResult ExtractTemplateArchive(const QString& archive, int targetFolder, const QString& shownFolder,
                                             const TemplateArchiveLimits& limits = {});

// The files the extraction would write, relative to the target with "/" between folders,
// their names decoded as the extraction decodes them; nothing when the archive would be
// refused as a whole or for one of its entries (the extraction then writes nothing).
std::optional<QStringList> TemplateArchiveFiles(const QString& archive, const TemplateArchiveLimits& limits = {});
