#pragma once
// How a script holds one of the program's objects. The script's value never is the object's
// address: it is this wrapper, which knows who owns the object and notices when it is gone.
//
// - Program objects (handed out by a property, the host, a routine) are held weakly: once the
//   program deletes one, every use through the script raises instead of reaching freed memory,
//   and the script cannot free them.
// - Script objects (made by a constructor entry) belong to the script: Free deletes them, a
//   second Free does nothing, any other use afterwards raises. One the script forgets without
//   Free is deleted with its last reference, unless an owner component took it.

#include "scripting/pascal/PascalValue.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <typeinfo>

class TScriptClass;

// Deletes a plain script object unless it was handed to the program, which frees it then.
struct TScriptPlainDeleter {
    void (*Destroy)(void*) = nullptr;
    bool Released = false;
    void operator()(void* p) const
    {
        if (p && !Released)
            Destroy(p);
    }
};

// A plain object made by a script, held so that it can later be handed to the program.
template <class T>
std::shared_ptr<T> MakeScriptPlain(T* object)
{
    return std::shared_ptr<T>(object, TScriptPlainDeleter{[](void* p) { delete static_cast<T*>(p); }});
}

class TScriptObject final : public PascalObject {
public:
    // A QObject under its registered class.
    TScriptObject(const TScriptClass* cls, QObject* object, Owner owner);
    // A plain object: `raw` is the object as its root type; `owned` keeps a script object
    // alive, a program object is watched through `watch`.
    TScriptObject(const TScriptClass* cls, const std::type_info* root, void* raw, std::shared_ptr<void> owned,
                  std::weak_ptr<void> watch, Owner owner);
    ~TScriptObject() override;

    QString ClassName() const override;
    bool InheritsFrom(QStringView folded) const override;
    const void* Identity() const override { return FRaw; }

    const TScriptClass* Class() const { return FClass; }
    bool IsQObject() const { return FIsQObject; }
    bool IsFreed() const;
    // The object, raising EInvalidPointer when it was freed or deleted by the program.
    QObject* QObj() const;
    void* PlainPtr(const std::type_info& root) const;
    // Frees a script object (once); raises EInvalidOperation for a program object.
    void Free();
    // Raises EInvalidPointer when the object is gone.
    void CheckAlive() const;
    // A script object taken over by the program (a list it was added to): from now on the
    // script only watches it through `watch` (ignored for a QObject) and cannot free it.
    // Raises EInvalidOperation for an object the program already holds, EInvalidPointer for
    // a freed one; a plain object not made through MakeScriptPlain cannot change hands.
    void HandToProgram(std::weak_ptr<void> watch);
    // What keeps a plain object alive (its owner's pointer), null when it is gone; a part of
    // the object handed out on its own is watched through it, so it dies with the whole.
    std::shared_ptr<void> PlainKeeper() const { return FOwned ? FOwned : FWatch.lock(); }

private:
    const TScriptClass* FClass;
    bool FIsQObject;
    bool FFreed = false;
    void* FRaw;
    QPointer<QObject> FQObject;
    const std::type_info* FRoot = nullptr;
    std::shared_ptr<void> FOwned;
    std::weak_ptr<void> FWatch;
};
