/*
 * Shows a frameless window beside a control that keeps the keyboard focus, and drives it by
 * filtering that control's events. PopupAroundRect computes the place, shows the container and
 * hooks the parent, the inner control, their viewports and the parent's window; eventFilter then
 * sorts what arrives into parent, popup, window and docked control events, and CloseUp undoes the
 * hooks and returns the focus. The editor popup adds registration with the editor core and
 * placement at a caret position. The list popup puts a list box inside, forwards navigation keys
 * to it and turns Enter or a click into an accepted close.
 */
#include "editing/popups/ecPopupControl.h"

#include "editing/popups/ecToolHint.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Exception.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QWheelEvent>

#include <map>

namespace {

// The record a watched widget carries while a popup filters its events, so that a second
// popup opened on the same editor does not filter it again.
const char* const HookMark = "EC_SYNTEDIT";

// Class names compare without regard to case, so "tlabel" finds the entry "TLabel".
struct ClassNameLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

std::map<QString, TPopupControlFactory, ClassNameLess>& ControlClasses()
{
    // Built on the first call, so a class may be registered from the initialiser of another unit,
    // whatever order the units start in.
    static std::map<QString, TPopupControlFactory, ClassNameLess> classes = {
        {QStringLiteral("TLabel"), [](QWidget* p) -> QWidget* { return new QLabel(p); }},
        {QStringLiteral("TPanel"),
         [](QWidget* p) -> QWidget* {
             auto* panel = new QFrame(p);
             panel->setFrameShape(QFrame::Panel);
             return panel;
         }},
        {QStringLiteral("TStatusBar"), [](QWidget* p) -> QWidget* { return new QStatusBar(p); }},
        {QStringLiteral("TToolBar"), [](QWidget* p) -> QWidget* { return new QToolBar(p); }},
    };
    return classes;
}

// The name a control was made under (its factory's key).
const char* const ControlClassProperty = "TaldrixPopupControlClass";

const char* AlignName(TAlign align)
{
    switch (align) {
    case alTop:
        return "Top";
    case alBottom:
        return "Bottom";
    case alLeft:
        return "Left";
    case alRight:
        return "Right";
    case alClient:
        return "Client";
    default:
        return "None";
    }
}

}  // namespace

void RegisterPopupControlClass(const QString& ClassName, TPopupControlFactory Factory)
{
    // An existing entry wins: registering a name again, even in other letter case, leaves the
    // first factory in place.
    ControlClasses().emplace(ClassName, std::move(Factory));
}

bool IsPopupControlClassRegistered(const QString& ClassName)
{
    return ControlClasses().count(ClassName) > 0;
}

// ---- container -------------------------------------------------------------------------

TecPopupContainer::TecPopupContainer()
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The window must neither activate nor take focus, because the popup is worked by keys that
    // still arrive at the parent control.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    resize(200, 200);
}

void TecPopupContainer::SetSizable(bool Value)
{
    FSizable = Value;
    // The grip is made on first demand and afterwards only shown or hidden.
    if (Value && !FGrip) {
        FGrip = new QSizeGrip(this);
        FGrip->resize(FGrip->sizeHint());
    }
    if (FGrip)
        FGrip->setVisible(Value);
    if (OnLayout)
        OnLayout();
}

void TecPopupContainer::SetSingleBorder(bool Value)
{
    FSingleBorder = Value;
    setFrameShape(Value ? QFrame::Box : QFrame::NoFrame);
}

QSize TecPopupContainer::FrameExtent() const
{
    // The room the frame takes on both sides together: 2 by 2 for the one-pixel box, nothing
    // without a border.
    return QSize(2 * frameWidth(), 2 * frameWidth());
}

void TecPopupContainer::resizeEvent(QResizeEvent* Event)
{
    QFrame::resizeEvent(Event);
    if (OnLayout)
        OnLayout();
    if (OnResized)
        OnResized();
    // Comes after the layout, so that the grip ends up in the corner above whatever control was
    // just placed there.
    if (FGrip && FSizable) {
        FGrip->move(width() - FGrip->width() - frameWidth(), height() - FGrip->height() - frameWidth());
        FGrip->raise();
    }
}

