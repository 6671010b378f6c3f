#pragma once
// The windows around the program's start: the splash shown while the main window is made,
// and the openers of the About box and the start window.

struct StartupSwitches;
class TfWizytowka;
class WorkspaceHost;

// With Switches.showStartForm shows the splash, always on top and fading when asked, its
// status line hidden, and keeps it as the program's splash (fWizytowka()); otherwise there
// is none.
TfWizytowka* ShowStartSplash(const StartupSwitches& Switches);
// The main window is shown: a splash the start timer never fades goes by itself.
void StartSplashMainWindowShown();
// Frees the splash at once when there is one: the welcome wizard of a first run is shown
// in its place.
void CloseStartSplash();
// Registers the openers of "TfAbout" and "TfStartForum" with Host.
void RegisterStartWindows(WorkspaceHost& Host);
