// The buttons of a single-line edit: their settings, their collection, and the edit that
// lays them out and tracks the mouse over them.
#include "editor/ecEdits.h"
#include "editor/ecSyntaxEditCore.h"
#include "platform/ImageList.h"

#include <QTimer>

TButtonProps::TButtonProps() = default;
TButtonProps::~TButtonProps() = default;

void TButtonProps::Assign(const TPersistent* Source)
{
    TCollectionItem::Assign(Source);
}

void TButtonProps::SetVisible(bool Value) { FVisible = Value; }
void TButtonProps::SetWidth(int Value) { FWidth = Value; }
void TButtonProps::SetGlyph(const QImage& Value) { FGlyph = Value; }
void TButtonProps::SetGlyphKind(TButtonGlyphKind Value) { FGlyphKind = Value; }
void TButtonProps::SetLayout(TButtonLayout Value) { FLayout = Value; }
void TButtonProps::SetGlyphImages(TImageList* Value) { FGlyphImages.Set(Value); }
void TButtonProps::SetFlat(bool Value) { FFlat = Value; }
void TButtonProps::SetTrackTime(int Value) { FTrackTime = Value; }
void TButtonProps::SetUpDown(bool Value) { FUpDown = Value; }
void TButtonProps::SetChecked(bool Value) { FChecked = Value; }
void TButtonProps::SetImageCount(int Value) { FImageCount = Value; }
void TButtonProps::SetImageIndex(int Value) { FImageIndex = Value; }
void TButtonProps::SetEnabled(bool Value) { FEnabled = Value; }
void TButtonProps::SetThemeUsing(TThemeUsing Value) { FThemeUsing = Value; }
void TButtonProps::SetCaption(const QString& Value) { FCaption = Value; }
void TButtonProps::GlyphChanged() {}

TCustomBtnSyntaxEdit* TButtonProps::Edit() const
{
    return Collection() ? qobject_cast<TCustomBtnSyntaxEdit*>(Collection()->GetOwner()) : nullptr;
}

TButtonPropsCollection::TButtonPropsCollection(QObject* Owner)
    : TCollection(TCollectionItemClass::Of<TButtonProps>(), Owner)
{
}

void TButtonPropsCollection::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
}

TCustomBtnSyntaxEdit::TCustomBtnSyntaxEdit(QWidget* Parent) : TCustomSyntaxEdit(Parent)
{
    FButtons = new TButtonPropsCollection(this);
    FButtons->setParent(this);
    FTrackTimer = new QTimer(this);
}

TCustomBtnSyntaxEdit::~TCustomBtnSyntaxEdit() = default;

void TCustomBtnSyntaxEdit::SetButtons(const TButtonPropsCollection* Value)
{
    FButtons->Assign(Value);
}

void TCustomBtnSyntaxEdit::TrackTimerTick() {}
void TCustomBtnSyntaxEdit::StartTrack(int Index, int X, int Y) {}
void TCustomBtnSyntaxEdit::StopTrack() {}
int TCustomBtnSyntaxEdit::ButtonAtPos(int X, int Y) { return -1; }
void TCustomBtnSyntaxEdit::DrawButton(int Index, bool Pressed, bool Hot) {}
void TCustomBtnSyntaxEdit::ButtonChanged(int Index) {}
void TCustomBtnSyntaxEdit::ClickButton(int Index) {}
void TCustomBtnSyntaxEdit::SetHotBtn(int Index) { FHotBtn = Index; }
void TCustomBtnSyntaxEdit::ApplyButtonCursor(int Index) {}

QRect TCustomBtnSyntaxEdit::CalcTextAreaMargins(const QRect& Margins)
{
    return TCustomSyntaxEdit::CalcTextAreaMargins(Margins);
}

void TCustomBtnSyntaxEdit::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                     bool DoubleClick)
{
    TCustomSyntaxEdit::MouseDown(Button, Shift, X, Y, DoubleClick);
}

void TCustomBtnSyntaxEdit::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    TCustomSyntaxEdit::MouseMove(Shift, X, Y);
}

void TCustomBtnSyntaxEdit::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TCustomSyntaxEdit::MouseUp(Button, Shift, X, Y);
}

void TCustomBtnSyntaxEdit::MouseLeave()
{
    TCustomSyntaxEdit::MouseLeave();
}

void TCustomBtnSyntaxEdit::ShowMouseHint(QPoint P)
{
    TCustomSyntaxEdit::ShowMouseHint(P);
}

void TCustomBtnSyntaxEdit::focusOutEvent(QFocusEvent* Event)
{
    TCustomSyntaxEdit::focusOutEvent(Event);
}

void TCustomBtnSyntaxEdit::resizeEvent(QResizeEvent* Event)
{
    TCustomSyntaxEdit::resizeEvent(Event);
}

void TCustomBtnSyntaxEdit::scrollContentsBy(int Dx, int Dy)
{
    TCustomSyntaxEdit::scrollContentsBy(Dx, Dy);
}
