#pragma once
// A file highlighted by the lexer a library chooses for it and exported whole, as the
// editor exports it: the work of taldrix-export, kept apart from its command line.

#include <QString>

enum class ExportFileFormat { Html, Rtf, Text };

// File is read as UTF-8 and exported by the lexer Library chooses for its name (none: as
// plain text). Only that lexer and the lexers it reaches are read from the library. Out is
// replaced only by a complete export; any failure raises and leaves it as it was.
void ExportFile(const QString& Library, const QString& File, ExportFileFormat Format, const QString& Out);
