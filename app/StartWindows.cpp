/*
 * Makes the splash and connects it to the rest of the start: the pointer goes to SetWizytowka, and
 * three functions go to RegisterStartSplash, so that its users can fade or free the window without
 * knowing its type. Also registers the openers of two modal windows, and defines
 * GlownyWorkspaceHost methods that answer from the main window's menus and action list.
 */
#include "app/StartWindows.h"

#include "app/FileVersion.h"
#include "app/Glowny.h"
#include "app/StartSplash.h"
#include "app/GlownyWorkspaceHost.h"
#include "app/Startup.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "workspace/start/TfAbout.h"
#include "workspace/start/TfStartForum.h"
#include "workspace/start/TfWizytowka.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>

TfWizytowka* ShowStartSplash(const StartupSwitches& Switches)
{
    if (!Switches.showStartForm) {
        SetWizytowka(nullptr);
        return nullptr;
    }
    const TFileVersion v = ProgramVersion();
    auto* splash = new TfWizytowka(QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Release));
    splash->SetAlphaBlend(true);
    splash->Opis->hide();
    splash->Shape->hide();
    SetWizytowka(splash);
    // The start timer and the welcome wizard reach it through the registered hook.
    const QPointer<TfWizytowka> shown(splash);
    RegisterStartSplash({[shown] { return shown ? shown->Tag : 0; },
                         [shown](int Tag) {
                             if (shown)
                                 shown->Tag = Tag;
                         },
                         [shown] { delete shown.data(); }});
    // Whichever way the splash goes, the hook is emptied with it, and StartSplashExists turns
    // false.
    QObject::connect(splash, &QObject::destroyed, [] { RegisterStartSplash({}); });
    splash->show();
    // repaint draws at once instead of waiting for the event loop, which start-up work may hold
    // up.
    splash->repaint();
    return splash;
}

void StartSplashMainWindowShown()
{
    if (TfWizytowka* splash = fWizytowka())
        splash->MainWindowShown();
}

void CloseStartSplash() { delete fWizytowka(); }

void RegisterStartWindows(WorkspaceHost& Host)
{
    // The box lives on the stack, so it is freed as soon as ExecDialog returns.
    Host.RegisterWindowOpener(QStringLiteral("TfAbout"), [](QWidget* owner) {
        TfAbout box(VersionText(false), Folders().programFolder + QStringLiteral("data/Licencja.txt"), owner);
        TfGlowny::ExecDialog(box);
    });
    // Host is captured by reference and must outlive the opener.
    Host.RegisterWindowOpener(QStringLiteral("TfStartForum"), [&Host](QWidget* owner) {
        TfStartForum window(Host, VersionText(false), owner);
        TfGlowny::ExecDialog(window);
    });
}

QStringList GlownyWorkspaceHost::RecentFileNames() const
{
    QStringList names;
    // The names come from the tooltips, not the captions; separators and entries without a tooltip
    // are skipped.
    if (FGlowny.mnOstatnioOtwarte)
        for (const QAction* item : FGlowny.mnOstatnioOtwarte->actions())
            if (!item->isSeparator() && !item->toolTip().isEmpty())
                names << item->toolTip();
    return names;
}

QList<WorkspaceHost::NewMenuEntry> GlownyWorkspaceHost::NewMenuEntries() const
{
    QList<NewMenuEntry> entries;
    const QMenu* nowy = FGlowny.mnNowy;
    if (!nowy)
        return entries;
    // Its first two entries are the plain document and the template window, which the
    // start window offers in columns of their own.
    const QList<QAction*> items = nowy->actions();
    for (qsizetype i = 2; i < items.size(); ++i) {
        if (items[i]->isSeparator())
            entries.append({QStringLiteral("-"), QString()});
        else {
            // An entry without a hint of its own answers its caption as the tip.
            const QString tip = items[i]->toolTip();
            // The caption "&Plik" with the tip "Plik" gives an empty hint, since it would only
            // repeat the caption.
            entries.append({items[i]->text(), tip == QString(items[i]->text()).remove(u'&') ? QString() : tip});
        }
    }
    return entries;
}

TAction* GlownyWorkspaceHost::MainAction(const QString& Name) const
{
    // findChild takes a null name as matching every child, so an empty Name is answered here
    // first.
    if (Name.isEmpty() || !FGlowny.ActionList)
        return nullptr;
    return FGlowny.ActionList->findChild<TAction*>(Name, Qt::FindDirectChildrenOnly);
}

void GlownyWorkspaceHost::OtworzDokumentZSzablonu(const QString& FileName) { FGlowny.OtworzDokumentZSzablonu(FileName); }
