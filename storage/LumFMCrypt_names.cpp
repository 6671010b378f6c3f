// The names of the ciphers and hashes. A name is looked up exactly (case-sensitive).
//
// Key fitting, fixed once so that data written stays readable: the key handed over is the
// password's SHA-1 cut to min(160, the cipher's maximum) bits. AES pads it with zero bytes to
// 192 bits, Triple DES to 192, GOST to 256 and MARS to 192; Twofish, Serpent and CAST-256 pad
// by their own rules; RC2 runs with 1024 effective key bits. Variants: RC5-32/12, RC6-32/20,
// TEA with 32 cycles and big-endian words, GOST with the S-boxes and byte order of its 2015
// revision, MARS with the final form of its key schedule, Tiger with its original padding,
// HAVAL with 256 bits and 5 passes.

#include "storage/LumFMCryptAlgorithms.h"

#include <functional>

using namespace lumcrypt;

std::unique_ptr<TLumCipher> CreateLumCipher(const QString& Algorithm)
{
    static const QHash<QString, std::function<std::unique_ptr<TLumCipher>()>> table = {
        {QStringLiteral("blowfish"), [] { return CreateOpenSslCipher("blowfish", "BF-ECB", 64, 448); }},
        {QStringLiteral("cast128"), [] { return CreateOpenSslCipher("cast128", "CAST5-ECB", 64, 128); }},
        {QStringLiteral("cast256"), [] { return CreateCast256(); }},
        {QStringLiteral("des"), [] { return CreateOpenSslCipher("des", "DES-ECB", 64, 64); }},
        {QStringLiteral("3des"), [] { return CreateOpenSslCipher("3des", "DES-EDE3-ECB", 64, 192, 24); }},
        {QStringLiteral("gost"), [] { return CreateGost(); }},
        {QStringLiteral("ice"), [] { return CreateIce(1); }},
        {QStringLiteral("thinice"), [] { return CreateIce(0); }},
        {QStringLiteral("ice2"), [] { return CreateIce(2); }},
        {QStringLiteral("idea"), [] { return CreateIdea(); }},
        {QStringLiteral("mars"), [] { return CreateMars(); }},
        {QStringLiteral("misty1"), [] { return CreateMisty1(); }},
        {QStringLiteral("rc2"), [] { return CreateOpenSslCipher("rc2", "RC2-ECB", 64, 1024, 0, 1024); }},
        {QStringLiteral("rc4"), [] { return CreateOpenSslCipher("rc4", "RC4", 0, 2048); }},
        {QStringLiteral("rc5"), [] { return CreateRc5(); }},
        {QStringLiteral("rc6"), [] { return CreateRc6(); }},
        {QStringLiteral("rijndael"), [] { return CreateOpenSslCipher("rijndael", "AES", 128, 256); }},
        {QStringLiteral("serpent"), [] { return CreateSerpent(); }},
        {QStringLiteral("tea"), [] { return CreateTea(); }},
        {QStringLiteral("twofish"), [] { return CreateTwofish(); }},
    };
    const auto found = table.constFind(Algorithm);
    if (found == table.constEnd())
        throw ELumCryptoError(QStringLiteral("Nieznany algorytm szyfrowania."));
    return found.value()();
}

std::unique_ptr<TLumHash> CreateLumHash(const QString& Algorithm)
{
    static const QHash<QString, std::function<std::unique_ptr<TLumHash>()>> table = {
        {QStringLiteral("sha1"), [] { return CreateOpenSslHash("sha1", "SHA1", 160); }},
        {QStringLiteral("sha256"), [] { return CreateOpenSslHash("sha256", "SHA2-256", 256); }},
        {QStringLiteral("sha384"), [] { return CreateOpenSslHash("sha384", "SHA2-384", 384); }},
        {QStringLiteral("sha512"), [] { return CreateOpenSslHash("sha512", "SHA2-512", 512); }},
        {QStringLiteral("md4"), [] { return CreateOpenSslHash("md4", "MD4", 128); }},
        {QStringLiteral("md5"), [] { return CreateOpenSslHash("md5", "MD5", 128); }},
        {QStringLiteral("ripemd128"), [] { return CreateRipemd128(); }},
        {QStringLiteral("ripemd160"), [] { return CreateOpenSslHash("ripemd160", "RIPEMD-160", 160); }},
        {QStringLiteral("tiger"), [] { return CreateTiger(); }},
        {QStringLiteral("haval"), [] { return CreateHaval(); }},
    };
    const auto found = table.constFind(Algorithm);
    if (found == table.constEnd())
        throw ELumCryptoError(QStringLiteral("Nieznany algorytm hash."));
    return found.value()();
}
