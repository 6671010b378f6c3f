#include "workspace/WindowOpeners.h"

#include "platform/Action.h"

WindowOpeners::WindowOpeners(WindowOpenersRole& Host, QWidget* Owner) : FHost(Host), FOwner(Owner) {}

WindowOpeners::~WindowOpeners()
{
    // The actions' handlers point at this registry; an action of a window that goes after
    // its host (the idle update runs while the widgets are torn down) must not reach it.
    for (const Binding& b : FBindings)
        if (b.action) {
            b.action->OnExecute = nullptr;
            b.action->OnUpdate = [](TAction* self) { self->SetEnabled(false); };
            b.action->SetEnabled(false);
        }
}

void WindowOpeners::Register(const QString& Name, WindowOpenersRole::WindowOpener Opener)
{
    if (Opener)
        FOpeners.insert(Name, std::move(Opener));
    else
        FOpeners.remove(Name);
    Refresh(Name);
}

bool WindowOpeners::Open(const QString& Name)
{
    const auto it = FOpeners.constFind(Name);
    if (it == FOpeners.constEnd())
        return false;
    // A copy: the opener may register another one, or remove itself, while it runs.
    const WindowOpenersRole::WindowOpener open = it.value();
    open(FOwner);
    return true;
}

void WindowOpeners::Bind(TAction* Action, const QString& Name)
{
    if (!Action)
        return;
    Action->OnExecute = [this, Name](TAction*) { FHost.OpenWindow(Name); };
    // The idle update keeps the state right should anything else have changed it.
    Action->OnUpdate = [this, Name](TAction* self) { self->SetEnabled(Has(Name)); };
    Action->SetEnabled(Has(Name));
    FBindings.removeIf([Action](const Binding& b) { return !b.action || b.action == Action; });
    FBindings.append({Action, Name});
}

void WindowOpeners::Refresh(const QString& Name)
{
    const bool enabled = Has(Name);
    for (const Binding& b : FBindings)
        if (b.action && b.name == Name)
            b.action->SetEnabled(enabled);
}
