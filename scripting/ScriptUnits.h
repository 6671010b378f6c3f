#pragma once
// The global adapter every interpreter of the program shares, and the one call that fills
// it at start-up: the standard units in their fixed order, the program's own units (settings
// store, editor control, document window, registry, dates, shell) where they belong in that
// order, then the names of the parts scripts cannot use here. Afterwards it is frozen.

#include <initializer_list>

class TScriptAdapter;

using TScriptUnitRegistrar = void (*)(TScriptAdapter&);

// Registers everything on `adapter` and freezes it.
void RegisterScriptUnits(TScriptAdapter& adapter, std::initializer_list<TScriptUnitRegistrar> programUnits);

// Fills the global adapter; the first call does the work, later calls change nothing.
TScriptAdapter& InitScriptAdapter(std::initializer_list<TScriptUnitRegistrar> programUnits);
// The global adapter, filled with the standard units alone when nothing filled it before.
TScriptAdapter& GlobalScriptAdapter();
