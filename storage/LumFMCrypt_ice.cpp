// The ICE family: Thin-ICE (8 rounds, 64-bit key), ICE (16 rounds, 64-bit key) and ICE-2
// (32 rounds, 128-bit key). 64-bit blocks as two big-endian words; the S-boxes are computed
// from their defining Galois-field exponentiation once.

#include "storage/LumFMCryptAlgorithms.h"

namespace lumcrypt {

namespace {

// Each modulus has bit 8 as its highest bit, so the XOR in GfMult brings a doubled value of 256 or
// more back under 256.
constexpr unsigned kSMod[4][4] = {{333, 313, 505, 369}, {379, 375, 319, 391}, {361, 445, 451, 397}, {397, 425, 395, 505}};
constexpr unsigned kSXor[4][4] = {{0x83, 0x85, 0x9b, 0xcd}, {0xcc, 0xa7, 0xad, 0x41}, {0x4b, 0x2e, 0xd4, 0x33}, {0xea, 0xcb, 0x2e, 0x04}};
// Entry i is the output bit for input bit i. The 32 entries are distinct single bits, so no two
// inputs land on the same output.
constexpr std::uint32_t kPBox[32] = {
    0x00000001, 0x00000080, 0x00000400, 0x00002000, 0x00080000, 0x00200000, 0x01000000, 0x40000000,
    0x00000008, 0x00000020, 0x00000100, 0x00004000, 0x00010000, 0x00800000, 0x04000000, 0x20000000,
    0x00000004, 0x00000010, 0x00000200, 0x00008000, 0x00020000, 0x00400000, 0x08000000, 0x10000000,
    0x00000002, 0x00000040, 0x00000800, 0x00001000, 0x00040000, 0x00100000, 0x02000000, 0x80000000};
constexpr int kKeyRot[16] = {0, 1, 2, 3, 2, 1, 3, 0, 1, 3, 2, 0, 3, 1, 0, 2};

// Shift-and-XOR multiplication that reduces a after each doubling; a must start below 256. With a
// = 0x80, b = 2 and m = 333 (0x14d), doubling gives 0x100, which reduces to 0x4d, the result.
unsigned GfMult(unsigned a, unsigned b, unsigned m)
{
    unsigned r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        a <<= 1;
        b >>= 1;
        if (a >= 256)
            a ^= m;
    }
    return r;
}

unsigned GfExp7(unsigned b, unsigned m)
{
    if (b == 0)
        return 0;
    // Four multiplications reach the seventh power: b^2, b^3, b^6, then b^7.
    unsigned x = GfMult(b, b, m);
    x = GfMult(b, x, m);
    x = GfMult(x, x, m);
    return GfMult(b, x, m);
}

std::uint32_t Permute(std::uint32_t x)
{
    std::uint32_t r = 0;
    for (int i = 0; x; ++i, x >>= 1)
        if (x & 1)
            r |= kPBox[i];
    return r;
}

struct Tables {
    std::uint32_t sbox[4][1024];
    Tables()
    {
        for (unsigned i = 0; i < 1024; ++i) {
            // The row comes from the outer bits 9 and 0 of the index, the column from the eight
            // between them. Index 0x201 gives row 3, column 0.
            const unsigned col = (i >> 1) & 0xff;
            const unsigned row = (i & 1) | ((i & 0x200) >> 8);
            // Each box fills its own byte before the permutation, so entries of different boxes
            // never share a bit and F can join them with OR.
            for (int s = 0; s < 4; ++s)
                sbox[s][i] = Permute(std::uint32_t(GfExp7(col ^ kSXor[s][row], kSMod[s][row])) << (24 - 8 * s));
        }
    }
};

const Tables& IceTables()
{
    static const Tables tables;
    return tables;
}

class Ice final : public TOwnBlockCipher {
public:
    explicit Ice(int level)
        : TOwnBlockCipher(level == 0 ? "thinice" : level == 1 ? "ice" : "ice2", 64, level == 2 ? 128 : 64),
          FSize(level < 1 ? 1 : level), FRounds(level < 1 ? 8 : 16 * level)
    {
    }

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override
    {
        std::uint8_t full[16] = {};
        memcpy(full, key, size_t(std::min(keyBytes, 8 * FSize)));
        std::uint16_t kb[4];
        for (int i = 0; i < FSize; ++i) {
            // The words are stored in reverse: kb[3] takes the first two key bytes.
            for (int j = 0; j < 4; ++j)
                kb[3 - j] = std::uint16_t(full[i * 8 + j * 2] << 8 | full[i * 8 + j * 2 + 1]);
            Build(kb, i * 8, kKeyRot);
            // This call continues from the state the first one left in kb, so their order matters.
            // For ICE-2 the first key half fills rounds 0-7 and 24-31, the second 8-15 and 16-23.
            if (FRounds > 8)
                Build(kb, FRounds - 8 - i * 8, kKeyRot + 8);
        }
        Wipe(kb, sizeof kb);
        Wipe(full, sizeof full);
    }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t l = LoadBE32(in), r = LoadBE32(in + 4);
        for (int i = 0; i < FRounds; i += 2) {
            l ^= F(r, FKeys[i]);
            r ^= F(l, FKeys[i + 1]);
        }
        // The halves go out swapped, which lets DecryptBlock run the same steps with the sub-keys
        // in reverse order.
        StoreBE32(out, r);
        StoreBE32(out + 4, l);
    }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t l = LoadBE32(in), r = LoadBE32(in + 4);
        for (int i = FRounds - 1; i > 0; i -= 2) {
            l ^= F(r, FKeys[i]);
            r ^= F(l, FKeys[i - 1]);
        }
        StoreBE32(out, r);
        StoreBE32(out + 4, l);
    }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = FKeys; size = sizeof FKeys; }

