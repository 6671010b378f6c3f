#pragma once
// Single-line input controls built on the editor control, so that a one-line field keeps
// the editor's highlighting, key map, undo and completion: a plain edit, an edit with
// buttons drawn inside its border, and a spin edit for numbers, dates and times. The
// combo box and its drop-down list build on the button edit one layer up (editing/popups).
//
// The control's core is an editor core of the edit's own kind (ecSyntaxEditCore.h): it
// keeps the text on one line and hands the margins, the mouse and the hints to the edit,
// so the buttons stay clear of the text and take the clicks over them.

#include "editor/ecButtonProps.h"
#include "editor/ecSyntMemo.h"

#include <QPointer>

class QPainter;
class QTimer;
class TSyntaxEditCore;

class TCustomSyntaxEdit : public TCustomSyntaxMemo {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_CLASSINFO("default:AutoSize", "True")
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_CLASSINFO("default:AutoSelect", "True")
    Q_CLASSINFO("default:TabMode", "tmDialog")
    Q_CLASSINFO("default:MultiLine", "False")
    Q_CLASSINFO("default:ScrollBars", "ssNone")

public:
    Q_INVOKABLE explicit TCustomSyntaxEdit(QWidget* Parent = nullptr);
    ~TCustomSyntaxEdit() override;

    // With AutoSize and a single border the height follows the font (sizeHint, fixed
    // vertical size policy); otherwise the height is free.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Entering the control by keyboard selects the whole text.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    void SetBorderStyle(TBorderStyle Value) override;

    // The height the rule gives for the current font and border.
    int AutoHeight() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // ---- what the edit's core asks of the edit ----------------------------------------
    friend class TSyntaxEditCore;
    TSyntaxEditCore* EditCore() const;
    // The text-area margins (left, top, right, bottom amounts) after the editor's own; the
    // plain edit adds one pixel on top.
    virtual QRect CalcTextAreaMargins(const QRect& Margins);
    // The mouse, in client pixels; the defaults are the editor's.
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseLeave();
    // The hint for a resting mouse; the default is the editor's.
    virtual void ShowMouseHint(QPoint P);
    // The editor's own handling, for the overrides above.
    void EditorMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick);
    void EditorMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void EditorMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void EditorShowMouseHint(QPoint P);

    void changeEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    // Applies the height rule: fixed height from the font, or a free height.
    void UpdateHeight();

private:
    bool FAutoSize = true;
    bool FAutoSelect = true;
};

// The plain edit forms place.
class TSyntaxEdit : public TCustomSyntaxEdit {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSyntaxEdit(QWidget* Parent = nullptr) : TCustomSyntaxEdit(Parent) {}
};

// An edit with buttons inside its border. A button pressed with the left mouse button is
// tracked until the release: it fires OnMouseDown at once, OnTrack while held (after
// TrackDelay, then every TrackTime milliseconds, while the mouse stays on it) and OnClick
// when released over it.
class TCustomBtnSyntaxEdit : public TCustomSyntaxEdit {
    Q_OBJECT
    Q_PROPERTY(TButtonPropsCollection* Buttons READ Buttons WRITE SetButtons)

public:
    Q_INVOKABLE explicit TCustomBtnSyntaxEdit(QWidget* Parent = nullptr);
    ~TCustomBtnSyntaxEdit() override;

    TButtonPropsCollection* Buttons() const { return FButtons; }
    // Copies the given buttons.
    void SetButtons(const TButtonPropsCollection* Value);
    // The button being pressed and the button under the mouse (or pressed while the mouse
    // is over it); -1 for none.
    int TrackBtn() const { return FTrackBtn; }
    int HotBtn() const { return FHotBtn; }
    // The repeat timer of a held button; TrackTimerTick is its step (tests drive it).
    QTimer* TrackTimer() const { return FTrackTimer; }
    void TrackTimerTick();

    // Presses button Index: it becomes the pressed and the hot button, fires OnMouseDown,
    // is drawn pressed, and the repeat timer starts when the button repeats.
    virtual void StartTrack(int Index, int X, int Y);
    // Releases the pressed button: redrawn unpressed, the button under the mouse hot,
    // the timer stopped.
    virtual void StopTrack();
    // The first visible button whose rectangle holds the point; -1 when none does.
    virtual int ButtonAtPos(int X, int Y);
    // Draws a button in a state. While the control paints it draws on its painter;
    // otherwise it asks for the button's rectangle to be painted again.
    virtual void DrawButton(int Index, bool Pressed, bool Hot);
    // A button (Index) or the whole collection (-1) changed: margins again, then a repaint.
    virtual void ButtonChanged(int Index);

