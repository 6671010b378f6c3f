#pragma once
// The key-map editor that TSyntKeyMapping::Customize opens but a dialog layer above this
// library implements. That layer registers its implementation at start-up; until then (and
// in tests that register none) nothing is shown and every edit answers as cancelled.
// Tests record the calls with editing/testing/FakeKeyMappingServices.h.

class TSyntKeyMapping;

class KeyMappingServices {
public:
    virtual ~KeyMappingServices() = default;

    // The modal dialog "Customize Key Mapping" with the key-map editor on `Copy`, which
    // the dialog may change freely; true when the user confirmed with OK.
    virtual bool EditKeyMapping(TSyntKeyMapping* Copy) = 0;
};

// The registered services, or the quiet default.
KeyMappingServices& KeyMappingService();
// Registers `services` (not owned; null restores the default).
void RegisterKeyMappingServices(KeyMappingServices* services);
