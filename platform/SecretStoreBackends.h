#pragma once
// The places passwords are kept and the store that runs them on a worker thread. Callers
// use SecretStore.h; the program builds its store here once at start-up, and tests build
// one over a file in a temporary folder or a keyring of their own.

#include "platform/SecretStore.h"

#include <memory>
#include <set>

// One place passwords are kept. Every call blocks, and all of them come from the store's
// worker thread, except Interrupt.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;

    // Whether this place can be used at all (a keyring: the message bus answers and a
    // keyring owns its name). Asked once, before any other call.
    virtual bool Available() { return true; }
    virtual SecretAnswer Store(const QString& account, const SecretText& secret) = 0;
    virtual SecretAnswer Lookup(const QString& account) = 0;
    virtual SecretAnswer Remove(const QString& account) = 0;
    // Any thread: ends a call that is waiting (for a prompt) as soon as it can.
    virtual void Interrupt() {}
};

// secrets.db in the user data folder, each password sealed with AES-256-GCM under the key in
// secrets.key in the settings folder: someone who gets one of the folders (a backup, a copy,
// an upload) or is another user of the machine learns no password. A program running as the
// same user can read both files, as it can read the user's memory: the file keeps nothing
// from it.
class SecretFileBackend final : public SecretBackend {
public:
    static constexpr int kKeySize = 32;

    SecretFileBackend(QString dataFolder, QString configFolder);
    ~SecretFileBackend() override;

    QString DatabasePath() const { return FDataFolder + QStringLiteral("secrets.db"); }
    QString KeyPath() const { return FConfigFolder + QStringLiteral("secrets.key"); }

    SecretAnswer Store(const QString& account, const SecretText& secret) override;
    SecretAnswer Lookup(const QString& account) override;
    SecretAnswer Remove(const QString& account) override;

private:
    struct Database;
    QString FDataFolder;    // both end with "/"
    QString FConfigFolder;
    std::set<QString> FReportedDamage;  // accounts whose damaged row was logged already
};

// The desktop keyring through libsecret: schema "Taldrix" with the attributes account and
// kind, items in the default collection labelled "Taldrix: " + account.
class SecretServiceBackend final : public SecretBackend {
public:
    // `busTimeoutMs`: how long the message bus may take to answer whether a keyring runs.
    // `callTimeoutMs`: how long one call may wait, an unlock prompt included.
    explicit SecretServiceBackend(int busTimeoutMs = 2000, int callTimeoutMs = 120000);
    ~SecretServiceBackend() override;

    bool Available() override;
    SecretAnswer Store(const QString& account, const SecretText& secret) override;
    SecretAnswer Lookup(const QString& account) override;
    SecretAnswer Remove(const QString& account) override;
    void Interrupt() override;

private:
    struct Calls;
    std::unique_ptr<Calls> F;
};

// The store the program registers: one worker thread runs the calls in the order they were
// made, asking the keyring first and the file after it, and keeps what it learnt for the
// rest of the run. Answers come back as queued calls to this object and go to the
// receiver while it lives; after this object is gone, nothing is answered.
class BackgroundSecretStore final : public SecretStore {
public:
    // `keyring` may be null (no keyring is tried); `file` is required.
    BackgroundSecretStore(std::unique_ptr<SecretBackend> keyring, std::unique_ptr<SecretBackend> file,
                          QObject* parent = nullptr);
    ~BackgroundSecretStore() override;

    void Store(const QString& account, const QString& secret, QObject* receiver, SecretCallback done) override;
    void Lookup(const QString& account, QObject* receiver, SecretCallback done) override;
    void Remove(const QString& account, QObject* receiver, SecretCallback done) override;
    SecretBackendKind Backend() const override;

    struct Shared;

private:
    enum class Call { Store, Lookup, Remove };
    void post(Call call, const QString& account, SecretText secret, QObject* receiver, SecretCallback done);

    std::shared_ptr<Shared> F;
};

// The program's store: the desktop keyring when it answers, else the file in the data and
// settings folders of Folders().
std::unique_ptr<SecretStore> MakeDesktopSecretStore();
