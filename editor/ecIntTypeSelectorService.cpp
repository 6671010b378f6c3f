/*
 * Holds one process-wide service pointer: registering overwrites it, and the getter returns it
 * unlocked.
 */
#include "editor/ecIntTypeSelectorService.h"

namespace {
IIntTypeSelectorService* GService = nullptr;
}

void RegisterIntTypeSelectorService(IIntTypeSelectorService* Service)
{
    GService = Service;
}

IIntTypeSelectorService* IntTypeSelectorService()
{
    return GService;
}
