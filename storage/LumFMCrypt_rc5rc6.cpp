// RC5-32/12 (64-bit blocks) and RC6-32/20 (128-bit blocks): little-endian words, keys of
// any byte length up to 255 bytes, the common key expansion with the odd constants of e
// and the golden ratio.

#include "storage/LumFMCryptAlgorithms.h"

#include <vector>

namespace lumcrypt {

namespace {

constexpr std::uint32_t kP32 = 0xB7E15163;
constexpr std::uint32_t kQ32 = 0x9E3779B9;

// Fills S with t round-key words; RC5 asks for 26 and RC6 for 44, and S must have room for them.
// An empty key is allowed: c is then 1 and L holds one zero word.
void ExpandKey(const std::uint8_t* key, int keyBytes, std::uint32_t* S, int t)
{
    const int c = std::max(1, (keyBytes + 3) / 4);
    std::vector<std::uint32_t> L(size_t(c), 0);
    // Going from the last byte down leaves byte 0 in the low bits of L[0]. Key bytes 01 02 03 04
    // 05 give c = 2, L[0] = 0x04030201 and L[1] = 0x05.
    for (int i = keyBytes - 1; i >= 0; --i)
        L[size_t(i / 4)] = (L[size_t(i / 4)] << 8) + key[i];
    S[0] = kP32;
    for (int i = 1; i < t; ++i)
        S[i] = S[i - 1] + kQ32;
    std::uint32_t A = 0, B = 0;
    // The longer array is passed over three times while the shorter one wraps round more often. A
    // 16-byte RC5 key has t = 26 and c = 4, so 78 steps run.
    for (int k = 0, i = 0, j = 0; k < 3 * std::max(t, c); ++k) {
        A = S[i] = Rol32(S[i] + A + B, 3);
        // The whole sum A + B is the rotation count, so this relies on Rol32 taking it modulo 32.
        B = L[size_t(j)] = Rol32(L[size_t(j)] + A + B, A + B);
        i = (i + 1) % t;
        j = (j + 1) % c;
    }
    Wipe(L.data(), L.size() * sizeof(std::uint32_t));
}

class Rc5 final : public TOwnBlockCipher {
public:
    static constexpr int kRounds = 12;
    Rc5() : TOwnBlockCipher("rc5", 64, 2048) {}

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override { ExpandKey(key, keyBytes, FS, 2 * kRounds + 2); }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t A = LoadLE32(in) + FS[0], B = LoadLE32(in + 4) + FS[1];
        for (int i = 1; i <= kRounds; ++i) {
            A = Rol32(A ^ B, B) + FS[2 * i];
            B = Rol32(B ^ A, A) + FS[2 * i + 1];
        }
        StoreLE32(out, A);
        StoreLE32(out + 4, B);
    }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t A = LoadLE32(in), B = LoadLE32(in + 4);
        for (int i = kRounds; i >= 1; --i) {
            // B is undone first: it was changed last, and the A still held here is the value that
            // set its rotation.
            B = Ror32(B - FS[2 * i + 1], A) ^ A;
            A = Ror32(A - FS[2 * i], B) ^ B;
        }
        StoreLE32(out, A - FS[0]);
        StoreLE32(out + 4, B - FS[1]);
    }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = FS; size = sizeof FS; }

private:
    std::uint32_t FS[2 * kRounds + 2] = {};
};

class Rc6 final : public TOwnBlockCipher {
public:
    static constexpr int kRounds = 20;
    Rc6() : TOwnBlockCipher("rc6", 128, 2048) {}

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override { ExpandKey(key, keyBytes, FS, 2 * kRounds + 4); }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t A = LoadLE32(in), B = LoadLE32(in + 4), C = LoadLE32(in + 8), D = LoadLE32(in + 12);
        B += FS[0];
        D += FS[1];
        for (int i = 1; i <= kRounds; ++i) {
            // The product wraps modulo 2^32. B = 1 gives 3, which the rotation turns into 96.
            const std::uint32_t t = Rol32(B * (2 * B + 1), 5);
            const std::uint32_t u = Rol32(D * (2 * D + 1), 5);
            A = Rol32(A ^ t, u) + FS[2 * i];
            C = Rol32(C ^ u, t) + FS[2 * i + 1];
            const std::uint32_t a = A;
            A = B; B = C; C = D; D = a;
        }
        A += FS[2 * kRounds + 2];
        C += FS[2 * kRounds + 3];
        StoreLE32(out, A); StoreLE32(out + 4, B); StoreLE32(out + 8, C); StoreLE32(out + 12, D);
    }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t A = LoadLE32(in), B = LoadLE32(in + 4), C = LoadLE32(in + 8), D = LoadLE32(in + 12);
        C -= FS[2 * kRounds + 3];
        A -= FS[2 * kRounds + 2];
        for (int i = kRounds; i >= 1; --i) {
            // Encryption moves the words at the end of a round, so decryption moves them back
            // first. B and D then hold what they held when t and u were computed, and the same two
            // values come out.
            const std::uint32_t d = D;
            D = C; C = B; B = A; A = d;
            const std::uint32_t u = Rol32(D * (2 * D + 1), 5);
            const std::uint32_t t = Rol32(B * (2 * B + 1), 5);
            C = Ror32(C - FS[2 * i + 1], t) ^ u;
            A = Ror32(A - FS[2 * i], u) ^ t;
        }
        D -= FS[1];
        B -= FS[0];
        StoreLE32(out, A); StoreLE32(out + 4, B); StoreLE32(out + 8, C); StoreLE32(out + 12, D);
    }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = FS; size = sizeof FS; }

private:
    // Words 0 and 1 are added before the rounds, 2 to 41 serve the rounds in pairs, and 42 and 43
    // are added after them.
    std::uint32_t FS[2 * kRounds + 4] = {};
};

}  // namespace

std::unique_ptr<TLumCipher> CreateRc5() { return std::make_unique<Rc5>(); }
std::unique_ptr<TLumCipher> CreateRc6() { return std::make_unique<Rc6>(); }

}  // namespace lumcrypt
