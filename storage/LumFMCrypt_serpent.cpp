// Serpent: 128-bit blocks as four little-endian words, 32 rounds in the bit-sliced form.
// Keys shorter than 256 bits get a single 1 bit after their last byte and zeros after it.

#include "storage/LumFMCryptAlgorithms.h"

namespace lumcrypt {

namespace {

constexpr std::uint8_t kS[8][16] = {
    {3, 8, 15, 1, 10, 6, 5, 11, 14, 13, 4, 2, 7, 0, 9, 12},
    {15, 12, 2, 7, 9, 0, 5, 10, 1, 11, 14, 8, 6, 13, 3, 4},
    {8, 6, 7, 9, 3, 12, 10, 15, 13, 1, 14, 4, 0, 11, 5, 2},
    {0, 15, 11, 8, 12, 9, 6, 3, 13, 1, 2, 4, 10, 7, 5, 14},
    {1, 15, 8, 3, 12, 0, 11, 6, 2, 5, 4, 10, 9, 14, 7, 13},
    {15, 5, 2, 11, 4, 10, 9, 12, 0, 3, 14, 8, 13, 6, 7, 1},
    {7, 2, 12, 5, 8, 4, 6, 11, 14, 9, 1, 15, 13, 3, 10, 0},
    {1, 13, 15, 0, 14, 8, 2, 11, 7, 4, 12, 10, 9, 3, 5, 6},
};

// Inverse boxes for decryption, built by swapping index and value: kS[0][0] is 3, so inverse[0][3]
// is 0. Each row of kS must hold every value from 0 to 15 once, or some entries would stay unset.
struct Tables {
    std::uint8_t inverse[8][16];
    Tables()
    {
        for (int s = 0; s < 8; ++s)
            for (int i = 0; i < 16; ++i)
                inverse[s][kS[s][i]] = std::uint8_t(i);
    }
};

const Tables& SerpentTables()
{
    static const Tables tables;
    return tables;
}

// Applies a 4-bit S-box to each bit position of the four words.
void Slice(const std::uint8_t* box, std::uint32_t* x)
{
    // Word 0 supplies the low bit of the index and word 3 the high one. With kS[0] and four zero
    // words each index is 0 and each output 3, so words 0 and 1 become all ones and the others
    // stay zero.
    std::uint32_t y[4] = {};
    for (int bit = 0; bit < 32; ++bit) {
        const unsigned in = ((x[0] >> bit) & 1) | ((x[1] >> bit) & 1) << 1 | ((x[2] >> bit) & 1) << 2 |
                            ((x[3] >> bit) & 1) << 3;
        const unsigned out = box[in];
        for (int w = 0; w < 4; ++w)
            y[w] |= std::uint32_t((out >> w) & 1) << bit;
    }
    for (int w = 0; w < 4; ++w)
        x[w] = y[w];
}

void Linear(std::uint32_t* x)
{
    x[0] = Rol32(x[0], 13);
    x[2] = Rol32(x[2], 3);
    x[1] ^= x[0] ^ x[2];
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] = Rol32(x[1], 1);
    x[3] = Rol32(x[3], 7);
    x[0] ^= x[1] ^ x[3];
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] = Rol32(x[0], 5);
    x[2] = Rol32(x[2], 22);
}

// Undoes Linear from its last step to its first; a left rotation by 32 - 22 = 10 cancels one by
// 22. The plain shifts drop bits but need no inverse, since the words they read hold the same
// values here as in Linear.
void InverseLinear(std::uint32_t* x)
{
    x[2] = Rol32(x[2], 32 - 22);
    x[0] = Rol32(x[0], 32 - 5);
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] ^= x[1] ^ x[3];
    x[3] = Rol32(x[3], 32 - 7);
    x[1] = Rol32(x[1], 32 - 1);
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] ^= x[0] ^ x[2];
    x[2] = Rol32(x[2], 32 - 3);
    x[0] = Rol32(x[0], 32 - 13);
}

class Serpent final : public TOwnBlockCipher {
public:
    Serpent() : TOwnBlockCipher("serpent", 128, 256) {}

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override
    {
        std::uint8_t full[32] = {};
        // Key bytes after the 32nd are ignored. A 16-byte key puts its marker in full[16].
        const int n = std::min(keyBytes, 32);
        memcpy(full, key, size_t(n));
        if (n < 32)
            full[n] = 1;
        std::uint32_t w[140];
        for (int i = 0; i < 8; ++i)
            w[i] = LoadLE32(full + 4 * i);
        // The first eight words are the padded key; the 132 after them make 33 round keys of four
        // words. The recurrence counts from 0 at w[8], hence i - 8.
        for (int i = 8; i < 140; ++i)
            w[i] = Rol32(w[i - 8] ^ w[i - 5] ^ w[i - 3] ^ w[i - 1] ^ 0x9E3779B9u ^ std::uint32_t(i - 8), 11);
        for (int k = 0; k < 33; ++k) {
            std::uint32_t* sub = FKeys[k];
            for (int j = 0; j < 4; ++j)
                sub[j] = w[8 + 4 * k + j];
            // The boxes run backwards: k = 0 to 3 use 3, 2, 1, 0 and k = 4 uses 7. Without the 32
            // the index would turn negative from k = 4 on.
            Slice(kS[(32 + 3 - k) % 8], sub);
        }
        Wipe(w, sizeof w);
        Wipe(full, sizeof full);
    }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t x[4] = {LoadLE32(in), LoadLE32(in + 4), LoadLE32(in + 8), LoadLE32(in + 12)};
        for (int r = 0; r < 32; ++r) {
            for (int j = 0; j < 4; ++j)
                x[j] ^= FKeys[r][j];
            Slice(kS[r % 8], x);
            // The last round skips Linear and is followed by the 33rd round key; DecryptBlock
            // skips InverseLinear for the same round.
            if (r < 31)
                Linear(x);
        }
        for (int j = 0; j < 4; ++j)
            StoreLE32(out + 4 * j, x[j] ^ FKeys[32][j]);
    }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        const Tables& t = SerpentTables();
        std::uint32_t x[4] = {LoadLE32(in), LoadLE32(in + 4), LoadLE32(in + 8), LoadLE32(in + 12)};
        for (int j = 0; j < 4; ++j)
            x[j] ^= FKeys[32][j];
        for (int r = 31; r >= 0; --r) {
            if (r < 31)
                InverseLinear(x);
            Slice(t.inverse[r % 8], x);
            for (int j = 0; j < 4; ++j)
                x[j] ^= FKeys[r][j];
        }
        for (int j = 0; j < 4; ++j)
            StoreLE32(out + 4 * j, x[j]);
    }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = FKeys; size = sizeof FKeys; }

private:
    std::uint32_t FKeys[33][4] = {};
};

}  // namespace

std::unique_ptr<TLumCipher> CreateSerpent() { return std::make_unique<Serpent>(); }

}  // namespace lumcrypt