// ---- extra controls --------------------------------------------------------------------

TecControlItem::TecControlItem(TPopupControl* Popup) : FPopup(Popup) {}

TecControlItem::~TecControlItem()
{
    // An item freeing its own control on the way out is no news to the collection's owner.
    if (FControl)
        disconnect(FControl, nullptr, this, nullptr);
    delete FControl.data();
}

// Replaces the control by one of another class. Asking for the class it already has keeps the
// living control; an unregistered name throws before the old control is deleted, so the item is
// left unchanged.
void TecControlItem::SetControlClass(const QString& Value)
{
    if (FControl && FControlClass.compare(Value, Qt::CaseInsensitive) == 0)
        return;
    const auto found = ControlClasses().find(Value);
    if (found == ControlClasses().end())
        throw EInvalidOperation(QStringLiteral("Popup control class %1 is not registered").arg(Value));
    // Deleting the old control runs its destroyed handler at once, so the owner hears of the loss
    // before it hears of the new control.
    delete FControl.data();
    QWidget* control = found->second(FPopup->Container());
    control->setProperty(ControlClassProperty, found->first);
    control->setFocusPolicy(Qt::NoFocus);
    FControl = control;
    FControlClass = Value;
    TecControlCollection* owner = FPopup->Controls();
    // A guarded pointer is already null when destroyed is emitted, so null is accepted here as
    // well as the control itself. A different, newer control in FControl means the signal is out
    // of date and is ignored.
    connect(control, &QObject::destroyed, this, [this, owner, control]() {
        if (FControl == nullptr || FControl == control) {
            FControl = nullptr;
            if (owner->OnControlDestroyed)
                owner->OnControlDestroyed(owner, control);
        }
    });
    if (owner->OnControlCreated)
        owner->OnControlCreated(owner, control);
    FPopup->ControlCreated(control);
}

void TecControlItem::SetAlign(TAlign Value)
{
    FAlign = Value;
    if (FControl)
        FPopup->LayoutContainer();
}

// Gives for example "TLabel (Top)", or "[None]" while the item has no control.
QString TecControlItem::DisplayName() const
{
    if (!FControl)
        return QStringLiteral("[None]");
    return QStringLiteral("%1 (%2)").arg(FControlClass, QLatin1String(AlignName(FAlign)));
}

TecControlCollection::TecControlCollection(TPopupControl* Popup) : FPopup(Popup) {}
TecControlCollection::~TecControlCollection() = default;

