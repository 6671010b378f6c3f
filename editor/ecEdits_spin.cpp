// The spin edit: numbers, dates and times stepped by its arrows, keys and the mouse.
#include "editor/ecEdits.h"

#include "editor/ecEditsRes.h"
#include "editor/EditorHost.h"
#include "editor/ecIntTypeSelectorService.h"
#include "editor/ecSpinValues.h"
#include "platform/FixedFormats.h"

#include <QKeyEvent>
#include <cmath>

namespace {

// The values double as indexes into the button collection, so they must follow the order in which
// the constructor adds the buttons.
enum { btnUp, btnDown, btnTypeSelector };

bool IsIntegerKind(TEditValueType Type)
{
    return Type == vtInteger || Type == vtHex || Type == vtBinary;
}

bool IsDateKind(TEditValueType Type)
{
    return Type == vtTime || Type == vtDate || Type == vtDateTime;
}

// Takes ASCII digits alone, where QChar::isDigit would also let through digits of other scripts.
bool IsPlainDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

}  // namespace

TCustomSpinSyntaxEdit::TCustomSpinSyntaxEdit(QWidget* Parent) : TCustomBtnSyntaxEdit(Parent)
{
    SetText(QStringLiteral("0"));
    TButtonPropsCollection* buttons = Buttons();
    buttons->BeginUpdate();
    TButtonProps* up = buttons->Add();
    up->SetUpDown(true);
    up->SetGlyphKind(bgScrollUp);
    up->SetTrackTime(100);
    up->OnClick = up->OnTrack = up->OnDblClick = [this](TButtonProps*) { StepUp(); };
    TButtonProps* down = buttons->Add();
    down->SetGlyphKind(bgScrollDown);
    down->SetTrackTime(100);
    down->OnClick = down->OnTrack = down->OnDblClick = [this](TButtonProps*) { StepDown(); };
    TButtonProps* selector = buttons->Add();
    // Stays hidden until UpdateTypeSelectorButton finds both the option set and an integer kind of
    // value.
    selector->SetVisible(false);
    selector->SetLayout(blLeft);
    selector->SetGlyphImages(GetSyntaxEditsRes()->IntTypesImages());
    selector->SetImageIndex(0);
    selector->SetGlyphKind(bgDefault);
    selector->OnMouseDown = [this](TButtonProps*) { ShowIntTypeSelector(); };
    buttons->EndUpdate();
}

TCustomSpinSyntaxEdit::~TCustomSpinSyntaxEdit() = default;

// A limit counts only while its flag is set. The maximum is applied last and so wins over a higher
// minimum: with limits 10 and 5, a value of 7 becomes 10, then 5.
double TCustomSpinSyntaxEdit::ClampValue(double Value) const
{
    if (FUseMinValue && Value < FMinValue)
        Value = FMinValue;
    if (FUseMaxValue && Value > FMaxValue)
        Value = FMaxValue;
    return Value;
}

// The text is the only store of the value and is parsed anew on each call. Text that does not
// parse counts as 0 moved inside the limits, so with a minimum of 5 it reads as 5. A parsed number
// comes back unclamped, since SetValue applies the limits when it writes.
double TCustomSpinSyntaxEdit::Value() const
{
    double value = 0;
    if (TryParseSpinText(FValueType, Text(), value))
        return value;
    return ClampValue(0);
}

void TCustomSpinSyntaxEdit::SetValue(double Value)
{
    Value = ClampValue(Value);
    // The caret stays in its field, so that a repeated step keeps stepping the same unit.
    const TCaretPos caret = Core()->CaretPos();
    SetText(FormatSpinValue(FValueType, Value, FPrecision));
    // The new text may be shorter: going from 100 to 99 with the caret at column 3 leaves it at 2.
    Core()->SetCaretPos(TCaretPos{std::min(caret.X, Core()->LineLength(0)), 0});
    TButtonPropsCollection* buttons = Buttons();
    if (buttons && buttons->Count() > btnDown) {
        // An arrow goes dead at its limit. With a maximum of 10 in use, the value 10 disables the
        // up button and 9 enables it again.
        buttons->Buttons(btnUp)->SetEnabled(!FUseMaxValue || Value < FMaxValue);
        buttons->Buttons(btnDown)->SetEnabled(!FUseMinValue || Value > FMinValue);
    }
    SetModified(true);
}

