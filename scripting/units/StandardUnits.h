#pragma once
// The registration of each standard unit scripts see. ScriptUnits.cpp calls them in the
// fixed unit order; each registers only its own names.

class TScriptAdapter;

void RegisterSystemUnit(TScriptAdapter& a);
void RegisterSysUtilsUnit(TScriptAdapter& a);
void RegisterClassesUnit(TScriptAdapter& a);
void RegisterWindowsUnit(TScriptAdapter& a);
void RegisterGraphicsUnit(TScriptAdapter& a);
// Controls, Buttons, StdCtrls, ComCtrls, ExtCtrls, Forms: names a script may use, no members.
void RegisterControlUnits(TScriptAdapter& a);
void RegisterDialogsUnit(TScriptAdapter& a);
// Menus, Grids.
void RegisterMenuAndGridUnits(TScriptAdapter& a);
// The script-editor control and script-defined forms: known names, every use refused.
void RegisterUnsupportedUnits(TScriptAdapter& a);
