#include "storage/database/LumTransaction.h"

#include "storage/database/LumDatabase.h"

void RunInTransaction(TLumDatabase* Db, const std::function<void()>& Steps)
{
    if (!Db) {
        Steps();
        return;
    }
    Db->BeginTransaction();
    try {
        Steps();
    } catch (...) {
        try {
            Db->Rollback();
        } catch (...) {
            // The step's own failure is the one to report.
        }
        throw;
    }
    Db->Commit();
}
