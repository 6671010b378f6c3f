// The store's worker thread: every call runs there in the order it was made, so a lookup
// made after a store sees the new password, and a keyring waiting for its unlock prompt
// holds up only the calls behind it, never the window.

#include "platform/SecretStoreBackends.h"

#include "platform/AppFolders.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcSecretStore, "taldrix.secrets", QtWarningMsg)

struct BackgroundSecretStore::Shared {
    // Guarded by `lock`.
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    // The store answers go to, and the generation they were asked in: both change only when
    // the store goes, so an answer for a store that is gone is never delivered.
    BackgroundSecretStore* owner = nullptr;
    quint64 generation = 1;

    std::atomic<int> backend{int(SecretBackendKind::None)};

    // The worker's alone.
    std::unique_ptr<SecretBackend> keyring;
    std::unique_ptr<SecretBackend> file;
    bool keyringUp = false;
    std::map<QString, SecretText> known;  // what was learnt this run; cleared when dropped

    // The store's own (the window's thread): who waits for which answer.
    struct Waiting {
        QPointer<QObject> receiver;
        SecretCallback done;
    };
    std::unordered_map<quint64, Waiting> waiting;
    quint64 lastCall = 0;

    std::thread thread;
};

namespace {

using Shared = BackgroundSecretStore::Shared;

void findBackend(Shared& s)
{
    s.keyringUp = s.keyring && s.keyring->Available();
    const SecretBackendKind kind = s.keyringUp ? SecretBackendKind::SecretService : SecretBackendKind::File;
    s.backend = int(kind);
    qCInfo(lcSecretStore, "passwords are kept in %s", qUtf8Printable(SecretBackendText(kind)));
}

SecretAnswer lookup(Shared& s, const QString& account)
{
    if (const auto known = s.known.find(account); known != s.known.end())
        return SecretAnswer::Found(known->second);
    SecretAnswer answer;
    if (s.keyringUp) {
        answer = s.keyring->Lookup(account);
        // A keyring that is locked, dismissed or silent is asked again next time; its
        // password is not looked for elsewhere meanwhile.
        if (!answer.Ok() || answer.found) {
            if (answer.found)
                s.known[account] = answer.secret;
            return answer;
        }
        answer = s.file->Lookup(account);
        // A password kept in the file while no keyring ran moves into the keyring now
        // that it answers, and leaves the file once the keyring holds it.
        if (answer.found) {
            const SecretAnswer moved = s.keyring->Store(account, answer.secret);
            if (!moved.Ok())
                qCWarning(lcSecretStore, "a password of the file could not move into the keyring: %s",
                          qUtf8Printable(moved.error));
            else if (const SecretAnswer removed = s.file->Remove(account); !removed.Ok())
                qCWarning(lcSecretStore, "a password moved into the keyring stays in the file: %s",
                          qUtf8Printable(removed.error));
        }
    } else {
        answer = s.file->Lookup(account);
    }
    if (answer.found)
        s.known[account] = answer.secret;
    return answer;
}

SecretAnswer store(Shared& s, const QString& account, const SecretText& secret)
{
    SecretAnswer answer;
    if (s.keyringUp) {
        // Nothing goes to the file instead when the keyring refuses: the user chose the
        // keyring by running it, and a locked one is asked again next time.
        answer = s.keyring->Store(account, secret);
        // An older copy in the file would come back, outdated, on a day without keyring.
        if (answer.Ok())
            if (const SecretAnswer removed = s.file->Remove(account); !removed.Ok())
                qCWarning(lcSecretStore, "an older password stays in the file: %s", qUtf8Printable(removed.error));
    } else {
        answer = s.file->Store(account, secret);
    }
    if (answer.Ok())
        s.known[account] = secret;
    return answer;
}

SecretAnswer remove(Shared& s, const QString& account)
{
    s.known.erase(account);
    SecretAnswer fromKeyring;
    if (s.keyringUp)
        fromKeyring = s.keyring->Remove(account);
    const SecretAnswer fromFile = s.file->Remove(account);
    return fromKeyring.Ok() ? fromFile : fromKeyring;
}

void work(const std::shared_ptr<Shared>& s)
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard(s->lock);
            s->wake.wait(guard, [&] { return s->stopping || !s->jobs.empty(); });
            if (s->stopping)
                break;
            job = std::move(s->jobs.front());
            s->jobs.pop_front();
        }
        job();
    }
}

}  // namespace

