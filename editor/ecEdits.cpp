// The plain single-line edit and its core.
#include "editor/ecEdits.h"

#include "editor/EditorHost.h"
#include "editor/ecCaret.h"
#include "editor/ecGutter.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntaxEditCore.h"
#include "editor/ecTextMargins.h"
#include "platform/Canvas.h"
#include "platform/Font.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>

// ---- the core -------------------------------------------------------------------------

TSyntaxEditCore::TSyntaxEditCore(QObject* Parent) : TSyntMemoCore(Parent) {}

void TSyntaxEditCore::SetText(const QString& Value)
{
    // A line break pasted or assigned from outside would open a second line the field
    // cannot show; a lone CR or LF is a character of the text and stays.
    QString text = Value;
    // The pair is removed, not turned into a space: "ab\r\ncd" becomes "abcd".
    text.replace(QStringLiteral("\r\n"), QString());
    TSyntMemoCore::SetText(text);
}

QRect TSyntaxEditCore::CalcTextAreaMargins() const
{
    const QRect margins = TSyntMemoCore::CalcTextAreaMargins();
    // FEdit is null until the edit's constructor calls SetEdit and again once its destructor has
    // run; the editor's own margins serve in those phases.
    return FEdit ? FEdit->CalcTextAreaMargins(margins) : margins;
}

void TSyntaxEditCore::Paint(const QRect& Clip)
{
    // The row above the text belongs to the field: it would otherwise keep whatever the
    // window held there before.
    if (Canvas() && Host() && !Transparent()) {
        // The rectangle carries four distances from the client edges, not a position and size.
        // With a client width of 121, left 3, right 2 and a text margin of 1, the strip starts at
        // x = 2 and is 121 - 2 - (3 - 1) = 117 pixels wide.
        const QRect m = Margin();
        const int width = Host()->ClientSize().width() - m.right() - (m.left() - TextMargin());
        if (m.top() > 0 && width > 0)
            Canvas()->FillRect(QRect(m.left() - TextMargin(), m.top() - 1, width, 1),
                               QBrush(ColorToQColor(Color())));
    }
    TSyntMemoCore::Paint(Clip);
}

void TSyntaxEditCore::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick)
{
    // The event goes to the edit's virtual method first, so a derived edit can take it over; the
    // default there comes back through EditorMouseDown. Calling MouseDown from that path instead
    // would loop between core and edit without end. Moves, releases, leaving and hints follow the
    // same round trip.
    if (FEdit)
        FEdit->MouseDown(Button, Shift, X, Y, DoubleClick);
    else
        EditorMouseDown(Button, Shift, X, Y, DoubleClick);
}

void TSyntaxEditCore::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (FEdit)
        FEdit->MouseMove(Shift, X, Y);
    else
        EditorMouseMove(Shift, X, Y);
}

void TSyntaxEditCore::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (FEdit)
        FEdit->MouseUp(Button, Shift, X, Y);
    else
        EditorMouseUp(Button, Shift, X, Y);
}

void TSyntaxEditCore::DoMouseLeave()
{
    if (FEdit)
        FEdit->MouseLeave();
    else
        EditorMouseLeave();
}

void TSyntaxEditCore::ShowMouseHint(QPoint P)
{
    if (FEdit)
        FEdit->ShowMouseHint(P);
    else
        EditorShowMouseHint(P);
}

void TSyntaxEditCore::ShowRectHint(const QString& Text, const QRect& R)
{
    if (Text.isEmpty())
        return;
    ShowGutterHint(Text, R);
}

// ---- the edit -------------------------------------------------------------------------

TCustomSyntaxEdit::TCustomSyntaxEdit(QWidget* Parent) : TCustomSyntaxMemo(Parent, new TSyntaxEditCore)
{
    // The core already exists here, because it was created as an argument for the base
    // constructor. These settings turn a general editor into a one-line field, without gutter,
    // ruler, scroll bars or text margins.
    TSyntMemoCore* core = Core();
    core->SetMultiLine(false);
    core->Gutter()->SetVisible(false);
    core->SetScrollBars(ssNone);
    core->SetTabMode(tmDialog);
    core->SetRightMargin(0);
    core->TextMargins()->Clear();
    core->HorzRuler()->SetVisible(false);
    setFocusPolicy(Qt::StrongFocus);
    const QFont font = QApplication::font();
    core->Font()->SetName(font.family());
    // Qt reports a point size of -1 for a font given in pixels; the core then keeps the size it
    // has.
    if (font.pointSize() > 0)
        core->Font()->SetSize(font.pointSize());
    core->SetOptions(core->Options() | soKeepCaretInText);
    // A field shows a thin caret, whatever the editor's default shape.
    core->Caret()->Insert()->SetWidth(-1);
    resize(121, 25);
    // From here on the core asks the edit for margins and mouse handling. UpdateMargins below has
    // to come after this call, or the extra row on top would be left out.
    EditCore()->SetEdit(this);
    // The height follows the font the field is given later.
    connect(core->Font(), &TFont::Changed, this, [this] { UpdateHeight(); });
    UpdateHeight();
    core->UpdateMargins();
}

