#pragma once
// Several writes to the store that belong together: all of them or none.

#include <functional>

class TLumDatabase;

// Runs Steps inside one transaction of Db and commits it when every step succeeded. A step
// that raises rolls back what the steps before it wrote, and its exception reaches the
// caller, who tells the user; a rollback that fails as well does not hide it. Without a
// database (a store that could not be opened) the steps run as they are.
void RunInTransaction(TLumDatabase* Db, const std::function<void()>& Steps);
