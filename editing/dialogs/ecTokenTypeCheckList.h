#pragma once
// The token types a tag condition takes: a read-only editor listing the lexer's token type
// names, one a line, with a box in the gutter of each line that is ticked when the condition
// takes that type. Clicking a box, or Space on a line, adds or removes the line's type. The
// boxes are drawn only while a condition is given.

#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_rules.h"
#include "platform/ImageList.h"

#include <QPointer>

#include <functional>

class TImageList;
class TSingleTagCondition;

class TTokenTypeCheckList : public TSyntaxMemo {
    Q_OBJECT

public:
    // The images of the gutter list, by index.
    enum TCheckImage { ciChecked, ciUnchecked };

    explicit TTokenTypeCheckList(QWidget* Parent = nullptr);
    ~TTokenTypeCheckList() override;

    // The lines: one token type name each, line N standing for type N.
    void SetNames(const QStringList& Names);
    TSingleTagCondition* Condition() const;
    // The condition whose types the boxes show; none hides them. Repaints the gutter.
    void SetCondition(TSingleTagCondition* Value);
    // Toggles the type of Line in the condition and repaints; nothing without a condition
    // or outside the lines.
    void ToggleLine(int Line);
    // The image drawn beside Line: -1 when none is.
    int ImageOfLine(int Line) const;
    TImageList* Images() const { return FImages; }

    // A type was toggled by the user (after the condition changed).
    std::function<void(int TokenType)> OnToggle;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TImageList* FImages = nullptr;
    QPointer<TSingleTagCondition> FCondition;
};
