#pragma once
// The part of a lexer library one file needs: a tool that analyses a single file reads
// that lexer and the lexers it reaches instead of reading and compiling the whole library.

#include "engine/ecTextForm.h"

#include <QString>

// Drops from a parsed library every lexer but the one the library chooses for FileName
// by its extension (the first offered lexer taking it, as TSyntaxManager::AnalyzerForFile
// chooses) and the lexers that one refers to by name, directly or through others (the
// lexers of its embedded parts). Nothing is dropped when a lexer's entry holds something
// this cannot judge as the reader would (a value of another kind than the reader takes),
// so the part never chooses otherwise than the whole; when no lexer takes the file, all
// are dropped.
void KeepLexersForFile(TFormObject& Library, const QString& FileName);
