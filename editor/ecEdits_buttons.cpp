// The buttons of a single-line edit: their settings, their collection, and the edit that
// lays them out and tracks the mouse over them.
#include "editor/ecEdits.h"

#include "editor/EditorHost.h"
#include "editor/ecSyntaxEditCore.h"
#include "platform/ImageList.h"

#include <QFocusEvent>
#include <QTimer>

// ---- one button -----------------------------------------------------------------------

TButtonProps::TButtonProps() : FGlyphImages([this] { PropChanged(); }), FIntGlyphs(std::make_unique<TImageList>())
{
}

TButtonProps::~TButtonProps() = default;

// A source of another type goes to the base class. Otherwise the values go through the setters, so
// a value that differs is reported the same way as a direct change, inside one update of the
// collection.
void TButtonProps::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TButtonProps*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (source == this)
        return;
    TCollection* collection = Collection();
    // A button outside a collection has no update to open. The guard below then holds null and
    // closes nothing.
    if (collection)
        collection->BeginUpdate();
    // The update closes whatever a setter throws.
    struct Close {
        TCollection* c;
        ~Close()
        {
            if (c)
                c->EndUpdate();
        }
    } close{collection};
    SetVisible(source->Visible());
    SetWidth(source->Width());
    SetGlyphKind(source->GlyphKind());
    // The strip is first cut with the image count this button still has. SetImageCount further
    // down cuts it again if the count differs, so the cells end up matching both values.
    SetGlyph(source->Glyph());
    SetFlat(source->Flat());
    SetLayout(source->Layout());
    SetTrackTime(source->TrackTime());
    SetUpDown(source->UpDown());
    // The setter refuses a list for a button whose collection has no owner, so copying into such a
    // button leaves its list as it was.
    SetGlyphImages(source->GlyphImages());
    SetChecked(source->Checked());
    SetEnabled(source->Enabled());
    SetImageIndex(source->ImageIndex());
    SetImageCount(source->ImageCount());
    SetCursor(source->Cursor());
    SetHint(source->Hint());
}

// An equal value returns before PropChanged, so setting the same value twice causes no second
// report. The macro expands to several statements and expects a parameter named Value, so it has
// to be the whole body of a setter.
#define SET_AND_REPORT(field)                                                                                     \
    if (field == Value)                                                                                           \
        return;                                                                                                   \
    field = Value;                                                                                                \
    PropChanged();

void TButtonProps::SetVisible(bool Value) { SET_AND_REPORT(FVisible) }
void TButtonProps::SetWidth(int Value) { SET_AND_REPORT(FWidth) }
void TButtonProps::SetGlyphKind(TButtonGlyphKind Value) { SET_AND_REPORT(FGlyphKind) }
void TButtonProps::SetLayout(TButtonLayout Value) { SET_AND_REPORT(FLayout) }
void TButtonProps::SetFlat(bool Value) { SET_AND_REPORT(FFlat) }
void TButtonProps::SetTrackTime(int Value) { SET_AND_REPORT(FTrackTime) }
void TButtonProps::SetUpDown(bool Value) { SET_AND_REPORT(FUpDown) }
void TButtonProps::SetChecked(bool Value) { SET_AND_REPORT(FChecked) }
void TButtonProps::SetImageIndex(int Value) { SET_AND_REPORT(FImageIndex) }
void TButtonProps::SetEnabled(bool Value) { SET_AND_REPORT(FEnabled) }
void TButtonProps::SetThemeUsing(TThemeUsing Value) { SET_AND_REPORT(FThemeUsing) }
void TButtonProps::SetCaption(const QString& Value) { SET_AND_REPORT(FCaption) }

#undef SET_AND_REPORT

void TButtonProps::SetGlyph(const QImage& Value)
{
    // QImage compares contents here, so an equal copy of the current glyph is not cut again.
    if (FGlyph == Value)
        return;
    FGlyph = Value;
    // The cells are rebuilt before the change is reported, so whoever reacts to the report finds
    // the new ones.
    GlyphChanged();
    PropChanged();
}

