// IDEA: 64-bit blocks of four big-endian 16-bit words, a 128-bit key, 8 rounds.

#include "storage/LumFMCryptAlgorithms.h"

namespace lumcrypt {

namespace {

// Multiplication modulo 2^16 + 1, where 0 stands for 2^16.
std::uint16_t Mul(std::uint16_t a, std::uint16_t b)
{
    const std::uint32_t x = a ? a : 0x10000u;
    const std::uint32_t y = b ? b : 0x10000u;
    return std::uint16_t((std::uint64_t(x) * y % 0x10001u) & 0xFFFF);
}

std::uint16_t MulInverse(std::uint16_t a)
{
    // a^(p-2) mod p, p = 65537 prime; 0 (2^16 = -1) is its own inverse.
    std::uint64_t base = a ? a : 0x10000u, result = 1;
    // Square-and-multiply over the exponent 65535. For a = 2 the result is 32769, since 2 * 32769
    // = 65538, which is 1 modulo 65537.
    for (std::uint32_t e = 0x10001u - 2; e; e >>= 1) {
        if (e & 1)
            result = result * base % 0x10001u;
        base = base * base % 0x10001u;
    }
    return std::uint16_t(result & 0xFFFF);
}

class Idea final : public TOwnBlockCipher {
public:
    Idea() : TOwnBlockCipher("idea", 64, 128) {}

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override
    {
        // A shorter key is filled up with zero bytes, and bytes past the sixteenth are ignored.
        std::uint8_t full[16] = {};
        memcpy(full, key, size_t(std::min(keyBytes, 16)));
        // The 52 sub-keys are consecutive 16-bit pieces of the key rotated left by 25 bits
        // after every eight.
        for (int i = 0; i < 52; ++i) {
            // The rotation is done by moving the start position instead of the key. Sub-key 9
            // starts at bit 25 + 16 = 41; sub-key 14 starts at bit 121 and wraps round to bit 8.
            const int bit = (i / 8 * 25 + i % 8 * 16) % 128;
            std::uint32_t v = 0;
            for (int b = 0; b < 16; ++b) {
                const int at = (bit + b) % 128;
                v = v << 1 | ((full[at / 8] >> (7 - at % 8)) & 1);
            }
            FEnc[i] = std::uint16_t(v);
        }
        Wipe(full, sizeof full);
        const auto neg = [](std::uint16_t v) { return std::uint16_t(-v & 0xFFFF); };
        // The decryption keys undo encryption from its end, so the inverted output step comes
        // first. Multiplied words need multiplicative inverses, added words negated ones.
        FDec[0] = MulInverse(FEnc[48]);
        FDec[1] = neg(FEnc[49]);
        FDec[2] = neg(FEnc[50]);
        FDec[3] = MulInverse(FEnc[51]);
        for (int r = 1; r < 8; ++r) {
            // Round r undoes the step that used the sub-keys from e on. For r = 1, e is 42:
            // entries 4 and 5 copy sub-keys 46 and 47, and entries 6 to 9 come from 42, 44, 43 and
            // 45.
            const int e = 6 * (8 - r);
            FDec[6 * r - 2] = FEnc[e + 4];
            FDec[6 * r - 1] = FEnc[e + 5];
            FDec[6 * r + 0] = MulInverse(FEnc[e]);
            // The two additive keys trade places here because Process swaps the middle words
            // between rounds. The first and last groups keep their order, as no swap lies there.
            FDec[6 * r + 1] = neg(FEnc[e + 2]);
            FDec[6 * r + 2] = neg(FEnc[e + 1]);
            FDec[6 * r + 3] = MulInverse(FEnc[e + 3]);
        }
        FDec[46] = FEnc[4];
        FDec[47] = FEnc[5];
        FDec[48] = MulInverse(FEnc[0]);
        FDec[49] = neg(FEnc[1]);
        FDec[50] = neg(FEnc[2]);
        FDec[51] = MulInverse(FEnc[3]);
    }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override { Process(FEnc, in, out); }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override { Process(FDec, in, out); }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = FEnc; size = sizeof FEnc + sizeof FDec; }

private:
    static void Process(const std::uint16_t* z, const std::uint8_t* in, std::uint8_t* out)
    {
        std::uint16_t x1 = std::uint16_t(in[0] << 8 | in[1]), x2 = std::uint16_t(in[2] << 8 | in[3]);
        std::uint16_t x3 = std::uint16_t(in[4] << 8 | in[5]), x4 = std::uint16_t(in[6] << 8 | in[7]);
        for (int r = 0; r < 8; ++r, z += 6) {
            x1 = Mul(x1, z[0]);
            x2 = std::uint16_t(x2 + z[1]);
            x3 = std::uint16_t(x3 + z[2]);
            x4 = Mul(x4, z[3]);
            // The later XORs put b into both x1 and x3, and c into both x2 and x4, so x1 ^ x3 and
            // x2 ^ x4 survive the round. Decryption can therefore recompute the same a and b from
            // plain copies of z[4] and z[5].
            const std::uint16_t a = Mul(x1 ^ x3, z[4]);
            const std::uint16_t b = Mul(std::uint16_t((x2 ^ x4) + a), z[5]);
            const std::uint16_t c = std::uint16_t(a + b);
            x1 ^= b;
            x4 ^= c;
            const std::uint16_t t = x2 ^ c;
            x2 = x3 ^ b;
            x3 = t;
        }
        // By now z points at the last four of the 52 sub-keys. Taking x3 before x2 cancels the
        // swap made by the eighth round.
        const std::uint16_t y[4] = {Mul(x1, z[0]), std::uint16_t(x3 + z[1]), std::uint16_t(x2 + z[2]), Mul(x4, z[3])};
        for (int i = 0; i < 4; ++i) {
            out[2 * i] = std::uint8_t(y[i] >> 8);
            out[2 * i + 1] = std::uint8_t(y[i]);
        }
    }

    // Kept together so that one wipe covers both.
    std::uint16_t FEnc[52] = {};
    std::uint16_t FDec[52] = {};
};

}  // namespace

std::unique_ptr<TLumCipher> CreateIdea() { return std::make_unique<Idea>(); }

}  // namespace lumcrypt