BackgroundSecretStore::BackgroundSecretStore(std::unique_ptr<SecretBackend> keyring,
                                             std::unique_ptr<SecretBackend> file, QObject* parent)
    : SecretStore(parent), F(std::make_shared<Shared>())
{
    F->keyring = std::move(keyring);
    F->file = std::move(file);
    F->owner = this;
    // The first job: which backend answers. Asking the message bus may take its time.
    F->jobs.push_back([s = F.get()] {
        findBackend(*s);
        std::lock_guard<std::mutex> guard(s->lock);
        if (s->owner)
            QMetaObject::invokeMethod(s->owner, &SecretStore::BackendChanged, Qt::QueuedConnection);
    });
    F->thread = std::thread(work, F);
}

BackgroundSecretStore::~BackgroundSecretStore()
{
    {
        std::lock_guard<std::mutex> guard(F->lock);
        F->owner = nullptr;
        ++F->generation;
        F->stopping = true;
        F->jobs.clear();
    }
    F->wake.notify_all();
    // A call waiting for the user to unlock the keyring ends now instead of at its timeout.
    // The keyring is still the worker's: it is reset only after the loop has stopped.
    if (F->keyring)
        F->keyring->Interrupt();
    F->thread.join();
}

SecretBackendKind BackgroundSecretStore::Backend() const { return SecretBackendKind(F->backend.load()); }

void BackgroundSecretStore::Store(const QString& account, const QString& secret, QObject* receiver,
                                  SecretCallback done)
{
    post(Call::Store, account, SecretText(secret), receiver, std::move(done));
}

void BackgroundSecretStore::Lookup(const QString& account, QObject* receiver, SecretCallback done)
{
    post(Call::Lookup, account, {}, receiver, std::move(done));
}

void BackgroundSecretStore::Remove(const QString& account, QObject* receiver, SecretCallback done)
{
    post(Call::Remove, account, {}, receiver, std::move(done));
}

void BackgroundSecretStore::post(Call call, const QString& account, SecretText secret, QObject* receiver,
                                 SecretCallback done)
{
    const quint64 id = ++F->lastCall;
    if (receiver && done)
        F->waiting.emplace(id, Shared::Waiting{receiver, std::move(done)});
    std::lock_guard<std::mutex> guard(F->lock);
    const quint64 generation = F->generation;
    F->jobs.push_back([s = F.get(), call, account, secret = std::move(secret), id, generation] {
        SecretAnswer answer;
        if (const QString problem = SecretAccountProblem(account); !problem.isEmpty())
            answer = SecretAnswer::Failed(problem);
        else if (call == Call::Store)
            answer = store(*s, account, secret);
        else if (call == Call::Lookup)
            answer = lookup(*s, account);
        else
            answer = remove(*s, account);
        std::lock_guard<std::mutex> guard(s->lock);
        if (!s->owner || s->generation != generation)
            return;
        // Queued to the store's thread; the store removes what is still queued when it goes.
        BackgroundSecretStore* owner = s->owner;
        QMetaObject::invokeMethod(
            owner,
            [owner, id, answer = std::move(answer)] {
                const auto waiting = owner->F->waiting.find(id);
                if (waiting == owner->F->waiting.end())
                    return;
                const Shared::Waiting w = std::move(waiting->second);
                owner->F->waiting.erase(waiting);
                if (w.receiver)
                    w.done(answer);
            },
            Qt::QueuedConnection);
    });
    F->wake.notify_one();
}

std::unique_ptr<SecretStore> MakeDesktopSecretStore()
{
    return std::make_unique<BackgroundSecretStore>(
        std::make_unique<SecretServiceBackend>(),
        std::make_unique<SecretFileBackend>(Folders().dataFolder, Folders().configFolder));
}