TCustomSyntaxEdit::~TCustomSyntaxEdit()
{
    // The editor part outlives this level: it must no longer call into it.
    EditCore()->SetEdit(nullptr);
}

TSyntaxEditCore* TCustomSyntaxEdit::EditCore() const
{
    // The cast holds because the constructor hands the base a TSyntaxEditCore and no other kind of
    // core.
    return static_cast<TSyntaxEditCore*>(Core());
}

void TCustomSyntaxEdit::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    UpdateHeight();
}

void TCustomSyntaxEdit::SetBorderStyle(TBorderStyle Value)
{
    TCustomSyntaxMemo::SetBorderStyle(Value);
    // The base must store the new border first, since the height rule reads BorderStyle().
    UpdateHeight();
}

int TCustomSyntaxEdit::AutoHeight() const
{
    // The font's height and room for the sunken frame and the row above the text.
    const int fontHeight = Core()->DefTextExt().height();
    // A text height of 15 pixels, for example, gives a control 23 pixels high.
    return fontHeight + 8;
}

QSize TCustomSyntaxEdit::sizeHint() const
{
    // This is the same condition as in UpdateHeight; the hints and the size policy must agree, or
    // a layout would work with a height the control does not keep.
    const bool fixedHeight = FAutoSize && BorderStyle() == bsSingle;
    return QSize(121, fixedHeight ? AutoHeight() : 25);
}

QSize TCustomSyntaxEdit::minimumSizeHint() const
{
    const bool fixedHeight = FAutoSize && BorderStyle() == bsSingle;
    // With a free height the minimum is 0, so a layout may shrink the field below its text height.
    return QSize(20, fixedHeight ? AutoHeight() : 0);
}

void TCustomSyntaxEdit::UpdateHeight()
{
    // Starts from the current policy so that the horizontal part set by a form or layout survives.
    QSizePolicy policy = sizePolicy();
    if (FAutoSize && BorderStyle() == bsSingle) {
        policy.setVerticalPolicy(QSizePolicy::Fixed);
        setSizePolicy(policy);
        // Resizes at once, for a field that no layout manages; the width stays as it is.
        resize(width(), AutoHeight());
    } else {
        policy.setVerticalPolicy(QSizePolicy::Preferred);
        // Only the policy is released: the control keeps its present height until someone resizes
        // it.
        setSizePolicy(policy);
    }
    // Layouts must read the hints again even when the policy is unchanged, as after a font change
    // that only alters AutoHeight().
    updateGeometry();
}

QRect TCustomSyntaxEdit::CalcTextAreaMargins(const QRect& Margins)
{
    QRect m = Margins;
    // QRect::setTop leaves the bottom value alone, so only the top distance grows. The core's
    // Paint fills the row gained here.
    m.setTop(m.top() + 1);
    return m;
}

void TCustomSyntaxEdit::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool DoubleClick)
{
    EditorMouseDown(Button, Shift, X, Y, DoubleClick);
}

void TCustomSyntaxEdit::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditorMouseMove(Shift, X, Y);
}

void TCustomSyntaxEdit::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditorMouseUp(Button, Shift, X, Y);
}

void TCustomSyntaxEdit::MouseLeave()
{
    // Goes straight to the core's Editor method; calling DoMouseLeave would lead back here.
    EditCore()->EditorMouseLeave();
}

void TCustomSyntaxEdit::ShowMouseHint(QPoint P)
{
    EditorShowMouseHint(P);
}

void TCustomSyntaxEdit::EditorMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                        bool DoubleClick)
{
    // Last step of the round trip: the core's Editor method does the work without consulting the
    // edit again. Overrides call this wrapper for the events they leave to the editor.
    EditCore()->EditorMouseDown(Button, Shift, X, Y, DoubleClick);
}

void TCustomSyntaxEdit::EditorMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditCore()->EditorMouseMove(Shift, X, Y);
}

void TCustomSyntaxEdit::EditorMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    EditCore()->EditorMouseUp(Button, Shift, X, Y);
}

void TCustomSyntaxEdit::EditorShowMouseHint(QPoint P)
{
    EditCore()->EditorShowMouseHint(P);
}

void TCustomSyntaxEdit::changeEvent(QEvent* Event)
{
    TCustomSyntaxMemo::changeEvent(Event);
    // The base handles the change first, so the height is worked out after the editor has reacted
    // to the new style.
    if (Event->type() == QEvent::StyleChange)
        UpdateHeight();
}

void TCustomSyntaxEdit::focusInEvent(QFocusEvent* Event)
{
    TCustomSyntaxMemo::focusInEvent(Event);
    // A click places the caret where it lands; entering by keyboard takes the whole text
    // for replacing.
    if (FAutoSelect && Event->reason() != Qt::MouseFocusReason &&
        !QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
        Core()->SelectAll();
}

void TCustomSyntaxEdit::showEvent(QShowEvent* Event)
{
    TCustomSyntaxMemo::showEvent(Event);
    // Height and margins are settled again on every showing, after the base has done its part, so
    // changes made while the field was hidden are taken in.
    UpdateHeight();
    Core()->UpdateMargins();
}
