/*
 * Adds the plug-in command to the options menu and runs the dialog behind it. Each run builds the
 * dialog anew on the stack from the window's FPlugins, so the rows show the state at that moment.
 * While the dialog runs, the global fPlugin points at it.
 */
#include "app/PluginManagerAction.h"

#include "app/Glowny.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "workspace/TfPlugin.h"

#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QUrl>

void CreatePluginAction(TfGlowny& Window)
{
    auto* acPlugin = new TAction(Window.ActionList);
    acPlugin->setObjectName(QStringLiteral("acPlugin"));
    acPlugin->SetCaption(QStringLiteral("Zarządzanie pluginami"));
    // The action keeps the window's bare address, so the window has to outlive it.
    acPlugin->OnExecute = [window = &Window](TAction*) { acPluginExecute(*window); };
    Window.mnOpcje->addAction(acPlugin->Action());
}

void acPluginExecute(TfGlowny& Window)
{
    TfPlugin window(&Window);
    QList<TfPlugin::Row> rows;
    for (const PluginFolderEntry& plugin : std::as_const(Window.FPlugins))
        rows << TfPlugin::Row{plugin.name, plugin.folder,
                              plugin.taken ? QStringLiteral("wczytany") : plugin.whyLeftOut};
    const QString userFolder = Folders().dataFolder + QStringLiteral("plugins/");
    window.SetPlugins(rows, userFolder);
    window.OnOtworzFolder = [&Window, userFolder] {
        // The folder is made on first use: a new user has none yet.
        QDir().mkpath(userFolder);
        const QUrl url = QUrl::fromLocalFile(userFolder);
        if (Window.OtworzAdres)
            Window.OtworzAdres(url);
        else
            QDesktopServices::openUrl(url);
    };
    // Locals are destroyed in reverse order: clear, declared after window, sets this pointer to
    // null before the dialog's destructor begins. Declaring it earlier would turn that round.
    fPlugin = &window;
    // Cleared however the dialog ends, an error included: nobody may reach a freed window.
    struct Clear {
        ~Clear() { fPlugin = nullptr; }
    } clear;
    TfGlowny::ExecDialog(window);
}
