#pragma once
// The file-type filter of the open and save dialogs, in the "caption|masks|caption|masks"
// form the program keeps: first an entry that gathers every known mask, then the lexer
// library's entries, the project files and every file.

#include <QString>

class TSyntaxManager;

// What the user reads for a lexer's name without its group ("Style sheets": "Arkusze stylów
// CSS"); a name without a Polish caption is given back as it is.
QString LexerCaption(const QString& Name);
// Built from the library's own filter text ("All files (*.*)|*.*|Name (masks)|masks|...").
QString GenFilter(const QString& LibraryFilter);
// The same for a library (none: only its fixed entries).
QString GenFilter(const TSyntaxManager* Library);
