#pragma once
// Text dumps of a lexer's analysis of one file: its tokens (position, length, type,
// style), its folding ranges and its structure tree, or all three as JSON; or what the
// finishing pass builds for a view (styled ranges, caret zones, folds, staples, separator
// lines), level by level. The lexer tests compare these with reviewed dumps; the
// benchmarks time them.

#include <QString>
#include <QStringView>
#include <functional>

class TSyntaxManager;

enum class LexDumpKind { Tokens, Folds, Tree, Json, Ranges };

// Analyses `Text` with the library's lexer for `FileName` (chosen by its extension) and
// returns the dump. Raises Exception when no lexer of the library takes the file.
QString LexDump(TSyntaxManager& Library, const QString& FileName, const QString& Text, LexDumpKind Kind);
// The same dump handed to `Sink` in pieces that end at a line's end, in order, for a
// caller that writes it out as it comes instead of keeping it whole.
using LexDumpSink = std::function<void(QStringView Piece)>;
void LexDump(TSyntaxManager& Library, const QString& FileName, const QString& Text, LexDumpKind Kind,
             const LexDumpSink& Sink);

// The text of a file as the editor shows it: UTF-8 (a byte-order mark decides otherwise).
QString LexDumpReadText(const QString& FileName);
