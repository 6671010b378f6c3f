#pragma once
// Tab stops: ascending display columns, and the rule that finds where a tab at a column
// ends. Past the last stop the last interval repeats, so one stop at 4 (what a new
// editor gets) tabs every 4 columns.

#include "editor/EditorUnits.h"
#include "platform/Persistent.h"

#include <vector>

class IEditorOwner;

class TTabList : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString AsString READ AsString WRITE SetAsString)
    Q_CLASSINFO("default:AsString", "")

public:
    explicit TTabList(IEditorOwner* Owner = nullptr, QObject* parent = nullptr);

    IEditorOwner* Owner() const { return FOwner; }
    int Count() const { return int(FList.size()); }
    // EListError outside the list.
    DisplayCol Items(int Index) const;
    // Replaces stop Index; the list stays sorted. A column that is another stop raises
    // "Duplicate tab position" with the list unchanged.
    void SetItems(int Index, DisplayCol Value);

    // Inserts in order; an existing stop raises Exception "Duplicate tab position".
    void Add(DisplayCol Item);
    void Delete(int Index);  // EListError outside the list
    void Clear();

    // The column a tab starting at column Pos ends at: the first stop after Pos (or at Pos
    // with AllowZeroTab); past the last stop, the next multiple of the last interval
    // counted from the last stop (Pos itself when on one and AllowZeroTab); Pos + 1
    // without stops.
    DisplayCol NextTab(DisplayCol Pos, bool AllowZeroTab) const;

    // The stops as decimal numbers with single blanks between ("4 8 12").
    QString AsString() const;
    // Takes every run of the digits 0-9 as a stop; anything else separates. The text is
    // read whole first: a run beyond 32 bits raises EConvertError, a repeated number
    // "Duplicate tab position", and the stops stay as they were. Otherwise the stops are
    // replaced and the editor updated.
    void SetAsString(const QString& Value);

    // From another tab list: its stops in order; other sources are ignored.
    void Assign(const TPersistent* Source) override;

private:
    IEditorOwner* FOwner;
    std::vector<DisplayCol> FList;
};
