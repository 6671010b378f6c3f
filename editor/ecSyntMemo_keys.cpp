// The keyboard of the editor control: keys become commands through the key map, the
// characters they type become commands 341 and 342, and the focus moves in and out.
#include "editing/commands/KeyMapping.h"
#include "editing/commands/KeySequences.h"
#include "editor/WidgetEditorHost.h"
#include "editor/ecMacroRecorder.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/ExceptionReport.h"
#include "platform/WindowShortcut.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Virtual-key codes of the modifier keys pressed alone.
constexpr quint16 vkShift = 0x10;
constexpr quint16 vkControl = 0x11;
constexpr quint16 vkMenu = 0x12;

quint16 ModifierKeyCode(int QtKey)
{
    switch (QtKey) {
    case Qt::Key_Shift:
        return vkShift;
    case Qt::Key_Control:
        return vkControl;
    case Qt::Key_Alt:
        return vkMenu;
    default:
        return 0;
    }
}

TShortCut ModifierBits(Qt::KeyboardModifiers Shift)
{
    TShortCut bits = 0;
    if (Shift.testFlag(Qt::ShiftModifier))
        bits |= scShift;
    if (Shift.testFlag(Qt::ControlModifier))
        bits |= scCtrl;
    if (Shift.testFlag(Qt::AltModifier))
        bits |= scAlt;
    return bits;
}

// Control characters come with keys the key map binds (Enter, Tab, Backspace, Esc) or with
// Ctrl held; typed on their own they would put invisible garbage into the text.
QString TypeableText(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}

bool HasSurrogates(const QString& Text)
{
    return std::any_of(Text.cbegin(), Text.cend(), [](QChar c) { return c.isSurrogate(); });
}

// Shows the mouse cursor again on the first mouse move after typing hid it.
class TypingCursorRestorer : public QObject {
public:
    TypingCursorRestorer(QWidget* Viewport) : QObject(Viewport), FViewport(Viewport)
    {
        FHadCursor = Viewport->testAttribute(Qt::WA_SetCursor);
        FCursor = Viewport->cursor();
        FWasTracking = Viewport->hasMouseTracking();
        Viewport->setMouseTracking(true);
        Viewport->installEventFilter(this);
        Viewport->setCursor(Qt::BlankCursor);
    }

    void Restore()
    {
        FViewport->removeEventFilter(this);
        FViewport->setMouseTracking(FWasTracking);
        // Whoever changed the cursor meanwhile (the mouse code over the gutter) wins.
        if (FViewport->cursor().shape() == Qt::BlankCursor) {
            if (FHadCursor)
                FViewport->setCursor(FCursor);
            else
                FViewport->unsetCursor();
        }
        deleteLater();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FViewport && (Event->type() == QEvent::MouseMove || Event->type() == QEvent::Leave) &&
            !FRestored) {
            FRestored = true;
            Restore();
        }
        return false;
    }

private:
    QWidget* FViewport;
    QCursor FCursor;
    bool FHadCursor = false;
    bool FWasTracking = false;
    bool FRestored = false;
};

TSyntKeyMapping& ActiveKeyMapping(const TSyntMemoCore& Core)
{
    return Core.KeyMapping() ? *Core.KeyMapping() : *DefaultKeyMapping();
}

// The first key of a key sequence of the key map (Ctrl+O before K, C or L), held back for the
// key after it: a window action may have the same key (Ctrl+O opens a file). When the next
// key goes on with a sequence, the sequence runs; when it does not, or when no key comes
// within the key queue's interval, the window's action runs, and the next key goes on as it
// would have without the wait.
class SequenceWait : public QObject {
public:
    explicit SequenceWait(TCustomSyntaxMemo* Memo) : QObject(Memo), FMemo(Memo), FTimer(new QTimer(this))
    {
        FTimer->setObjectName(QStringLiteral("SequenceTimer"));
        FTimer->setSingleShot(true);
        connect(FTimer, &QTimer::timeout, this, [this] { Timeout(); });
    }
    static SequenceWait* Find(const TCustomSyntaxMemo* Memo)
    {
        for (QObject* child : Memo->children())
            if (auto* wait = dynamic_cast<SequenceWait*>(child))
                return wait;
        return nullptr;
    }
    static SequenceWait& Of(TCustomSyntaxMemo* Memo)
    {
        SequenceWait* wait = Find(Memo);
        return wait ? *wait : *new SequenceWait(Memo);
    }
    static TShortCut Pending(const TCustomSyntaxMemo* Memo)
    {
        const SequenceWait* wait = Find(Memo);
        return wait ? wait->FPending : 0;
    }

