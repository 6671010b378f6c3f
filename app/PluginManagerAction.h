#pragma once
// "Zarządzanie pluginami" in the main window's Opcje menu: the plug-in manager, shown
// modally while fPlugin holds it, then freed.

class TfGlowny;

// Adds the action acPlugin to the Opcje menu, after what the menu holds so far.
void CreatePluginAction(TfGlowny& Window);
// What acPlugin runs.
void acPluginExecute(TfGlowny& Window);
