#pragma once
// The combo box of the single-line edits: a button edit whose drop-down button opens a list
// of its items below it, the list itself, and the list of value types a spin edit opens
// from its radix button. They live above the editor because their lists are editor popups.

#include "editing/popups/ecAutoCompletePopup.h"
#include "editor/ecEdits.h"

#include <QEvent>
#include <QPointer>

// The list under a combo box: every entry is shown whatever was typed, a chosen entry
// replaces the whole text, and an entry that spans lines shows whole in the tool hint.
class TSyntaxDropDownList : public TCustomAutoCompletePopup {
    Q_OBJECT

public:
    explicit TSyntaxDropDownList(QObject* Owner = nullptr);

    // Fills the list through OnGetAutoCompleteList and opens it below the bound edit.
    virtual void DropDown();
    // Typing never ends the word the list was opened for, so the list stays open.
    bool CheckChar(char16_t C) override;
    // Never narrower than the edit it drops from (less its border).
    QSize CalcPopupSize(int MaxWidth) override;

protected:
    void DoChange() override;
    void ReplaceWord(int Start, int Length, const QString& Text) override;
    bool ParentEvent(QEvent* Event) override;
    bool ParentKeyDown(QKeyEvent* Event) override;
};

class TCustomSyntaxComboBox : public TCustomBtnSyntaxEdit {
    Q_OBJECT
    Q_PROPERTY(TSyntaxDropDownList* DropDownList READ DropDownList WRITE SetDropDownList)

public:
    Q_INVOKABLE explicit TCustomSyntaxComboBox(QWidget* Parent = nullptr);
    ~TCustomSyntaxComboBox() override;

    // Opens the list below the edit.
    virtual void DropDown();
    // The list's items; setting them also makes the shown forms: white space collapsed to
    // single blanks and none in front, so an entry with indents or breaks fits one row.
    QStringList Items() const;
    void SetItems(const QStringList& Value);
    TSyntaxDropDownList* DropDownList() const { return FDropDownList; }
    // Copies the given list's entries and settings into the combo box's own list.
    void SetDropDownList(const TSyntaxDropDownList* Value);
    // Makes item Index the whole text, the caret at its start and all of it selected.
    void SelectItem(int Index);
    // Whether a screen point lies on the drop-down button.
    bool DropDownButtonAt(QPoint Global) const;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;

private:
    void ToggleList();
    bool DropDownButtonPressed() const;
    // Hands a mouse event in client pixels on to the open list, in its own pixels.
    void ForwardMouseToList(QEvent::Type Type, int X, int Y, Qt::MouseButton Button, Qt::MouseButtons Buttons);

    TSyntaxDropDownList* FDropDownList;  // owned
    QPointer<TButtonProps> FDropDownButton;
    // The drop-down button was pressed and then dragged onto the open list: the list has
    // the mouse until the button is released.
    bool FListHasMouse = false;
};

// The combo box forms place; it keeps the editor's MultiLine, LineNumbers and Gutter.
class TSyntaxComboBox : public TCustomSyntaxComboBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSyntaxComboBox(QWidget* Parent = nullptr) : TCustomSyntaxComboBox(Parent) {}
};

// The radix list of a spin edit; the spin edit's service fills and places it.
class TIntTypeSelector : public TFormattedSyntMemoPopupList {
    Q_OBJECT

public:
    explicit TIntTypeSelector(QObject* Owner = nullptr) : TFormattedSyntMemoPopupList(Owner) {}
};
