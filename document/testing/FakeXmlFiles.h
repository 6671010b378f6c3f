#pragma once
// The XML-cache role for tests: the cache the test gives (not owned), none by default.

#include "document/DocumentRoles.h"

class FakeXmlFiles : public virtual XmlFilesRole {
public:
    TXMLBuffers* XmlCache = nullptr;

    TXMLBuffers* XMLBuffers() override { return XmlCache; }
};
