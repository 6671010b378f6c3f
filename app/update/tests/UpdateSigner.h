#pragma once
// An Ed25519 key made for one test run, standing in for the update service's key.

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

#include <memory>

class UpdateSigner {
public:
    UpdateSigner() : FKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    // Base64 of the raw public key, as the setting holds it.
    QString PublicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = size_t(raw.size());
        EVP_PKEY_get_raw_public_key(FKey.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return QString::fromLatin1(raw.toBase64());
    }
    // Base64 of the signature of Body.
    QByteArray Sign(const QByteArray& Body) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, FKey.get());
        QByteArray signature(64, '\0');
        size_t size = size_t(signature.size());
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(Body.constData()), size_t(Body.size()));
        return signature.toBase64();
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> FKey;
};