// Reading and writing back brings typed text into the standard form, within the limits, and turns
// unreadable text into the fallback of Value().
void TCustomSpinSyntaxEdit::RewriteText()
{
    SetValue(Value());
}

void TCustomSpinSyntaxEdit::SetValueType(TEditValueType Value)
{
    // Must be read before the type changes, because the same text means another number under
    // another type: 10 in hex is sixteen.
    const double value = this->Value();
    FValueType = Value;
    SetValue(value);
    UpdateTypeSelectorButton();
}

void TCustomSpinSyntaxEdit::SetPrecision(int Value)
{
    // A precision outside 1 to 19 is ignored and the previous one stays.
    if (Value < 1 || Value > 19)
        return;
    FPrecision = Value;
    RewriteText();
}

void TCustomSpinSyntaxEdit::SetMinValue(double Value)
{
    if (FMinValue != Value)
        FMinValue = Value;
}

void TCustomSpinSyntaxEdit::SetMaxValue(double Value)
{
    if (FMaxValue != Value)
        FMaxValue = Value;
}

// The rewrite clamps against the minimum stored at this moment, so set the limit first and switch
// it on afterwards.
void TCustomSpinSyntaxEdit::SetUseMinValue(bool Value)
{
    FUseMinValue = Value;
    RewriteText();
}

void TCustomSpinSyntaxEdit::SetUseMaxValue(bool Value)
{
    FUseMaxValue = Value;
    RewriteText();
}

void TCustomSpinSyntaxEdit::SetShowTypeSelector(bool Value)
{
    FShowTypeSelector = Value;
    UpdateTypeSelectorButton();
}

void TCustomSpinSyntaxEdit::UpdateTypeSelectorButton()
{
    TButtonPropsCollection* buttons = Buttons();
    if (!buttons || buttons->Count() <= btnTypeSelector)
        return;
    TButtonProps* selector = buttons->Buttons(btnTypeSelector);
    selector->SetVisible(FShowTypeSelector && IsIntegerKind(FValueType));
    // The picture is chosen by distance from vtInteger, which itself gets image 0, so the image
    // list must keep the order of the enum.
    if (IsIntegerKind(FValueType))
        selector->SetImageIndex(int(FValueType) - int(vtInteger));
}

// The up arrow answers for both arrows, as SetFlat sets them together and leaves the selector
// alone.
bool TCustomSpinSyntaxEdit::Flat() const
{
    return Buttons()->Count() > btnUp && Buttons()->Buttons(btnUp)->Flat();
}

void TCustomSpinSyntaxEdit::SetFlat(bool Value)
{
    for (int i : {btnUp, btnDown})
        if (Buttons()->Count() > i)
            Buttons()->Buttons(i)->SetFlat(Value);
}

// Date and time values count in days, so a step is a number of days or a fraction of one. The
// direction matters because months differ in length: from 31 March, a month up is 30 days (to 30
// April), while a month down in a common year is 31 (to 28 February).
double TCustomSpinSyntaxEdit::StepSize(bool Up) const
{
    if (!IsDateKind(FValueType))
        return FIncrement;
    // The text left of the caret tells which field the caret is in, and so which unit is stepped.
    const QString before = Text().left(Core()->CaretPos().X);
    const auto monthsStep = [&](int Months) {
        // Days to the same day so many months away, the day kept inside that month.
        const QDate from = FromTDateTime(std::clamp(Value(), -693593.0, 2958465.0)).date();
        const QDate to = from.addMonths(Up ? Months : -Months);
        // A date that cannot be reached gives a step of 0, which leaves the value where it is.
        return to.isValid() ? double(std::abs(from.daysTo(to))) : 0.0;
    };
    switch (SpinDateField(FValueType, before)) {
    case 0:
        return FIncrement;
    case 1:
        return FIncrement * monthsStep(1);
    case 2:
        return FIncrement * monthsStep(12);
    case 3:
        return FIncrement / 24;
    case 4:
        return FIncrement / 1440;
    case 5:
        return FIncrement / 86400;
    default:
        return FIncrement;
    }
}

void TCustomSpinSyntaxEdit::StepUp()
{
    SetValue(Value() + StepSize(true));
}

void TCustomSpinSyntaxEdit::StepDown()
{
    SetValue(Value() - StepSize(false));
}

