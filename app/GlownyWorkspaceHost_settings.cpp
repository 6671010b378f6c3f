// What the settings window reads from the main window and applies to it at once.

#include "app/Glowny.h"
#include "app/GlownyWorkspaceHost.h"

#include <QMenuBar>
#include <QStatusBar>

bool GlownyWorkspaceHost::StatusBarShown() const { return !FGlowny.statusBar()->isHidden(); }

void GlownyWorkspaceHost::SetStatusBarShown(bool Shown) { FGlowny.statusBar()->setVisible(Shown); }

bool GlownyWorkspaceHost::MainMenuAttached() const { return !FGlowny.menuBar()->isHidden(); }

void GlownyWorkspaceHost::SetMainMenuAttached(bool Attached) { FGlowny.menuBar()->setVisible(Attached); }

bool GlownyWorkspaceHost::TrayAutoHide() const { return FGlowny.MinimizeToTray; }

void GlownyWorkspaceHost::SetTrayAutoHide(bool On) { FGlowny.MinimizeToTray = On; }

void GlownyWorkspaceHost::LoadConfig(bool Reload) { FGlowny.LoadConfig(Reload); }
