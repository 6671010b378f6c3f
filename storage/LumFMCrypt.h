#pragma once
// Texts and files encrypted with a password, and digests of texts and files, with the
// cipher or hash chosen by name ("blowfish", "rijndael", "sha256", ...) or given as an object.
//
// The byte layouts are fixed because files written with them must stay readable:
//  - EncryptText: Base64 of the UTF-16LE text, CFB with 8-bit feedback;
//  - EncryptTextToFile: the UTF-8 text, CBC with an unpadded tail, no header;
//  - EncryptFile: the 20-byte SHA-1 of the plain file in clear, then the file as above.
// Every text carries the upper-case SHA-1 hexadecimal digest of itself in front, and a text
// whose digest does not match after decrypting comes back as "@@".
//
// The key is the SHA-1 of the password's UTF-16LE bytes cut to the cipher's key length, and
// the initial vector is the encryption of a zero block under that key. That is weak (no salt,
// no authentication), so nothing secret of the program itself is kept this way: it serves
// files the user chose to protect with it.

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

TALDRIX_DECLARE_EXCEPTION(ELumCryptoError, Exception)

// A block cipher or a stream cipher with its key schedule. Key sizes are in bits.
class TLumCipher {
public:
    virtual ~TLumCipher() = default;

    virtual QString Algorithm() const = 0;
    // 0 for a stream cipher.
    virtual int BlockSize() const = 0;
    virtual int MaxKeySize() const = 0;

    // Sets the key (keyBits a multiple of 8, at most MaxKeySize()); a stream cipher also
    // restarts its key stream. A cipher that defines only some lengths (MARS, MISTY1) raises
    // ELumCryptoError for the others and is left without a key.
    virtual void Init(const std::uint8_t* key, int keyBits) = 0;
    // Block ciphers: `blocks` whole blocks from `in` to `out` (which may be the same).
    virtual void EncryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) = 0;
    virtual void DecryptECB(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) = 0;
    // Stream ciphers: combines `count` bytes with the key stream, in place.
    virtual void Crypt(std::uint8_t* data, std::size_t count) = 0;
    // Forgets the key schedule; Init is needed again before use.
    virtual void Burn() = 0;

    int BlockBytes() const { return BlockSize() / 8; }
};

class TLumHash {
public:
    virtual ~TLumHash() = default;

    virtual QString Algorithm() const = 0;
    virtual int HashSize() const = 0;  // bits
    virtual void Init() = 0;
    virtual void Update(const void* data, std::size_t count) = 0;
    // The digest; Init is needed again before the next Update.
    virtual QByteArray Final() = 0;
};

// The objects behind the names; both raise ELumCryptoError for a name not in the table
// ("Nieznany algorytm szyfrowania." / "Nieznany algorytm hash.").
std::unique_ptr<TLumCipher> CreateLumCipher(const QString& Algorithm);
std::unique_ptr<TLumHash> CreateLumHash(const QString& Algorithm);

class TLumCrypto {
public:
    TLumCrypto();
    ~TLumCrypto();
    TLumCrypto(const TLumCrypto&) = delete;
    TLumCrypto& operator=(const TLumCrypto&) = delete;

    // Object overloads: nullptr means the instance's own Blowfish or SHA-1.
    QString EncryptText(const QString& S, const QString& Pass, TLumCipher* lCipher = nullptr);
    QString EncryptText(const QString& S, const QString& Pass, const QString& Algorithm);
    QString DecryptText(const QString& S, const QString& Pass, TLumCipher* lCipher = nullptr);
    QString DecryptText(const QString& S, const QString& Pass, const QString& Algorithm);

    // The target is written beside itself and renamed when complete, so a failure leaves
    // what was there before.
    void EncryptTextToFile(const QString& S, const QString& FM, const QString& Pass, TLumCipher* lCipher = nullptr);
    void EncryptTextToFile(const QString& S, const QString& FM, const QString& Pass, const QString& Algorithm);
    QString DecryptTextFromFile(const QString& FM, const QString& Pass, TLumCipher* lCipher = nullptr);
    QString DecryptTextFromFile(const QString& FM, const QString& Pass, const QString& Algorithm);

    // Files are streamed in pieces, never read whole. DecryptFile writes FM2 only when the
    // digest matches; on a mismatch it returns false and FM2 stays as it was.
    void EncryptFile(const QString& FM1, const QString& FM2, const QString& Pass, TLumCipher* lCipher = nullptr);
    void EncryptFile(const QString& FM1, const QString& FM2, const QString& Pass, const QString& Algorithm);
    bool DecryptFile(const QString& FM1, const QString& FM2, const QString& Pass, TLumCipher* lCipher = nullptr);
    bool DecryptFile(const QString& FM1, const QString& FM2, const QString& Pass, const QString& Algorithm);

    // Upper-case hexadecimal digest of the UTF-16LE text, or of its bytes in the ANSI code page.
    QString HashText(const QString& S, TLumHash* lHash = nullptr, bool lConvertToAnsi = false);
    QString HashText(const QString& S, const QString& Algorithm, bool lConvertToAnsi = false);
    QByteArray HashFileBytes(const QString& FM, TLumHash* lHash = nullptr);
    QByteArray HashFileBytes(const QString& FM, const QString& Algorithm);
    QString HashFile(const QString& FM, TLumHash* lHash = nullptr);
    QString HashFile(const QString& FM, const QString& Algorithm);

    static QString GHashText(const QString& S, const QString& Algorithm, bool lConvertToAnsi = false);

private:
    TLumCipher* CipherOrDefault(TLumCipher* lCipher) const;
    TLumHash* HashOrDefault(TLumHash* lHash) const;
    QString WithDigest(const QString& S);
    QString CheckDigest(const QString& P);

    std::unique_ptr<TLumHash> fHash;
    std::unique_ptr<TLumCipher> fCipher;
};
