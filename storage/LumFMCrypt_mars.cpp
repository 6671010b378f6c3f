// MARS from Crypto++: 128-bit blocks, the final form of its key schedule.
//
// That schedule is defined for keys of 128 to 448 bits, and the library takes them in 64-bit
// steps; a key in between (the 160 bits of a password's digest) is padded with zero bytes to
// the next step. Anything else, an empty key included, is refused rather than cut or
// stretched into a key the caller did not give.

#include "storage/LumFMCryptAlgorithms.h"

#include <cryptopp/mars.h>

#include <optional>

namespace lumcrypt {

namespace {

constexpr int kMinKeyBits = 128;
constexpr int kMaxKeyBits = 448;
constexpr int kKeyStepBytes = 8;

class Mars final : public TLumCipher {
public:
    ~Mars() override { Burn(); }

    QString Algorithm() const override { return QStringLiteral("mars"); }
    int BlockSize() const override { return 128; }
    int MaxKeySize() const override { return kMaxKeyBits; }

    void Init(const std::uint8_t* key, int keyBits) override
    {
        Burn();
        if (keyBits < kMinKeyBits || keyBits > kMaxKeyBits || keyBits % 8 != 0)
            throw ELumCryptoError(QStringLiteral("MARS takes keys of %1 to %2 bits in whole bytes, not %3 bits")
                                      .arg(kMinKeyBits)
                                      .arg(kMaxKeyBits)
                                      .arg(keyBits));
        const size_t given = size_t(keyBits / 8);
        const size_t fitted = (given + kKeyStepBytes - 1) / kKeyStepBytes * kKeyStepBytes;
        CryptoPP::SecByteBlock material(fitted);  // wiped when it goes
        std::memset(material.data(), 0, fitted);
        std::memcpy(material.data(), key, given);
        FEncrypt.emplace(material.data(), fitted);
        FDecrypt.emplace(material.data(), fitted);
    }

    void EncryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override
    {
        Run(FEncrypt ? &*FEncrypt : nullptr, in, out, blocks);
    }
    void DecryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) override
    {
        Run(FDecrypt ? &*FDecrypt : nullptr, in, out, blocks);
    }
    void Crypt(std::uint8_t*, std::size_t) override { throw ELumCryptoError(QStringLiteral("mars is a block cipher")); }

    // The library's key schedule lives in memory it wipes on destruction.
    void Burn() override
    {
        FEncrypt.reset();
        FDecrypt.reset();
    }

private:
    static void Run(CryptoPP::BlockCipher* cipher, const std::uint8_t* in, std::uint8_t* out, std::size_t blocks)
    {
        if (!cipher)
            throw ELumCryptoError(QStringLiteral("Cipher mars used without a key"));
        for (std::size_t i = 0; i < blocks; ++i)
            cipher->ProcessBlock(in + 16 * i, out + 16 * i);
    }

    std::optional<CryptoPP::MARS::Encryption> FEncrypt;
    std::optional<CryptoPP::MARS::Decryption> FDecrypt;
};

}  // namespace

std::unique_ptr<TLumCipher> CreateMars()
{
    return std::make_unique<Mars>();
}

}  // namespace lumcrypt
