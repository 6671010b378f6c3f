// Ciphers whose names are known but which this build does not carry yet: asking for one
// raises a clear error instead of treating the name as unknown.

#include "storage/LumFMCryptAlgorithms.h"

namespace lumcrypt {

namespace {

[[noreturn]] void NotBuilt(const char* name)
{
    throw ELumCryptoError(QStringLiteral("Cipher %1 is not available in this build").arg(QLatin1String(name)));
}

}  // namespace

std::unique_ptr<TLumCipher> CreateMars() { NotBuilt("mars"); }
std::unique_ptr<TLumCipher> CreateMisty1() { NotBuilt("misty1"); }

}  // namespace lumcrypt