    void Start(TShortCut Key)
    {
        FPending = Key;
        const quint32 interval = FMemo->Core()->KeyQueue()->MaxInterval();
        FTimer->start(interval ? int(interval) : 1000);
    }
    TShortCut Take()
    {
        const TShortCut key = FPending;
        FPending = 0;
        FTimer->stop();
        return key;
    }
    // The held-back key goes to the window's actions now; true when one ran it.
    bool Release()
    {
        const TShortCut key = Take();
        return key != 0 && RunWindowShortcut(FMemo, key);
    }

private:
    void Timeout()
    {
        // The key stands alone now: a later key must not complete a sequence with it.
        const QPointer<TCustomSyntaxMemo> memo(FMemo);
        if (Release() && memo)
            memo->Core()->KeyQueue()->Clear();
    }

    TCustomSyntaxMemo* FMemo;
    QTimer* FTimer;
    TShortCut FPending = 0;
};

}  // namespace

bool TCustomSyntaxMemo::event(QEvent* Event)
{
    if (Event->type() == QEvent::ShortcutOverride) {
        // Window shortcuts go before the editor's keys, but Delete always edits the text
        // here, and the first key of a key sequence waits for the next key (SequenceWait).
        const auto& key = *static_cast<QKeyEvent*>(Event);
        const TShortCut shortCut = ShortCutFromKeyEvent(key);
        const bool sequence = shortCut != 0 && !FCore->IncSearching() &&
                              (SequenceWait::Pending(this) != 0 || StartsKeySequence(ActiveKeyMapping(*FCore), shortCut));
        if (EditorTakesShortcutOverride(key) || sequence) {
            Event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(Event);
}

bool TCustomSyntaxMemo::focusNextPrevChild(bool Next)
{
    // Tab is a key of the editor unless it is to behave like a dialog's field.
    if (FCore->TabMode() != tmDialog)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(Next);
}

void TCustomSyntaxMemo::keyPressEvent(QKeyEvent* Event)
{
    Event->accept();
    if (CancelDragOnEscape(Event))
        return;
    const TShortCut keyShortCut = ShortCutFromKeyEvent(*Event);
    if (const TShortCut first = SequenceWait::Pending(this); first != 0 && keyShortCut != 0) {
        if (ContinuesKeySequence(ActiveKeyMapping(*FCore), first, keyShortCut)) {
            SequenceWait::Of(this).Take();
        } else {
            // The held-back key was meant for the window; this key then goes where it would
            // have gone without the wait: to a window action that has it, else on here.
            const QPointer<TCustomSyntaxMemo> self(this);
            SequenceWait::Of(this).Release();
            if (!self || RunWindowShortcut(this, keyShortCut))
                return;
        }
    }
    // A macro being recorded keeps the key once it is handled.
    TecMacroRecorder* macro = TecMacroRecorder::Of(FCore);
    if (macro)
        macro->KeyStarting(*Event);
    const QPointer<TecMacroRecorder> recorder(macro);
    const auto recorded = qScopeGuard([recorder] {
        if (recorder)
            recorder->KeyDone();
    });
    const Qt::KeyboardModifiers shift = Event->modifiers();
    quint16 key = keyShortCut ? ShortCutKey(keyShortCut) : ModifierKeyCode(Event->key());
    // Whether the key ran something of its own: then its character is not typed.
    bool taken = false;
    if (key != 0) {
        const quint16 pressed = key;
        try {
            if (OnKeyDown)
                OnKeyDown(this, key, shift);
        } catch (...) {
            ShowCurrentException();
            return;
        }
        if (key != 0) {
            const TShortCut shortCut = key == pressed ? keyShortCut : MakeShortCut(quint8(key), ModifierBits(shift));
            if (FCore->IncSearching()) {
                if (key == VirtualKey::Back) {
                    const QString searched = FCore->IncSearchStr();
                    if (!searched.isEmpty())
                        FCore->SetIncSearchStr(searched.chopped(1));
                } else if (key <= VirtualKey::Delete && key != VirtualKey::Space && key != vkShift) {
                    FCore->IncSearchStop();
                }
            } else if (key == vkShift || key == vkControl || key == vkMenu) {
                RefreshMouseCursor();
            } else if (shortCut != 0) {
                FCore->KeyQueue()->Add(shortCut);
                // A plug-in, then the key map, may take the key; a failure in either is
                // reported and still takes it, so a broken command never types instead.
                try {
                    FCore->SyntClients().ForEach([&](const TSyntClientList::TEntry& Entry) {
                        if (Entry.PlugIn && Entry.PlugIn->KeyDownHook(shortCut))
                            taken = true;
                        return !taken;
                    });
                    if (!taken) {
                        TSyntKeyMapping* map = FCore->KeyMapping() ? FCore->KeyMapping() : DefaultKeyMapping();
                        if (const int command = map->IsHandledCmd(*FCore->KeyQueue())) {
                            taken = true;
                            FCore->ExecCommand(command);
                        } else if (StartsKeySequence(*map, shortCut)) {
                            SequenceWait::Of(this).Start(shortCut);
                        }
                    }
                } catch (...) {
                    ShowCurrentException();
                    return;
                }
            }
        }
    }
    // With Ctrl or Alt held a key is a command or nothing: what some platforms put in its
    // text (the plain letter, a control code) is not meant to be typed.
    if (keyShortCut & (scCtrl | scAlt))
        taken = true;
    if (!taken)
        TypeText(Event->text());
}

void TCustomSyntaxMemo::TypeText(const QString& Text)
{
    const QString typed = TypeableText(Text);
    if (typed.isEmpty())
        return;
    try {
        if (HasSurrogates(typed)) {
            // A character beyond the basic plane is one character of two units: it goes
            // in whole, never half of it.
            if (FCore->IncSearching()) {
                FCore->SetIncSearchStr(FCore->IncSearchStr() + typed);
            } else {
                QString text = typed;
                FCore->ExecCommand(342, text.data());
            }
        } else {
            for (QChar c : typed)
                KeyPress(c);
        }
    } catch (...) {
        ShowCurrentException();
    }
    HideMouseCursorWhileTyping();
}

void TCustomSyntaxMemo::KeyPress(QChar Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (Key.isNull())
        return;
    if (FCore->IncSearching()) {
        FCore->SetIncSearchStr(FCore->IncSearchStr() + Key);
        return;
    }
    FCore->ExecCommand(341, &Key);
}

void TCustomSyntaxMemo::HideMouseCursorWhileTyping()
{
    if (!FCore->Options().testFlag(soHideCursorOnType) || FCursorRestorer)
        return;
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!FCore->TextArea().contains(at))
        return;
    FCursorRestorer = new TypingCursorRestorer(viewport());
}

void TCustomSyntaxMemo::RefreshMouseCursor()
{
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(at))
        return;
    // The mouse code decides the cursor from the point and the modifiers held now; it
    // is asked as if the mouse had moved, and a fault of it changes nothing here.
    try {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport()->mapToGlobal(at)), Qt::NoButton,
                         QApplication::mouseButtons(), QApplication::queryKeyboardModifiers());
        // The restorer must not take this for the user's move.
        QObject* restorer = FCursorRestorer;
        if (restorer)
            viewport()->removeEventFilter(restorer);
        QApplication::sendEvent(viewport(), &move);
        if (restorer)
            viewport()->installEventFilter(restorer);
    } catch (...) {
    }
}

