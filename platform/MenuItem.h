#pragma once
// A menu as a tree of entries without any widget: a caption, a numeric tag, a check mark,
// a click handler and child entries. Code below the windows builds menus here (the lexer
// library's lexers menu) and tests read them; a thin adapter (platform/MenuItemWidget.h)
// shows one in a QMenu and keeps it in step.

#include "platform/Component.h"

#include <QList>
#include <QString>
#include <functional>

class TMenuItem : public TComponent {
    Q_OBJECT

public:
    using TClickHandler = std::function<void(TMenuItem* Sender)>;

    explicit TMenuItem(QObject* owner = nullptr);
    // Leaves the entry list of its parent entry.
    ~TMenuItem() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // The tag is the component's own (Tag/SetTag); a change of it is not shown anywhere.
    // A disabled entry is shown greyed and cannot be chosen.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    // A separator is an entry whose caption is "-".
    bool IsLine() const { return FCaption == QStringLiteral("-"); }

    // The click handler with the identity of whoever set it, so that the setter can later
    // find its own entries among others (HandlerId is only compared).
    void SetOnClick(const void* HandlerId, TClickHandler Handler);
    const void* ClickHandlerId() const { return FHandlerId; }
    bool HasClickHandler() const { return bool(FOnClick); }
    // Runs the click handler, when there is one.
    void Click();

    // --- child entries (owned; freed with this entry)
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const;  // EListError outside the list
    int IndexOf(const TMenuItem* Item) const { return int(FItems.indexOf(Item)); }
    TMenuItem* Parent() const { return FParent; }
    // Takes `Item` over (it leaves a former parent entry first).
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Frees the entry at Index.
    void Delete(int Index);
    void Clear();
    // A new entry appended to this one.
    TMenuItem* AddNew(const QString& Caption, qint64 Tag = 0);

Q_SIGNALS:
    // This entry or any entry below it changed (caption, check mark, entries).
    void Changed();

private:
    void NotifyChanged();
    void Detach(TMenuItem* Item);

    QString FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    const void* FHandlerId = nullptr;
    TClickHandler FOnClick;
    QList<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
};
