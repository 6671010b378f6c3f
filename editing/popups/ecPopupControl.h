#pragma once
// The machinery the editor's popups share (completion list, template list, parameter hint,
// character picker, the drop-downs of single-line edits): a frameless window beside a
// rectangle on screen that never takes the keyboard focus. The editor keeps the focus and
// the popup watches it, its window and its own inner control through event filters, closing
// on a click elsewhere, a lost focus, Esc or a moved window, and taking the keys it needs
// (a list takes Enter and the moving keys).

#include "editing/popups/ecPopupBounds.h"
#include "engine/CaretPos.h"
#include "engine/ecSyntAnal_clients.h"

#include <QColor>
#include <QFrame>
#include <QListView>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QSizeGrip;
class QWheelEvent;
class TCustomSyntaxMemo;
class TPopupControl;
class TPopupListBox;
class TecToolHint;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The borderless top-level window a popup shows its inner control in. It is a tool-tip
// window shown without activation: clicking it never takes the focus from the editor.
class TecPopupContainer : public QFrame {
    Q_OBJECT

public:
    TecPopupContainer();

    bool Sizable() const { return FSizable; }
    void SetSizable(bool Value);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool Value) { FShadow = Value; }
    bool SingleBorder() const { return FSingleBorder; }
    void SetSingleBorder(bool Value);
    // Pixels the frame adds to the inner size, on both sides together.
    QSize FrameExtent() const;
    // Lays out the docked controls and the inner control.
    std::function<void()> OnLayout;
    // After a resize: the tool hint beside the container moves with its edge.
    std::function<void()> OnResized;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    bool FSizable = false;
    bool FShadow = true;
    bool FSingleBorder = true;
    QSizeGrip* FGrip = nullptr;
};

// One control docked in a popup's container beside the inner control, made by class name.
class TecControlItem : public QObject {
    Q_OBJECT

public:
    explicit TecControlItem(TPopupControl* Popup);
    ~TecControlItem() override;

    QString ControlClass() const { return FControlClass; }
    // Replaces the control with one of the registered class of that name (compared without
    // case with the current one); an unknown name raises EInvalidOperation and keeps the
    // current control.
    void SetControlClass(const QString& Value);
    QWidget* Control() const { return FControl; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    bool CloseOnClick() const { return FCloseOnClick; }
    void SetCloseOnClick(bool Value) { FCloseOnClick = Value; }
    // "TLabel (Top)", or "[None]" without a control.
    QString DisplayName() const;

private:
    TPopupControl* FPopup;
    QString FControlClass;
    QPointer<QWidget> FControl;
    TAlign FAlign = alNone;
    bool FCloseOnClick = true;
};

using TecControlEvent = std::function<void(QObject* Sender, QWidget* Control)>;

class TecControlCollection : public QObject {
    Q_OBJECT

public:
    explicit TecControlCollection(TPopupControl* Popup);
    ~TecControlCollection() override;

    TecControlItem* Add(const QString& ControlClass);
    TecControlItem* GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }
    int Count() const { return int(FItems.size()); }
    // The first item whose control is Control or Control's parent.
    TecControlItem* ItemOf(const QWidget* Control) const;

    TecControlEvent OnControlCreated;
    TecControlEvent OnControlDestroyed;

private:
    friend class TecControlItem;
    TPopupControl* FPopup;
    std::vector<std::unique_ptr<TecControlItem>> FItems;
};

// Extra controls are made from this process-wide list; "TLabel", "TPanel", "TStatusBar"
// and "TToolBar" are there from the start. A name is registered once.
using TPopupControlFactory = std::function<QWidget*(QWidget* Parent)>;
void RegisterPopupControlClass(const QString& ClassName, TPopupControlFactory Factory);
bool IsPopupControlClassRegistered(const QString& ClassName);