void TButtonProps::SetImageCount(int Value)
{
    // GlyphChanged divides the strip's width by this count, so zero and negative values become 1.
    Value = std::max(Value, 1);
    if (FImageCount == Value)
        return;
    FImageCount = Value;
    GlyphChanged();
    PropChanged();
}

void TButtonProps::SetGlyphImages(TImageList* Value)
{
    // Only a button of an edit can learn when the list goes away; a free button would
    // keep a list it cannot follow.
    if (Value && !(Collection() && Collection()->GetOwner()))
        return;
    if (FGlyphImages.Get() == Value)
        return;
    FGlyphImages.Set(Value);
    PropChanged();
}

// Cuts FGlyph into FImageCount cells of equal width. A strip of 64 by 16 with a count of 4 gives
// four cells of 16 by 16. The division rounds down, so a width of 50 gives cells of 12 and the
// last two columns are not used.
void TButtonProps::GlyphChanged()
{
    // Clearing comes first, so a null glyph or one too narrow to cut leaves no cells from the
    // previous picture.
    FIntGlyphs->Clear();
    if (FGlyph.isNull())
        return;
    const int cellWidth = FGlyph.width() / FImageCount;
    const int cellHeight = FGlyph.height();
    // A strip narrower than its cells has no cell to show.
    if (cellWidth < 1 || cellHeight < 1)
        return;
    FIntGlyphs->SetWidth(cellWidth);
    FIntGlyphs->SetHeight(cellHeight);
    // A single picture is added whole and without a mask, so it keeps its bottom-left colour; the
    // masking below applies to strips of several cells.
    if (FImageCount == 1) {
        FIntGlyphs->Add(FGlyph);
        return;
    }
    // The bottom-left pixel is the background the cells were drawn on.
    const TColor transparent = QColorToColor(FGlyph.pixelColor(0, cellHeight - 1));
    for (int i = 0; i < FImageCount; ++i)
        FIntGlyphs->AddMasked(FGlyph.copy(i * cellWidth, 0, cellWidth, cellHeight), transparent);
}

// Null for a button outside a collection and also when the collection belongs to something other
// than a button edit.
TCustomBtnSyntaxEdit* TButtonProps::Edit() const
{
    return Collection() ? qobject_cast<TCustomBtnSyntaxEdit*>(Collection()->GetOwner()) : nullptr;
}

// ---- the collection -------------------------------------------------------------------

TButtonPropsCollection::TButtonPropsCollection(QObject* Owner)
    : TCollection(TCollectionItemClass::Of<TButtonProps>(), Owner)
{
}

// A null Item means the change is not tied to one button. It is passed on as -1, which makes the
// edit repaint its whole viewport.
void TButtonPropsCollection::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    if (auto* edit = qobject_cast<TCustomBtnSyntaxEdit*>(GetOwner()))
        edit->ButtonChanged(Item ? Item->Index() : -1);
}

// ---- the edit -------------------------------------------------------------------------

TCustomBtnSyntaxEdit::TCustomBtnSyntaxEdit(QWidget* Parent) : TCustomSyntaxEdit(Parent)
{
    FButtons = new TButtonPropsCollection(this);
    FButtons->setParent(this);
    FTrackTimer = new QTimer(this);
    connect(FTrackTimer, &QTimer::timeout, this, &TCustomBtnSyntaxEdit::TrackTimerTick);
}

TCustomBtnSyntaxEdit::~TCustomBtnSyntaxEdit()
{
    // The buttons and the timer go before the editor part, which may still lay out its
    // margins on the way out.
    FTrackBtn = -1;
    FHotBtn = -1;
    // The exchange sets the member to null before the object is deleted. Code reached during the
    // deletion, such as ButtonChanged or CalcTextAreaMargins, then finds null and leaves the
    // buttons alone.
    delete std::exchange(FTrackTimer, nullptr);
    delete std::exchange(FButtons, nullptr);
}

void TCustomBtnSyntaxEdit::SetButtons(const TButtonPropsCollection* Value)
{
    FButtons->Assign(Value);
}

