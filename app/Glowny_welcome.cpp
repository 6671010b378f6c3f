// The welcome wizard (on the first run and from the Help menu) and the tips window.

#include "app/Glowny.h"
#include "app/StartSplash.h"
#include "app/TfCzyWieszZe.h"
#include "app/TfPowitanie.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "storage/database/LumConfig.h"
#include "workspace/WorkspaceHost.h"

#include <QDockWidget>
#include <QMenu>
#include <tuple>

// The Help menu and the tips action must exist before this runs, since the new entry is placed
// relative to them.
void TfGlowny::CreateWelcomeActions()
{
    acPokazKreatorPowitalny = new TAction(ActionList);
    acPokazKreatorPowitalny->setObjectName(QStringLiteral("acPokazKreatorPowitalny"));
    acPokazKreatorPowitalny->SetCaption(QStringLiteral("Pokaż kreator powitalny"));
    acPokazKreatorPowitalny->OnExecute = [this](TAction*) { acPokazKreatorPowitalnyExecute(); };
    acPokazKreatorPowitalny->SetEnabled(true);
    FCommandActions.insert(acPokazKreatorPowitalny->objectName(), acPokazKreatorPowitalny);
    // Beside the tips: both greet the user.
    const QList<QAction*> help = mnPomoc->actions();
    const qsizetype tips = help.indexOf(acCzyWieszZe->Action());
    // With the tips at index 2 of 5, the entry goes before item 3. If the tips are last or not
    // found, the null position makes insertAction append it.
    mnPomoc->insertAction(tips >= 0 && tips + 1 < help.size() ? help.at(tips + 1) : nullptr,
                          acPokazKreatorPowitalny->Action());

    // The tips window lives on the stack of the opener, so it is gone when its dialog returns.
    WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfCzyWieszZe"), [this](QWidget* owner) {
        TfCzyWieszZe window(owner, Config(), Folders().languageFolder + QStringLiteral("tipsy.txt"));
        RegisterCreateWindow(&window);
        ExecDialog(window);
    });
}

void TfGlowny::acPokazKreatorPowitalnyExecute()
{
    TfPowitanie wizard(this, *this);
    ExecDialog(wizard);
}

void TfGlowny::ShowWelcomeOnFirstRun()
{
    if (!firstRun)
        return;
    FreeStartSplash();
    // No owner is passed here, unlike in the menu's call.
    TfPowitanie wizard(nullptr, *this);
    ExecDialog(wizard);
}

// Left is a width and Bottom a height, both in pixels.
void TfGlowny::ExpandDockSites(int Left, int Bottom)
{
    for (const auto& [area, size, orientation] : {std::tuple{Qt::LeftDockWidgetArea, Left, Qt::Horizontal},
                                                  std::tuple{Qt::BottomDockWidgetArea, Bottom, Qt::Vertical}}) {
        QList<QDockWidget*> panels;
        for (QDockWidget* panel : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A floating panel is skipped because it takes no room in the dock area.
            if (panel->isFloating() || dockWidgetArea(panel) != area)
                continue;
            panels << panel;
            PanelSides().KeepSize(panel, size);
        }
        // resizeDocks wants one size per panel: two left panels with Left 240 get {240, 240}.
        if (!panels.isEmpty())
            resizeDocks(panels, QList<int>(panels.size(), size), orientation);
    }
}
