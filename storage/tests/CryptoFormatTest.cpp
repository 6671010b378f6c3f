// The byte layouts written by TLumCrypto, their bad inputs, and what a failed write leaves.

#include "storage/LumFMCrypt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// 18 characters with Polish letters and a line break: 27 bytes in UTF-8 and 36 in UTF-16. The
// sizes in the expected layouts follow from these two figures.
const QString kText = QStringLiteral("Zażółć\r\ngęślą jaźń");
const QString kPass = QStringLiteral("hasło");

// A file that cannot be opened reads as the text "<missing>", so it does not compare equal to an
// empty file, and the failure message shows the cause.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT macros need a void function, and they leave just this helper: a test goes on after a
// failed write. Opening with WriteOnly truncates, so a name can be reused for shorter contents.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class CryptoFormat : public ::testing::Test {
protected:
    QString Path(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir FDir;
    TLumCrypto FCrypto;
};

// Values worked out independently of this code (the command-line tool of the crypto library
// over the same key, initial vector and text), so the stored layouts cannot drift.
TEST_F(CryptoFormat, LayoutsMatchIndependentlyComputedBytes)
{
    // 156 Base64 characters stand for 116 bytes: 80 of digest, then 36 for the 18 characters at
    // two bytes each.
    EXPECT_EQ(FCrypto.EncryptText(kText, kPass, QStringLiteral("rijndael")),
              QStringLiteral("XQhJ3wmOnr7QFboOXgOpetmV5Gn/M92M3GcTPuCJjzUiAGD9cO3oH+2973plFvEF7kcti9Zxl47KIO2h0NMegXoI"
                             "IbvC45dFvjbz/C3tAM5+L81z9GcAzdXPoKGtfvTibBnEXLl/A8dlycBPPfbTpI++ces="));
    FCrypto.EncryptTextToFile(kText, Path("t.enc"), kPass, QStringLiteral("rijndael"));
    // The file form is raw bytes, not Base64. There are 67 of them: 40 of digest and the 27 UTF-8
    // bytes of the text.
    EXPECT_EQ(ReadAll(Path("t.enc")).toHex(),
              QByteArray("64ff2046ecdfc1662f2d185cd38c6bbbc81bfd6652c8ef512f7da199de492fbc78cedce0fcabd805c13885171c"
                         "29dd0bd2d3b58d844d7516be8dd7cb5c281487a4f57e"));
}

TEST_F(CryptoFormat, EveryCipherRoundTripsTextsAndFiles)
{
    // The names are matched as written, in lower case. A cipher added to TLumCrypto is not covered
    // until its name is put in this list.
    const char* names[] = {"blowfish", "cast128", "cast256", "des", "3des", "gost", "ice",
                           "thinice", "ice2", "idea", "mars", "misty1", "rc2", "rc4", "rc5", "rc6",
                           "rijndael", "serpent", "tea", "twofish"};
    QByteArray binary;
    // The low byte of i * 7 runs through all 256 values, and i / 256 shifts the next run by one: i
    // = 0 gives 0, i = 256 gives 1793, stored as 1. Misplaced or swapped pieces therefore change
    // the contents.
    for (int i = 0; i < 20000; ++i)
        binary.append(char(i * 7 + i / 256));
    WriteAll(Path("plain.bin"), binary);
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        SCOPED_TRACE(n);
        const QString sealed = FCrypto.EncryptText(kText, kPass, name);
        EXPECT_EQ(FCrypto.DecryptText(sealed, kPass, name), kText);
        EXPECT_EQ(FCrypto.DecryptText(sealed, QStringLiteral("Hasło"), name), QStringLiteral("@@"));
        // The initial vector depends on the key alone: the same input gives the same output.
        EXPECT_EQ(FCrypto.EncryptText(kText, kPass, name), sealed);

        FCrypto.EncryptTextToFile(kText, Path("t.enc"), kPass, name);
        // 40 bytes of digest plus 27 of text, for block ciphers too: nothing is padded to a whole
        // block.
        EXPECT_EQ(ReadAll(Path("t.enc")).size(), 40 + kText.toUtf8().size());
        EXPECT_EQ(FCrypto.DecryptTextFromFile(Path("t.enc"), kPass, name), kText);
        EXPECT_EQ(FCrypto.DecryptTextFromFile(Path("t.enc"), QString(), name), QStringLiteral("@@"));

        // 20000 bytes: two whole pieces and a tail that ends inside a block.
        FCrypto.EncryptFile(Path("plain.bin"), Path("sealed.bin"), kPass, name);
        // 20020 bytes: the digest takes 20 here, against 40 in a text file and 80 in a sealed
        // text.
        EXPECT_EQ(ReadAll(Path("sealed.bin")).size(), binary.size() + 20);
        QFile::remove(Path("back.bin"));
        EXPECT_TRUE(FCrypto.DecryptFile(Path("sealed.bin"), Path("back.bin"), kPass, name));
        EXPECT_EQ(ReadAll(Path("back.bin")), binary);
        // The good copy has to go first: a mismatch keeps an existing target, and the check for a
        // missing file would then fail.
        QFile::remove(Path("back.bin"));
        EXPECT_FALSE(FCrypto.DecryptFile(Path("sealed.bin"), Path("back.bin"), QStringLiteral("x"), name));
        EXPECT_FALSE(QFile::exists(Path("back.bin")));
    }
}