// The rectangles passed in and returned hold four margin widths, not an area. On the way the
// method gives the buttons their bounds, so mouse hits and painting depend on its last run.
// Right-hand buttons stack inward from the edge: with a client width of 200, no right margin and
// widths 16 and 20, they start at 184 and 164.
QRect TCustomBtnSyntaxEdit::CalcTextAreaMargins(const QRect& Margins)
{
    const QRect m = TCustomSyntaxEdit::CalcTextAreaMargins(Margins);
    if (!FButtons || !Core()->Host())
        return m;
    int left = m.left();
    const int top = m.top();
    int right = m.right();
    const int bottom = m.bottom();
    const QSize client = Core()->Host()->ClientSize();
    // A button starts one row above the text area, hence the extra 1, and ends where the bottom
    // margin begins. With a client height of 24 and margins of 2, the height is 21 and covers rows
    // 1 to 21.
    const int height = client.height() - bottom - top + 1;
    const int textMargin = Core()->TextMargin();
    const int count = FButtons->Count();
    for (int i = 0; i < count; ++i) {
        TButtonProps* button = FButtons->Buttons(i);
        if (!button->Visible()) {
            // Empty bounds match no mouse position, and a hidden button adds nothing to the
            // margins.
            button->SetBounds(QRect());
            continue;
        }
        QRect r;
        if (button->Layout() == blRight) {
            right += button->Width();
            r = QRect(client.width() - right, top - 1, button->Width(), height);
        } else {
            r = QRect(left - textMargin, top - 1, button->Width(), height);
            left += button->Width();
        }
        // Only this button's width and side count for the pair; those of the next one are ignored.
        // An up-down button with no follower is laid out like an ordinary one.
        if (button->UpDown() && i + 1 < count) {
            // One column, split: this button above, the next one below.
            const int rTop = r.top();
            const int rBottom = r.top() + r.height();  // exclusive
            const int lowerTop = rTop + height / 2;
            // With rTop 1 and height 21, the lower button covers rows 11 to 22 and the upper one
            // rows 0 to 11. The pair thus reaches one row beyond a normal button at both ends, and
            // the halves share row 11.
            FButtons->Buttons(i + 1)->SetBounds(QRect(r.left(), lowerTop, r.width(), rBottom + 1 - lowerTop));
            const int upperBottom = rTop + height / 2 + height % 2;
            r = QRect(r.left(), rTop - 1, r.width(), upperBottom - (rTop - 1));
            button->SetBounds(r);
            // The follower already has its bounds, so it must not be given a column of its own.
            ++i;
            continue;
        }
        button->SetBounds(r);
    }
    // Built from two points so that right() and bottom() read back exactly the margins put in.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The first match wins, so the row shared by an up-down pair belongs to the upper button. Disabled
// buttons are found as well; callers that care test Enabled themselves.
int TCustomBtnSyntaxEdit::ButtonAtPos(int X, int Y)
{
    if (!FButtons)
        return -1;
    for (int i = 0; i < FButtons->Count(); ++i) {
        const TButtonProps* button = FButtons->Buttons(i);
        if (button->Visible() && button->Bounds().contains(X, Y))
            return i;
    }
    return -1;
}

void TCustomBtnSyntaxEdit::ButtonChanged(int Index)
{
    // Margins are refreshed before drawing, because a new width or visibility also moves the
    // neighbouring buttons.
    Core()->UpdateMargins();
    if (Index < 0 || !FButtons || Index >= FButtons->Count()) {
        viewport()->update();
        return;
    }
    DrawButton(Index, Index == FTrackBtn && FHotBtn == FTrackBtn, Index == FHotBtn);
}

// Draws both buttons as not pressed, so it is called only while no press is being tracked. FHotBtn
// is stored before drawing, since a later paint reads the state from it.
void TCustomBtnSyntaxEdit::SetHotBtn(int Index)
{
    if (Index == FHotBtn)
        return;
    const int old = FHotBtn;
    FHotBtn = Index;
    if (old >= 0)
        DrawButton(old, false, false);
    if (Index >= 0)
        DrawButton(Index, false, true);
}

void TCustomBtnSyntaxEdit::ApplyButtonCursor(int Index)
{
    if (FButtons && Index >= 0 && Index < FButtons->Count())
        Core()->SetMouseCursor(FButtons->Buttons(Index)->Cursor());
}

void TCustomBtnSyntaxEdit::StartTrack(int Index, int X, int Y)
{
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (!FButtons || Index < 0 || Index >= FButtons->Count())
        return;
    TButtonProps* button = FButtons->Buttons(Index);
    // Both indexes are set before the handler runs, so the check after it can tell whether the
    // handler ended the press.
    FTrackBtn = Index;
    FHotBtn = Index;
    if (button->OnMouseDown)
        button->OnMouseDown(button);
    // The handler may have ended the press (a popup took the mouse) or freed buttons.
    if (FTrackBtn != Index || Index >= FButtons->Count())
        return;
    DrawButton(Index, true, true);
    // A track time of zero means no repeat. With a delay of 400 and a time of 50, the first tick
    // comes after 400 ms and TrackTimerTick then shortens the interval to 50 ms.
    if (button->TrackTime() > 0) {
        FTrackTimer->setInterval(button->TrackDelay() > 0 ? button->TrackDelay() : button->TrackTime());
        FTrackTimer->start();
    }
}

// Ends the press without a click. It may be called when nothing is pressed, as focusOutEvent does;
// then it only stops the timer.
void TCustomBtnSyntaxEdit::StopTrack()
{
    if (FTrackTimer)
        FTrackTimer->stop();
    if (FTrackBtn < 0)
        return;
    const int pressed = FTrackBtn;
    const bool over = FHotBtn == pressed;
    // Cleared before drawing, otherwise the next paint would still show the button as pressed.
    FTrackBtn = -1;
    if (FButtons && pressed < FButtons->Count())
        DrawButton(pressed, false, over);
    // The button now under the mouse becomes the hot one.
    int under = ButtonAtPos(FMousePos.x(), FMousePos.y());
    if (under >= 0 && !FButtons->Buttons(under)->Enabled())
        under = -1;
    // During a press MouseMove follows only the pressed button, so another button now under the
    // mouse has not been lit yet.
    if (under != FHotBtn) {
        const int old = FHotBtn;
        FHotBtn = under;
        if (old >= 0 && old != pressed && old < FButtons->Count())
            DrawButton(old, false, false);
        if (under >= 0)
            DrawButton(under, false, true);
    }
}

void TCustomBtnSyntaxEdit::TrackTimerTick()
{
    if (FTrackBtn < 0 || !FButtons || FTrackBtn >= FButtons->Count()) {
        FTrackTimer->stop();
        return;
    }
    TButtonProps* button = FButtons->Buttons(FTrackBtn);
    // Moving off the button pauses the repeat; coming back resumes it.
    if (FHotBtn == FTrackBtn && button->OnTrack)
        button->OnTrack(button);
    // The index is tested again because OnTrack may have ended the press or removed buttons.
    // Setting the interval here is also what replaces the initial delay with the repeat time.
    if (FTrackBtn >= 0 && FTrackBtn < FButtons->Count())
        FTrackTimer->setInterval(FButtons->Buttons(FTrackBtn)->TrackTime());
}

// Index must be valid; MouseUp passes one it has just found under the mouse. Checked flips before
// OnClick, so the handler reads the new state.
void TCustomBtnSyntaxEdit::ClickButton(int Index)
{
    TButtonProps* button = FButtons->Buttons(Index);
    if (button->GlyphKind() == bgRadioButton || button->GlyphKind() == bgCheckBox)
        button->SetChecked(!button->Checked());
    if (button->OnClick)
        button->OnClick(button);
}

void TCustomBtnSyntaxEdit::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                     bool DoubleClick)
{
    FMousePos = QPoint(X, Y);
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const int index = ButtonAtPos(X, Y);
    // Only presses outside the buttons reach the text editor. A press on a disabled button, or
    // with another mouse button, stops here without effect on the text.
    if (index < 0) {
        TCustomSyntaxEdit::MouseDown(Button, Shift, X, Y, DoubleClick);
        return;
    }
    TButtonProps* button = FButtons->Buttons(index);
    if (Button == Qt::LeftButton && button->Enabled() && isEnabled()) {
        // A double click takes the place of a press: no tracking starts, so the release that
        // follows makes no further click.
        if (DoubleClick) {
            if (button->OnDblClick)
                button->OnDblClick(button);
        } else {
            StartTrack(index, X, Y);
        }
    }
    // Takes the index rather than the pointer, because a handler may have removed the button; the
    // index is checked there.
    ApplyButtonCursor(index);
}