void TCustomSyntaxMemo::keyReleaseEvent(QKeyEvent* Event)
{
    Event->accept();
    FCore->ResetHint();
    quint16 key = ModifierKeyCode(Event->key());
    if (key != 0)
        RefreshMouseCursor();
    else
        key = ShortCutKey(ShortCutFromKeyEvent(*Event));
    if (!OnKeyUp)
        return;
    try {
        OnKeyUp(this, key, Event->modifiers());
    } catch (...) {
    }
}

void TCustomSyntaxMemo::focusInEvent(QFocusEvent* Event)
{
    QAbstractScrollArea::focusInEvent(Event);
    const TSyntaxMemoOptions options = FCore->Options();
    if (options.testFlag(soHideSelection) || options.testFlag(soHideDynamic))
        FCore->Invalidate();
    if (options.testFlag(soAutoSelect))
        FCore->SelectAll();
    FCore->UpdateCaret();
}

void TCustomSyntaxMemo::focusOutEvent(QFocusEvent* Event)
{
    // A key held back for a sequence is dropped: what it would run belongs to where the
    // keyboard was.
    if (SequenceWait* wait = SequenceWait::Find(this))
        wait->Take();
    FCore->CancelMode();
    FCore->UpdateCaret();
    FCore->ResetHint();
    FCore->IncSearchStop();
    const TSyntaxMemoOptions options = FCore->Options();
    if (options.testFlag(soHideSelection) || options.testFlag(soHideDynamic))
        FCore->Invalidate();
    QAbstractScrollArea::focusOutEvent(Event);
}
