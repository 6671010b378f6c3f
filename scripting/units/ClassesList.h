#pragma once
// The script's TList: an ordered list of script values (objects, handles, numbers). It holds
// values, never addresses, so an item is whatever the script put there.

#include "scripting/pascal/PascalValue.h"

#include <vector>

class TScriptList {
public:
    std::vector<PascalValue> Items;
};