TecControlItem* TecControlCollection::Add(const QString& ControlClass)
{
    auto item = std::make_unique<TecControlItem>(FPopup);
    if (!ControlClass.isEmpty())
        item->SetControlClass(ControlClass);
    // The item joins the collection only once its control exists; if the class is unknown, the
    // exception leaves the collection as it was.
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

// Matches the control itself or a direct child of it, so a button lying in a docked tool bar leads
// to the tool bar's item. A null Control matches nothing.
TecControlItem* TecControlCollection::ItemOf(const QWidget* Control) const
{
    for (const auto& item : FItems)
        if (item->Control() && (item->Control() == Control || (Control && item->Control() == Control->parentWidget())))
            return item.get();
    return nullptr;
}

// ---- popup control ---------------------------------------------------------------------

TPopupControl::TPopupControl(QObject* Owner)
    : QObject(Owner), FPopupContainer(new TecPopupContainer), FControls(std::make_unique<TecControlCollection>(this))
{
    FPopupContainer->OnLayout = [this]() { LayoutContainer(); };
    // ---- tool hint ----
    FToolHint = std::make_unique<TecToolHint>(this);
    // The hint is placed again from the event loop, after the resize has run its course. The call
    // is bound to this object, so it is dropped if the popup is destroyed first.
    FPopupContainer->OnResized = [this]() {
        QMetaObject::invokeMethod(
            this,
            [this]() {
                if (FToolHint->isVisible())
                    FToolHint->UpdateHint();
            },
            Qt::QueuedConnection);
    };
}

// The order matters. The hooks go while the popup can still be named as their filter, and the
// items delete their controls, silently, before the container would delete them as its children
// and so set off their destroyed handlers. The inner control goes with the container.
TPopupControl::~TPopupControl()
{
    FToolHint.reset();
    Unhook();
    FControls.reset();
    delete FPopupContainer;
}

// The popup now filtering Widget's events, or null when none is; it reads the mark left by Hook.
TPopupControl* TPopupControl::HookOf(const QObject* Widget)
{
    return qobject_cast<TPopupControl*>(Widget->property(HookMark).value<QObject*>());
}

void TPopupControl::SetParentControl(QWidget* Value)
{
    if (FParent == Value)
        return;
    // Closed while FParent is still the old control, so the hooks come off and the focus goes back
    // there.
    CloseUp(false);
    if (FParent)
        disconnect(FParent, nullptr, this, nullptr);
    FParent = Value;
    // A popup left open over a control that is gone has nothing to return the focus to.
    if (Value)
        connect(Value, &QObject::destroyed, this, [this]() {
            // Cleared before closing, so that GiveFocusBack does not touch a widget in the middle
            // of its destruction.
            FParent = nullptr;
            CloseUp(false);
        });
}

// Takes ownership: the container becomes the parent of the new control, and the one it replaces is
// deleted. Setting the same control again changes nothing.
void TPopupControl::SetPopup(QWidget* Value)
{
    if (FPopup == Value)
        return;
    delete FPopup.data();
    FPopup = Value;
    if (Value) {
        Value->setParent(FPopupContainer);
        Value->setFocusPolicy(Qt::NoFocus);
        LayoutContainer();
    }
}

bool TPopupControl::Visible() const
{
    return FShown && FPopupContainer->isVisible();
}

void TPopupControl::ControlCreated(QWidget* Control)
{
    Control->installEventFilter(this);
    // Shown before the layout, because LayoutContainer gives no room to a hidden control.
    Control->show();
    LayoutContainer();
}

// Docks the controls in collection order, each taking a strip off what the earlier ones left, and
// gives the rest to the inner control. In an area of 200 by 100, a top control 20 high followed by
// a left one 30 wide leaves 170 by 80, so changing the order changes the picture.
void TPopupControl::LayoutContainer()
{
    QRect area = FPopupContainer->contentsRect();
    for (int i = 0; i < FControls->Count(); ++i) {
        TecControlItem* item = FControls->GetItem(i);
        QWidget* c = item->Control();
        if (!c || c->isHidden())
            continue;
        const QSize hint = c->sizeHint();
        switch (item->Align()) {
        case alTop:
            c->setGeometry(area.left(), area.top(), area.width(), hint.height());
            area.setTop(area.top() + hint.height());
            break;
        case alBottom:
            // QRect's bottom() is the last row inside, hence the 1. With rows 0 to 99 and a hint
            // of 20 the control starts at row 80 and the area then ends at row 79.
            c->setGeometry(area.left(), area.bottom() - hint.height() + 1, area.width(), hint.height());
            area.setBottom(area.bottom() - hint.height());
            break;
        case alLeft:
            c->setGeometry(area.left(), area.top(), hint.width(), area.height());
            area.setLeft(area.left() + hint.width());
            break;
        case alRight:
            c->setGeometry(area.right() - hint.width() + 1, area.top(), hint.width(), area.height());
            area.setRight(area.right() - hint.width());
            break;
        // Other alignments take no strip; such a control keeps the geometry it has.
        default:
            break;
        }
    }
    if (FPopup)
        FPopup->setGeometry(area);
}

QSize TPopupControl::CalcPopupSize(int)
{
    // The inner control's size: the frame and the docked controls are added around it, so
    // placing an open popup again keeps its size.
    return FPopup ? FPopup->size() : FPopupContainer->contentsRect().size();
}

bool TPopupControl::CalcPopupRect(const QRect& AroundRect, QRect& PopupRect)
{
    // Asks the inner control for its size within the limit and adds the docked controls and the
    // frame around it: 300 by 100 with a tool bar 24 high and a one-pixel box becomes 302 by 126.
    // A width of 0 passes through untouched, otherwise the frame alone would make an empty popup
    // look worth showing.
    auto request = [this](int limit) {
        QSize size = CalcPopupSize(limit);
        if (size.width() > 0 && FPopup) {
            for (int i = 0; i < FControls->Count(); ++i) {
                TecControlItem* item = FControls->GetItem(i);
                QWidget* c = item->Control();
                if (!c || c->isHidden())
                    continue;
                if (item->Align() == alTop || item->Align() == alBottom)
                    size.rheight() += c->sizeHint().height();
                else if (item->Align() == alLeft || item->Align() == alRight)
                    size.rwidth() += c->sizeHint().width();
            }
            size += FPopupContainer->FrameExtent();
        }
        return size;
    };
    if (!CalcPopupBounds(FConstraints, FLayoutSide, FMinMaxWidth, request, AroundRect, PopupRect))
        return false;
    if (OnAdjustPopupPos) {
        OnAdjustPopupPos(AroundRect, PopupRect);
        // The handler may move the rectangle or refuse by shrinking it. As right() is left() plus
        // width minus 1, anything under 2 pixels in either direction counts as a refusal.
        return PopupRect.right() > PopupRect.left() && PopupRect.bottom() > PopupRect.top();
    }
    return true;
}

bool TPopupControl::CanShow()
{
    bool show = true;
    if (OnCanShow)
        OnCanShow(this, show);
    return show;
}

// Opens the popup, or moves it when it is already open. Moving asks no CanShow and raises no
// OnShow, and closes the popup when there is no longer anything to show.
void TPopupControl::PopupAroundRect(const QRect& AroundRect)
{
    FAroundRect = AroundRect;
    QRect rect;
    if (Visible()) {
        if (FPopup && CalcPopupRect(AroundRect, rect))
            FPopupContainer->setGeometry(rect);
        else
            CloseUp(false);
        return;
    }
    // A hidden control has no place on screen to open beside.
    if (!FParent || !FParent->isVisible() || !FPopup || !CanShow())
        return;
    FPopupContainer->hide();
    if (!CalcPopupRect(AroundRect, rect))
        return;
    FPopupContainer->setGeometry(rect);
    FPopupContainer->show();
    // Must be set before DoShow: handlers called from there may use UpdatePopup or CloseUp, which
    // do nothing while Visible() is false.
    FShown = true;
    Hook(FPopup);
    // A scroll area receives mouse and wheel events at its viewport, so the viewport needs a hook
    // of its own.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(FPopup.data()))
        Hook(area->viewport());
    Hook(FParent);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(FParent.data()))
        Hook(area->viewport());
    // Watched for moves and hiding, which would part the popup from its control.
    Hook(FParent->window());
    DoShow();
}

