// The ciphers and hashes taken from libcrypto. They run in a library context of their own
// with the default and the legacy provider loaded, so the old ciphers are there without
// touching the process-wide configuration other code relies on.

#include "storage/LumFMCryptAlgorithms.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include <vector>

namespace lumcrypt {

namespace {

class CryptoLibrary {
public:
    CryptoLibrary()
    {
        // A provider that fails to load raises nothing here; its pointer stays null, and the error
        // appears when an algorithm it would supply is fetched.
        FContext = OSSL_LIB_CTX_new();
        if (FContext) {
            FDefault = OSSL_PROVIDER_load(FContext, "default");
            FLegacy = OSSL_PROVIDER_load(FContext, "legacy");
        }
    }
    ~CryptoLibrary()
    {
        // The providers were loaded into the context, so they are unloaded before it is freed.
        if (FLegacy)
            OSSL_PROVIDER_unload(FLegacy);
        if (FDefault)
            OSSL_PROVIDER_unload(FDefault);
        OSSL_LIB_CTX_free(FContext);
    }
    OSSL_LIB_CTX* Context() const { return FContext; }

private:
    OSSL_LIB_CTX* FContext = nullptr;
    OSSL_PROVIDER* FDefault = nullptr;
    OSSL_PROVIDER* FLegacy = nullptr;
};

OSSL_LIB_CTX* LibraryContext()
{
    // Built on first use and then shared by the ciphers and hashes that fetch through it.
    static CryptoLibrary library;
    return library.Context();
}

[[noreturn]] void Unavailable(const char* what)
{
    throw ELumCryptoError(QStringLiteral("The cryptographic library cannot provide %1").arg(QLatin1String(what)));
}

// Holds one fetched cipher and, once Init has run, a context for each direction. FName keeps only
// the pointer, so the name passed in must outlive the object.
class OpenSslCipher : public TLumCipher {
public:
    OpenSslCipher(const char* name, const char* fetchName, int blockBits, int maxKeyBits, int fitBytes,
                  int rc2EffectiveBits)
        : FName(name), FBlockBits(blockBits), FMaxKeyBits(maxKeyBits), FFitBytes(fitBytes),
          FRc2Bits(rc2EffectiveBits), FAesFamily(qstrcmp(fetchName, "AES") == 0)
    {
        // "AES" is only a marker for the family. The 256-bit variant is fetched now so that a
        // missing AES shows up at construction; Init replaces it with the one that suits the key.
        if (FAesFamily)
            fetchName = "AES-256-ECB";
        FCipher = EVP_CIPHER_fetch(LibraryContext(), fetchName, nullptr);
        if (!FCipher)
            Unavailable(fetchName);
    }
    ~OpenSslCipher() override
    {
        Burn();
        EVP_CIPHER_free(FCipher);
    }

    QString Algorithm() const override { return QString::fromLatin1(FName); }
    int BlockSize() const override { return FBlockBits; }
    int MaxKeySize() const override { return FMaxKeyBits; }

    void Init(const std::uint8_t* key, int keyBits) override
    {
        // Dropping the old contexts first means that a failure below cannot leave the previous key
        // in use.
        Burn();
        std::vector<std::uint8_t> material(key, key + keyBits / 8);
        // Only lengthens: with FFitBytes at 24, a 20-byte key gains four zero bytes, while zero in
        // FFitBytes leaves the key as given.
        if (FFitBytes > int(material.size()))
            material.resize(size_t(FFitBytes), 0);
        if (FAesFamily) {
            // AES knows three key lengths; a key between them is padded with zero bytes.
            const size_t bytes = material.size() <= 16 ? 16 : material.size() <= 24 ? 24 : 32;
            material.resize(bytes, 0);
            EVP_CIPHER_free(FCipher);
            const char* fetch = bytes == 16 ? "AES-128-ECB" : bytes == 24 ? "AES-192-ECB" : "AES-256-ECB";
            FCipher = EVP_CIPHER_fetch(LibraryContext(), fetch, nullptr);
            if (!FCipher)
                Unavailable(fetch);
        }
        FEncrypt = NewContext(material, 1);
        // A context is set up for one direction, hence the pair. A stream cipher, with no block
        // size, gets only the first, which Crypt uses both ways.
        FDecrypt = FBlockBits ? NewContext(material, 0) : nullptr;
        Wipe(material.data(), material.size());
    }

