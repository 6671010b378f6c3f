// The desktop keyring through libsecret. Every call runs asynchronously on a main context
// of this backend's own, iterated by the worker thread until the answer comes, so a call
// can be given a deadline (an unlock prompt nobody answers) and cut short when the program
// ends.

#include "platform/SecretStoreBackends.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <chrono>
#include <functional>
#include <mutex>

#include <libsecret/secret.h>

Q_DECLARE_LOGGING_CATEGORY(lcSecretStore)

namespace {

const SecretSchema* taldrixSchema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "Taldrix";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// What the password opens, "ftp" or a database protocol, for people browsing their keyring.
QByteArray kindOf(const QString& account)
{
    const qsizetype end = account.indexOf(QStringLiteral("://"));
    return end > 0 ? account.left(end).toUtf8() : QByteArray();
}

struct Attributes {
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    QByteArray account;
    QByteArray kind;

    // Searches match the account alone: the kind is read from it and tells nothing more.
    Attributes(const QString& name, bool withKind) : account(name.toUtf8()), kind(kindOf(name))
    {
        g_hash_table_insert(table, const_cast<char*>("account"), account.data());
        if (withKind)
            g_hash_table_insert(table, const_cast<char*>("kind"), kind.data());
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() { g_clear_error(&error); }
    QString Message() const { return error ? QString::fromUtf8(error->message) : QString(); }
};

void unrefItems(GList* items) { g_list_free_full(items, g_object_unref); }

}  // namespace

struct SecretServiceBackend::Calls {
    GMainContext* context = g_main_context_new();
    SecretService* service = nullptr;
    int busTimeoutMs;
    int callTimeoutMs;

    // Shared with Interrupt, which may come from another thread.
    std::mutex lock;
    GCancellable* current = nullptr;
    bool interrupted = false;

    // How the last call ended when it did not end by itself.
    bool timedOut = false;