using TCloseUpEvent = std::function<void(QObject* Sender, bool& Accept)>;
using TAdjustPopupPosEvent = std::function<void(const QRect& AroundRect, QRect& PopupRect)>;
using TCanShowEvent = std::function<void(QObject* Sender, bool& DoShow)>;
using TPopupNotifyEvent = std::function<void(QObject* Sender)>;

class TPopupControl : public QObject {
    Q_OBJECT

public:
    explicit TPopupControl(QObject* Owner = nullptr);
    ~TPopupControl() override;

    // The control the popup belongs to (normally the editor); it keeps the focus.
    QWidget* ParentControl() const { return FParent; }
    void SetParentControl(QWidget* Value);
    TecPopupContainer* Container() const { return FPopupContainer; }
    // The control shown in the container, owned; a new one replaces and frees the old.
    QWidget* Popup() const { return FPopup; }
    void SetPopup(QWidget* Value);
    TecControlCollection* Controls() const { return FControls.get(); }

    int MinMaxWidth() const { return FMinMaxWidth; }
    void SetMinMaxWidth(int Value) { FMinMaxWidth = Value; }
    TLayoutSide LayoutSide() const { return FLayoutSide; }
    void SetLayoutSide(TLayoutSide Value) { FLayoutSide = Value; }
    TPopupConstraints Constraints() const { return FConstraints; }
    void SetConstraints(const TPopupConstraints& Value) { FConstraints = Value; }
    QRect AroundRect() const { return FAroundRect; }

    // Opens the popup beside a screen rectangle, or moves it there when already open.
    void PopupAroundRect(const QRect& AroundRect);
    // Closes the popup; Accept: the user chose the current entry.
    virtual void CloseUp(bool Accept);
    bool Visible() const;
    bool Closing() const { return FClosing; }

    virtual bool CalcPopupRect(const QRect& AroundRect, QRect& PopupRect);
    // The size the popup wants within a width limit: here the container's current size.
    virtual QSize CalcPopupSize(int MaxWidth);
    // Places an open popup again after its content changed, or closes it when nothing is
    // left to show.
    void UpdatePopup();

    TPopupNotifyEvent OnChange;
    TCloseUpEvent OnCloseUp;
    TPopupNotifyEvent OnShow;
    TAdjustPopupPosEvent OnAdjustPopupPos;
    TCanShowEvent OnCanShow;

    // The popup that watches a widget, if any.
    static TPopupControl* HookOf(const QObject* Widget);

    // ---- tool hint ----
    // The hint shown beside the container while the popup is open and the hint has a
    // text; owned, hidden whenever the popup closes.
    TecToolHint* ToolHint() const { return FToolHint.get(); }

protected:
    virtual void DoShow();
    virtual void DoCloseUp(bool Accept);
    virtual void DoChange();
    virtual bool CanShow();

    // The watched windows' events; true swallows the event.
    virtual bool ParentEvent(QEvent* Event);
    virtual bool ParentKeyDown(QKeyEvent* Event);
    virtual bool ParentWheel(QWheelEvent* Event);
    virtual bool PopupEvent(QObject* Watched, QEvent* Event);
    // Keys the popup takes while open, claimed before window shortcuts see them.
    virtual bool WantsKey(int Key) const;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    // Runs DoChange after the current event, as a list box reports a click.
    void PostChange();
    void GiveFocusBack();

private:
    friend class TecControlItem;
    void Hook(QObject* Target);
    void Unhook();
    void LayoutContainer();
    void ControlCreated(QWidget* Control);

    QPointer<QWidget> FParent;
    TecPopupContainer* FPopupContainer;  // owned
    QPointer<QWidget> FPopup;            // owned, inside the container
    std::unique_ptr<TecControlCollection> FControls;
    std::vector<QPointer<QObject>> FHooked;
    QPointer<QWidget> FHookedParentViewport;
    QPointer<QWidget> FHookedForm;
    int FMinMaxWidth = 150;
    TLayoutSide FLayoutSide = lsBottom;
    TPopupConstraints FConstraints;
    QRect FAroundRect;
    bool FClosing = false;
    bool FShown = false;
    // ---- tool hint ----
    std::unique_ptr<TecToolHint> FToolHint;
};

