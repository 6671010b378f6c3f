#pragma once
// The file-type filter of the open and save dialogs, in the "caption|masks|caption|masks"
// form the program keeps: first an entry that gathers every known mask, then the lexer
// library's entries, the project files and every file.

#include <QString>

class TSyntaxManager;

// Built from the library's own filter text ("All files (*.*)|*.*|Name (masks)|masks|...").
QString GenFilter(const QString& LibraryFilter);
// The same for a library (none: only its fixed entries).
QString GenFilter(const TSyntaxManager* Library);