    Calls(int bus, int call) : busTimeoutMs(bus), callTimeoutMs(call) {}
    ~Calls()
    {
        g_main_context_push_thread_default(context);
        if (service)
            g_object_unref(service);
        // GDBus frees what the service subscribed to from idle sources on this context: they
        // run before the context goes, or their memory would be lost with it.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Starts an asynchronous call with a cancellable and waits for its result on this
    // backend's context, cancelling it at the deadline. The result is the caller's to finish
    // and unref; a cancelled call still comes back, with a cancellation error.
    GAsyncResult* run(int timeoutMs, const std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>& start)
    {
        g_main_context_push_thread_default(context);
        GCancellable* cancellable = g_cancellable_new();
        {
            std::lock_guard<std::mutex> guard(lock);
            current = cancellable;
            if (interrupted)
                g_cancellable_cancel(cancellable);
        }
        struct Wait {
            GAsyncResult* result = nullptr;
            GCancellable* cancellable = nullptr;
            bool timedOut = false;
        } wait;
        wait.cancellable = cancellable;
        start(
            cancellable,
            [](GObject*, GAsyncResult* result, gpointer data) {
                static_cast<Wait*>(data)->result = G_ASYNC_RESULT(g_object_ref(result));
            },
            &wait);
        GSource* deadline = g_timeout_source_new(guint(std::max(timeoutMs, 1)));
        g_source_set_callback(
            deadline,
            [](gpointer data) -> gboolean {
                auto* w = static_cast<Wait*>(data);
                w->timedOut = true;
                g_cancellable_cancel(w->cancellable);
                return G_SOURCE_REMOVE;
            },
            &wait, nullptr);
        g_source_attach(deadline, context);
        while (!wait.result)
            g_main_context_iteration(context, TRUE);
        g_source_destroy(deadline);
        g_source_unref(deadline);
        {
            std::lock_guard<std::mutex> guard(lock);
            current = nullptr;
        }
        g_object_unref(cancellable);
        g_main_context_pop_thread_default(context);
        timedOut = wait.timedOut;
        return wait.result;
    }

    // The user's text for a call that failed.
    QString failure(const QString& what, const ErrorHolder& e) const
    {
        if (timedOut)
            return QStringLiteral("Baza kluczy pulpitu nie odpowiedziała w ciągu %1 s; %2")
                .arg(callTimeoutMs / 1000)
                .arg(what);
        if (e.error && g_error_matches(e.error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
            return QStringLiteral("Przerwano rozmowę z bazą kluczy pulpitu; %1").arg(what);
        return QStringLiteral("Błąd bazy kluczy pulpitu: %1; %2").arg(e.Message(), what);
    }

    static QString locked(const QString& what)
    {
        return QStringLiteral("Baza kluczy pulpitu jest zablokowana (odblokowanie anulowano); %1").arg(what);
    }

    // The items of `account`, unlocked where the user lets the keyring do so.
    GList* search(const QString& account, bool loadSecrets, ErrorHolder& e)
    {
        Attributes attributes(account, false);
        const auto flags = SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK |
                                             (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
        GAsyncResult* result = run(callTimeoutMs, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_service_search(service, taldrixSchema(), attributes.table, flags, c, cb, data);
        });
        GList* items = secret_service_search_finish(service, result, &e.error);
        g_object_unref(result);
        return items;
    }
};

SecretServiceBackend::SecretServiceBackend(int busTimeoutMs, int callTimeoutMs)
    : F(std::make_unique<Calls>(busTimeoutMs, callTimeoutMs))
{
}

SecretServiceBackend::~SecretServiceBackend() = default;

void SecretServiceBackend::Interrupt()
{
    std::lock_guard<std::mutex> guard(F->lock);
    F->interrupted = true;
    if (F->current)
        g_cancellable_cancel(F->current);
}

bool SecretServiceBackend::Available()
{
    // Without a bus address or the user's standard bus socket, asking would make GLib start
    // a bus of its own for this program.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus")))
            return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(F->busTimeoutMs);
    const auto left = [&] {
        return int(std::max<qint64>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };

    // The question goes over a connection of its own, closed after it, so it leaves
    // nothing behind when the answer is no.
    ErrorHolder e;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &e.error);
    if (!address) {
        qCInfo(lcSecretStore, "no message bus (%s); passwords go to the file", qUtf8Printable(e.Message()));
        return false;
    }
    GAsyncResult* result = F->run(left(), [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        g_dbus_connection_new_for_address(
            address,
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, c, cb, data);
    });
    g_free(address);
    GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &e.error);
    g_object_unref(result);
    if (!bus) {
        qCInfo(lcSecretStore, "the message bus does not answer (%s); passwords go to the file",
               qUtf8Printable(e.Message()));
        return false;
    }
    result = F->run(left(), [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        g_dbus_connection_call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
                               G_DBUS_CALL_FLAGS_NONE, left(), c, cb, data);
    });
    GVariant* reply = g_dbus_connection_call_finish(bus, result, &e.error);
    g_object_unref(result);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    if (!owned) {
        qCInfo(lcSecretStore, "no keyring on the message bus; passwords go to the file");
        return false;
    }

    // A service object of this backend's own, bound to its context for the rest of the run.
    result = F->run(F->callTimeoutMs, [](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, c, cb, data);
    });
    F->service = secret_service_open_finish(result, &e.error);
    g_object_unref(result);
    if (!F->service) {
        qCWarning(lcSecretStore, "the keyring does not open a session (%s); passwords go to the file",
                  qUtf8Printable(e.Message()));
        return false;
    }
    // GLib ends a program whose shared bus connection closes; a desktop bus that goes away
    // must not take the user's unsaved documents with it.
    g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(F->service)), FALSE);
    return true;
}