void TPopupControl::Hook(QObject* Target)
{
    // Also covers a target offered twice by one popup, as when the parent control is itself the
    // window: the second call finds the mark and does nothing.
    if (!Target || Target->property(HookMark).value<QObject*>())
        return;
    Target->setProperty(HookMark, QVariant::fromValue<QObject*>(this));
    Target->installEventFilter(this);
    // Kept as a guarded pointer, since a target may be destroyed while the popup is open; Unhook
    // then passes over it.
    FHooked.emplace_back(Target);
}

void TPopupControl::Unhook()
{
    for (const QPointer<QObject>& target : FHooked)
        if (target) {
            target->removeEventFilter(this);
            // An invalid value removes the property, which leaves the widget free for the next
            // popup.
            target->setProperty(HookMark, QVariant());
        }
    FHooked.clear();
}

// Closes an open popup; Accept tells whether the user's choice is to be used. A popup that is not
// open is left alone, with no handler called.
void TPopupControl::CloseUp(bool Accept)
{
    if (!Visible())
        return;
    // Unhooked first, so that focus changes made by the handlers or by GiveFocusBack do not come
    // back as reasons to close.
    Unhook();
    FClosing = true;
    // Whatever the handlers do, even raise, the popup ends closed with the focus returned.
    struct Finish {
        TPopupControl* p;
        ~Finish()
        {
            p->FToolHint->hide();
            p->GiveFocusBack();
            p->FPopupContainer->hide();
            p->FShown = false;
            p->FClosing = false;
        }
    } finish{this};
    // The handler is told before DoCloseUp acts, so in the list popup it runs ahead of AcceptItem.
    // Both still find Visible() true, as FShown falls only when finish is destroyed.
    if (OnCloseUp)
        OnCloseUp(this, Accept);
    DoCloseUp(Accept);
}