    void EncryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override
    {
        Update(FEncrypt, in, out, blocks * size_t(FBlockBits / 8));
    }
    void DecryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override
    {
        Update(FDecrypt, in, out, blocks * size_t(FBlockBits / 8));
    }
    // The context keeps its position in the key stream, so successive calls continue where the
    // last one stopped.
    void Crypt(std::uint8_t* data, std::size_t count) override { Update(FEncrypt, data, data, count); }

    void Burn() override
    {
        // Freeing a context clears its key schedule.
        EVP_CIPHER_CTX_free(FEncrypt);
        EVP_CIPHER_CTX_free(FDecrypt);
        // Null contexts make Update report a missing key and make a second Burn harmless.
        FEncrypt = FDecrypt = nullptr;
    }

private:
    // The order is fixed: choose the cipher without a key, set the key length and the RC2
    // effective bits, then supply the key, because the key schedule is computed from those
    // settings at that moment.
    EVP_CIPHER_CTX* NewContext(const std::vector<std::uint8_t>& key, int encrypt)
    {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        bool ok = ctx && EVP_CipherInit_ex2(ctx, FCipher, nullptr, nullptr, encrypt, nullptr) == 1;
        if (ok && EVP_CIPHER_get_key_length(FCipher) != int(key.size()))
            ok = EVP_CIPHER_CTX_set_key_length(ctx, int(key.size())) == 1;
        if (ok && FRc2Bits) {
            size_t bits = size_t(FRc2Bits);
            OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_RC2_KEYBITS, &bits),
                                   OSSL_PARAM_construct_end()};
            ok = EVP_CIPHER_CTX_set_params(ctx, params) == 1;
        }
        // The null cipher keeps the one chosen above, along with the settings made since.
        ok = ok && EVP_CipherInit_ex2(ctx, nullptr, key.data(), nullptr, encrypt, nullptr) == 1;
        // With padding on, decryption would hold back the last block, and the check in Update that
        // everything was written would fail.
        ok = ok && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
        if (!ok) {
            // The context can be null here if its allocation failed; the free call accepts that.
            EVP_CIPHER_CTX_free(ctx);
            Unavailable(FName);
        }
        return ctx;
    }

    void Update(EVP_CIPHER_CTX* ctx, const std::uint8_t* in, std::uint8_t* out, std::size_t count)
    {
        // Null means that Init has not succeeded, that Burn has run, or that decryption was asked
        // of a stream cipher.
        if (!ctx)
            throw ELumCryptoError(QStringLiteral("Cipher %1 used without a key").arg(QLatin1String(FName)));
        while (count > 0) {
            // The library counts in int, so larger input goes in pieces. 2^30 is a multiple of the
            // 8- and 16-byte block sizes, so no block is split; 3 GiB takes three pieces.
            const int piece = int(std::min<std::size_t>(count, 1 << 30));
            int written = 0;
            if (EVP_CipherUpdate(ctx, out, &written, in, piece) != 1 || written != piece)
                Unavailable(FName);
            in += piece;
            out += piece;
            count -= size_t(piece);
        }
    }

    const char* FName;
    int FBlockBits;
    int FMaxKeyBits;
    int FFitBytes;
    int FRc2Bits;
    bool FAesFamily;
    EVP_CIPHER* FCipher = nullptr;
    EVP_CIPHER_CTX* FEncrypt = nullptr;
    EVP_CIPHER_CTX* FDecrypt = nullptr;
};

