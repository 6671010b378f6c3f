#pragma once
// What the search windows and components use of their text boxes (the single-line syntax
// combo boxes): text, list, colouring lexer, key map, line-break format, and the editor
// command that breaks a line.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TSyntaxComboBox;
class TSyntAnalyzer;
class TSyntKeyMapping;

// A box that can hold more than one line, for search texts with line breaks.
TSyntaxComboBox* NewSearchBox(QWidget* Parent, const char* Name);
QWidget* SearchBoxWidget(TSyntaxComboBox* Box);
QString SearchBoxText(const TSyntaxComboBox* Box);
void SetSearchBoxText(TSyntaxComboBox* Box, const QString& Text);
void SetSearchBoxItems(TSyntaxComboBox* Box, const QStringList& Items);
QStringList SearchBoxItems(const TSyntaxComboBox* Box);
void SetSearchBoxLexer(TSyntaxComboBox* Box, TSyntAnalyzer* Lexer);
TSyntAnalyzer* SearchBoxLexer(const TSyntaxComboBox* Box);
void SetSearchBoxKeyMapping(TSyntaxComboBox* Box, TSyntKeyMapping* Mapping);
TSyntKeyMapping* SearchBoxKeyMapping(const TSyntaxComboBox* Box);
// The line breaks a text typed into the box gets (a TTextFormat value of the line store).
void SetSearchBoxTextFormat(TSyntaxComboBox* Box, int Format);
int SearchBoxTextFormat(const TSyntaxComboBox* Box);
// Breaks the line at the caret, as the editor's new-line command does.
void SearchBoxNewLine(TSyntaxComboBox* Box);
// Changed runs after every change of the box's text, typed or set.
void WatchSearchBoxText(TSyntaxComboBox* Box, std::function<void()> Changed);
// The widget that takes the keys typed into the box.
QWidget* SearchBoxKeyTarget(TSyntaxComboBox* Box);