    // The cell of a glyph strip of ImageCount cells shown in a state (disabled, pressed,
    // checked, hot, checked and hot), falling back to the cells that exist.
    static int GlyphCellIndex(int ImageCount, bool Disabled, bool Pressed, bool Checked, bool Hot);
    // Whether the button is drawn by the desktop style.
    static bool ButtonThemed(const TButtonProps* Button);

protected:
    QRect CalcTextAreaMargins(const QRect& Margins) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick) override;
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) override;
    void MouseLeave() override;
    void ShowMouseHint(QPoint P) override;
    void paintEvent(QPaintEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;

    // The drawing of one button (ecEdits_draw.cpp), on the painter of a paint.
    void PaintButton(QPainter& Painter, int Index, bool Pressed, bool Hot);
    // A click on the pressed button, released over it: check boxes toggle, OnClick fires.
    virtual void ClickButton(int Index);
    // Makes Index the hot button, redrawing the old and the new one.
    void SetHotBtn(int Index);
    void ApplyButtonCursor(int Index);

private:
    TButtonPropsCollection* FButtons = nullptr;  // owned (child)
    int FTrackBtn = -1;
    int FHotBtn = -1;
    QTimer* FTrackTimer = nullptr;  // owned (child)
    QPainter* FPainter = nullptr;   // the painter of the paint under way
    QPoint FMousePos{-1, -1};       // where the mouse was last reported, client pixels
};

// The radix selector of a spin edit belongs to the popups one layer up; it opens through
// this service (ecIntTypeSelectorService.h).
class TCustomSpinSyntaxEdit : public TCustomBtnSyntaxEdit {
    Q_OBJECT
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_CLASSINFO("default:Increment", "1")
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_CLASSINFO("default:Precision", "0")
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_CLASSINFO("default:MaxValue", "0")
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_CLASSINFO("default:MinValue", "0")
    Q_PROPERTY(bool UseMaxValue READ UseMaxValue WRITE SetUseMaxValue)
    Q_CLASSINFO("default:UseMaxValue", "False")
    Q_PROPERTY(bool UseMinValue READ UseMinValue WRITE SetUseMinValue)
    Q_CLASSINFO("default:UseMinValue", "False")
    Q_PROPERTY(ecEditsTypes::TEditValueType ValueType READ ValueType WRITE SetValueType)
    Q_CLASSINFO("default:ValueType", "vtInteger")
    Q_PROPERTY(bool ShowTypeSelector READ ShowTypeSelector WRITE SetShowTypeSelector)
    Q_CLASSINFO("default:ShowTypeSelector", "False")
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_CLASSINFO("default:Flat", "False")

public:
    Q_INVOKABLE explicit TCustomSpinSyntaxEdit(QWidget* Parent = nullptr);
    ~TCustomSpinSyntaxEdit() override;

    // Read: the text parsed by ValueType (as parsed; a text that does not parse reads as
    // the clamped 0). Write: clamped, formatted, the arrows enabled by the limits, and the
    // text marked modified.
    double Value() const;
    void SetValue(double Value);
    TEditValueType ValueType() const { return FValueType; }
    // Keeps the value across the change of type.
    void SetValueType(TEditValueType Value);
    // Digits (hexadecimal, binary) or decimals (float); only 1 to 19 are taken.
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value);
    bool UseMinValue() const { return FUseMinValue; }
    void SetUseMinValue(bool Value);
    bool UseMaxValue() const { return FUseMaxValue; }
    void SetUseMaxValue(bool Value);
    // The radix selector button shows for integer, hexadecimal and binary values.
    bool ShowTypeSelector() const { return FShowTypeSelector; }
    void SetShowTypeSelector(bool Value);
    // The arrows' Flat.
    bool Flat() const;
    void SetFlat(bool Value);

    // Value plus (minus) the step; for dates and times the field before the caret picks
    // the unit: days, months, years, hours, minutes, seconds.
    void StepUp();
    void StepDown();
    // The step from Value in one direction.
    double StepSize(bool Up) const;
    // The value clamped by the limits that are in use.
    double ClampValue(double Value) const;

    // The selector made on first use by the radix-selector service, owned by the edit
    // (freed with it); none before.
    QObject* IntTypeSelector() const { return FIntTypeSelector; }
    void SetIntTypeSelector(QObject* Value) { FIntTypeSelector = Value; }
    // Opens the radix selector beside its button; nothing without a registered service.
    void ShowIntTypeSelector();

protected:
    void StartTrack(int Index, int X, int Y) override;
    void StopTrack() override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    // Whether a typed character may go into a value of the current type.
    bool AcceptsChar(QChar C) const;
    // Writes the text from Value again (Enter, leaving the control, a changed format).
    void RewriteText();
    void UpdateTypeSelectorButton();

private:
    double FIncrement = 1;
    int FPrecision = 0;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FUseMaxValue = false;
    bool FUseMinValue = false;
    TEditValueType FValueType = vtInteger;
    bool FShowTypeSelector = false;
    QPointer<QObject> FIntTypeSelector;
};

class TSpinSyntaxEdit : public TCustomSpinSyntaxEdit {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSpinSyntaxEdit(QWidget* Parent = nullptr) : TCustomSpinSyntaxEdit(Parent) {}
};