private:
    // Draws 60 bits per round, one from each of the four words in turn, and deals them out four at
    // a time, so each sub-key word ends up with exactly 20 bits. F relies on that width to stay
    // inside the tables.
    void Build(std::uint16_t* kb, int n, const int* keyrot)
    {
        for (int i = 0; i < 8; ++i) {
            const int kr = keyrot[i];
            std::uint32_t* sk = FKeys[n + i];
            sk[0] = sk[1] = sk[2] = 0;
            for (int j = 0; j < 15; ++j) {
                std::uint32_t& current = sk[j % 3];
                for (int k = 0; k < 4; ++k) {
                    std::uint16_t& word = kb[(kr + k) & 3];
                    const unsigned bit = word & 1;
                    current = (current << 1) | bit;
                    // The bit just used goes back in at the top, inverted, so kb changes with
                    // every draw.
                    word = std::uint16_t((word >> 1) | ((bit ^ 1) << 15));
                }
            }
        }
    }

    static std::uint32_t F(std::uint32_t p, const std::uint32_t* sk)
    {
        const Tables& t = IceTables();
        // Expands 32 bits to two 20-bit halves made of four overlapping 10-bit groups: tl holds
        // bits 24-31 with 0-1, then 16-25; tr holds bits 8-17, then 0-9.
        const std::uint32_t tl = ((p >> 16) & 0x3ff) | (((p >> 14) | (p << 18)) & 0xffc00);
        const std::uint32_t tr = (p & 0x3ff) | ((p << 2) & 0xffc00);
        // Swaps the bits of tl and tr wherever sk[2] has a one. With sk[2] = 0 the halves stay
        // put; with 0xfffff they trade places completely.
        std::uint32_t al = sk[2] & (tl ^ tr);
        std::uint32_t ar = al ^ tr;
        al ^= tl;
        al ^= sk[0];
        ar ^= sk[1];
        return t.sbox[0][al >> 10] | t.sbox[1][al & 0x3ff] | t.sbox[2][ar >> 10] | t.sbox[3][ar & 0x3ff];
    }

    int FSize;
    int FRounds;
    std::uint32_t FKeys[32][3] = {};
};

}  // namespace

std::unique_ptr<TLumCipher> CreateIce(int level) { return std::make_unique<Ice>(level); }

}  // namespace lumcrypt
