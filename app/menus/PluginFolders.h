#pragma once
// Which definition files the main window reads, in order: the shipped menu files
// (data/menu/*.xml of the program folder, by full path without regard to case), then the
// plugin.xml of every plug-in folder under the program's plugins/ and data/plugins/ and the
// user's plugins/, each folder in the order the file system lists it. Names beginning with
// "." are passed over; a plug-in folder counts when it holds plugin.xml or plugin.oml.
//
// A plug-in's definitions run commands, so a plug-in folder that someone else could have
// changed is not taken: one writable by the group or by others, or owned by anyone but the
// user and root, is left out (with its plugin.xml judged the same way).

#include <QFileDevice>
#include <QString>
#include <QStringList>

// One plug-in folder as the plug-in manager shows it.
struct PluginFolderEntry {
    QString name;  // the folder's name
    QString folder;  // its full path, ending with "/"
    bool taken = false;
    QString whyLeftOut;  // for the user, when not taken
};

struct DefinitionFileList {
    QStringList files;
    // One line per plug-in folder left out, for the log.
    QStringList skipped;
    // Every plug-in folder found, taken or not, in the order the files were listed.
    QList<PluginFolderEntry> plugins;
};

DefinitionFileList ListDefinitionFiles(const QString& ProgramFolder, const QString& DataFolder, uint UserId);

// Whether an entry owned by OwnerId with Permissions may be trusted by UserId.
bool TrustedPluginEntry(uint OwnerId, QFileDevice::Permissions Permissions, uint UserId);