// A popup bound to an editor: it is one of the editor's clients, and the editor command
// CommandID opens it.
class TSyntMemoPopup : public TPopupControl, public IecCommandHook {
    Q_OBJECT

public:
    explicit TSyntMemoPopup(QObject* Owner = nullptr);
    ~TSyntMemoPopup() override;

    TCustomSyntaxMemo* SyntMemo() const;
    void SetSyntMemo(TCustomSyntaxMemo* Value);
    int CommandID() const { return FCommandID; }
    void SetCommandID(int Value) { FCommandID = Value; }
    // Opens the popup at the caret; nothing here.
    virtual bool Execute() { return false; }
    // Opens the popup beside caret position cPos (column, line).
    void ShowPopup(TCaretPos cPos);

    void BeforeExecute(int Command, void* Data, bool& Handled) override;
    void AfterExecute(int Command, void* Data, bool& Handled) override;
    void QueryEnabled(int Command, void* Data, bool& Enabled) override;

protected:
    int FCommandID = 0;
};

// The list box of list popups: a list view of rows drawn by the owner, which never takes
// the focus; one row height for all (a list of many thousand rows lays out at once) or a
// height per row.
class TPopupListBox : public QListView {
    Q_OBJECT

public:
    explicit TPopupListBox(QWidget* Parent = nullptr);

    int Count() const;
    // Adds or removes rows at the end.
    void SetCount(int Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    int TopIndex() const;
    void SetTopIndex(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    // One height for every row (ItemHeight) or the owner's measure of each.
    bool FixedItemHeight() const { return FFixedItemHeight; }
    void SetFixedItemHeight(bool Value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value) { FIntegralHeight = Value; }
    QColor Color() const;
    void SetColor(const QColor& Value);
    // The width the rows scroll over horizontally; 0: the view's own.
    int ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(int Value);
    // Rows are remeasured (the owner's items changed).
    void Remeasure();

    std::function<void(QPainter& Painter, const QRect& Rect, int Row, bool Selected)> OnDrawItem;
    std::function<int(int Row)> OnMeasureItem;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    class Model;
    class Delegate;
    Model* FModel;
    int FItemHeight = 15;
    bool FFixedItemHeight = false;
    bool FIntegralHeight = false;
    int FScrollWidth = 0;
};

class TSyntMemoPopupList : public TSyntMemoPopup {
    Q_OBJECT

public:
    explicit TSyntMemoPopupList(QObject* Owner = nullptr);

    TPopupListBox* ListBox() const { return FListBox; }
    // 0 means 8 rows; outside 0..100 raises "Invalid drop-down count".
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    bool OnlyDblClick() const { return FOnlyDblClick; }
    void SetOnlyDblClick(bool Value) { FOnlyDblClick = Value; }
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    QFont Font() const;
    void SetFont(const QFont& Value);
    QColor BgColor() const;
    void SetBgColor(const QColor& Value);
    int ItemHeight() const;
    void SetItemHeight(int Value);
    int Width() const;
    void SetWidth(int Value);
    int Height() const;
    void SetHeight(int Value);
    bool Sizable() const;
    void SetSizable(bool Value);

protected:
    virtual void AcceptItem() = 0;
    void DoCloseUp(bool Accept) override;
    bool ParentKeyDown(QKeyEvent* Event) override;
    bool ParentWheel(QWheelEvent* Event) override;
    bool PopupEvent(QObject* Watched, QEvent* Event) override;
    bool WantsKey(int Key) const override;

    TPopupListBox* FListBox;
    bool FOnlyDblClick = false;
    int FDropDownCount = 0;
    bool FAutoSelect = true;
};
