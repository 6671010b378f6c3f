// TEA: 64-bit blocks as two big-endian words, a 128-bit key, 32 cycles.

#include "storage/LumFMCryptAlgorithms.h"

namespace lumcrypt {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

class Tea final : public TOwnBlockCipher {
public:
    Tea() : TOwnBlockCipher("tea", 64, 128) {}

protected:
    void SetKey(const std::uint8_t* key, int keyBytes) override
    {
        // Short keys are filled up with zeros and bytes past the 16th are ignored: 01 02 03 04 05
        // gives the words 0x01020304, 0x05000000 and two zeros.
        std::uint8_t full[16] = {};
        memcpy(full, key, size_t(std::min(keyBytes, 16)));
        for (int i = 0; i < 4; ++i)
            FKey[i] = LoadBE32(full + 4 * i);
        Wipe(full, sizeof full);
    }
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        std::uint32_t v0 = LoadBE32(in), v1 = LoadBE32(in + 4), sum = 0;
        for (int i = 0; i < 32; ++i) {
            sum += kDelta;
            v0 += ((v1 << 4) + FKey[0]) ^ (v1 + sum) ^ ((v1 >> 5) + FKey[1]);
            // This line must use the v0 just updated, because DecryptBlock undoes the two lines in
            // the opposite order.
            v1 += ((v0 << 4) + FKey[2]) ^ (v0 + sum) ^ ((v0 >> 5) + FKey[3]);
        }
        StoreBE32(out, v0);
        StoreBE32(out + 4, v1);
    }
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const override
    {
        // Starts at the sum encryption ends with, 0xC6EF3720 after wrapping modulo 2^32. It is
        // lowered only after both words are restored, since both lines of a cycle use the same
        // sum.
        std::uint32_t v0 = LoadBE32(in), v1 = LoadBE32(in + 4), sum = kDelta * 32;
        for (int i = 0; i < 32; ++i) {
            v1 -= ((v0 << 4) + FKey[2]) ^ (v0 + sum) ^ ((v0 >> 5) + FKey[3]);
            v0 -= ((v1 << 4) + FKey[0]) ^ (v1 + sum) ^ ((v1 >> 5) + FKey[1]);
            sum -= kDelta;
        }
        StoreBE32(out, v0);
        StoreBE32(out + 4, v1);
    }
    void ScheduleMemory(void*& data, std::size_t& size) override { data = FKey; size = sizeof FKey; }

private:
    std::uint32_t FKey[4] = {};
};

}  // namespace

std::unique_ptr<TLumCipher> CreateTea() { return std::make_unique<Tea>(); }

}  // namespace lumcrypt
