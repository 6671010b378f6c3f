#pragma once
// Makes TIntTypeSelector (ecEdits_combo.h) the radix list of every spin edit; registered
// once at start-up.

void RegisterIntTypeSelector();
