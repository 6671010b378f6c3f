// Trailing blanks of lines: which lines end in them, and taking them away as one edit.
// A save strips only the lines changed since the last save, the editor's command every line.

#pragma once

#include <vector>

class TSyntMemoCore;
class TSyntMemoStrings;

// Lines ending in a space or a tab, ascending; with ChangedOnly, only those changed or added
// since the text was loaded or last saved.
std::vector<int> LinesWithTrailingBlanks(const TSyntMemoStrings& Lines, bool ChangedOnly);

// Strips those lines' trailing blanks as one edit that protection and the host's veto hold
// for; without WithUndo the undo list is emptied afterwards. Nothing on a read-only text.
void StripTrailingBlanks(TSyntMemoCore& Memo, const std::vector<int>& LineNumbers, bool WithUndo);
