/*
 * Holds the checks that addresses, signatures, hashes, sizes and paths of an update must pass.
 * Each works on its arguments alone and reports a refusal through its result: an invalid address,
 * false, -1 or an empty text. Callers therefore have to test the result before using it. OpenSSL
 * verifies the signature, and Qt computes the file hash.
 */
#include "app/update/UpdateSecurity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <openssl/evp.h>

#include <memory>

QUrl HttpsUpdateUrl(const QString& Text)
{
    QString text = Text.trimmed();
    // Strict parsing refuses a bare blank, so "a b" has to become "a%20b" beforehand.
    text.replace(QLatin1Char(' '), QStringLiteral("%20"));
    const QUrl url(text, QUrl::StrictMode);
    // QUrl keeps the scheme in lower case, so an address written with "HTTPS" passes too.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}

bool VerifyUpdateSignature(const QByteArray& Body, const QByteArray& Signature, const QString& PublicKey)
{
    // Decoding stops at a foreign character instead of skipping it, so damaged text is refused.
    const auto signatureBytes = QByteArray::fromBase64Encoding(Signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    const auto keyBytes = QByteArray::fromBase64Encoding(PublicKey.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!signatureBytes || !keyBytes)
        return false;
    const QByteArray* signature = &signatureBytes.decoded;
    const QByteArray* key = &keyBytes.decoded;
    if (signature->size() != 64 || key->size() != 32)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                                    size_t(key->size())),
        &EVP_PKEY_free);
    if (!pkey)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 does its own hashing and OpenSSL expects a null one here.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Compared with 1 because a mismatch gives 0 and other failures may give a negative value,
    // which would count as true.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->constData()),
                            size_t(signature->size()), reinterpret_cast<const unsigned char*>(Body.constData()),
                            size_t(Body.size())) == 1;
}

QString DeviceSha256(QIODevice& Device)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Writing leaves the position at the end, so without the rewind the hash would miss the
    // content.
    if (!Device.seek(0) || !hash.addData(&Device))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool IsSha256Text(const QString& Text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(Text).hasMatch();
}

qint64 UpdateFileSize(const QString& Text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,13}$"));
    if (!digits.match(Text).hasMatch())
        return -1;
    // Thirteen digits at most cannot overflow 64 bits; the largest, 9999999999999, is then refused
    // by the limit of 1099511627776.
    const qint64 size = Text.toLongLong();
    return size <= (qint64(1) << 40) ? size : -1;
}

QString ConfinedUpdatePath(const QString& UpdateFolder, const QString& Relative, QString* Error)
{
    const auto fail = [Error](const QString& Text) {
        if (Error)
            *Error = Text;
        return QString();
    };
    QString relative = Relative.trimmed();
    // Done before the checks so that "..\x" is split and refused just like "../x".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.isEmpty())
        return fail(QStringLiteral("Pusta ścieżka pliku aktualizacji."));
    // A longer name would have been cut; a cut name lands where nobody asked for it.
    for (const QChar c : relative)
        if (c.category() == QChar::Other_Control)
            return fail(QStringLiteral("Niedozwolony znak w ścieżce pliku aktualizacji."));
    if (relative.size() > 999)
        return fail(QStringLiteral("Zbyt długa ścieżka pliku aktualizacji."));
    // The colon test refuses "c:/x" and "c:x" also on systems where a drive letter does not make a
    // path absolute.
    if (QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1Char('/')) ||
        (relative.size() > 1 && relative.at(1) == QLatin1Char(':')))
        return fail(QStringLiteral("Ścieżka pliku aktualizacji musi być względna: ") + Relative);
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Whole names are compared, so "..a" is allowed while "a/../b" is refused.
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return fail(QStringLiteral("Ścieżka pliku aktualizacji wychodzi poza folder aktualizacji: ") + Relative);
    if (parts.isEmpty())
        return fail(QStringLiteral("Pusta ścieżka pliku aktualizacji."));
    const QString root = QDir::cleanPath(UpdateFolder);
    // A link inside the folder could lead the download anywhere the user may write.
    QString walked = root;
    // Tests each step on the way: for "lang/a.zip" first "lang" under the root, then the file
    // itself. Names that do not exist yet are no links and pass. The root itself is not tested.
    for (const QString& part : parts) {
        walked += QLatin1Char('/') + part;
        if (QFileInfo(walked).isSymLink())
            return fail(QStringLiteral("Ścieżka pliku aktualizacji prowadzi przez dowiązanie: ") + Relative);
    }
    return walked;
}