TEST_F(CryptoFormat, EmptyTextsAndExtremePasswords)
{
    // With no cipher named the default one is used. 80 bytes make 27 Base64 groups, the last one
    // padded, hence 27 * 4 = 108 characters.
    const QString sealed = FCrypto.EncryptText(QString(), kPass);
    EXPECT_EQ(sealed.size(), 108);  // 80 bytes: the digest alone
    EXPECT_EQ(FCrypto.DecryptText(sealed, kPass), QString());

    const QString longPass(10000, QChar(u'ż'));
    for (const QString& pass : {QString(), longPass}) {
        EXPECT_EQ(FCrypto.DecryptText(FCrypto.EncryptText(kText, pass), pass), kText);
        FCrypto.EncryptTextToFile(kText, Path("p.enc"), pass);
        EXPECT_EQ(FCrypto.DecryptTextFromFile(Path("p.enc"), pass), kText);
    }
    EXPECT_EQ(FCrypto.DecryptText(FCrypto.EncryptText(kText, QString()), longPass), QStringLiteral("@@"));
}

TEST_F(CryptoFormat, DamagedInputGivesTheFailureMark)
{
    const QString sealed = FCrypto.EncryptText(kText, kPass);
    // Cutting four characters leaves whole Base64 groups, so that case has to be caught by the
    // digest. "QUJ=" would decode to "AB", but the written form of "AB" is "QUI=": the J carries a
    // set bit that no byte uses.
    const QString bad[] = {
        QString(),                                     // no digest at all
        sealed.left(sealed.size() - 4),                // a cut text
        sealed + QStringLiteral("\n"),                 // a line break is outside the alphabet
        QString(sealed).replace(5, 1, QChar(u'*')),    // so is "*"
        QString(sealed).replace(5, 1, QChar(u'ą')),    // and anything beyond ASCII
        sealed.left(sealed.size() - 1),                // padding cut short
        QStringLiteral("QUJD"),                        // 3 bytes: an odd count, too short for a digest
        QStringLiteral("QUI=QUJD"),                    // padding in the middle
        QStringLiteral("QUJ="),                        // unused bits set: not as written
    };
    for (const QString& s : bad)
        EXPECT_EQ(FCrypto.DecryptText(s, kPass), QStringLiteral("@@")) << qPrintable(s.left(30));

    // Bytes of the file that are not UTF-8 after decryption give the mark, not a crash.
    WriteAll(Path("junk.enc"), QByteArray(300, '\xFF'));
    EXPECT_EQ(FCrypto.DecryptTextFromFile(Path("junk.enc"), kPass), QStringLiteral("@@"));
    WriteAll(Path("empty.enc"), QByteArray());
    EXPECT_EQ(FCrypto.DecryptTextFromFile(Path("empty.enc"), kPass), QStringLiteral("@@"));
}

TEST_F(CryptoFormat, ShortAndDamagedFileCopies)
{
    WriteAll(Path("empty"), QByteArray());
    FCrypto.EncryptFile(Path("empty"), Path("empty.sealed"), kPass);
    EXPECT_EQ(ReadAll(Path("empty.sealed")).size(), 20);
    EXPECT_TRUE(FCrypto.DecryptFile(Path("empty.sealed"), Path("empty.back"), kPass));
    EXPECT_EQ(ReadAll(Path("empty.back")), QByteArray());

    WriteAll(Path("one"), QByteArray("x"));
    FCrypto.EncryptFile(Path("one"), Path("one.sealed"), kPass);
    const QByteArray sealed = ReadAll(Path("one.sealed"));
    ASSERT_EQ(sealed.size(), 21);
    EXPECT_TRUE(FCrypto.DecryptFile(Path("one.sealed"), Path("one.back"), kPass));
    EXPECT_EQ(ReadAll(Path("one.back")), QByteArray("x"));

    for (int size : {0, 19}) {
        WriteAll(Path("short"), sealed.left(size));
        EXPECT_FALSE(FCrypto.DecryptFile(Path("short"), Path("short.out"), kPass)) << size;
        EXPECT_FALSE(QFile::exists(Path("short.out"))) << size;
    }
    // 20 bytes of another file's digest: the empty plain text does not match it.
    WriteAll(Path("short"), sealed.left(20));
    EXPECT_FALSE(FCrypto.DecryptFile(Path("short"), Path("short.out"), kPass));
    EXPECT_FALSE(QFile::exists(Path("short.out")));

    // A mismatch leaves an existing target as it was.
    WriteAll(Path("keep"), QByteArray("precious"));
    QByteArray flipped = sealed;
    // Bytes 0 to 19 are the digest, so byte 20 is the encrypted "x". One changed bit gives another
    // plain text, whose digest no longer matches.
    flipped[20] = char(flipped[20] ^ 1);
    WriteAll(Path("flipped"), flipped);
    EXPECT_FALSE(FCrypto.DecryptFile(Path("flipped"), Path("keep"), kPass));
    EXPECT_EQ(ReadAll(Path("keep")), QByteArray("precious"));
}

