#pragma once
// The program's own script units, registered after the standard ones in their fixed order:
// the settings store, the editor control, the document window, the registry, dates and the
// shell. Start-up, the command-line runner and the tests all fill the shared adapter through
// InitProgramScriptAdapter, so each sees the same names in the same order.

class TScriptAdapter;

// Unit LumConfig: the settings store TLumConfig.
void RegisterLumConfigUnit(TScriptAdapter& a);
// Unit ecSyntMemo: the editor control TCustomSyntaxMemo and what it hands out.
void RegisterSyntMemoUnit(TScriptAdapter& a);
// Unit mOkno: the document window TfOkno.
void RegisterOknoUnit(TScriptAdapter& a);
// Unit Registry: TRegistry, TRegIniFile, TRegistryIniFile over the user's registry store.
void RegisterRegistryUnit(TScriptAdapter& a);
// Unit DateUtils: the date routines of platform/DateUtils.
void RegisterDateUtilsUnit(TScriptAdapter& a);
// Unit ShellAPI: ShellExecute.
void RegisterShellApiUnit(TScriptAdapter& a);

// Fills the global adapter with the standard units and the program's own (the first call
// does the work) and gives it.
TScriptAdapter& InitProgramScriptAdapter();
