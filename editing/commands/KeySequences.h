#pragma once
// Key sequences of a key map (strokes of two or more keys, Ctrl+O then K): whether a key
// starts one and whether the next key goes on with it. A control asks before it lets a
// first key go to anything else.

#include "platform/ShortCut.h"

class TSyntKeyMapping;

// Whether Key is the first key of a stroke of two or more keys of Map.
bool StartsKeySequence(const TSyntKeyMapping& Map, TShortCut Key);
// Whether a stroke of two or more keys of Map starts with First followed by Next.
bool ContinuesKeySequence(const TSyntKeyMapping& Map, TShortCut First, TShortCut Next);