SecretAnswer SecretServiceBackend::Store(const QString& account, const SecretText& secret)
{
    const QString what = QStringLiteral("hasło nie zostało zapisane.");
    ErrorHolder e;
    // A locked keyring asks the user to unlock it; refused, nothing is stored anywhere.
    GAsyncResult* result = F->run(F->callTimeoutMs, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        secret_collection_for_alias(F->service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, c, cb, data);
    });
    SecretCollection* collection = secret_collection_for_alias_finish(result, &e.error);
    g_object_unref(result);
    if (e.error)
        return SecretAnswer::Failed(F->failure(what, e));
    if (collection && secret_collection_get_locked(collection)) {
        GList* objects = g_list_append(nullptr, collection);
        result = F->run(F->callTimeoutMs, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_service_unlock(F->service, objects, c, cb, data);
        });
        // A dismissed prompt is no error: it unlocks nothing.
        const bool stillLocked = secret_service_unlock_finish(F->service, result, nullptr, &e.error) < 1;
        g_object_unref(result);
        g_list_free(objects);
        g_object_unref(collection);
        if (e.error)
            return SecretAnswer::Failed(F->failure(what, e));
        if (stillLocked)
            return SecretAnswer::Failed(Calls::locked(what));
    } else if (collection) {
        g_object_unref(collection);
    }

    Attributes attributes(account, true);
    const QByteArray label = QStringLiteral("Taldrix: %1").arg(account).toUtf8();
    // The value copies the bytes into libsecret's own cleared memory.
    SecretValue* value = secret_value_new(secret.Utf8(), secret.Utf8Size(), "text/plain");
    result = F->run(F->callTimeoutMs, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
        secret_service_store(F->service, taldrixSchema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                             label.constData(), value, c, cb, data);
    });
    const gboolean stored = secret_service_store_finish(F->service, result, &e.error);
    g_object_unref(result);
    secret_value_unref(value);
    if (!stored)
        return SecretAnswer::Failed(F->failure(what, e));
    return {};
}

SecretAnswer SecretServiceBackend::Lookup(const QString& account)
{
    const QString what = QStringLiteral("hasło nie zostało odczytane.");
    ErrorHolder e;
    GList* items = F->search(account, true, e);
    if (e.error)
        return SecretAnswer::Failed(F->failure(what, e));
    bool anyLocked = false;
    SecretAnswer answer;
    for (GList* i = items; i && !answer.found; i = i->next) {
        auto* item = static_cast<SecretItem*>(i->data);
        if (secret_item_get_locked(item)) {
            anyLocked = true;
            continue;
        }
        if (SecretValue* value = secret_item_get_secret(item)) {
            gsize size = 0;
            const gchar* bytes = secret_value_get(value, &size);
            answer = SecretAnswer::Found(SecretText::FromUtf8(bytes, qsizetype(size)));
            secret_value_unref(value);
        }
    }
    unrefItems(items);
    // An item the user did not unlock may hold the password: that is not "none kept".
    if (!answer.found && anyLocked)
        return SecretAnswer::Failed(Calls::locked(what));
    return answer;
}

SecretAnswer SecretServiceBackend::Remove(const QString& account)
{
    const QString what = QStringLiteral("hasło nie zostało usunięte.");
    ErrorHolder e;
    GList* items = F->search(account, false, e);
    if (e.error)
        return SecretAnswer::Failed(F->failure(what, e));
    SecretAnswer answer;
    for (GList* i = items; i && answer.Ok(); i = i->next) {
        auto* item = static_cast<SecretItem*>(i->data);
        if (secret_item_get_locked(item)) {
            answer = SecretAnswer::Failed(Calls::locked(what));
            break;
        }
        GAsyncResult* result = F->run(F->callTimeoutMs, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_item_delete(item, c, cb, data);
        });
        if (!secret_item_delete_finish(item, result, &e.error))
            answer = SecretAnswer::Failed(F->failure(what, e));
        g_object_unref(result);
    }
    unrefItems(items);
    return answer;
}