class OpenSslHash : public TLumHash {
public:
    OpenSslHash(const char* name, const char* fetchName, int hashBits) : FName(name), FBits(hashBits)
    {
        FMd = EVP_MD_fetch(LibraryContext(), fetchName, nullptr);
        FCtx = EVP_MD_CTX_new();
        // The destructor does not run when a constructor throws, so both objects are released by
        // hand; either may be null.
        if (!FMd || !FCtx) {
            EVP_MD_free(FMd);
            EVP_MD_CTX_free(FCtx);
            Unavailable(fetchName);
        }
        // Leaves a new object ready for Update without a separate Init.
        Init();
    }
    ~OpenSslHash() override
    {
        EVP_MD_CTX_free(FCtx);
        EVP_MD_free(FMd);
    }

    QString Algorithm() const override { return QString::fromLatin1(FName); }
    int HashSize() const override { return FBits; }
    void Init() override
    {
        // Also serves as a restart: data fed in since the last Init is forgotten.
        if (EVP_DigestInit_ex2(FCtx, FMd, nullptr) != 1)
            Unavailable(FName);
    }
    void Update(const void* data, std::size_t count) override
    {
        if (EVP_DigestUpdate(FCtx, data, count) != 1)
            Unavailable(FName);
    }
    QByteArray Final() override
    {
        QByteArray digest(EVP_MD_get_size(FMd), Qt::Uninitialized);
        unsigned int length = 0;
        // This ends the computation, so Init must be called before the object hashes anything
        // else.
        if (EVP_DigestFinal_ex(FCtx, reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
            Unavailable(FName);
        digest.truncate(int(length));
        return digest;
    }

private:
    const char* FName;
    int FBits;
    EVP_MD* FMd = nullptr;
    EVP_MD_CTX* FCtx = nullptr;
};

}  // namespace

std::unique_ptr<TLumCipher> CreateOpenSslCipher(const char* name, const char* fetchName, int blockBits,
                                                int maxKeyBits, int fitBytes, int rc2EffectiveBits)
{
    return std::make_unique<OpenSslCipher>(name, fetchName, blockBits, maxKeyBits, fitBytes, rc2EffectiveBits);
}

std::unique_ptr<TLumHash> CreateOpenSslHash(const char* name, const char* fetchName, int hashBits)
{
    return std::make_unique<OpenSslHash>(name, fetchName, hashBits);
}

void Wipe(void* data, std::size_t size)
{
    // OPENSSL_cleanse is used because a plain memset on memory about to go out of use may be
    // optimised away.
    if (data && size)
        OPENSSL_cleanse(data, size);
}

// ---------------------------------------------------------------------------------------

void TOwnBlockCipher::Init(const std::uint8_t* key, int keyBits)
{
    // Wipes the previous schedule and clears FKeyed, so if SetKey throws, the cipher counts as
    // having no key.
    Burn();
    SetKey(key, keyBits / 8);
    FKeyed = true;
}

void TOwnBlockCipher::EncryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks)
{
    if (!FKeyed)
        throw ELumCryptoError(QStringLiteral("Cipher %1 used without a key").arg(QLatin1String(FName)));
    const size_t step = size_t(FBlockBits / 8);
    for (size_t i = 0; i < blocks; ++i)
        EncryptBlock(in + i * step, out + i * step);
}

void TOwnBlockCipher::DecryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks)
{
    if (!FKeyed)
        throw ELumCryptoError(QStringLiteral("Cipher %1 used without a key").arg(QLatin1String(FName)));
    const size_t step = size_t(FBlockBits / 8);
    for (size_t i = 0; i < blocks; ++i)
        DecryptBlock(in + i * step, out + i * step);
}

void TOwnBlockCipher::Crypt(std::uint8_t*, std::size_t)
{
    // Data of arbitrary length has no meaning for a bare block cipher; the mode functions split it
    // into blocks instead.
    throw ELumCryptoError(QStringLiteral("%1 is a block cipher").arg(QLatin1String(FName)));
}

void TOwnBlockCipher::Burn()
{
    void* data = nullptr;
    size_t size = 0;
    // The derived class reports where its sub-keys lie, so one routine can wipe the schedule of
    // every such cipher. Sub-keys outside that range would survive.
    ScheduleMemory(data, size);
    Wipe(data, size);
    FKeyed = false;
}

}  // namespace lumcrypt
