// MARS and MISTY1 behind their names: the vectors published with each cipher, the bytes
// the text and file layouts come to when worked out with the libraries' own chaining modes,
// and the keys each refuses.

#include "storage/LumFMCrypt.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <botan/block_cipher.h>
#include <botan/cipher_mode.h>
#include <cryptopp/mars.h>
#include <cryptopp/modes.h>

#include <functional>

namespace {

QByteArray FromHex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

std::uint8_t* Bytes(QByteArray& a)
{
    return reinterpret_cast<std::uint8_t*>(a.data());
}

const std::uint8_t* Bytes(const QByteArray& a)
{
    return reinterpret_cast<const std::uint8_t*>(a.constData());
}

// Each vector is checked both ways: the cipher text from the plain text and back.
TEST(CipherVectors, PublishedKnownAnswers)
{
    const struct {
        const char* cipher;
        const char* key;
        const char* plain;
        const char* encrypted;
    } vectors[] = {
        // MARS: the known-answer tests of the MARS submission to the AES selection (its
        // variable-key and table files), for keys of 128, 192 and 256 bits.
        {"mars", "80000000000000000000000000000000", "00000000000000000000000000000000",
         "b3e2ad5608ac1b6733a7cb4fdf8f9952"},
        {"mars", "00000000000000000000000000000000", "00000000000000000000000000000000",
         "dcc07b8dfb0738d6e30a22dfcf27e886"},
        {"mars", "00000000000000000000000000000000", "dcc07b8dfb0738d6e30a22dfcf27e886",
         "33caffbddc7f1dda0f9c15fa2f30e2ff"},
        {"mars", "cb14a1776abbc1cdafe7243def2cea02", "f94512a9b42d034ec4792204d708a69b",
         "225da2cb64b73f79069f21a5e3cb8522"},
        {"mars", "86edf4da31824cabef6a4637c40b0bab", "4df955ad5b398d66408d620a2b27e1a9",
         "a4b737340ae6d2cafd930ba97d86129f"},
        {"mars", "000000000000000000000000000000000000000000000000", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         "97778747d60e425c2b4202599db856fb"},
        {"mars", "d158860838874d9500000000000000000000000000000000", "93a953a82c10411dd158860838874d95",
         "4fa0e5f64893131712f01408d233e9f7"},
        {"mars", "791739a58b04581a93a953a82c10411dd158860838874d95", "6761c42d3e6142d2a84fbfadb383158f",
         "f706bc0fd97e28b6f1af4e17d8755fff"},
        {"mars", "0000000000000000000000000000000000000000000000000000000000000000",
         "62e45b4cf3477f1dd65063729d9aba8f", "0f4b897ea014d21fbc20f1054a42f719"},
        {"mars", "fba167983e7aef22317ce28c02aae1a3e8e5cc3cedbea82a99dbc39ad65e7227",
         "1344aba4d3c44708a8a72116d4f49384", "458335d95ea42a9f4dccd41aecc2390d"},
        // MISTY1: the test data of RFC 2994, "A Description of the MISTY1 Encryption Algorithm".
        {"misty1", "00112233445566778899aabbccddeeff", "0123456789abcdef", "8b1da5f56ab3d07c"},
        {"misty1", "00112233445566778899aabbccddeeff", "fedcba9876543210", "04b68240b13be95d"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(std::string(v.cipher) + " key " + v.key + " plain " + v.plain);
        auto cipher = CreateLumCipher(QString::fromLatin1(v.cipher));
        QByteArray key = FromHex(v.key), data = FromHex(v.plain);
        ASSERT_EQ(data.size() * 8, cipher->BlockSize());
        cipher->Init(Bytes(key), int(key.size() * 8));
        cipher->EncryptECB(Bytes(data), Bytes(data), 1);
        EXPECT_EQ(data.toHex(), QByteArray(v.encrypted));
        cipher->DecryptECB(Bytes(data), Bytes(data), 1);
        EXPECT_EQ(data.toHex(), QByteArray(v.plain));
    }
}

// ---- the layouts, worked out with the libraries' own modes ----

// One cipher as its library gives it: the block operation, and the cipher feedback mode
// with a segment of `segment` bytes from the initial vector `iv`.
struct LibraryCipher {
    const char* name;
    int blockBytes;
    // The facade's key from the password's SHA-1, fitted as the facade fits it.
    std::function<QByteArray(const QByteArray& sha1)> fitKey;
    std::function<QByteArray(const QByteArray& key, const QByteArray& block)> encryptBlock;
    std::function<QByteArray(const QByteArray& key, const QByteArray& iv, const QByteArray& data, int segment)> cfb;
    std::function<QByteArray(const QByteArray& key, const QByteArray& iv, const QByteArray& data)> cbc;
};

QByteArray MarsBlock(const QByteArray& key, const QByteArray& block)
{
    CryptoPP::MARS::Encryption mars(Bytes(key), size_t(key.size()));
    QByteArray out(16, 0);
    mars.ProcessBlock(Bytes(block), Bytes(out));
    return out;
}

QByteArray MarsCfb(const QByteArray& key, const QByteArray& iv, const QByteArray& data, int segment)
{
    CryptoPP::CFB_Mode<CryptoPP::MARS>::Encryption mode(Bytes(key), size_t(key.size()), Bytes(iv), segment);
    QByteArray out(data.size(), 0);
    mode.ProcessData(Bytes(out), Bytes(data), size_t(data.size()));
    return out;
}

QByteArray MarsCbc(const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    CryptoPP::CBC_Mode<CryptoPP::MARS>::Encryption mode(Bytes(key), size_t(key.size()), Bytes(iv));
    QByteArray out(data.size(), 0);
    mode.ProcessData(Bytes(out), Bytes(data), size_t(data.size()));
    return out;
}

QByteArray BotanMode(const std::string& spec, const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    auto mode = Botan::Cipher_Mode::create_or_throw(spec, Botan::ENCRYPTION);
    mode->set_key(Bytes(key), size_t(key.size()));
    mode->start(Bytes(iv), size_t(iv.size()));
    Botan::secure_vector<std::uint8_t> buffer(Bytes(data), Bytes(data) + data.size());
    mode->finish(buffer);
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size()));
}

