#pragma once
// The project role for tests: the store and the variant selector the test gives (not owned).

#include "document/DocumentRoles.h"

class FakeProject : public virtual ProjectRole {
public:
    TLumConfig* project = nullptr;
    TWariantyConfigFile* projectVariants = nullptr;

    TLumConfig* Projekt() const override { return project; }
    TWariantyConfigFile* ProjektWariant() const override { return projectVariants; }
};
