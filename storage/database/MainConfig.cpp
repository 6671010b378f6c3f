/*
 * Holds one replaceable source function for the settings store and calls it anew on each request,
 * keeping no store pointer.
 */
#include "storage/database/MainConfig.h"

#include <utility>

namespace {

MainConfigSource& registered()
{
    static MainConfigSource source;
    return source;
}

}  // namespace

TLumConfig* MainConfig()
{
    const MainConfigSource& source = registered();
    return source ? source() : nullptr;
}

MainConfigSource RegisterMainConfig(MainConfigSource source) { return std::exchange(registered(), std::move(source)); }
