#pragma once
// Where a document keeps its side data (settings, formatting, editor state, backups): one
// folder per shown name under the backup root, named by the name's MD5 digest, so the
// same document finds its folder again in the next run.

#include <QString>

// Program/FileSaveBackupFolder, else the user data folder's "backups/"; ends with "/".
// Empty when neither is known (no settings and no data folder).
QString BackupRoot();

// The 32 lower-case hexadecimal digits of the MD5 digest of the name's UTF-8 bytes. An
// ftp:// address is hashed without its password: changing the password keeps the folder,
// and the password is never part of anything derived from the name.
QString SideFolderName(const QString& ShowName);

// Whether FileName lies in the program's private temporary folder (an exact prefix).
bool InTempFolder(const QString& FileName);

// Makes Folder with every missing parent, each private to the user (0700). False when a
// file stands in the way or the folder cannot be made.
bool MakePrivateFolder(const QString& Folder);
