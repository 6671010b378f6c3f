#pragma once
// The window openers a workspace host keeps: one opener per window name, and the actions
// bound to a name, which open that window and are enabled exactly while its opener is
// registered. A menu item of a window that is not part of the program yet therefore stays
// disabled, and comes alive when the window's code registers its opener.

#include "workspace/WindowOpenersRole.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class WindowOpeners {
public:
    // Host: the host that keeps the registry, through which bound actions open their
    // windows. Owner: the window the openers are given (may be null).
    explicit WindowOpeners(WindowOpenersRole& Host, QWidget* Owner = nullptr);
    // Bound actions that outlive the registry are disabled and open nothing.
    ~WindowOpeners();
    WindowOpeners(const WindowOpeners&) = delete;
    WindowOpeners& operator=(const WindowOpeners&) = delete;

    void Register(const QString& Name, WindowOpenersRole::WindowOpener Opener);
    bool Has(const QString& Name) const { return FOpeners.contains(Name); }
    bool Open(const QString& Name);
    void Bind(TAction* Action, const QString& Name);

private:
    void Refresh(const QString& Name);

    WindowOpenersRole& FHost;
    QPointer<QWidget> FOwner;
    QHash<QString, WindowOpenersRole::WindowOpener> FOpeners;
    struct Binding {
        QPointer<TAction> action;
        QString name;
    };
    QList<Binding> FBindings;
};
