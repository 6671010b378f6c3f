/*
 * Announces a component's destruction in a fixed order and checks names before they are set.
 * Ownership is QObject's parent-child tree, walked afresh whenever owned components are needed;
 * free-notification links are kept beside it, on both partners. The destructor marks its subtree
 * with csDestroying, tells partners, destroys owned components and then tells the owner; the flag
 * keeps notices from objects that are going down. Renames pass through ValidateComponentRename,
 * which asks an owner that is a component and applies the rule itself for a plain one.
 */
#include "platform/Component.h"

#include "platform/Exception.h"

namespace {

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Children are taken as guarded pointers first: any notice may destroy further objects.
QList<QPointer<TComponent>> OwnedComponents(const QObject* owner)
{
    QList<QPointer<TComponent>> result;
    // While a plain owner deletes its children the list holds nulls for those already gone.
    for (QObject* child : owner->children())
        if (auto* c = qobject_cast<TComponent*>(child))
            result.append(c);
    return result;
}

}  // namespace

TComponent::TComponent(QObject* owner) : TPersistent(owner) {}

TComponent::~TComponent()
{
    Destroying();
    NotifyPartnersOfRemoval();
    // Not left to QObject's destructor, which would delete the children first to last, after this
    // object has stopped being a TComponent.
    DestroyComponents();
    NotifyOwnerOfRemoval();
}

void TComponent::Destroying()
{
    // An owner marks its components before deleting them, so their own destructors stop here
    // instead of walking the subtree again.
    if (FState & csDestroying)
        return;
    FState |= csDestroying;
    for (const QPointer<TComponent>& c : OwnedComponents(this))
        if (c)
            c->Destroying();
}

void TComponent::NotifyPartnersOfRemoval()
{
    // The list is taken out first, so a partner's handler may change this object's links without
    // disturbing the loop. A partner destroyed by an earlier notice reads as null.
    const QList<QPointer<TComponent>> partners = std::exchange(FFreeNotifies, {});
    for (const QPointer<TComponent>& p : partners) {
        if (!p || p.data() == this)
            continue;
        // The back link goes before the notice, so the partner's list no longer holds this object
        // when its handler runs.
        p->FFreeNotifies.removeIf([this](const QPointer<TComponent>& q) { return q.data() == this; });
        if (!(p->FState & csDestroying))
            p->Notification(this, opRemove);
    }
}

void TComponent::NotifyOwnerOfRemoval()
{
    QObject* owner = parent();
    if (!owner)
        return;
    // An owner in the middle of its own destruction is no longer a TComponent to
    // qobject_cast; its remaining children are still whole and hear of it directly.
    if (auto* o = qobject_cast<TComponent*>(owner)) {
        if (!(o->FState & csDestroying))
            o->Notification(this, opRemove);
        return;
    }
    for (const QPointer<TComponent>& sibling : OwnedComponents(owner))
        if (sibling && sibling.data() != this && !(sibling->FState & csDestroying))
            sibling->Notification(this, opRemove);
}

