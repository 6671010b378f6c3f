#pragma once
// The folders every part of the program reads: where the program and its shipped data
// are, where the user's data, settings and temporary files go. Folder texts end with "/"
// except the documents folder.

#include <QString>

struct AppFolders {
    QString programFolder;    // folder of the executable; shipped files in its data/
    QString dataFolder;       // the user's data: $XDG_DATA_HOME/Taldrix (or TALDRIX_USER_DIR)
    QString configFolder;     // the registry store: $XDG_CONFIG_HOME/Taldrix (or TALDRIX_CONFIG_DIR)
    QString tempFolder;       // private to this process, removed at exit
    QString documentsFolder;  // the user's documents
    QString languageFolder;   // programFolder + "data/lang/polski/"
};

// The folders in use; empty texts until PrepareFolders or SetFolders ran.
const AppFolders& Folders();
void SetFolders(const AppFolders& folders);

// Finds and creates the folders for a program living in `programFolder`. The user data
// folder and its subfolders (data, data/sfiles, data/lexers, update, skins, backups) are
// made private (0700) when missing. Raises EStartupError with a Polish text when the
// user data or settings folder cannot be found or created, or no private temporary
// folder can be made.
AppFolders PrepareFolders(const QString& programFolder);
