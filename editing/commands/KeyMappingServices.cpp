/*
 * Holds one process-wide pointer to the registered implementation and falls back to a static
 * object that answers false while the pointer is null.
 */
#include "editing/commands/KeyMappingServices.h"

namespace {

class QuietKeyMappingServices : public KeyMappingServices {
public:
    bool EditKeyMapping(TSyntKeyMapping*) override { return false; }
};

QuietKeyMappingServices g_quiet;
KeyMappingServices* g_services = nullptr;

}  // namespace

KeyMappingServices& KeyMappingService() { return g_services ? *g_services : g_quiet; }

void RegisterKeyMappingServices(KeyMappingServices* services) { g_services = services; }
