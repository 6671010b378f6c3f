#include "platform/SecretStore.h"

#include <QMetaObject>
#include <QPointer>
#include <cstring>
#include <openssl/crypto.h>
#include <utility>

// ---- SecretText ------------------------------------------------------------------------

struct SecretText::Buffer {
    char* bytes = nullptr;
    qsizetype size = 0;

    explicit Buffer(qsizetype n) : size(n)
    {
        ensureSecureHeap();
        // One byte more so an empty password still has a buffer and Utf8() is terminated.
        bytes = static_cast<char*>(OPENSSL_secure_zalloc(size_t(n) + 1));
        // A full secure heap gives nothing; the normal heap then, cleared all the same
        // (OPENSSL_secure_clear_free tells the two apart).
        if (!bytes)
            bytes = static_cast<char*>(OPENSSL_zalloc(size_t(n) + 1));
        if (!bytes)
            throw std::bad_alloc();
    }
    ~Buffer() { OPENSSL_secure_clear_free(bytes, size_t(size) + 1); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Passwords are few and short; a megabyte leaves room for many long ones. Where the
    // system refuses to lock that much memory, the normal heap is used and the buffers are
    // still cleared when dropped.
    static void ensureSecureHeap()
    {
        static const bool ready = [] {
            if (!CRYPTO_secure_malloc_initialized())
                CRYPTO_secure_malloc_init(size_t(1) << 20, 32);
            return true;
        }();
        Q_UNUSED(ready);
    }
};

SecretText::SecretText(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    *this = FromUtf8(utf8.constData(), utf8.size());
    // The temporary copy is ours alone: clear it before it goes back to the heap.
    OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
}

SecretText SecretText::FromUtf8(const char* bytes, qsizetype size)
{
    auto buffer = std::make_shared<Buffer>(size);
    if (size > 0)
        std::memcpy(buffer->bytes, bytes, size_t(size));
    SecretText s;
    s.F = std::move(buffer);
    return s;
}

QString SecretText::Text() const { return F ? QString::fromUtf8(F->bytes, F->size) : QString(); }

const char* SecretText::Utf8() const { return F ? F->bytes : ""; }

qsizetype SecretText::Utf8Size() const { return F ? F->size : 0; }

bool SecretText::operator==(const SecretText& other) const
{
    return Utf8Size() == other.Utf8Size() && CRYPTO_memcmp(Utf8(), other.Utf8(), size_t(Utf8Size())) == 0;
}

// ---- the registered store --------------------------------------------------------------

QString SecretBackendText(SecretBackendKind kind)
{
    switch (kind) {
    case SecretBackendKind::SecretService:
        return QStringLiteral("baza kluczy pulpitu (Secret Service)");
    case SecretBackendKind::File:
        return QStringLiteral("zaszyfrowany plik secrets.db w folderze danych użytkownika");
    case SecretBackendKind::None:
        break;
    }
    return QStringLiteral("brak magazynu haseł");
}

namespace {

// Answers like a real store (later, through the event loop) so a caller written against
// it never depends on an answer arriving inside its own call.
class NoSecretStore final : public SecretStore {
public:
    void Store(const QString&, const QString&, QObject* receiver, SecretCallback done) override
    {
        refuse(receiver, std::move(done));
    }
    void Lookup(const QString&, QObject* receiver, SecretCallback done) override { refuse(receiver, std::move(done)); }
    void Remove(const QString&, QObject* receiver, SecretCallback done) override { refuse(receiver, std::move(done)); }
    SecretBackendKind Backend() const override { return SecretBackendKind::None; }

private:
    static void refuse(QObject* receiver, SecretCallback done)
    {
        if (!receiver || !done)
            return;
        QMetaObject::invokeMethod(
            receiver,
            [done = std::move(done)] {
                done(SecretAnswer::Failed(QStringLiteral("Magazyn haseł nie jest dostępny; hasło nie zostało "
                                                         "zapisane ani odczytane.")));
            },
            Qt::QueuedConnection);
    }
};

SecretStore* g_store = nullptr;

SecretStore& defaultStore()
{
    static NoSecretStore* store = new NoSecretStore;  // lives as long as the program
    return *store;
}

// What separates the parts of an account, and what no account should carry unseen.
QString escapePart(const QString& part)
{
    QString out;
    out.reserve(part.size());
    for (const QChar c : part) {
        const char16_t u = c.unicode();
        if (u == u'%' || u == u'@' || u == u':' || u == u'/' || u < 0x20 || u == 0x7f)
            out += QStringLiteral("%%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

}  // namespace

SecretStore& Secrets() { return g_store ? *g_store : defaultStore(); }

SecretStore* RegisterSecretStore(SecretStore* store) { return std::exchange(g_store, store); }

QString FtpAccount(const QString& login, const QString& host, int port)
{
    return QStringLiteral("ftp://%1@%2:%3").arg(escapePart(login), escapePart(host.toLower()), QString::number(port));
}

QString DatabaseAccount(const QString& protocol, const QString& login, const QString& host, int port,
                        const QString& database)
{
    return QStringLiteral("%1://%2@%3:%4/%5")
        .arg(escapePart(protocol.toLower()), escapePart(login), escapePart(host.toLower()), QString::number(port),
             escapePart(database));
}

QString SecretAccountProblem(const QString& account)
{
    if (account.isEmpty())
        return QStringLiteral("Nie podano konta, którego hasło ma być zapisane lub odczytane.");
    if (account.contains(QChar(u'\0')))
        return QStringLiteral("Nazwa konta zawiera znak NUL; takiego konta nie można zapisać w magazynie haseł.");
    if (!account.isValidUtf16())
        return QStringLiteral("Nazwa konta zawiera niepoprawne znaki UTF-16; takiego konta nie można zapisać w "
                              "magazynie haseł.");
    return {};
}
