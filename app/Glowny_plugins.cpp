// "Zarządzanie pluginami" in the Opcje menu: the plug-in manager, shown modally.

#include "app/Glowny.h"

#include "platform/Action.h"
#include "workspace/TfPlugin.h"

#include <QMenu>

void TfGlowny::CreatePluginAction()
{
    acPlugin = new TAction(ActionList);
    acPlugin->setObjectName(QStringLiteral("acPlugin"));
    acPlugin->SetCaption(QStringLiteral("Zarządzanie pluginami"));
    acPlugin->OnExecute = [this](TAction*) { acPluginExecute(); };
    mnOpcje->addAction(acPlugin->Action());
}

void TfGlowny::acPluginExecute()
{
    TfPlugin window(this);
    fPlugin = &window;
    // Cleared however the dialog ends, an error included: nobody may reach a freed window.
    struct Clear {
        ~Clear() { fPlugin = nullptr; }
    } clear;
    ExecDialog(window);
}