QByteArray Misty1Block(const QByteArray& key, const QByteArray& block)
{
    auto misty1 = Botan::BlockCipher::create_or_throw("MISTY1");
    misty1->set_key(Bytes(key), size_t(key.size()));
    QByteArray out = block;
    misty1->encrypt(Bytes(out));
    return out;
}

const LibraryCipher kLibraryCiphers[] = {
    // MARS takes 128 to 448 bits in 64-bit steps: the 160-bit digest is padded to 192.
    {"mars", 16, [](const QByteArray& sha1) { return sha1 + QByteArray(4, 0); }, MarsBlock, MarsCfb, MarsCbc},
    {"misty1", 8, [](const QByteArray& sha1) { return sha1.left(16); }, Misty1Block,
     [](const QByteArray& key, const QByteArray& iv, const QByteArray& data, int segment) {
         return BotanMode("MISTY1/CFB(" + std::to_string(segment * 8) + ")", key, iv, data);
     },
     [](const QByteArray& key, const QByteArray& iv, const QByteArray& data) {
         return BotanMode("MISTY1/CBC/NoPadding", key, iv, data);
     }},
};

QByteArray Utf16LE(const QString& s)
{
    QByteArray bytes;
    for (QChar c : s) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray Sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// CBC over the whole blocks; the bytes after the last one are combined with the encryption
// of the last cipher block, which is a full-block cipher feedback step from it.
QByteArray CbcWithTail(const LibraryCipher& c, const QByteArray& key, const QByteArray& iv, const QByteArray& data)
{
    const qsizetype whole = data.size() / c.blockBytes * c.blockBytes;
    QByteArray out = whole ? c.cbc(key, iv, data.left(whole)) : QByteArray();
    const QByteArray chain = whole ? out.right(c.blockBytes) : iv;
    if (whole < data.size())
        out += c.cfb(key, chain, data.mid(whole), c.blockBytes);
    return out;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every layout the facade writes, in each of its two modes, equals what the library's own
// modes make of the same key, initial vector and bytes, and reads back to what was written.
TEST(CipherVectors, LayoutsMatchTheLibrariesOwnModes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = QStringLiteral("Zażółć gęślą jaźń\r\nkoniec");
    const QString pass = QStringLiteral("hasło");
    QByteArray binary;
    for (int i = 0; i < 20005; ++i)  // two whole 8192-byte pieces and a tail inside a block
        binary.append(char(i * 13 + i / 251));
    {
        QFile plain(dir.filePath(QStringLiteral("plain.bin")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        ASSERT_EQ(plain.write(binary), binary.size());
    }
    const QString sealedText = QString::fromLatin1(Sha1(Utf16LE(text)).toHex().toUpper()) + text;

    TLumCrypto crypto;
    for (const LibraryCipher& c : kLibraryCiphers) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QByteArray key = c.fitKey(Sha1(Utf16LE(pass)));
        const QByteArray iv = c.encryptBlock(key, QByteArray(c.blockBytes, 0));

        // Text: CFB with 8-bit feedback over the UTF-16LE text, in Base64.
        const QString expectedText = QString::fromLatin1(c.cfb(key, iv, Utf16LE(sealedText), 1).toBase64());
        EXPECT_EQ(crypto.EncryptText(text, pass, name), expectedText);
        EXPECT_EQ(crypto.DecryptText(expectedText, pass, name), text);
        EXPECT_EQ(crypto.DecryptText(expectedText, QStringLiteral("Hasło"), name), QStringLiteral("@@"));

        // Text file: CBC over the UTF-8 text with its unpadded tail.
        const QString textFile = dir.filePath(QStringLiteral("text.enc"));
        crypto.EncryptTextToFile(text, textFile, pass, name);
        const QByteArray utf8 = sealedText.toUtf8();
        ASSERT_NE(utf8.size() % c.blockBytes, 0);
        EXPECT_EQ(FileBytes(textFile).toHex(), CbcWithTail(c, key, iv, utf8).toHex());
        EXPECT_EQ(crypto.DecryptTextFromFile(textFile, pass, name), text);

        // File copy: the SHA-1 in clear, then the file chained across the pieces.
        const QString sealedFile = dir.filePath(QStringLiteral("sealed.bin"));
        const QString backFile = dir.filePath(QStringLiteral("back.bin"));
        crypto.EncryptFile(dir.filePath(QStringLiteral("plain.bin")), sealedFile, pass, name);
        EXPECT_TRUE(FileBytes(sealedFile) == Sha1(binary) + CbcWithTail(c, key, iv, binary));
        QFile::remove(backFile);
        EXPECT_TRUE(crypto.DecryptFile(sealedFile, backFile, pass, name));
        EXPECT_TRUE(FileBytes(backFile) == binary);
        QFile::remove(backFile);
        EXPECT_FALSE(crypto.DecryptFile(sealedFile, backFile, QStringLiteral("x"), name));
        EXPECT_FALSE(QFile::exists(backFile));
    }
}

// Key lengths outside what a cipher defines are refused with an error that names the cipher
// and the lengths it takes, and leave it without a key rather than with a stretched one.
TEST(CipherVectors, KeysOutsideTheCipherAreRefused)
{
    const struct {
        const char* cipher;
        int bits;
        bool accepted;
    } cases[] = {
        {"mars", 0, false},    {"mars", 120, false},  {"mars", 128, true},   {"mars", 136, true},
        {"mars", 160, true},   {"mars", 192, true},   {"mars", 320, true},   {"mars", 448, true},
        {"mars", 456, false},  {"mars", 1248, false}, {"mars", 1249, false}, {"mars", 130, false},
        {"misty1", 0, false},  {"misty1", 64, false}, {"misty1", 120, false}, {"misty1", 128, true},
        {"misty1", 136, false}, {"misty1", 160, false},
    };
    QByteArray key(160, '\x5a');
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.cipher) + " " + std::to_string(k.bits) + " bits");
        auto cipher = CreateLumCipher(QString::fromLatin1(k.cipher));
        // A key that was in place before the refused one is not kept either.
        cipher->Init(Bytes(key), cipher->MaxKeySize() == 128 ? 128 : 192);
        QByteArray block(cipher->BlockBytes(), 0);
        if (k.accepted) {
            cipher->Init(Bytes(key), k.bits);
            QByteArray round = block;
            cipher->EncryptECB(Bytes(round), Bytes(round), 1);
            EXPECT_NE(round, block);
            cipher->DecryptECB(Bytes(round), Bytes(round), 1);
            EXPECT_EQ(round, block);
            continue;
        }
        try {
            cipher->Init(Bytes(key), k.bits);
            ADD_FAILURE() << "accepted";
        } catch (const ELumCryptoError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(QString::fromLatin1(k.cipher), Qt::CaseInsensitive)) << e.what();
            EXPECT_TRUE(message.contains(QString::number(k.bits))) << e.what();
        }
        EXPECT_THROW(cipher->EncryptECB(Bytes(block), Bytes(block), 1), ELumCryptoError);
    }
}

}  // namespace