void TCustomSpinSyntaxEdit::ShowIntTypeSelector()
{
    IIntTypeSelectorService* service = IntTypeSelectorService();
    if (!service || Buttons()->Count() <= btnTypeSelector)
        return;
    // The button's bounds are relative to the viewport, while the popup is placed in screen
    // coordinates.
    const QRect r = Buttons()->Buttons(btnTypeSelector)->Bounds();
    service->ShowIntTypeSelector(this, QRect(viewport()->mapToGlobal(r.topLeft()), r.size()));
}

void TCustomSpinSyntaxEdit::StartTrack(int Index, int X, int Y)
{
    // Read before the inherited call changes it. The caret is hidden only when tracking begins, so
    // that each hiding is matched by one showing.
    const bool wasTracking = TrackBtn() >= 0;
    if (!wasTracking && Core()->Host())
        Core()->Host()->HideCaret();
    TCustomBtnSyntaxEdit::StartTrack(Index, X, Y);
    // A handler that ended the press at once (the selector's popup) gives the caret back.
    if (!wasTracking && TrackBtn() < 0 && Core()->Host())
        Core()->Host()->ShowCaret();
}

void TCustomSpinSyntaxEdit::StopTrack()
{
    const bool wasTracking = TrackBtn() >= 0;
    TCustomBtnSyntaxEdit::StopTrack();
    if (wasTracking && Core()->Host())
        Core()->Host()->ShowCaret();
}

// Judges single characters, not their place: 1-2 passes as integer input and is sorted out when
// RewriteText parses the text.
bool TCustomSpinSyntaxEdit::AcceptsChar(QChar C) const
{
    if (C.unicode() > 255)
        return false;
    switch (FValueType) {
    case vtInteger:
        return C == u'+' || C == u'-' || IsPlainDigit(C);
    case vtHex:
        return IsPlainDigit(C) || (C >= u'A' && C <= u'F') || (C >= u'a' && C <= u'f');
    case vtBinary:
        return C == u'0' || C == u'1';
    case vtFloat:
        return C == u'+' || C == u'-' || IsPlainDigit(C) || C == u'E' || C == u'e' || C == u'.' || C == u',';
    case vtTime:
        return IsPlainDigit(C) || C == u':';
    case vtDate:
        return IsPlainDigit(C) || C == u'-';
    case vtDateTime:
        return IsPlainDigit(C) || C == u' ' || C == u'-' || C == u':';
    }
    return false;
}

void TCustomSpinSyntaxEdit::keyPressEvent(QKeyEvent* Event)
{
    const QString text = Event->text();
    // Shortcuts and control characters such as Backspace skip the filter and reach the inherited
    // editor unchanged.
    const bool typing = !text.isEmpty() && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (typing) {
        QString accepted;
        for (QChar c : text) {
            if (!AcceptsChar(c))
                continue;
            // Both marks a keyboard may have for decimals give the one the value is written with.
            accepted += FValueType == vtFloat && (c == u'.' || c == u',') ? QChar(u'.') : c;
        }
        if (accepted.isEmpty()) {
            // Nothing usable was typed, so the key is swallowed here rather than passed on to a
            // parent widget.
            Event->accept();
            return;
        }
        if (accepted != text) {
            // The inherited editor inserts the event's text, so a partly accepted or converted
            // input needs an event of its own: a comma in a float arrives as a point.
            QKeyEvent filtered(Event->type(), Event->key(), Event->modifiers(), accepted, Event->isAutoRepeat(),
                               ushort(Event->count()));
            TCustomBtnSyntaxEdit::keyPressEvent(&filtered);
            Event->accept();
            return;
        }
    }
    TCustomBtnSyntaxEdit::keyPressEvent(Event);
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RewriteText();
        // Selecting follows the rewrite so that it covers the new text and the next typing
        // replaces it.
        Core()->SelectAll();
        break;
    case Qt::Key_Up:
        StepUp();
        break;
    case Qt::Key_Down:
        StepDown();
        break;
    default:
        break;
    }
}

// Leaving the field commits what was typed, just as Enter does.
void TCustomSpinSyntaxEdit::focusOutEvent(QFocusEvent* Event)
{
    TCustomBtnSyntaxEdit::focusOutEvent(Event);
    RewriteText();
}
