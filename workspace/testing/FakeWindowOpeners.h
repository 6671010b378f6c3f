#pragma once
// The window-openers role for tests: openers work as in the program (the real registry,
// without an owner); every name asked to open is kept, also those without an opener.

#include "workspace/WindowOpeners.h"
#include "workspace/WindowOpenersRole.h"

#include <QStringList>

class FakeWindowOpeners : public virtual WindowOpenersRole {
public:
    QStringList openedWindows;
    WindowOpeners openers{*this};

    void RegisterWindowOpener(const QString& Name, WindowOpener Opener) override
    {
        openers.Register(Name, std::move(Opener));
    }
    bool CanOpenWindow(const QString& Name) const override { return openers.Has(Name); }
    bool OpenWindow(const QString& Name) override
    {
        openedWindows << Name;
        return openers.Open(Name);
    }
    void BindWindowAction(TAction* Action, const QString& Name) override { openers.Bind(Action, Name); }
};
