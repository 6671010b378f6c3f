#pragma once
// The one place FTP and database passwords are kept. Settings, project files, document
// names and logs hold only the account a password opens; the password itself is asked of
// this store. The program registers its store at start-up (the desktop keyring when one
// runs, else an encrypted file); until then, and in tests without one, a default answers
// every call with "no store".
//
// Calls return at once. The answer comes later through the event loop of the thread the
// store lives on (the window's), never from inside the call, and only while `receiver`
// lives: a keyring waiting for the user to unlock it never blocks a window.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// A password held in memory. Copies share one buffer, which OpenSSL's secure heap holds
// where the system allows it (locked in memory, left out of core dumps); the last copy
// to go overwrites it. Text() makes a QString for the caller: keep it no longer than the
// call that needs it.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(const QString& text);
    static SecretText FromUtf8(const char* bytes, qsizetype size);

    QString Text() const;
    // The bytes as UTF-8, valid while this or a copy lives.
    const char* Utf8() const;
    qsizetype Utf8Size() const;
    bool IsEmpty() const { return Utf8Size() == 0; }
    bool operator==(const SecretText& other) const;

private:
    struct Buffer;
    std::shared_ptr<const Buffer> F;
};

// What a call answers. `error` is a Polish text for the user, empty on success; it names
// the account at most, never the password.
struct SecretAnswer {
    bool found = false;  // Lookup: a password is kept for the account
    SecretText secret;   // Lookup: the password when found
    QString error;

    bool Ok() const { return error.isEmpty(); }
    static SecretAnswer Found(SecretText secret) { return {true, std::move(secret), {}}; }
    static SecretAnswer Failed(QString error) { return {false, {}, std::move(error)}; }
};

using SecretCallback = std::function<void(const SecretAnswer&)>;

// Where passwords go.
enum class SecretBackendKind {
    None,           // no store registered, or still finding out which one is used
    SecretService,  // the desktop keyring (freedesktop Secret Service)
    File,           // secrets.db sealed with the key in secrets.key
};

// The kind as the settings show it.
QString SecretBackendText(SecretBackendKind kind);

class SecretStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Keeps `secret` for `account`, replacing what was kept.
    virtual void Store(const QString& account, const QString& secret, QObject* receiver, SecretCallback done) = 0;
    // Finds the password of `account`; an answer without error and not found means none is kept.
    virtual void Lookup(const QString& account, QObject* receiver, SecretCallback done) = 0;
    // Forgets the password of `account` wherever it is kept; no error when none was.
    virtual void Remove(const QString& account, QObject* receiver, SecretCallback done) = 0;
    virtual SecretBackendKind Backend() const = 0;

Q_SIGNALS:
    // Backend() has a new value (it is None until the store has looked for the keyring).
    void BackendChanged();
};

// The registered store, or the default that answers "no store".
SecretStore& Secrets();
// Registers `store` (not owned; null restores the default); returns the previous one.
SecretStore* RegisterSecretStore(SecretStore* store);

// Account names, one form for every caller, so a profile, a project and an open document of
// one server share a password. Logins, hosts and database names keep their characters;
// only "%", "@", ":", "/" and control characters are written as %XX so no two accounts meet.
// Host names and protocols compare without letter case and are written in lower case.
QString FtpAccount(const QString& login, const QString& host, int port);
QString DatabaseAccount(const QString& protocol, const QString& login, const QString& host, int port,
                        const QString& database);

// Why `account` cannot name a password (Polish), empty when it can: empty names, NUL
// characters (the keyring's attributes end at one) and broken UTF-16.
QString SecretAccountProblem(const QString& account);