void TPopupControl::GiveFocusBack()
{
    if (FParent && FParent->isVisible() && !FParent->hasFocus())
        FParent->setFocus(Qt::PopupFocusReason);
}

// Measures and places the open popup again after its contents changed, around the screen rectangle
// last given to PopupAroundRect; it does not look up where the caret is now.
void TPopupControl::UpdatePopup()
{
    if (!Visible())
        return;
    QRect rect;
    if (CalcPopupRect(FAroundRect, rect)) {
        FPopupContainer->setGeometry(rect);
        FPopupContainer->update();
    } else {
        CloseUp(false);
    }
}

void TPopupControl::DoShow()
{
    if (OnShow)
        OnShow(this);
    // Opening counts as a change, so an OnChange handler also hears of the first state.
    DoChange();
}

void TPopupControl::DoCloseUp(bool) {}

void TPopupControl::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TPopupControl::PostChange()
{
    QMetaObject::invokeMethod(
        this,
        [this]() {
            // Tested again because the popup may have closed between posting and delivery.
            if (Visible())
                DoChange();
        },
        Qt::QueuedConnection);
}

bool TPopupControl::WantsKey(int Key) const
{
    return Key == Qt::Key_Escape;
}

bool TPopupControl::ParentKeyDown(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape) {
        CloseUp(false);
        return true;
    }
    return false;
}

bool TPopupControl::ParentWheel(QWheelEvent*)
{
    CloseUp(false);
    return false;
}

