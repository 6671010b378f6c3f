#pragma once
// Which file the lexer library is loaded from at start and which name it keeps in use
// (where the library dialog and the exit save it). Nothing is ever saved into the program
// folder: a library from there is kept under the name of the user's copy.

#include <QString>

struct AppFolders;

struct LexerLibraryFile {
    QString loadFrom;  // empty: no library file to load
    QString fileName;  // the name in use from now on
};

// The stored name when that file exists, else the user's copy (DataFolder +
// "data/lexers/LexLib.lxl"), else the program's (ProgramFolder + "data/LexLib.lxl"); with
// none of them the stored name stays and nothing is loaded. A name inside the program
// folder is used under the user's copy's name (DataFolder + "data/lexers/" + its file
// name), and is loaded from that copy when it exists.
LexerLibraryFile ChooseLexerLibraryFile(const QString& StoredName, const AppFolders& Folders);

// The name a library file opened or saved by the user is kept under: a file inside the
// program folder under the user's copy's name, any other as it is.
QString LexerLibraryNameInUse(const QString& FileName, const AppFolders& Folders);