TEST_F(CryptoFormat, UnknownNamesRaiseBeforeAnyFileIsTouched)
{
    // Turns a call into the text of its ELumCryptoError, so one line checks both that it raises
    // and what it says. An exception of an unrelated type passes through and fails the test.
    const auto message = [](const auto& call) {
        try {
            call();
        } catch (const ELumCryptoError& e) {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    };
    const QString cipherError = QStringLiteral("Nieznany algorytm szyfrowania.");
    const QString hashError = QStringLiteral("Nieznany algorytm hash.");
    // The same name in lower case is accepted above: the lookup is case-sensitive.
    const QString blowfish = QStringLiteral("Blowfish");
    WriteAll(Path("in"), QByteArray("data"));
    EXPECT_EQ(message([&] { FCrypto.EncryptText(kText, kPass, blowfish); }), cipherError);
    EXPECT_EQ(message([&] { FCrypto.DecryptText(kText, kPass, blowfish); }), cipherError);
    EXPECT_EQ(message([&] { FCrypto.EncryptTextToFile(kText, Path("out"), kPass, blowfish); }), cipherError);
    // The file does not exist. The cipher error shows that the name is checked before the file is
    // opened; with a valid name the same path raises EFOpenError.
    EXPECT_EQ(message([&] { FCrypto.DecryptTextFromFile(Path("nowhere"), kPass, blowfish); }), cipherError);
    EXPECT_EQ(message([&] { FCrypto.EncryptFile(Path("in"), Path("out"), kPass, blowfish); }), cipherError);
    EXPECT_EQ(message([&] { FCrypto.DecryptFile(Path("in"), Path("out"), kPass, blowfish); }), cipherError);
    EXPECT_EQ(message([&] { FCrypto.HashText(kText, QStringLiteral("SHA1")); }), hashError);
    EXPECT_EQ(message([&] { FCrypto.HashFile(Path("nowhere"), QStringLiteral("sha-1")); }), hashError);
    EXPECT_EQ(message([&] { TLumCrypto::GHashText(kText, QStringLiteral("")); }), hashError);
    EXPECT_FALSE(QFile::exists(Path("out")));
    EXPECT_THROW(FCrypto.DecryptTextFromFile(Path("nowhere"), kPass), EFOpenError);
}

TEST_F(CryptoFormat, DigestsOfTextsAndFiles)
{
    EXPECT_EQ(TLumCrypto::GHashText(QString(), QStringLiteral("sha1")),
              QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
    // UTF-16LE bytes by default, the ANSI code page (1250) on request.
    EXPECT_EQ(FCrypto.HashText(QStringLiteral("abc")), QStringLiteral("9F04F41A848514162050E3D68C1A7ABB441DC2B5"));
    EXPECT_EQ(FCrypto.HashText(QStringLiteral("zażółć"), QStringLiteral("md5"), true),
              QStringLiteral("9CEA8C9328255B093805B4313D1C543D"));
    WriteAll(Path("abc"), QByteArray("abc"));
    EXPECT_EQ(FCrypto.HashFile(Path("abc"), QStringLiteral("md5")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(FCrypto.HashFileBytes(Path("abc")).toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

// A write that fails half-way (here: the file-size limit, as a full disk would) raises and
// leaves the target as it was.
TEST_F(CryptoFormat, FailedWriteLeavesTheOldTarget)
{
    WriteAll(Path("big"), QByteArray(100000, 'b'));
    WriteAll(Path("target"), QByteArray("old contents"));
    // Sealed before the limit is set, since 100020 bytes would not fit under it.
    FCrypto.EncryptFile(Path("big"), Path("sealed"), kPass);

    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // code can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // The hard limit stays as it is, because an unprivileged process could not raise it again.
    // 30000 bytes let the writes begin and then stop them short of 100000.
    limited.rlim_cur = 30000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(FCrypto.EncryptFile(Path("big"), Path("target"), kPass), EStreamError);
    EXPECT_THROW(FCrypto.DecryptFile(Path("sealed"), Path("target"), kPass), EStreamError);
    EXPECT_THROW(FCrypto.EncryptTextToFile(QString(40000, QChar(u'x')), Path("target"), kPass), EStreamError);
    // The limit and the signal setting belong to the whole process, so they are put back before
    // anything else is written. The EXPECT macros above do not return early, so this line is
    // reached.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadAll(Path("target")), QByteArray("old contents"));
    // The three files are big, target and sealed. Hidden ones are listed too, so a leftover with a
    // dotted name is counted.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no temporary left
}

}  // namespace
