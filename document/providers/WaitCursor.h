#pragma once
// The wait cursor for as long as a provider's request runs on the user-interface thread;
// nested scopes keep the outermost one.

#include "engine/ecSupport.h"

class WaitCursor {
public:
    WaitCursor() { BeginWaitCursor(); }
    ~WaitCursor() { EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
