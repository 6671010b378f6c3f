#include "editing/popups/ecEdits_combo.h"

#include "editing/popups/ecToolHint.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecStrUtils_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

bool HoldsLineBreak(const QString& Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar c) { return IsLineBreakChar(c); });
}

// The screen rectangle of a widget, which the lists open beside.
QRect ScreenRect(const QWidget* Widget)
{
    return QRect(Widget->mapToGlobal(QPoint(0, 0)), Widget->size());
}

}  // namespace

// ---- drop-down list --------------------------------------------------------------------

TSyntaxDropDownList::TSyntaxDropDownList(QObject* Owner) : TCustomAutoCompletePopup(Owner)
{
    SetAutoSize(true);
    SetFilterType(afNone);
    SetSizable(false);
    // No editor command opens the list; only its combo box does.
    SetCommandID(0);
    SetOptions({});
    ToolHint()->SetActive(true);
}

bool TSyntaxDropDownList::CheckChar(char16_t C)
{
    bool isWord = true;
    if (OnCheckChar)
        OnCheckChar(this, C, isWord);
    return isWord;
}

void TSyntaxDropDownList::DropDown()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    SetStartPos(DefineStartPos(memo->Core()->CaretPos()));
    GetAutoCompleteList();
    PopupAroundRect(ScreenRect(memo));
}

QSize TSyntaxDropDownList::CalcPopupSize(int MaxWidth)
{
    QSize size = TCustomAutoCompletePopup::CalcPopupSize(MaxWidth);
    if (TCustomSyntaxMemo* memo = SyntMemo(); memo && size.width() != 0)
        size.setWidth(std::max(size.width(), memo->width() - 2));
    return size;
}

void TSyntaxDropDownList::DoChange()
{
    TCustomAutoCompletePopup::DoChange();
    // An entry spanning lines shows as one row in the list: the hint shows it as it is.
    const int item = SelectedItemIndex();
    const QString text = item >= 0 ? Items().value(item) : QString();
    ToolHint()->SetText(HoldsLineBreak(text) ? text : QString());
}

void TSyntaxDropDownList::ReplaceWord(int, int, const QString& Text)
{
    // The chosen entry is the field's new value, not a completion of the word at the caret.
    TSyntMemoCore* core = SyntMemo()->Core();
    core->SelectAll();
    core->InsertText(Text);
}

bool TSyntaxDropDownList::ParentEvent(QEvent* Event)
{
    // A press on the drop-down button belongs to the button, which closes the list itself:
    // closing it here first would make the button open it again at once.
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick)
        if (auto* combo = qobject_cast<TCustomSyntaxComboBox*>(SyntMemo()))
            if (combo->DropDownButtonAt(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint()))
                return false;
    return TCustomAutoCompletePopup::ParentEvent(Event);
}

bool TSyntaxDropDownList::ParentKeyDown(QKeyEvent* Event)
{
    // Alt+Down is the combo box's key for closing the list again, not a move in it.
    if (Event->key() == Qt::Key_Down && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier)
        return false;
    return TCustomAutoCompletePopup::ParentKeyDown(Event);
}

// ---- combo box -------------------------------------------------------------------------

TCustomSyntaxComboBox::TCustomSyntaxComboBox(QWidget* Parent)
    : TCustomBtnSyntaxEdit(Parent), FDropDownList(new TSyntaxDropDownList(this))
{
    FDropDownList->setObjectName(QStringLiteral("DropDownList"));
    FDropDownList->SetSyntMemo(this);
    FDropDownButton = Buttons()->Add();
    FDropDownButton->SetGlyphKind(bgScrollDown);
    FDropDownButton->OnMouseDown = [this](TButtonProps*) { ToggleList(); };
    // A quick second click comes as a double click: it closes the list it just opened
    // (or opens it again) like any other click.
    FDropDownButton->OnDblClick = [this](TButtonProps*) { ToggleList(); };
}

TCustomSyntaxComboBox::~TCustomSyntaxComboBox()
{
    // The list is a client of the editor part and may be open: it goes while the edit is
    // still whole, taking its window and its event filters with it.
    delete FDropDownList;
    FDropDownList = nullptr;
}

void TCustomSyntaxComboBox::DropDown()
{
    FDropDownList->DropDown();
}

void TCustomSyntaxComboBox::ToggleList()
{
    if (FDropDownList->Visible())
        FDropDownList->CloseUp(false);
    else
        DropDown();
}

QStringList TCustomSyntaxComboBox::Items() const
{
    return FDropDownList->Items();
}

