#pragma once
// Test rigs mark stretches of text with a hidden style: the style entry for a position
// inside one of them, or where the next one begins.

#include "engine/ecSyntAnal_styles.h"

#include <utility>
#include <vector>

inline void HiddenRangeEntry(const std::vector<std::pair<int, int>>& hidden, TSyntaxFormat* style, int pos,
                             TStyleEntries& list, int& next)
{
    for (auto [s, e] : hidden) {
        if (s <= pos && pos < e) {
            list.Add(style, s, e);
            next = e;
            return;
        }
        if (s > pos && (next < 0 || s < next))
            next = s;
    }
}