void TCustomBtnSyntaxEdit::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    FMousePos = QPoint(X, Y);
    if (FTrackBtn < 0) {
        // The text editor handles the move first, so the button's cursor set below is the one that
        // stays.
        TCustomSyntaxEdit::MouseMove(Shift, X, Y);
        int index = ButtonAtPos(X, Y);
        if (index >= 0 && !FButtons->Buttons(index)->Enabled())
            index = -1;
        SetHotBtn(index);
        if (index >= 0)
            ApplyButtonCursor(index);
        return;
    }
    // While a button is held the others do not light up. Leaving it clears FHotBtn but keeps
    // FTrackBtn, which is how the timer knows to pause.
    const bool over = ButtonAtPos(X, Y) == FTrackBtn;
    const int hot = over ? FTrackBtn : -1;
    if (hot != FHotBtn) {
        FHotBtn = hot;
        DrawButton(FTrackBtn, over, over);
    }
}

void TCustomBtnSyntaxEdit::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Stored before anything else, because StopTrack looks for the button under this position.
    FMousePos = QPoint(X, Y);
    if (FTrackBtn < 0) {
        TCustomSyntaxEdit::MouseUp(Button, Shift, X, Y);
        return;
    }
    const int pressed = FTrackBtn;
    // The press ends however the click goes.
    struct Stop {
        TCustomBtnSyntaxEdit* e;
        ~Stop() { e->StopTrack(); }
    } stop{this};
    // Releasing elsewhere cancels the click. The press is still tracked while OnClick runs; the
    // guard ends it afterwards, also when the handler throws.
    if (ButtonAtPos(X, Y) == pressed)
        ClickButton(pressed);
}