void TCustomSyntaxComboBox::SetItems(const QStringList& Value)
{
    QStringList shown = Value;
    for (QString& item : shown)
        CollapseSpaces(item);
    FDropDownList->SetItems(Value);
    FDropDownList->SetDisplayItems(shown);
}

void TCustomSyntaxComboBox::SetDropDownList(const TSyntaxDropDownList* Value)
{
    if (!Value || Value == FDropDownList)
        return;
    FDropDownList->SetItems(Value->Items());
    FDropDownList->SetDisplayItems(Value->DisplayItems());
    FDropDownList->SetDropDownCount(Value->DropDownCount());
    FDropDownList->SetSortType(Value->SortType());
    FDropDownList->SetImages(Value->Images());
    FDropDownList->SetStyles(Value->Styles());
    FDropDownList->SetFont(Value->Font());
    FDropDownList->SetBgColor(Value->BgColor());
    FDropDownList->SetItemHeight(Value->ItemHeight());
    FDropDownList->OnGetAutoCompleteList = Value->OnGetAutoCompleteList;
    FDropDownList->OnAfterComplete = Value->OnAfterComplete;
    FDropDownList->OnBeforeComplete = Value->OnBeforeComplete;
}

void TCustomSyntaxComboBox::SelectItem(int Index)
{
    const QStringList items = Items();
    if (Index < 0 || Index >= items.size())
        return;
    SetText(items.at(Index));
    Core()->SetCaretStrPos(0);
    Core()->SelectAll();
}

bool TCustomSyntaxComboBox::DropDownButtonAt(QPoint Global) const
{
    return FDropDownButton && FDropDownButton->Visible() &&
           FDropDownButton->Bounds().contains(viewport()->mapFromGlobal(Global));
}

bool TCustomSyntaxComboBox::DropDownButtonPressed() const
{
    return FDropDownButton && TrackBtn() >= 0 && TrackBtn() == FDropDownButton->Index();
}

void TCustomSyntaxComboBox::keyPressEvent(QKeyEvent* Event)
{
    const TCaretPos before = Core()->CaretPos();
    const int lastLine = std::max(0, Core()->LineCount() - 1);
    TCustomBtnSyntaxEdit::keyPressEvent(Event);
    const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
    if (Event->key() == Qt::Key_Down && mods == Qt::AltModifier) {
        ToggleList();
        return;
    }
    if (mods != Qt::NoModifier || (Event->key() != Qt::Key_Down && Event->key() != Qt::Key_Up))
        return;
    // Only a key pressed on the edge line walks the items: in a combo box of several lines
    // the arrow that reaches the edge line moves the caret and nothing more.
    const QStringList items = Items();
    const int current = int(items.indexOf(Text()));
    if (Event->key() == Qt::Key_Down && before.Y >= lastLine) {
        const int next = current < 0 ? 0 : current + 1;
        if (next < items.size())
            SelectItem(next);
    } else if (Event->key() == Qt::Key_Up && before.Y <= 0) {
        if (current > 0)
            SelectItem(current - 1);
    }
}

void TCustomSyntaxComboBox::ForwardMouseToList(QEvent::Type Type, int X, int Y, Qt::MouseButton Button,
                                               Qt::MouseButtons Buttons)
{
    QWidget* target = FDropDownList->ListBox()->viewport();
    const QPointF global = viewport()->mapToGlobal(QPointF(X, Y));
    QMouseEvent event(Type, target->mapFromGlobal(global), global, Button, Buttons, QApplication::keyboardModifiers());
    QApplication::sendEvent(target, &event);
}

void TCustomSyntaxComboBox::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (!FListHasMouse && DropDownButtonPressed() && FDropDownList->Visible() &&
        FDropDownList->Container()->geometry().contains(viewport()->mapToGlobal(QPoint(X, Y)))) {
        // Dragged from the button onto the list: the list follows the mouse from now on,
        // so the entry under it is chosen when the button comes up.
        StopTrack();
        FListHasMouse = true;
    }
    if (FListHasMouse && FDropDownList->Visible()) {
        ForwardMouseToList(QEvent::MouseMove, X, Y, Qt::NoButton, Qt::LeftButton);
        return;
    }
    TCustomBtnSyntaxEdit::MouseMove(Shift, X, Y);
}

void TCustomSyntaxComboBox::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (FListHasMouse) {
        FListHasMouse = false;
        if (FDropDownList->Visible() && Button == Qt::LeftButton) {
            ForwardMouseToList(QEvent::MouseButtonRelease, X, Y, Qt::LeftButton, Qt::NoButton);
            return;
        }
    }
    TCustomBtnSyntaxEdit::MouseUp(Button, Shift, X, Y);
}
