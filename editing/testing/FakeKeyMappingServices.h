#pragma once
// Stands in for the key-map editor: counts the calls, lets a test change the copy it is
// given, and answers OK or Cancel as told.

#include "editing/commands/KeyMappingServices.h"

#include <functional>

class FakeKeyMappingServices : public KeyMappingServices {
public:
    int calls = 0;
    bool answer = false;
    std::function<void(TSyntKeyMapping& copy)> edit;

    FakeKeyMappingServices() { RegisterKeyMappingServices(this); }
    ~FakeKeyMappingServices() override { RegisterKeyMappingServices(nullptr); }

    bool EditKeyMapping(TSyntKeyMapping* Copy) override
    {
        ++calls;
        if (edit)
            edit(*Copy);
        return answer;
    }
};