void TCustomBtnSyntaxEdit::MouseLeave()
{
    if (FTrackBtn >= 0) {
        // The press itself goes on when the mouse leaves; only the pressed look is dropped, and
        // returning to the button restores it.
        if (FHotBtn == FTrackBtn) {
            FHotBtn = -1;
            DrawButton(FTrackBtn, false, false);
        }
    } else {
        SetHotBtn(-1);
    }
    TCustomSyntaxEdit::MouseLeave();
}

void TCustomBtnSyntaxEdit::ShowMouseHint(QPoint P)
{
    // No button hint is offered during a press; the request then goes to the text editor.
    const int index = FTrackBtn < 0 ? ButtonAtPos(P.x(), P.y()) : -1;
    if (index < 0) {
        TCustomSyntaxEdit::ShowMouseHint(P);
        return;
    }
    const TButtonProps* button = FButtons->Buttons(index);
    EditCore()->ShowRectHint(button->Hint(), button->Bounds());
}

void TCustomBtnSyntaxEdit::focusOutEvent(QFocusEvent* Event)
{
    // Losing the focus cancels the mouse mode: a press in progress ends without a click.
    StopTrack();
    // Must follow StopTrack, which may have made the button under the mouse hot.
    SetHotBtn(-1);
    TCustomSyntaxEdit::focusOutEvent(Event);
}

void TCustomBtnSyntaxEdit::resizeEvent(QResizeEvent* Event)
{
    TCustomSyntaxEdit::resizeEvent(Event);
    // Right-hand buttons are placed from the client width, so they need a new layout once the base
    // class has taken the new size.
    Core()->UpdateMargins();
}

void TCustomBtnSyntaxEdit::scrollContentsBy(int Dx, int Dy)
{
    TCustomSyntaxEdit::scrollContentsBy(Dx, Dy);
    // The buttons stay in place while the text scrolls, so the whole viewport is repainted to
    // leave no shifted traces of them.
    viewport()->update();
}
