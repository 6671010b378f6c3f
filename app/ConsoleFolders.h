#pragma once
// The console's folders: the run folder taken from the prompt, the short form the prompt
// shows, and where "cd" leads. The process's own current folder is never changed: workers
// may resolve relative paths against it at any moment.

#include <QString>

// The folder of the prompt's text without its ">" and one trailing "/" (the root stays "/").
QString RunFolderOfPrompt(const QString& Prompt);
// A folder longer than 30 characters with its middle folders replaced by "/...", so that
// what is left stays under 34 characters ("/home/anna/.../bin"); a folder that cannot be
// shortened so is kept whole.
QString ShortFolder(const QString& Folder);
// The folder "cd Parameters" leads to from RunFolder: a relative path is taken from
// RunFolder, one pair of surrounding quotes is dropped, "." and ".." are resolved. A
// folder that is missing or cannot be entered leaves RunFolder.
QString FolderAfterCd(const QString& RunFolder, const QString& Parameters);
