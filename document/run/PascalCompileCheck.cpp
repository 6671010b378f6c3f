/*
 * Holds one process-wide compile service behind a mutex; callers receive their own shared_ptr, so
 * a service replaced meanwhile lives until its last user lets go.
 */
#include "document/run/PascalCompileCheck.h"

#include <mutex>

namespace {

std::mutex& Guard()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<IPascalCompileCheck>& Registered()
{
    static std::shared_ptr<IPascalCompileCheck> check;
    return check;
}

}  // namespace

void RegisterPascalCompileCheck(std::shared_ptr<IPascalCompileCheck> Check)
{
    std::lock_guard lock(Guard());
    Registered() = std::move(Check);
}

std::shared_ptr<IPascalCompileCheck> PascalCompileCheck()
{
    std::lock_guard lock(Guard());
    return Registered();
}
