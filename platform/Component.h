#pragma once
// Components: QObject with the owner as parent and the name as objectName, plus what the
// editor core expects of a component beyond that: names unique within an owner, removal
// notices to the objects that refer to a component they do not own, a loading state for
// readers, and the parent-child relation that streams walk.
//
// Removal notices. When a component is destroyed, its owner and every other component of
// that owner get Notification(component, opRemove), and so does every component that asked
// for it with FreeNotification. The pointer passed is only good for comparison: the
// component is already half destroyed. Components whose family is being destroyed
// (csDestroying) receive no notices; references that must survive any order of
// destruction are held in a TComponentRef (or QPointer), which is cleared in every case.

#include "platform/Persistent.h"

#include <QFlags>
#include <QList>
#include <QPointer>
#include <QStringView>
#include <functional>

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading = 0x1,     // a reader is filling the component; Loaded() ends it
    csDestroying = 0x2,  // the component or its owner is being destroyed
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComponentState)

class TComponent : public TPersistent {
    Q_OBJECT
    // The name travels in a stream's object header, never as a property line.
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(qint64 Tag READ Tag WRITE SetTag)
    Q_CLASSINFO("default:Tag", "0")

public:
    explicit TComponent(QObject* owner = nullptr);
    ~TComponent() override;

    QObject* Owner() const { return parent(); }
    QObject* GetOwner() const override { return parent(); }

    QString Name() const { return objectName(); }
    // Raises EComponentError for a name that is not an identifier or that another
    // component of the same owner already has (compared without case, as names are
    // identifiers of the scripting language). Readers override it to rename on clashes.
    virtual void SetName(const QString& newName);

    qint64 Tag() const { return FTag; }
    void SetTag(qint64 value) { FTag = value; }

    TComponentState ComponentState() const { return FState; }
    // A reader marks each object it fills; Loaded() runs once everything (references
    // included) is read and ends the loading state.
    void BeginLoading() { FState |= csLoading; }
    virtual void Loaded();

    // The components this one owns, in the order they were created.
    QList<TComponent*> Components() const;
    int ComponentCount() const { return int(Components().size()); }
    // The owned object (component or not) with that name, compared without case.
    QObject* FindComponent(QStringView name) const;
    // Destroys every owned component, last first.
    void DestroyComponents();

    // Asks for a notice when `component` is destroyed; `component` gets one when this one
    // is. Either side's destruction ends the arrangement.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // The objects a stream writes inside this one when `root` is the stream's root; none
    // by default. A container (a library of lexers, a form) lists what it holds.
    virtual QList<QObject*> GetChildren(const QObject* root) const;
    // The stream parent of this object, when it has one besides its owner.
    virtual bool HasParent() const { return false; }
    virtual QObject* GetParentComponent() const { return nullptr; }
    // A reader calls this after creating a child object inside `parent`.
    virtual void SetParentComponent(QObject* parent) {}

    // The owner's check before one of its components takes `newName`; raises
    // EComponentError "A component named X already exists".
    virtual void ValidateRename(const QObject* component, const QString& curName, const QString& newName) const;

protected:
    // Removal notice (see top). The default drops a free-notification arrangement with the
    // removed component and passes the notice on to every owned component.
    virtual void Notification(QObject* component, TOperation operation);
    // Marks this component and everything it owns as being destroyed. Runs at the start of
    // TComponent's destructor; a derived class whose Notification relies on its own members
    // calls it first thing in its destructor.
    void Destroying();

private:
    void NotifyPartnersOfRemoval();
    void NotifyOwnerOfRemoval();

    TComponentState FState;
    qint64 FTag = 0;
    QList<QPointer<TComponent>> FFreeNotifies;
};

// A reference to a component the holder does not own. It turns null when the component is
// destroyed, however that happens (its owner freed, deleted directly), and then calls the
// holder's removal handler. Not copyable: the handler is bound to this place.
template <class T>
class TComponentRef {
public:
    TComponentRef() = default;
    explicit TComponentRef(std::function<void()> onRemove) : FOnRemove(std::move(onRemove)) {}
    TComponentRef(const TComponentRef&) = delete;
    TComponentRef& operator=(const TComponentRef&) = delete;
    ~TComponentRef() { QObject::disconnect(FConnection); }

    T* Get() const { return FTarget; }
    T* operator->() const { return FTarget; }
    explicit operator bool() const { return FTarget != nullptr; }

    void Set(T* target)
    {
        if (target == FTarget)
            return;
        QObject::disconnect(FConnection);
        FConnection = {};
        FTarget = target;
        if (target)
            FConnection = QObject::connect(static_cast<QObject*>(target), &QObject::destroyed, [this] {
                FTarget = nullptr;
                FConnection = {};
                if (FOnRemove)
                    FOnRemove();
            });
    }
    TComponentRef& operator=(T* target)
    {
        Set(target);
        return *this;
    }
    void SetOnRemove(std::function<void()> onRemove) { FOnRemove = std::move(onRemove); }

private:
    T* FTarget = nullptr;
    QMetaObject::Connection FConnection;
    std::function<void()> FOnRemove;
};

// An identifier: a letter or "_" first, then letters, digits and "_".
bool IsValidComponentName(QStringView name);
// The child of `owner` (any object) named `name`, compared without case; null when none.
QObject* FindOwnedComponent(const QObject* owner, QStringView name);
// `base` followed by the smallest number from 1 that no child of `owner` uses as a name.
QString UniqueComponentName(const QObject* owner, const QString& base);
// Checks a rename of `component` within `owner` (owner's ValidateRename for components,
// the same rule for plain objects); raises EComponentError.
void ValidateComponentRename(const QObject* owner, const QObject* component, const QString& curName,
                             const QString& newName);
// Names any object: a component through its (overridable) SetName, any other object after
// the same checks.
void SetComponentName(QObject* object, const QString& name);
// The objects a stream writes inside `object`: a component's GetChildren, for any other
// object (a form's widgets) its named children.
QList<QObject*> GetChildComponents(const QObject* object, const QObject* root);
