/*
 * Encrypts and hashes texts and files with a password. Each encrypting method puts a SHA-1 digest
 * of the plain content in front, and the decrypting one recomputes it to tell a wrong password or
 * damaged data from a good result. KeyedCipher derives the key and holds the chaining state for
 * one operation, while ForEachPiece feeds files through in pieces. Methods taking an algorithm
 * name create the object and call the pointer version; a null pointer there selects the members
 * fHash or fCipher. Those members are reused from call to call, so calls on one TLumCrypto must
 * not overlap.
 */
#include "storage/LumFMCrypt.h"

#include "platform/CodePages.h"
#include "platform/Stream.h"
#include "storage/LumFMCryptAlgorithms.h"

#include <QStringDecoder>
#include <QtEndian>

#include <array>

using namespace lumcrypt;

namespace {

// A multiple of 8, 16 and 32, so with such block sizes only the last piece can end inside a block.
constexpr qint64 kPieceSize = 8192;  // files are handed to the cipher in pieces of this size
constexpr int kDigestChars = 40;     // the SHA-1 hexadecimal digest in front of every text
constexpr int kFileDigestBytes = 20; // the SHA-1 digest in front of an encrypted file copy
constexpr int kDefaultKeyBits = 160; // the SHA-1 of the password

// The byte order is fixed, so digests and keys come out the same on any processor: "A" becomes the
// bytes 41 00.
QByteArray Utf16LE(const QString& S)
{
    QByteArray bytes(S.size() * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < S.size(); ++i)
        qToLittleEndian<quint16>(S.at(i).unicode(), out + 2 * i);
    return bytes;
}

// An odd last byte has no character and is dropped.
QString FromUtf16LE(const QByteArray& bytes)
{
    QString S(bytes.size() / 2, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i < S.size(); ++i)
        S[i] = QChar(qFromLittleEndian<quint16>(in + 2 * i));
    return S;
}

QByteArray Digest(TLumHash& hash, const QByteArray& bytes)
{
    // The hash object may have been used before, so it is restarted each time.
    hash.Init();
    hash.Update(bytes.constData(), size_t(bytes.size()));
    return hash.Final();
}

QString Hex(const QByteArray& bytes)
{
    // CheckDigest compares the digest text exactly, so the upper case is part of the stored
    // format.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// The RFC 4648 text exactly as EncryptText writes it: the alphabet, "=" padding, no breaks,
// unused bits zero. Anything else is damaged data.
bool DecodeBase64(const QString& S, QByteArray& out)
{
    const QByteArray text = S.toLatin1();
    // Characters outside Latin-1 do not survive the trip to bytes and back, so the comparison
    // refuses them.
    if (text.size() % 4 != 0 || QString::fromLatin1(text) != S)
        return false;
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Encoding again catches unused bits that are not zero: "QR==" stands for the same byte as
    // "QQ==" but is not what the encoder writes.
    if (!decoded || decoded.decoded.toBase64() != text)
        return false;
    out = std::move(decoded.decoded);
    return true;
}

// Holds the key for one operation and wipes it however the operation ends.
class KeyedCipher {
public:
    KeyedCipher(TLumCipher& cipher, const QString& Pass) : FCipher(cipher)
    {
        auto sha1 = CreateLumHash(QStringLiteral("sha1"));
        // The key is the SHA-1 of the password's UTF-16 bytes, so any change to that conversion
        // makes existing data unreadable.
        QByteArray key = Digest(*sha1, Utf16LE(Pass));
        // A cipher that takes at most 128 bits gets the first 16 of the 20 digest bytes.
        const int bits = std::min(kDefaultKeyBits, cipher.MaxKeySize());
        cipher.Init(reinterpret_cast<const std::uint8_t*>(key.constData()), bits);
        Wipe(key.data(), size_t(key.size()));
        FBlock = size_t(cipher.BlockBytes());
        if (FBlock) {
            FChain.fill(0);
            // The starting chain block is made from the key and not stored with the data.
            // Decryption has to rebuild exactly the same block, so this step belongs to the
            // format.
            cipher.EncryptECB(FChain.data(), FChain.data(), 1);
        }
    }
    ~KeyedCipher()
    {
        FCipher.Burn();
        Wipe(FChain.data(), FChain.size());
    }
    KeyedCipher(const KeyedCipher&) = delete;
    KeyedCipher& operator=(const KeyedCipher&) = delete;

    // Calls on one object share FChain, so pieces must come in their order in the data, and each
    // operation needs a new KeyedCipher.
    void Cfb8(std::uint8_t* data, size_t count, bool decrypt) { Cfb8Crypt(FCipher, FChain.data(), data, count, decrypt); }
    void Cbc(std::uint8_t* data, size_t count, bool decrypt) { CbcCrypt(FCipher, FChain.data(), data, count, decrypt); }

private:
    TLumCipher& FCipher;
    size_t FBlock = 0;
    // Room for blocks of up to 32 bytes; a cipher with a larger block would write past it.
    std::array<std::uint8_t, 32> FChain{};
};

std::uint8_t* Bytes(QByteArray& a)
{
    return reinterpret_cast<std::uint8_t*>(a.data());
}

template <class Each>
void ForEachPiece(TStream& in, Each each)
{
    QByteArray piece(kPieceSize, Qt::Uninitialized);
    for (;;) {
        qint64 got = 0;
        // One Read may return less than asked, so the piece is filled up first; a short piece in
        // mid-file would shift the block boundaries. A file of 20000 bytes arrives as 8192, 8192
        // and 3616.
        while (got < kPieceSize) {
            const qint64 n = in.Read(piece.data() + got, kPieceSize - got);
            if (n <= 0)
                break;
            got += n;
        }
        // Reached by an empty file, or by one whose length is an exact multiple of the piece size.
        // The callback then gets no empty piece.
        if (got == 0)
            break;
        // The buffer keeps its full size even for a short last piece, so callbacks must go by the
        // count.
        each(piece, got);
        if (got < kPieceSize)
            break;
    }
    Wipe(piece.data(), size_t(piece.size()));
}

}  // namespace

// ---------------------------------------------------------------------------------------

TLumCrypto::TLumCrypto() : fHash(CreateLumHash(QStringLiteral("sha1"))), fCipher(CreateLumCipher(QStringLiteral("blowfish")))
{
}

TLumCrypto::~TLumCrypto() = default;

TLumCipher* TLumCrypto::CipherOrDefault(TLumCipher* lCipher) const
{
    return lCipher ? lCipher : fCipher.get();
}

TLumHash* TLumCrypto::HashOrDefault(TLumHash* lHash) const
{
    return lHash ? lHash : fHash.get();
}

QString TLumCrypto::WithDigest(const QString& S)
{
    // Gives 40 digest characters and then the text, so "abc" becomes 43 characters.
    return Hex(Digest(*fHash, Utf16LE(S))) + S;
}

// Returns the text after the digest, or "@@" when the input is too short or the digest does not
// match. An encrypted empty text has exactly 40 characters and comes back empty.
QString TLumCrypto::CheckDigest(const QString& P)
{
    static const QString failed = QStringLiteral("@@");
    if (P.size() < kDigestChars)
        return failed;
    QString text = P.mid(kDigestChars);
    if (Hex(Digest(*fHash, Utf16LE(text))) != QStringView(P).left(kDigestChars))
        return failed;
    return text;
}

// ---- texts ----

QString TLumCrypto::EncryptText(const QString& S, const QString& Pass, TLumCipher* lCipher)
{
    // The digest is encrypted together with the text. For "abc" the 43 characters are 86 bytes,
    // which the cipher changes in place, and Base64 makes 116 characters of them.
    QByteArray bytes = Utf16LE(WithDigest(S));
    KeyedCipher cipher(*CipherOrDefault(lCipher), Pass);
    cipher.Cfb8(Bytes(bytes), size_t(bytes.size()), false);
    return QString::fromLatin1(bytes.toBase64());
}

QString TLumCrypto::EncryptText(const QString& S, const QString& Pass, const QString& Algorithm)
{
    // Owns the cipher for the length of this call; the pointer version does not take it over.
    auto cipher = CreateLumCipher(Algorithm);
    return EncryptText(S, Pass, cipher.get());
}

QString TLumCrypto::DecryptText(const QString& S, const QString& Pass, TLumCipher* lCipher)
{
    TLumCipher* used = CipherOrDefault(lCipher);
    QByteArray bytes;
    // Damaged Base64 gives the same "@@" as a failed digest, before any key is made.
    if (!DecodeBase64(S, bytes))
        return QStringLiteral("@@");
    {
        // The inner scope wipes the key as soon as the bytes are decrypted, before the digest is
        // checked.
        KeyedCipher cipher(*used, Pass);
        cipher.Cfb8(Bytes(bytes), size_t(bytes.size()), true);
    }
    return CheckDigest(FromUtf16LE(bytes));
}

QString TLumCrypto::DecryptText(const QString& S, const QString& Pass, const QString& Algorithm)
{
    auto cipher = CreateLumCipher(Algorithm);
    return DecryptText(S, Pass, cipher.get());
}

// ---- text files ----

void TLumCrypto::EncryptTextToFile(const QString& S, const QString& FM, const QString& Pass, TLumCipher* lCipher)
{
    // The digest is taken over the UTF-16 form, but the file holds UTF-8. Reading therefore has to
    // decode the text before it can check the digest.
    QByteArray bytes = WithDigest(S).toUtf8();
    {
        KeyedCipher cipher(*CipherOrDefault(lCipher), Pass);
        cipher.Cbc(Bytes(bytes), size_t(bytes.size()), false);
    }
    TFileStream out(FM, TFileStream::fmCreate);
    out.Write(bytes);
    // The stream puts the new file in place only here, so a failed write leaves no half-made FM.
    out.Commit();
}

void TLumCrypto::EncryptTextToFile(const QString& S, const QString& FM, const QString& Pass, const QString& Algorithm)
{
    auto cipher = CreateLumCipher(Algorithm);
    EncryptTextToFile(S, FM, Pass, cipher.get());
}

QString TLumCrypto::DecryptTextFromFile(const QString& FM, const QString& Pass, TLumCipher* lCipher)
{
    TLumCipher* used = CipherOrDefault(lCipher);
    QByteArray bytes;
    {
        TFileStream in(FM, TFileStream::fmOpenRead);
        bytes = in.ReadToEnd();
    }
    {
        KeyedCipher cipher(*used, Pass);
        cipher.Cbc(Bytes(bytes), size_t(bytes.size()), true);
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    Wipe(bytes.data(), size_t(bytes.size()));
    // A wrong password usually gives invalid UTF-8. The emptied text is shorter than a digest, so
    // CheckDigest answers "@@".
    if (decoder.hasError())
        text.clear();
    return CheckDigest(text);
}

QString TLumCrypto::DecryptTextFromFile(const QString& FM, const QString& Pass, const QString& Algorithm)
{
    auto cipher = CreateLumCipher(Algorithm);
    return DecryptTextFromFile(FM, Pass, cipher.get());
}

// ---- file copies ----

void TLumCrypto::EncryptFile(const QString& FM1, const QString& FM2, const QString& Pass, TLumCipher* lCipher)
{
    TLumCipher* used = CipherOrDefault(lCipher);
    auto sha1 = CreateLumHash(QStringLiteral("sha1"));
    TFileStream in(FM1, TFileStream::fmOpenRead);
    sha1->Init();
    // The digest stands in front of the data, so the file is read twice: once to hash it and once
    // to encrypt it.
    ForEachPiece(in, [&](QByteArray& piece, qint64 size) { sha1->Update(piece.constData(), size_t(size)); });
    // Without going back to the start, the second pass would find nothing to encrypt.
    in.Seek(0);

    TFileStream out(FM2, TFileStream::fmCreate);
    // Written as 20 raw bytes, outside the cipher, so a file of 20000 bytes becomes one of 20020.
    out.Write(sha1->Final());
    KeyedCipher cipher(*used, Pass);
    ForEachPiece(in, [&](QByteArray& piece, qint64 size) {
        cipher.Cbc(Bytes(piece), size_t(size), false);
        out.Write(piece.constData(), size);
    });
    out.Commit();
}

void TLumCrypto::EncryptFile(const QString& FM1, const QString& FM2, const QString& Pass, const QString& Algorithm)
{
    auto cipher = CreateLumCipher(Algorithm);
    EncryptFile(FM1, FM2, Pass, cipher.get());
}

// Returns false for a file too short to hold the digest or for content that does not match it.
bool TLumCrypto::DecryptFile(const QString& FM1, const QString& FM2, const QString& Pass, TLumCipher* lCipher)
{
    TLumCipher* used = CipherOrDefault(lCipher);
    TFileStream in(FM1, TFileStream::fmOpenRead);
    // Leaves the stream just behind the digest, where the encrypted bytes begin.
    const QByteArray stored = in.Read(kFileDigestBytes);
    if (stored.size() < kFileDigestBytes)
        return false;

    auto sha1 = CreateLumHash(QStringLiteral("sha1"));
    sha1->Init();
    // The plain bytes go to a file beside FM2 that takes its place only when they prove
    // right, so a wrong password or damaged data never leaves a half-made file behind.
    TFileStream out(FM2, TFileStream::fmCreate);
    KeyedCipher cipher(*used, Pass);
    ForEachPiece(in, [&](QByteArray& piece, qint64 size) {
        // Decrypts before hashing, because the stored digest is that of the plain bytes.
        cipher.Cbc(Bytes(piece), size_t(size), true);
        sha1->Update(piece.constData(), size_t(size));
        out.Write(piece.constData(), size);
    });
    // Leaving without Commit drops the new file, and whatever FM2 held before stays.
    if (sha1->Final() != stored)
        return false;
    out.Commit();
    return true;
}

bool TLumCrypto::DecryptFile(const QString& FM1, const QString& FM2, const QString& Pass, const QString& Algorithm)
{
    auto cipher = CreateLumCipher(Algorithm);
    return DecryptFile(FM1, FM2, Pass, cipher.get());
}

// ---- digests ----

QString TLumCrypto::HashText(const QString& S, TLumHash* lHash, bool lConvertToAnsi)
{
    // The two conversions give different bytes and so different digests for one text; digests can
    // be compared only if both were made with the same flag.
    const QByteArray bytes = lConvertToAnsi ? UnicodeToAnsiCP(S, CP_ACP) : Utf16LE(S);
    return Hex(Digest(*HashOrDefault(lHash), bytes));
}

QString TLumCrypto::HashText(const QString& S, const QString& Algorithm, bool lConvertToAnsi)
{
    auto hash = CreateLumHash(Algorithm);
    return HashText(S, hash.get(), lConvertToAnsi);
}

// Returns the raw digest bytes, with the file read in pieces so that its size does not matter for
// memory; HashFile gives the same digest as upper-case hexadecimal.
QByteArray TLumCrypto::HashFileBytes(const QString& FM, TLumHash* lHash)
{
    TLumHash* hash = HashOrDefault(lHash);
    TFileStream in(FM, TFileStream::fmOpenRead);
    hash->Init();
    ForEachPiece(in, [&](QByteArray& piece, qint64 size) { hash->Update(piece.constData(), size_t(size)); });
    return hash->Final();
}

QByteArray TLumCrypto::HashFileBytes(const QString& FM, const QString& Algorithm)
{
    auto hash = CreateLumHash(Algorithm);
    return HashFileBytes(FM, hash.get());
}

QString TLumCrypto::HashFile(const QString& FM, TLumHash* lHash)
{
    return Hex(HashFileBytes(FM, lHash));
}

QString TLumCrypto::HashFile(const QString& FM, const QString& Algorithm)
{
    auto hash = CreateLumHash(Algorithm);
    return HashFile(FM, hash.get());
}

QString TLumCrypto::GHashText(const QString& S, const QString& Algorithm, bool lConvertToAnsi)
{
    // A temporary object serves callers that have none; the named algorithm does the hashing.
    TLumCrypto crypto;
    return crypto.HashText(S, Algorithm, lConvertToAnsi);
}
