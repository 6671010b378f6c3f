#pragma once
// What the editor state file and the state storage share: the file's name beside a
// document, and the checks that keep a view read from outside inside the text it is
// applied to.

#include <QString>
#include <QtGlobal>

class TSyntMemoCore;

namespace EditorState {

// A view state is a few hundred bytes; a file near this size is not one, and reading it
// whole would only cost memory.
constexpr qint64 MaxFileSize = 1024 * 1024;

// Whether the name carries the state file's own extension ".esi", in any letter case.
bool IsStateFileName(const QString& FileName);
// The document's name with its extension replaced by ".esi" (appended when it has none).
QString StateFileNameFor(const QString& FileName);
// A span from Start to End (exclusive) that lies inside a text of TextLength characters.
inline bool RangeFits(int Start, int End, int TextLength)
{
    return Start >= 0 && Start <= End && End <= TextLength;
}
// The widest of the lines First..Last in logical columns (tabs expanded): how far right a
// view or a column block read from outside may reach.
int WidestLineColumns(const TSyntMemoCore& Editor, int First, int Last);

// A wrapped line counts its rows only once it is laid out, and a vertical scroll position
// counts the rows above the view as the editor that stored it saw them, laid out. Lays
// out lines from the first until Rows rows are counted, so the position lands on the same
// row here.
void LayOutRows(TSyntMemoCore& Editor, int Rows);

}  // namespace EditorState