// The result tells whether the event is kept from the parent control. The closing cases return
// false, so the click that closes the popup still places the caret or does whatever else it does
// there.
bool TPopupControl::ParentEvent(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::ShortcutOverride: {
        // Keys the popup takes must not fire a window shortcut first.
        auto* key = static_cast<QKeyEvent*>(Event);
        // Accepting makes Qt deliver the key as an ordinary KeyPress, which then reaches
        // ParentKeyDown. Combinations with a modifier stay available to shortcuts.
        if (WantsKey(key->key()) && key->modifiers() == Qt::NoModifier) {
            Event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        return ParentKeyDown(static_cast<QKeyEvent*>(Event));
    case QEvent::Wheel:
        return ParentWheel(static_cast<QWheelEvent*>(Event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::Hide:
        CloseUp(false);
        return false;
    default:
        return false;
    }
}

bool TPopupControl::PopupEvent(QObject*, QEvent* Event)
{
    // The focus is handed back from the event loop, once the present focus change is finished.
    if (Event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, [this]() { GiveFocusBack(); }, Qt::QueuedConnection);
    return false;
}

bool TPopupControl::eventFilter(QObject* Watched, QEvent* Event)
{
    // The filter on docked controls stays installed while the popup is closed, so their events can
    // arrive here at any time.
    if (!Visible())
        return false;
    QWidget* parentViewport = nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(FParent.data()))
        parentViewport = area->viewport();
    QWidget* popupViewport = nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(FPopup.data()))
        popupViewport = area->viewport();

    if (Watched == FParent || (parentViewport && Watched == parentViewport))
        return ParentEvent(Event);
    if (Watched == FPopup || (popupViewport && Watched == popupViewport))
        return PopupEvent(Watched, Event);
    if (FParent && Watched == FParent->window()) {
        // A moved or hidden window leaves the popup beside nothing.
        if (Event->type() == QEvent::Move || Event->type() == QEvent::Hide)
            CloseUp(false);
        return false;
    }
    // What remains comes from the docked controls. A press closes the popup unless its item is
    // found and has CloseOnClick off.
    if (Event->type() == QEvent::MouseButtonPress) {
        const TecControlItem* item = FControls->ItemOf(qobject_cast<QWidget*>(Watched));
        if (!item || item->CloseOnClick())
            CloseUp(false);
    }
    return false;
}

// ---- editor popup ----------------------------------------------------------------------

TSyntMemoPopup::TSyntMemoPopup(QObject* Owner) : TPopupControl(Owner) {}

TSyntMemoPopup::~TSyntMemoPopup()
{
    // The core must not go on calling a client that no longer exists.
    if (TCustomSyntaxMemo* memo = SyntMemo())
        memo->Core()->RemoveClient(this);
}

TCustomSyntaxMemo* TSyntMemoPopup::SyntMemo() const
{
    return qobject_cast<TCustomSyntaxMemo*>(ParentControl());
}

// Keeps the registration in step with the parent control: the old core lets go before the parent
// changes, which also closes the popup, and the new core is joined afterwards.
void TSyntMemoPopup::SetSyntMemo(TCustomSyntaxMemo* Value)
{
    TCustomSyntaxMemo* old = SyntMemo();
    if (old == Value)
        return;
    if (old)
        old->Core()->RemoveClient(this);
    SetParentControl(Value);
    if (Value)
        Value->Core()->AddClient(this);
}

void TSyntMemoPopup::ShowPopup(TCaretPos cPos)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo || !Popup())
        return;
    TSyntMemoCore* core = memo->Core();
    // The caret position becomes a point in the viewport, then on screen. The rectangle is given
    // the height of the line, so a popup placed below or above leaves the line readable.
    const QPoint client = core->CaretToMouse(cPos.X, cPos.Y);
    const QPoint screen = memo->viewport()->mapToGlobal(client);
    PopupAroundRect(QRect(screen, QSize(10, core->LineHeight(cPos))));
}

void TSyntMemoPopup::BeforeExecute(int Command, void*, bool& Handled)
{
    // Execute runs only for the popup's own command, and its result decides whether the command
    // counts as handled.
    Handled = Command == FCommandID && Execute();
}

void TSyntMemoPopup::AfterExecute(int, void*, bool&) {}

void TSyntMemoPopup::QueryEnabled(int Command, void*, bool& Enabled)
{
    if (Command == FCommandID)
        Enabled = true;
}

// ---- list box --------------------------------------------------------------------------

class TPopupListBox::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FCount; }
    // The rows carry no data; the delegate paints them through OnDrawItem by row number.
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }

    // Announces only the rows at the end that come or go, so the selection of the others survives.
    // Going from 5 to 8 inserts rows 5 to 7, and going back removes the same three; an equal count
    // does nothing.
    void SetCount(int value)
    {
        if (value > FCount) {
            beginInsertRows(QModelIndex(), FCount, value - 1);
            FCount = value;
            endInsertRows();
        } else if (value < FCount) {
            beginRemoveRows(QModelIndex(), value, FCount - 1);
            FCount = value;
            endRemoveRows();
        }
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    int FCount = 0;
};

class TPopupListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TPopupListBox* box) : QStyledItemDelegate(box), FBox(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (FBox->OnDrawItem) {
            painter->save();
            FBox->OnDrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
            painter->restore();
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Rows are measured one by one only when heights may differ and a handler is set;
        // otherwise FItemHeight serves. The width is FScrollWidth, which lets the view offer a
        // horizontal scroll bar for long rows.
        const int height = !FBox->FFixedItemHeight && FBox->OnMeasureItem ? FBox->OnMeasureItem(index.row())
                                                                          : FBox->FItemHeight;
        return QSize(std::max(1, FBox->FScrollWidth), height);
    }

private:
    TPopupListBox* FBox;
};

TPopupListBox::TPopupListBox(QWidget* Parent) : QListView(Parent), FModel(new Model(this))
{
    setModel(FModel);
    setItemDelegate(new Delegate(this));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // TopIndex and SetTopIndex depend on this: the scroll bar's value is then a row number instead
    // of pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves with no button down would not arrive, and the list popup's automatic
    // selection needs them.
    viewport()->setMouseTracking(true);
    // The list draws as focused while the editor holds the keyboard focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

int TPopupListBox::Count() const
{
    return FModel->FCount;
}

void TPopupListBox::SetCount(int Value)
{
    if (FFixedItemHeight) {
        // One reset is cheaper than telling the view about tens of thousands of rows.
        FModel->FCount = Value;
        // A reset also drops the selection, so ItemIndex is -1 until a row is chosen again.
        FModel->Reset();
    } else {
        FModel->SetCount(Value);
    }
}

int TPopupListBox::ItemIndex() const
{
    // Asks for the selection, not the current row, since clearing the selection leaves the current
    // row where it was.
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TPopupListBox::SetItemIndex(int Value)
{
    // A value outside the list, such as -1, means no selection.
    if (Value < 0 || Value >= Count()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = FModel->index(Value);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int TPopupListBox::TopIndex() const
{
    return verticalScrollBar()->value();
}

void TPopupListBox::SetTopIndex(int Value)
{
    verticalScrollBar()->setValue(Value);
}

void TPopupListBox::SetItemHeight(int Value)
{
    FItemHeight = Value;
    Remeasure();
}

void TPopupListBox::SetFixedItemHeight(bool Value)
{
    FFixedItemHeight = Value;
    // Uniform sizes let the view measure one row for all of them.
    setUniformItemSizes(Value);
    Remeasure();
}

void TPopupListBox::SetScrollWidth(int Value)
{
    FScrollWidth = Value;
    Remeasure();
}

void TPopupListBox::Remeasure()
{
    scheduleDelayedItemsLayout();
    // Laid out at once instead of on a later turn of the event loop, so that scroll range and row
    // positions fit the new measure when this returns.
    doItemsLayout();
}

void TPopupListBox::resizeEvent(QResizeEvent* Event)
{
    QListView::resizeEvent(Event);
    // Rows of their own heights keep the scroll range of the size they were laid out at;
    // a list that grew to fit them would keep a scroll bar over its last column.
    if (!FFixedItemHeight)
        doItemsLayout();
}

QColor TPopupListBox::Color() const
{
    return viewport()->palette().color(QPalette::Base);
}

void TPopupListBox::SetColor(const QColor& Value)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Value);
    setPalette(pal);
}

// ---- list popup ------------------------------------------------------------------------

TSyntMemoPopupList::TSyntMemoPopupList(QObject* Owner) : TSyntMemoPopup(Owner), FListBox(new TPopupListBox)
{
    SetPopup(FListBox);
    FListBox->setFont(QApplication::font());
    // Row changes made while the popup is closed, as when the list is being filled, are not
    // reported; DoShow reports the state on opening.
    connect(FListBox->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this]() {
        if (Visible())
            DoChange();
    });
}

void TSyntMemoPopupList::SetDropDownCount(int Value)
{
    // Accepts 0 to 100; anything else throws and leaves the old count.
    if (Value < 0 || Value > 100)
        throw EInvalidOperation(QStringLiteral("Invalid drop-down count"));
    FDropDownCount = Value;
}

QFont TSyntMemoPopupList::Font() const
{
    return FListBox->font();
}

void TSyntMemoPopupList::SetFont(const QFont& Value)
{
    FListBox->setFont(Value);
}

QColor TSyntMemoPopupList::BgColor() const
{
    return FListBox->Color();
}

void TSyntMemoPopupList::SetBgColor(const QColor& Value)
{
    FListBox->SetColor(Value);
}

int TSyntMemoPopupList::ItemHeight() const
{
    return FListBox->ItemHeight();
}

void TSyntMemoPopupList::SetItemHeight(int Value)
{
    FListBox->SetItemHeight(Value);
}

int TSyntMemoPopupList::Width() const
{
    // The outer width, with frame and docked controls; the list itself gets what LayoutContainer
    // leaves.
    return Container()->width();
}

void TSyntMemoPopupList::SetWidth(int Value)
{
    Container()->resize(Value, Container()->height());
}

int TSyntMemoPopupList::Height() const
{
    return Container()->height();
}

void TSyntMemoPopupList::SetHeight(int Value)
{
    Container()->resize(Container()->width(), Value);
}

bool TSyntMemoPopupList::Sizable() const
{
    return Container()->Sizable();
}

void TSyntMemoPopupList::SetSizable(bool Value)
{
    Container()->SetSizable(Value);
}

void TSyntMemoPopupList::DoCloseUp(bool Accept)
{
    // Accepting with no row selected closes without inserting anything.
    if (Accept && FListBox->ItemIndex() >= 0)
        AcceptItem();
}

bool TSyntMemoPopupList::WantsKey(int Key) const
{
    // Must name the same keys as ParentKeyDown below, otherwise a window shortcut on one of them
    // would fire before the list sees it.
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return TSyntMemoPopup::WantsKey(Key);
    }
}

