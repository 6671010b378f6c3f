// GOST 28147-89 in the form of its 2015 revision: the fixed S-boxes of that revision, the
// 256-bit key as eight big-endian words, the block as a big-endian 64-bit number whose high
// half enters the rounds first. Shorter keys are padded with zero bytes.

#include "storage/LumFMCryptAlgorithms.h"

namespace lumcrypt {

namespace {

// Runs a 32-round Feistel network over a 64-bit block, with eight key words and eight 4-bit
// substitutions. SetKey fills FKey, the sole state, and both block methods read it through G, so a
// key must be set before a block is processed. Encryption and decryption share the same round and
// differ just in the order in which they take the key words.
constexpr std::uint8_t kPi[8][16] = {
    {12, 4, 6, 2, 10, 5, 11, 9, 14, 8, 13, 7, 0, 3, 15, 1},
    {6, 8, 2, 3, 9, 10, 5, 12, 1, 14, 4, 7, 11, 13, 0, 15},
    {11, 3, 5, 8, 2, 15, 10, 13, 14, 1, 7, 4, 12, 9, 6, 0},
    {12, 8, 2, 1, 13, 4, 15, 6, 7, 0, 10, 5, 3, 14, 9, 11},
    {7, 15, 5, 10, 8, 1, 6, 13, 0, 9, 3, 14, 11, 4, 2, 12},
    {5, 13, 15, 6, 9, 2, 12, 10, 11, 7, 8, 1, 4, 3, 14, 0},
    {8, 14, 2, 5, 6, 9, 1, 12, 15, 4, 11, 0, 13, 10, 3, 7},
    {1, 7, 14, 13, 0, 5, 8, 3, 4, 15, 10, 6, 9, 12, 11, 2},
};

// The sum wraps modulo 2^32; row i replaces nibble i, counted from the lowest. A sum of 0 becomes
// 0x1857CB6C, then 0xBE5B60C2 after the rotation.
std::uint32_t G(std::uint32_t a, std::uint32_t k)
{
    const std::uint32_t x = a + k;
    std::uint32_t y = 0;
    for (int i = 0; i < 8; ++i)
        y |= std::uint32_t(kPi[i][(x >> (4 * i)) & 15]) << (4 * i);
    return Rol32(y, 11);
}

class Gost final : public TOwnBlockCipher {
public:
    Gost() : TOwnBlockCipher("gost", 64, 256) {}

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override
    {
        std::uint8_t full[32] = {};
        memcpy(full, key, size_t(std::min(keyBytes, 32)));
        for (int i = 0; i < 8; ++i)
            FKey[i] = LoadBE32(full + 4 * i);
        // The stack copy holds the key itself, so it is wiped before returning.
        Wipe(full, sizeof full);
    }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t a1 = LoadBE32(in), a0 = LoadBE32(in + 4);
        for (int i = 0; i < 32; ++i) {
            // Words 0..7 run three times, then once backwards: i = 24 takes word 7, i = 31 word 0.
            const std::uint32_t k = FKey[i < 24 ? i % 8 : 7 - i % 8];
            const std::uint32_t t = a0;
            a0 = G(a0, k) ^ a1;
            a1 = t;
        }
        // Storing a0 first undoes the swap of the last round, which decryption relies on.
        StoreBE32(out, a0);
        StoreBE32(out + 4, a1);
    }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t a1 = LoadBE32(in), a0 = LoadBE32(in + 4);
        for (int i = 0; i < 32; ++i) {
            // The exact reverse of the encryption order: 0..7 once, then 7..0 three times.
            const std::uint32_t k = FKey[i < 8 ? i : 7 - i % 8];
            const std::uint32_t t = a0;
            a0 = G(a0, k) ^ a1;
            a1 = t;
        }
        StoreBE32(out, a0);
        StoreBE32(out + 4, a1);
    }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = FKey; size = sizeof FKey; }

private:
    std::uint32_t FKey[8] = {};
};

}  // namespace

std::unique_ptr<TLumCipher> CreateGost() { return std::make_unique<Gost>(); }

}  // namespace lumcrypt
