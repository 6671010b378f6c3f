// MISTY1 from Botan: 64-bit blocks and a key of exactly 128 bits. A key of any other length
// is refused rather than padded or cut, since the cipher has no rule for one.

#include "storage/LumFMCryptAlgorithms.h"

#include <botan/block_cipher.h>

namespace lumcrypt {

namespace {

constexpr int kKeyBits = 128;

class Misty1 final : public TLumCipher {
public:
    Misty1() : FCipher(Botan::BlockCipher::create("MISTY1"))
    {
        if (!FCipher)
            throw ELumCryptoError(QStringLiteral("The cryptographic library cannot provide MISTY1"));
    }
    ~Misty1() override { Burn(); }

    QString Algorithm() const override { return QStringLiteral("misty1"); }
    int BlockSize() const override { return 64; }
    int MaxKeySize() const override { return kKeyBits; }

    void Init(const std::uint8_t* key, int keyBits) override
    {
        Burn();
        if (keyBits != kKeyBits)
            throw ELumCryptoError(
                QStringLiteral("MISTY1 takes a key of exactly %1 bits, not %2 bits").arg(kKeyBits).arg(keyBits));
        FCipher->set_key(key, size_t(kKeyBits / 8));
        FKeyed = true;
    }

    void EncryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override
    {
        CheckKeyed();
        FCipher->encrypt_n(in, out, blocks);
    }
    void DecryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override
    {
        CheckKeyed();
        FCipher->decrypt_n(in, out, blocks);
    }
    void Crypt(std::uint8_t*, std::size_t) override { throw ELumCryptoError(QStringLiteral("misty1 is a block cipher")); }

    // The library zeroes its key schedule when cleared.
    void Burn() override
    {
        FCipher->clear();
        FKeyed = false;
    }

private:
    void CheckKeyed() const
    {
        if (!FKeyed)
            throw ELumCryptoError(QStringLiteral("Cipher misty1 used without a key"));
    }

    std::unique_ptr<Botan::BlockCipher> FCipher;
    bool FKeyed = false;
};

}  // namespace

std::unique_ptr<TLumCipher> CreateMisty1()
{
    return std::make_unique<Misty1>();
}

}  // namespace lumcrypt