bool TSyntMemoPopupList::ParentKeyDown(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CloseUp(true);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The list has no focus, so it is sent a copy of the key directly. Returning true
        // afterwards keeps the caret in the editor from moving too.
        QKeyEvent copy(Event->type(), Event->key(), Event->modifiers(), Event->text());
        QApplication::sendEvent(FListBox, &copy);
        return true;
    }
    default:
        return TSyntMemoPopup::ParentKeyDown(Event);
    }
}

bool TSyntMemoPopupList::ParentWheel(QWheelEvent* Event)
{
    // The list scrolls instead of closing; a part of a notch does nothing.
    const int count = FListBox->Count();
    // One notch is 120, and a turn away from the user is positive: from row 10, 120 leads to row
    // 9, -240 to row 12, and 60 divides to 0.
    int top = FListBox->TopIndex() - Event->angleDelta().y() / 120;
    // The lower bound is applied last, so an empty list gives 0, not -1.
    top = std::max(0, std::min(top, count - 1));
    if (top != FListBox->TopIndex())
        FListBox->SetTopIndex(top);
    return true;
}

bool TSyntMemoPopupList::PopupEvent(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() == Qt::LeftButton && !FOnlyDblClick && Watched == FListBox->viewport()) {
            // A button released outside the list closes without accepting, which lets the user
            // drag off a row to cancel.
            const bool inside = FListBox->viewport()->rect().contains(mouse->position().toPoint());
            CloseUp(inside);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        CloseUp(FListBox->ItemIndex() >= 0);
        return true;
    case QEvent::MouseMove:
        if (FAutoSelect && Watched == FListBox->viewport()) {
            const QModelIndex index = FListBox->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
            if (index.isValid() && index.row() != FListBox->ItemIndex())
                FListBox->SetItemIndex(index.row());
        }
        break;
    case QEvent::MouseButtonPress:
        // The filter sees the press before the list does, so the change is posted and reported
        // after the list has moved its selection.
        PostChange();
        break;
    default:
        break;
    }
    // The base class still has to see the event, as it returns the focus to the editor.
    return TSyntMemoPopup::PopupEvent(Watched, Event);
}
