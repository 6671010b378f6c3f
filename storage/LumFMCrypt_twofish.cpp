// Twofish: 128-bit blocks as four little-endian words, 16 rounds. Keys shorter than 128, 192
// or 256 bits are padded with zero bytes to the next of those lengths.

#include "storage/LumFMCryptAlgorithms.h"

namespace lumcrypt {

namespace {

constexpr std::uint8_t kQ0T[4][16] = {
    {0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
    {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
    {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
    {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA},
};
constexpr std::uint8_t kQ1T[4][16] = {
    {0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
    {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
    {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
    {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA},
};
constexpr std::uint8_t kMds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};
constexpr std::uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

// Multiplies a and b as polynomials over GF(2), reduced by poly, one bit of b at a time. poly
// includes the bit for x^8, so the XOR also clears bit 8 and x stays below 256. With poly 0x169,
// 0x80 times 2 shifts to 0x100 and folds to 0x69.
std::uint8_t GfMul(std::uint8_t a, std::uint8_t b, unsigned poly)
{
    unsigned x = a, r = 0;
    for (; b; b >>= 1) {
        if (b & 1)
            r ^= x;
        x <<= 1;
        if (x & 0x100)
            x ^= poly;
    }
    return std::uint8_t(r);
}

// Rotates a 4-bit value right, so 1 becomes 8. x must be below 16, since a higher bit would be
// shifted into the result.
std::uint8_t Ror4(std::uint8_t x) { return std::uint8_t(((x >> 1) | (x << 3)) & 15); }

struct Tables {
    std::uint8_t q[2][256];
    std::uint32_t mds[4][256];  // column j of the MDS matrix times a byte
    Tables()
    {
        for (int p = 0; p < 2; ++p) {
            const auto& t = p ? kQ1T : kQ0T;
            for (int x = 0; x < 256; ++x) {
                // The byte is split into halves that are mixed and substituted twice. For p = 0
                // and x = 0 the first pass gives a = 8 and b = 0xE, the second a1 = 6 and b1 =
                // 0xF, and the entry is 0xA9.
                std::uint8_t a = std::uint8_t(x >> 4), b = std::uint8_t(x & 15);
                std::uint8_t a1 = a ^ b, b1 = std::uint8_t(a ^ Ror4(b) ^ ((8 * a) & 15));
                a = t[0][a1];
                b = t[1][b1];
                a1 = a ^ b;
                b1 = std::uint8_t(a ^ Ror4(b) ^ ((8 * a) & 15));
                q[p][x] = std::uint8_t(t[3][b1] << 4 | t[2][a1]);
            }
        }
        for (int j = 0; j < 4; ++j)
            for (int y = 0; y < 256; ++y) {
                // Row 0 lands in the low byte: for j = 0 and y = 1 the word is 0xEFEF5B01. H can
                // then replace the matrix product by four lookups joined with XOR.
                std::uint32_t z = 0;
                for (int i = 0; i < 4; ++i)
                    z |= std::uint32_t(GfMul(kMds[i][j], std::uint8_t(y), 0x169)) << (8 * i);
                mds[j][y] = z;
            }
    }
};

const Tables& TwofishTables()
{
    static const Tables tables;
    return tables;
}

// Mixes the bytes of X with k words of L, from L[k - 1] down to L[0], then combines them through
// the MDS tables. k must be 2, 3 or 4 and L must hold that many words. SetKey passes key words to
// make subkeys; the rounds pass FS.
std::uint32_t H(std::uint32_t X, const std::uint32_t* L, int k)
{
    const Tables& t = TwofishTables();
    const auto* q0 = t.q[0];
    const auto* q1 = t.q[1];
    const auto byte = [](std::uint32_t w, int i) { return std::uint8_t(w >> (8 * i)); };
    std::uint8_t y0 = byte(X, 0), y1 = byte(X, 1), y2 = byte(X, 2), y3 = byte(X, 3);
    if (k == 4) {
        y0 = q1[y0] ^ byte(L[3], 0);
        y1 = q0[y1] ^ byte(L[3], 1);
        y2 = q0[y2] ^ byte(L[3], 2);
        y3 = q1[y3] ^ byte(L[3], 3);
    }
    if (k >= 3) {
        y0 = q1[y0] ^ byte(L[2], 0);
        y1 = q1[y1] ^ byte(L[2], 1);
        y2 = q0[y2] ^ byte(L[2], 2);
        y3 = q0[y3] ^ byte(L[2], 3);
    }
    y0 = q1[q0[q0[y0] ^ byte(L[1], 0)] ^ byte(L[0], 0)];
    y1 = q0[q0[q1[y1] ^ byte(L[1], 1)] ^ byte(L[0], 1)];
    y2 = q1[q1[q0[y2] ^ byte(L[1], 2)] ^ byte(L[0], 2)];
    y3 = q0[q1[q1[y3] ^ byte(L[1], 3)] ^ byte(L[0], 3)];
    return t.mds[0][y0] ^ t.mds[1][y1] ^ t.mds[2][y2] ^ t.mds[3][y3];
}

class Twofish final : public TOwnBlockCipher {
public:
    Twofish() : TOwnBlockCipher("twofish", 128, 256) {}

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override
    {
        // A 20-byte key counts as 24 bytes with four zeros at the end, so FK is 3. Bytes past the
        // 32nd are ignored.
        const int n = keyBytes <= 16 ? 16 : keyBytes <= 24 ? 24 : 32;
        std::uint8_t full[32] = {};
        memcpy(full, key, size_t(std::min(keyBytes, 32)));
        FK = n / 8;
        std::uint32_t even[4] = {}, odd[4] = {};
        for (int i = 0; i < FK; ++i) {
            even[i] = LoadLE32(full + 8 * i);
            odd[i] = LoadLE32(full + 8 * i + 4);
            std::uint32_t s = 0;
            for (int r = 0; r < 4; ++r) {
                std::uint8_t v = 0;
                for (int c = 0; c < 8; ++c)
                    v ^= GfMul(kRs[r][c], full[8 * i + c], 0x14D);
                s |= std::uint32_t(v) << (8 * r);
            }
            // The order is reversed: with a 16-byte key the first eight bytes give FS[1] and the
            // last eight FS[0].
            FS[FK - 1 - i] = s;
        }
        for (int i = 0; i < 20; ++i) {
            // The multiplication copies the counter into all four bytes, so i = 1 gives 0x02020202
            // here and 0x03030303 for B. Subkeys 0 to 3 are for the input, 4 to 7 for the output
            // and 8 to 39 for the rounds, two each.
            const std::uint32_t A = H(std::uint32_t(2 * i) * 0x01010101u, even, FK);
            const std::uint32_t B = Rol32(H(std::uint32_t(2 * i + 1) * 0x01010101u, odd, FK), 8);
            FKeys[2 * i] = A + B;
            FKeys[2 * i + 1] = Rol32(A + 2 * B, 9);
        }
        Wipe(even, sizeof even);
        Wipe(odd, sizeof odd);
        Wipe(full, sizeof full);
    }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t R[4];
        for (int i = 0; i < 4; ++i)
            R[i] = LoadLE32(in + 4 * i) ^ FKeys[i];
        for (int r = 0; r < 16; ++r) {
            const std::uint32_t T0 = H(R[0], FS, FK), T1 = H(Rol32(R[1], 8), FS, FK);
            const std::uint32_t F0 = T0 + T1 + FKeys[2 * r + 8], F1 = T0 + 2 * T1 + FKeys[2 * r + 9];
            const std::uint32_t r2 = Ror32(R[2] ^ F0, 1), r3 = Rol32(R[3], 1) ^ F1;
            R[2] = R[0];
            R[3] = R[1];
            R[0] = r2;
            R[1] = r3;
        }
        // Each round exchanges the halves, the last one too; the index (i + 2) % 4 takes that
        // final exchange back.
        for (int i = 0; i < 4; ++i)
            StoreLE32(out + 4 * i, R[(i + 2) % 4] ^ FKeys[i + 4]);
    }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t R[4];
        for (int i = 0; i < 4; ++i)
            R[(i + 2) % 4] = LoadLE32(in + 4 * i) ^ FKeys[i + 4];
        for (int r = 15; r >= 0; --r) {
            // An encryption round passes R[0] and R[1] unchanged into R[2] and R[3]. Moving them
            // back gives H its old inputs, so F0 and F1 come out the same.
            const std::uint32_t r2 = R[0], r3 = R[1];
            R[0] = R[2];
            R[1] = R[3];
            const std::uint32_t T0 = H(R[0], FS, FK), T1 = H(Rol32(R[1], 8), FS, FK);
            const std::uint32_t F0 = T0 + T1 + FKeys[2 * r + 8], F1 = T0 + 2 * T1 + FKeys[2 * r + 9];
            R[2] = Rol32(r2, 1) ^ F0;
            R[3] = Ror32(r3 ^ F1, 1);
        }
        for (int i = 0; i < 4; ++i)
            StoreLE32(out + 4 * i, R[i] ^ FKeys[i]);
    }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = &FMemory; size = sizeof FMemory; }

private:
    // One block holds both arrays so that ScheduleMemory can report all 176 bytes with one
    // address; sizeof on the pointers below would give only a pointer's size.
    struct {
        std::uint32_t keys[40];
        std::uint32_t s[4];
    } FMemory = {};
    // Both pointers lead into this same object, so a member-wise copy would go on using the
    // source's arrays.
    std::uint32_t* const FKeys = FMemory.keys;
    std::uint32_t* const FS = FMemory.s;
    int FK = 2;
};

}  // namespace

std::unique_ptr<TLumCipher> CreateTwofish() { return std::make_unique<Twofish>(); }

}  // namespace lumcrypt
