/*
 * Wraps one object for a script and decides, by owner and kind, whether it is still usable and who
 * deletes it. QObjects are tracked by a QPointer that empties itself on deletion; plain objects
 * are held by a shared_ptr while the script owns them and by a weak_ptr once the program does.
 * QObj and PlainPtr call CheckAlive first, so a vanished object raises. HandToProgram moves
 * ownership from script to program.
 */
#include "scripting/ScriptObject.h"

#include "scripting/ScriptAdapter.h"
#include "scripting/pascal/PascalErrors.h"

TScriptObject::TScriptObject(const TScriptClass* cls, QObject* object, Owner owner)
    : PascalObject(owner), FClass(cls), FIsQObject(true), FRaw(object), FQObject(object)
{
}

TScriptObject::TScriptObject(const TScriptClass* cls, const std::type_info* root, void* raw,
                             std::shared_ptr<void> owned, std::weak_ptr<void> watch, Owner owner)
    : PascalObject(owner),
      FClass(cls),
      FIsQObject(false),
      FRaw(raw),
      FRoot(root),
      FOwned(std::move(owned)),
      FWatch(std::move(watch))
{
}

TScriptObject::~TScriptObject()
{
    // A script object the script forgot: nothing else refers to it unless an owner took it.
    if (FIsQObject && Ownership() == Owner::Script && FQObject && !FQObject->parent())
        delete FQObject.data();
}

QString TScriptObject::ClassName() const
{
    // The live object may be of a class derived from the registered one; once it is gone only the
    // registered name remains.
    if (FIsQObject && FQObject)
        return QString::fromLatin1(FQObject->metaObject()->className());
    return FClass->Name();
}

bool TScriptObject::InheritsFrom(QStringView folded) const
{
    return FClass->InheritsFrom(folded);
}

bool TScriptObject::IsFreed() const
{
    if (FFreed)
        return true;
    if (FIsQObject)
        return FQObject.isNull();
    // A script's own plain object ends through Free, already tested above.
    return Ownership() == Owner::Program && FWatch.expired();
}

void TScriptObject::CheckAlive() const
{
    if (IsFreed())
        PascalRaise(u"EInvalidPointer", QStringLiteral("The %1 object was already freed").arg(FClass->Name()));
}

QObject* TScriptObject::QObj() const
{
    CheckAlive();
    if (!FIsQObject)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1").arg(FClass->Name()));
    return FQObject.data();
}

void* TScriptObject::PlainPtr(const std::type_info& root) const
{
    CheckAlive();
    // A void* carries no type, so only the exact root it was stored under may come back.
    if (FIsQObject || !FRoot || *FRoot != root)
        PascalRaise(u"EInvalidCast", QStringLiteral("Invalid class typecast: %1").arg(FClass->Name()));
    return FRaw;
}

void TScriptObject::Free()
{
    if (Ownership() == Owner::Program)
        PascalRaise(u"EInvalidOperation",
                    QStringLiteral("The %1 object belongs to the program and cannot be freed by a script").arg(ClassName()));
    if (FFreed)
        return;
    // Set first, so a Free reached again from the object's destructor returns at once.
    FFreed = true;
    if (FIsQObject) {
        delete FQObject.data();
        FQObject = nullptr;
    } else {
        FOwned.reset();
    }
}

void TScriptObject::HandToProgram(std::weak_ptr<void> watch)
{
    CheckAlive();
    if (Ownership() == Owner::Program)
        PascalRaise(u"EInvalidOperation", QStringLiteral("The %1 object already belongs to the program").arg(ClassName()));
    if (!FIsQObject) {
        auto* deleter = std::get_deleter<TScriptPlainDeleter>(FOwned);
        if (!deleter)
            PascalRaise(u"EInvalidOperation", QStringLiteral("The %1 object cannot be handed over").arg(ClassName()));
        // The flag lives with the shared deleter and must be set before the reset, or the last
        // reference would delete the program's object.
        deleter->Released = true;
        FOwned.reset();
        FWatch = std::move(watch);
    }
    SetOwnership(Owner::Program);
}
