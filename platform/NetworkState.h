#pragma once
// Whether the machine is online, for work that only makes sense with a connection (the
// update check). The system's answer comes from Qt's network information; a system that
// cannot tell counts as online, so the check is tried and fails quietly if it must.

#include <optional>

bool IsConnect();
// Fixes the answer (tests); an empty value asks the system again.
void SetNetworkStateOverride(std::optional<bool> Online);
