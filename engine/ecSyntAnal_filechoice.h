#pragma once
// How a library chooses the lexer of a file by its extension. The library itself and the
// reading of only the lexers one file needs both go by these, so both choose the same.

#include <QString>

// The extension a file's lexer is chosen by (without a leading dot); empty: none.
QString LexerChoiceExtension(const QString& FileName);
// Whether a lexer with these extensions (separated by blanks) takes files of `Ext`,
// letter case ignored.
bool ExtensionsTake(const QString& Extensions, const QString& Ext);
// Whether the file dialogs and the choice by extension offer a lexer at all.
inline bool LexerOffered(bool Internal, const QString& Extensions) { return !Internal && !Extensions.isEmpty(); }
