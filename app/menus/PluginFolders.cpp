/*
 * Collects the definition files to load and a record of each plug-in folder found.
 * ListDefinitionFiles puts the sorted menu files first, then addPlugins appends from three plug-in
 * roots, where ownership and write permissions decide between files and skipped. The folder is
 * judged before the file in it, and the first failure supplies both the log line and the user's
 * message. Folder arguments are joined to names directly and must end with "/".
 */
#include "app/menus/PluginFolders.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QStringList entries(const QString& folder, const QStringList& filters = {})
{
    QStringList names = QDir(folder).entryList(filters, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                            QDir::NoDotAndDotDot,
                                               QDir::Unsorted);
    names.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    return names;
}

QString whyUntrusted(const QFileInfo& info, uint userId)
{
    if (TrustedPluginEntry(info.ownerId(), info.permissions(), userId))
        return {};
    // Qt keeps the rights of owner, user, group and others in one hex digit each, so base 16
    // prints them like a file mode: 7775 means the group may write.
    return QStringLiteral("plug-in left out: %1 is owned by user %2 with mode %3")
        .arg(info.absoluteFilePath())
        .arg(info.ownerId())
        .arg(QString::number(int(info.permissions()) & 0x7777, 16));
}

// Meant for an entry that failed TrustedPluginEntry: whatever is not an ownership failure is
// reported as writable by others, without testing the permissions again.
QString whyUntrustedForUser(const QFileInfo& info, uint userId)
{
    const QString what = info.isDir() ? QStringLiteral("folder %1").arg(QDir(info.filePath()).dirName())
                                      : QStringLiteral("plik %1").arg(info.fileName());
    if (info.ownerId() != userId && info.ownerId() != 0)
        return QStringLiteral("pominięty: %1 należy do innego użytkownika").arg(what);
    return QStringLiteral("pominięty: %1 mogą zmieniać inni użytkownicy").arg(what);
}

void addPlugins(const QString& folder, uint userId, DefinitionFileList& list)
{
    for (const QString& name : entries(folder)) {
        const QString plugin = folder + name + u'/';
        const QFileInfo xml(plugin + QStringLiteral("plugin.xml"));
        const QFileInfo ovx(plugin + QStringLiteral("plugin.ovx"));
        if (!xml.exists() && !QFileInfo::exists(plugin + QStringLiteral("plugin.oml")))
            continue;
        PluginFolderEntry entry{name, plugin, false, {}};
        QFileInfo judged(plugin);
        // judged moves along with the checks, so after a failure it still names the folder or file
        // that caused why, and both messages speak of the same entry.
        QString why = whyUntrusted(judged, userId);
        if (why.isEmpty() && xml.exists())
            why = whyUntrusted(judged = xml, userId);
        if (why.isEmpty() && !xml.exists() && ovx.exists())
            why = whyUntrusted(judged = ovx, userId);
        if (!why.isEmpty()) {
            list.skipped << why;
            entry.whyLeftOut = whyUntrustedForUser(judged, userId);
        } else {
            // The plugin.xml path goes in even when the folder holds just plugin.oml, so a listed
            // file may not exist.
            list.files << xml.filePath();
            entry.taken = true;
        }
        list.plugins << entry;
    }
}

}  // namespace

bool TrustedPluginEntry(uint OwnerId, QFileDevice::Permissions Permissions, uint UserId)
{
    if (OwnerId != UserId && OwnerId != 0)
        return false;
    return !(Permissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

DefinitionFileList ListDefinitionFiles(const QString& ProgramFolder, const QString& DataFolder, uint UserId)
{
    DefinitionFileList list;
    const QString menus = ProgramFolder + QStringLiteral("data/menu/");
    QStringList files;
    for (const QString& name : entries(menus, {QStringLiteral("*.xml")}))
        files << menus + name;
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    // An assignment, not an append: placed after addPlugins it would throw the plug-in files away.
    list.files = files;
    addPlugins(ProgramFolder + QStringLiteral("plugins/"), UserId, list);
    addPlugins(ProgramFolder + QStringLiteral("data/plugins/"), UserId, list);
    addPlugins(DataFolder + QStringLiteral("plugins/"), UserId, list);
    return list;
}
