#pragma once
// Text dumps of a lexer's analysis of one file: its tokens (position, length, type,
// style), its folding ranges and its structure tree, or all three as JSON. The lexer
// tests compare these with reviewed dumps; the benchmarks time them.

#include <QString>

class TSyntaxManager;

enum class LexDumpKind { Tokens, Folds, Tree, Json };

// Analyses `Text` with the library's lexer for `FileName` (chosen by its extension) and
// returns the dump. Raises Exception when no lexer of the library takes the file.
QString LexDump(TSyntaxManager& Library, const QString& FileName, const QString& Text, LexDumpKind Kind);

// The text of a file as the editor shows it: UTF-8 (a byte-order mark decides otherwise).
QString LexDumpReadText(const QString& FileName);
