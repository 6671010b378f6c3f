#pragma once
// The cipher and hash objects behind the names of LumFMCrypt.h. Those libcrypto has come
// from OpenSSL in a private library context, MARS from Crypto++ and MISTY1 from Botan; the
// rest are written here, each over the block operation of its own definition.

#include "storage/LumFMCrypt.h"

#include <cstring>
#include <memory>

namespace lumcrypt {

// ---- OpenSSL ----
// `fetchName` is the ECB (or stream) cipher's name; `fitBytes` the key length handed to
// libcrypto when it differs from the one given (the key is padded with zero bytes).
std::unique_ptr<TLumCipher> CreateOpenSslCipher(const char* name, const char* fetchName, int blockBits,
                                                int maxKeyBits, int fitBytes = 0, int rc2EffectiveBits = 0);
std::unique_ptr<TLumHash> CreateOpenSslHash(const char* name, const char* fetchName, int hashBits);

// ---- written here ----
std::unique_ptr<TLumCipher> CreateTwofish();
std::unique_ptr<TLumCipher> CreateSerpent();
std::unique_ptr<TLumCipher> CreateIdea();
std::unique_ptr<TLumCipher> CreateRc5();
std::unique_ptr<TLumCipher> CreateRc6();
std::unique_ptr<TLumCipher> CreateCast256();
std::unique_ptr<TLumCipher> CreateTea();
std::unique_ptr<TLumCipher> CreateGost();
std::unique_ptr<TLumCipher> CreateIce(int level);  // 0 Thin-ICE, 1 ICE, 2 ICE-2

// ---- from other libraries ----
std::unique_ptr<TLumCipher> CreateMars();    // Crypto++
std::unique_ptr<TLumCipher> CreateMisty1();  // Botan

std::unique_ptr<TLumHash> CreateRipemd128();
std::unique_ptr<TLumHash> CreateTiger();
std::unique_ptr<TLumHash> CreateHaval();

// A block cipher of our own: one block at a time, the key schedule in the derived class.
class TOwnBlockCipher : public TLumCipher {
public:
    TOwnBlockCipher(const char* name, int blockBits, int maxKeyBits)
        : FName(name), FBlockBits(blockBits), FMaxKeyBits(maxKeyBits) {}

    QString Algorithm() const override { return QString::fromLatin1(FName); }
    int BlockSize() const override { return FBlockBits; }
    int MaxKeySize() const override { return FMaxKeyBits; }
    void Init(const std::uint8_t* key, int keyBits) override;
    void EncryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override;
    void DecryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override;
    void Crypt(std::uint8_t*, std::size_t) override;
    void Burn() override;

protected:
    virtual void SetKey(const std::uint8_t* key, int keyBytes) = 0;
    virtual void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const = 0;
    virtual void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const = 0;
    // The derived class's key schedule as raw memory, wiped by Burn().
    virtual void ScheduleMemory(void*& data, std::size_t& size) = 0;

private:
    const char* FName;
    int FBlockBits;
    int FMaxKeyBits;
    bool FKeyed = false;
};

// ---- modes over the block operation ----
// CFB with 8-bit feedback; `shift` is the shift register (one block, the initial vector at
// first) and runs on from call to call. A stream cipher combines the bytes with its key stream.
void Cfb8Crypt(TLumCipher& cipher, std::uint8_t* shift, std::uint8_t* data, std::size_t count, bool decrypt);
// CBC; `chain` (one block, the initial vector at first) runs on from call to call. Only the
// last call may end inside a block: those bytes are combined, unpadded, with the encryption
// of the chaining value. A stream cipher combines the bytes with its key stream.
void CbcCrypt(TLumCipher& cipher, std::uint8_t* chain, std::uint8_t* data, std::size_t count, bool decrypt);

// Overwrites memory in a way the compiler keeps.
void Wipe(void* data, std::size_t size);

// ---- byte order helpers ----
inline std::uint32_t Rol32(std::uint32_t x, unsigned n) { n &= 31; return n ? (x << n) | (x >> (32 - n)) : x; }
inline std::uint32_t Ror32(std::uint32_t x, unsigned n) { n &= 31; return n ? (x >> n) | (x << (32 - n)) : x; }
inline std::uint64_t Rol64(std::uint64_t x, unsigned n) { n &= 63; return n ? (x << n) | (x >> (64 - n)) : x; }
inline std::uint32_t LoadLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::uint32_t LoadBE32(const std::uint8_t* p)
{
    return std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[0]) << 24;
}
inline void StoreLE32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); p[2] = std::uint8_t(v >> 16); p[3] = std::uint8_t(v >> 24);
}
inline void StoreBE32(std::uint8_t* p, std::uint32_t v)
{
    p[3] = std::uint8_t(v); p[2] = std::uint8_t(v >> 8); p[1] = std::uint8_t(v >> 16); p[0] = std::uint8_t(v >> 24);
}
inline std::uint64_t LoadLE64(const std::uint8_t* p) { return std::uint64_t(LoadLE32(p)) | std::uint64_t(LoadLE32(p + 4)) << 32; }
inline void StoreLE64(std::uint8_t* p, std::uint64_t v) { StoreLE32(p, std::uint32_t(v)); StoreLE32(p + 4, std::uint32_t(v >> 32)); }

}  // namespace lumcrypt
