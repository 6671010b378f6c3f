#pragma once
// Builds the shipped lexer library from its sources: one file per lexer, each holding a
// single "object <Name>: TLibSyntAnalyzer ... end" block, listed in library order in a
// manifest. The blocks are read together as one library (so sub-lexers may name lexers of
// other files) and written back in the canonical text form, which is what ships.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The source files a manifest names, in order: one path per line relative to the
// manifest's folder; blank lines and lines starting with "#" are skipped.
QStringList ReadLexerManifest(const QString& manifestPath);

// The library text assembled from the sources. Raises the reader's errors (with the
// source file named) when a source is not a valid lexer.
QByteArray AssembleLexerLibrary(const QStringList& sourcePaths);
