// Feeds arbitrary bytes to DecryptText (as text) and DecryptTextFromFile (as a file's bytes)
// with a cipher and password picked by the first byte. The answer is either the failure
// mark or a text that carries its own matching digest, which must seal and open again.

#include "storage/LumFMCrypt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const char* const kCiphers[] = {"blowfish", "rijndael", "rc4",     "twofish", "des",
                                "tea",      "ice",      "serpent", "mars",    "misty1"};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckAnswer(TLumCrypto& crypto, const QString& answer, const QString& pass, const QString& cipher)
{
    if (answer == QStringLiteral("@@"))
        return;
    Check(crypto.DecryptText(crypto.EncryptText(answer, pass, cipher), pass, cipher) == answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    static TLumCrypto crypto;
    static QTemporaryDir dir;
    const QString cipher = QString::fromLatin1(kCiphers[data[0] % std::size(kCiphers)]);
    const QString pass = (data[0] & 0x80) ? QString() : QStringLiteral("hasło");
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    CheckAnswer(crypto, crypto.DecryptText(QString::fromLatin1(bytes), pass, cipher), pass, cipher);
    CheckAnswer(crypto, crypto.DecryptText(QString::fromUtf8(bytes), pass, cipher), pass, cipher);

    const QString path = QDir(dir.path()).filePath(QStringLiteral("input.enc"));
    {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    CheckAnswer(crypto, crypto.DecryptTextFromFile(path, pass, cipher), pass, cipher);
    return 0;
}
