#pragma once
// The role through which windows open other windows by name (the rule of roles:
// platform/FeedbackRole.h). workspace/WorkspaceHost.h is made of it; workspace/WindowOpeners.h
// is the registry that implements it.

#include <QString>
#include <functional>

class QWidget;
class TAction;

class WindowOpenersRole {
public:
    // Makes and shows one window; Owner is the main window (null in a host without one).
    using WindowOpener = std::function<void(QWidget* Owner)>;

    virtual ~WindowOpenersRole() = default;

    // Registers the opener of the window Name (its class name, e.g. "TfAbout"); an empty
    // Opener removes it. The actions bound to Name follow at once.
    virtual void RegisterWindowOpener(const QString& Name, WindowOpener Opener) = 0;
    virtual bool CanOpenWindow(const QString& Name) const = 0;
    // Runs the opener of Name; false when none is registered.
    virtual bool OpenWindow(const QString& Name) = 0;
    // From now on Action opens the window Name when run, and is enabled exactly while an
    // opener of Name is registered (its OnUpdate and OnExecute are replaced).
    virtual void BindWindowAction(TAction* Action, const QString& Name) = 0;
};
