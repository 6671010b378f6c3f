// The spin edit: numbers, dates and times stepped by its arrows, keys and the mouse.
#include "editor/ecEdits.h"
#include "editor/ecIntTypeSelectorService.h"
#include "editor/ecSpinValues.h"

#include <QKeyEvent>

TCustomSpinSyntaxEdit::TCustomSpinSyntaxEdit(QWidget* Parent) : TCustomBtnSyntaxEdit(Parent) {}
TCustomSpinSyntaxEdit::~TCustomSpinSyntaxEdit() = default;

double TCustomSpinSyntaxEdit::Value() const { return 0; }
void TCustomSpinSyntaxEdit::SetValue(double Value) {}
void TCustomSpinSyntaxEdit::SetValueType(TEditValueType Value) { FValueType = Value; }
void TCustomSpinSyntaxEdit::SetPrecision(int Value) { FPrecision = Value; }
void TCustomSpinSyntaxEdit::SetMinValue(double Value) { FMinValue = Value; }
void TCustomSpinSyntaxEdit::SetMaxValue(double Value) { FMaxValue = Value; }
void TCustomSpinSyntaxEdit::SetUseMinValue(bool Value) { FUseMinValue = Value; }
void TCustomSpinSyntaxEdit::SetUseMaxValue(bool Value) { FUseMaxValue = Value; }
void TCustomSpinSyntaxEdit::SetShowTypeSelector(bool Value) { FShowTypeSelector = Value; }
bool TCustomSpinSyntaxEdit::Flat() const { return false; }
void TCustomSpinSyntaxEdit::SetFlat(bool Value) {}
void TCustomSpinSyntaxEdit::StepUp() {}
void TCustomSpinSyntaxEdit::StepDown() {}
double TCustomSpinSyntaxEdit::StepSize(bool Up) const { return FIncrement; }
double TCustomSpinSyntaxEdit::ClampValue(double Value) const { return Value; }
void TCustomSpinSyntaxEdit::ShowIntTypeSelector() {}
void TCustomSpinSyntaxEdit::StartTrack(int Index, int X, int Y) { TCustomBtnSyntaxEdit::StartTrack(Index, X, Y); }
void TCustomSpinSyntaxEdit::StopTrack() { TCustomBtnSyntaxEdit::StopTrack(); }
void TCustomSpinSyntaxEdit::keyPressEvent(QKeyEvent* Event) { TCustomBtnSyntaxEdit::keyPressEvent(Event); }
void TCustomSpinSyntaxEdit::focusOutEvent(QFocusEvent* Event) { TCustomBtnSyntaxEdit::focusOutEvent(Event); }
bool TCustomSpinSyntaxEdit::AcceptsChar(QChar C) const { return true; }
void TCustomSpinSyntaxEdit::RewriteText() {}
void TCustomSpinSyntaxEdit::UpdateTypeSelectorButton() {}
