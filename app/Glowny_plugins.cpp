#include "app/PluginManagerAction.h"

#include "app/Glowny.h"
#include "platform/Action.h"
#include "workspace/TfPlugin.h"

#include <QMenu>

void CreatePluginAction(TfGlowny& Window)
{
    auto* acPlugin = new TAction(Window.ActionList);
    acPlugin->setObjectName(QStringLiteral("acPlugin"));
    acPlugin->SetCaption(QStringLiteral("Zarządzanie pluginami"));
    acPlugin->OnExecute = [window = &Window](TAction*) { acPluginExecute(*window); };
    Window.mnOpcje->addAction(acPlugin->Action());
}

void acPluginExecute(TfGlowny& Window)
{
    TfPlugin window(&Window);
    fPlugin = &window;
    // Cleared however the dialog ends, an error included: nobody may reach a freed window.
    struct Clear {
        ~Clear() { fPlugin = nullptr; }
    } clear;
    TfGlowny::ExecDialog(window);
}