void TComponent::Notification(QObject* component, TOperation operation)
{
    if (operation == opRemove && component)
        FFreeNotifies.removeIf([component](const QPointer<TComponent>& q) { return q.data() == component; });
    if (FState & csDestroying)
        return;
    // The removed component is still in its owner's child list while the notice travels; the
    // comparison keeps it from hearing of its own removal.
    for (const QPointer<TComponent>& c : OwnedComponents(this))
        if (c && c.data() != component && !(c->FState & csDestroying))
            c->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    const auto has = [](const QList<QPointer<TComponent>>& list, const TComponent* c) {
        return std::any_of(list.begin(), list.end(), [c](const QPointer<TComponent>& q) { return q.data() == c; });
    };
    // Each side is added only if missing, so repeated calls from either partner leave one link in
    // each list, and one RemoveFreeNotification ends it.
    if (!has(FFreeNotifies, component))
        FFreeNotifies.append(component);
    if (!has(component->FFreeNotifies, this))
        component->FFreeNotifies.append(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    FFreeNotifies.removeIf([component](const QPointer<TComponent>& q) { return q.data() == component; });
    component->FFreeNotifies.removeIf([this](const QPointer<TComponent>& q) { return q.data() == this; });
}

// An override must call this one, since FState is private and nothing else clears csLoading.
void TComponent::Loaded() { FState &= ~TComponentState(csLoading); }

QList<TComponent*> TComponent::Components() const
{
    QList<TComponent*> result;
    for (QObject* child : children())
        if (auto* c = qobject_cast<TComponent*>(child))
            result.append(c);
    return result;
}

QObject* TComponent::FindComponent(QStringView name) const { return FindOwnedComponent(this, name); }

void TComponent::DestroyComponents()
{
    for (;;) {
        // Read again each round, because a component's destructor may take siblings with it and
        // leave a stored list dangling. Owned A, B, C go as C, B, A.
        const QList<TComponent*> owned = Components();
        if (owned.isEmpty())
            return;
        delete owned.last();
    }
}

QList<QObject*> TComponent::GetChildren(const QObject*) const { return {}; }

void TComponent::SetName(const QString& newName)
{
    // The comparison is exact, so "Edit1" to "edit1" is still stored; the clash check lets it pass
    // because SameName ignores case.
    if (objectName() == newName)
        return;
    if (!newName.isEmpty() && !IsValidComponentName(newName))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(newName));
    // Throws before the name is stored, so a refused rename keeps the old one. An empty name
    // passes, so several children may be unnamed.
    ValidateComponentRename(parent(), this, objectName(), newName);
    setObjectName(newName);
}

void TComponent::ValidateRename(const QObject* component, const QString& curName, const QString& newName) const
{
    if (!component || newName.isEmpty() || SameName(curName, newName) || component->parent() != this)
        return;
    const QObject* other = FindOwnedComponent(this, newName);
    if (other && other != component)
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(newName));
}

bool IsValidComponentName(QStringView name)
{
    if (name.isEmpty())
        return false;
    if (!(name.front().isLetter() || name.front() == u'_'))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

QObject* FindOwnedComponent(const QObject* owner, QStringView name)
{
    if (!owner || name.isEmpty())
        return nullptr;
    for (QObject* child : owner->children())
        if (child && SameName(child->objectName(), name))
            return child;
    return nullptr;
}

QString UniqueComponentName(const QObject* owner, const QString& base)
{
    // With children Edit1 and edit3, base "Edit" gives "Edit2". The name is not reserved: a second
    // call before it is set returns the same one.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!FindOwnedComponent(owner, candidate))
            return candidate;
    }
}

void ValidateComponentRename(const QObject* owner, const QObject* component, const QString& curName,
                             const QString& newName)
{
    if (!owner)
        return;
    if (auto* o = qobject_cast<const TComponent*>(owner)) {
        o->ValidateRename(component, curName, newName);
        return;
    }
    // Unlike TComponent::ValidateRename, this does not look at the object's parent, so an object
    // can be checked before it becomes the owner's child.
    if (!component || newName.isEmpty() || SameName(curName, newName))
        return;
    const QObject* other = FindOwnedComponent(owner, newName);
    if (other && other != component)
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(newName));
}

void SetComponentName(QObject* object, const QString& name)
{
    if (!object)
        return;
    if (auto* c = qobject_cast<TComponent*>(object)) {
        // The virtual call lets an override that renames on clashes take effect here too.
        c->SetName(name);
        return;
    }
    if (object->objectName() == name)
        return;
    if (!name.isEmpty() && !IsValidComponentName(name))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    ValidateComponentRename(object->parent(), object, object->objectName(), name);
    object->setObjectName(name);
}

QList<QObject*> GetChildComponents(const QObject* object, const QObject* root)
{
    if (!object)
        return {};
    // With the default GetChildren this is an empty list, even for a component that owns named
    // objects.
    if (auto* c = qobject_cast<const TComponent*>(object))
        return c->GetChildren(root);
    QList<QObject*> result;
    for (QObject* child : object->children())
        if (child && !child->objectName().isEmpty())
            result.append(child);
    return result;
}
