// The file kept where no keyring runs: secrets.db in the user data folder holds each
// password sealed with AES-256-GCM (a fresh nonce per write, the account bound in as
// associated data) under a random key in secrets.key in the settings folder. The two
// folders are backed up, copied and shared apart, so one of them alone reveals nothing;
// both files are the user's alone (0600 in 0700 folders).

#include "platform/SecretStoreBackends.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcSecretStore)

namespace {

constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr int kKeyCheckSize = 16;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray localPath(const QString& path) { return QFile::encodeName(path); }

// The key while it is in use; cleared when it goes out of scope.
struct KeyBytes {
    unsigned char bytes[SecretFileBackend::kKeySize] = {};
    ~KeyBytes() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString modeText(mode_t mode) { return QStringLiteral("%1").arg(uint(mode & 07777), 4, 8, QLatin1Char('0')); }

// A folder that holds one of the files: the user's own, and closed to everyone else. It is
// one of the program's own folders, so group or other rights left on it are taken away.
QString makeFolderPrivate(const QString& folder)
{
    const QByteArray path = localPath(folder);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(path.constData(), 0700) != 0 || ::stat(path.constData(), &st) != 0)
            return QStringLiteral("Nie można utworzyć folderu %1: %2").arg(folder, systemError(errno));
    }
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 nie jest folderem.").arg(folder);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("Folder %1 należy do innego użytkownika; hasła nie są w nim zapisywane.").arg(folder);
    if ((st.st_mode & 077) && ::chmod(path.constData(), st.st_mode & 0700) != 0)
        return QStringLiteral("Nie można zamknąć folderu %1 przed innymi użytkownikami: %2")
            .arg(folder, systemError(errno));
    return {};
}

enum class KeyState { Read, Missing, Refused };

// The key file is used only when it cannot have been read or planted by someone else: a
// plain file (no link), the user's own, no rights for group or others, exactly one key long.
KeyState readKey(const QString& keyPath, KeyBytes& key, QString& error)
{
    FileDescriptor file;
    file.fd = ::open(localPath(keyPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        if (errno == ENOENT)
            return KeyState::Missing;
        error = errno == ELOOP ? QStringLiteral("Plik klucza haseł %1 jest dowiązaniem; hasła nie są odczytywane "
                                                "ani zapisywane.")
                                     .arg(keyPath)
                               : QStringLiteral("Nie można odczytać pliku klucza haseł %1: %2")
                                     .arg(keyPath, systemError(errno));
        return KeyState::Refused;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = QStringLiteral("%1 nie jest zwykłym plikiem klucza haseł.").arg(keyPath);
        return KeyState::Refused;
    }
    if (st.st_uid != ::geteuid()) {
        error = QStringLiteral("Plik klucza haseł %1 należy do innego użytkownika; hasła nie są odczytywane ani "
                               "zapisywane.")
                    .arg(keyPath);
        return KeyState::Refused;
    }
    if (st.st_mode & 077) {
        error = QStringLiteral("Plik klucza haseł %1 jest dostępny dla innych użytkowników (uprawnienia %2); "
                               "hasła nie są odczytywane ani zapisywane, dopóki plik nie będzie miał uprawnień 0600.")
                    .arg(keyPath, modeText(st.st_mode));
        return KeyState::Refused;
    }
    if (st.st_size != SecretFileBackend::kKeySize) {
        error = QStringLiteral("Plik klucza haseł %1 jest uszkodzony (%2 bajtów zamiast %3); hasła nie są "
                               "odczytywane ani zapisywane.")
                    .arg(keyPath)
                    .arg(qint64(st.st_size))
                    .arg(SecretFileBackend::kKeySize);
        return KeyState::Refused;
    }
    size_t done = 0;
    while (done < sizeof key.bytes) {
        const ssize_t n = ::read(file.fd, key.bytes + done, sizeof key.bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = QStringLiteral("Nie można odczytać pliku klucza haseł %1.").arg(keyPath);
            return KeyState::Refused;
        }
        done += size_t(n);
    }
    return KeyState::Read;
}

// A new key appears under its name complete or not at all: it is written to a private
// file of its own and linked to the name, which fails if another program made one first.
// That program's key is then the one used.
KeyState createKey(const QString& keyPath, KeyBytes& key, QString& error)
{
    if (RAND_priv_bytes(key.bytes, sizeof key.bytes) != 1) {
        error = QStringLiteral("Nie można wylosować klucza haseł.");
        return KeyState::Refused;
    }
    unsigned char suffix[8];
    RAND_bytes(suffix, sizeof suffix);
    const QString draftPath =
        keyPath + QStringLiteral(".") + QString::fromLatin1(QByteArray(reinterpret_cast<char*>(suffix), 8).toHex());
    const QByteArray draft = localPath(draftPath);
    {
        FileDescriptor file;
        file.fd = ::open(draft.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd < 0) {
            error = QStringLiteral("Nie można utworzyć pliku klucza haseł %1: %2").arg(keyPath, systemError(errno));
            return KeyState::Refused;
        }
        size_t done = 0;
        while (done < sizeof key.bytes) {
            const ssize_t n = ::write(file.fd, key.bytes + done, sizeof key.bytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        // Losing the key loses every password sealed with it: it is on the disk before use.
        if (done != sizeof key.bytes || ::fsync(file.fd) != 0) {
            error = QStringLiteral("Nie można zapisać pliku klucza haseł %1: %2").arg(keyPath, systemError(errno));
            ::unlink(draft.constData());
            return KeyState::Refused;
        }
    }
    const int linked = ::link(draft.constData(), localPath(keyPath).constData());
    const int linkError = errno;
    ::unlink(draft.constData());
    if (linked != 0) {
        if (linkError == EEXIST)
            return readKey(keyPath, key, error);
        error = QStringLiteral("Nie można utworzyć pliku klucza haseł %1: %2").arg(keyPath, systemError(linkError));
        return KeyState::Refused;
    }
    const QByteArray folder = localPath(QFileInfo(keyPath).absolutePath());
    FileDescriptor dir;
    dir.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        ::fsync(dir.fd);
    return KeyState::Read;
}

// Tells which key sealed the rows without saying anything about the key itself.
QByteArray keyCheck(const KeyBytes& key)
{
    static const char label[] = "Taldrix secrets.key";
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.bytes, int(sizeof key.bytes), reinterpret_cast<const unsigned char*>(label),
         sizeof label - 1, mac, &size);
    return QByteArray(reinterpret_cast<const char*>(mac), kKeyCheckSize);
}

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

bool seal(const KeyBytes& key, const QByteArray& account, const SecretText& secret, QByteArray& nonce,
          QByteArray& sealed)
{
    if (secret.Utf8Size() > INT_MAX - kTagSize || account.size() > INT_MAX)
        return false;
    nonce.resize(kNonceSize);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize) != 1)
        return false;
    CipherContext c;
    sealed.resize(secret.Utf8Size() + kTagSize);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    int n = 0;
    int total = 0;
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.bytes,
                                     reinterpret_cast<const unsigned char*>(nonce.constData())) != 1)
        return false;
    if (EVP_EncryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(account.constData()),
                          int(account.size())) != 1)
        return false;
    if (EVP_EncryptUpdate(c.ctx, out, &n, reinterpret_cast<const unsigned char*>(secret.Utf8()),
                          int(secret.Utf8Size())) != 1)
        return false;
    total = n;
    if (EVP_EncryptFinal_ex(c.ctx, out + total, &n) != 1)
        return false;
    total += n;
    return EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out + total) == 1;
}

// Empty when the row does not open: damaged, moved to another account or sealed under
// another key. The plain text lives only in memory cleared when dropped.
std::optional<SecretText> unseal(const KeyBytes& key, const QByteArray& account, const QByteArray& nonce,
                               const QByteArray& sealed)
{
    if (nonce.size() != kNonceSize || sealed.size() < kTagSize || sealed.size() > INT_MAX)
        return std::nullopt;
    const int textSize = int(sealed.size()) - kTagSize;
    auto* plain = static_cast<unsigned char*>(OPENSSL_secure_malloc(size_t(textSize) + 1));
    if (!plain)
        plain = static_cast<unsigned char*>(OPENSSL_malloc(size_t(textSize) + 1));
    if (!plain)
        return std::nullopt;
    CipherContext c;
    int n = 0;
    bool ok = c.ctx &&
              EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.bytes,
                                 reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
              EVP_DecryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(account.constData()),
                                int(account.size())) == 1 &&
              EVP_DecryptUpdate(c.ctx, plain, &n, reinterpret_cast<const unsigned char*>(sealed.constData()),
                                textSize) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize,
                                  const_cast<char*>(sealed.constData()) + textSize) == 1;
    int last = 0;
    ok = ok && EVP_DecryptFinal_ex(c.ctx, plain + n, &last) == 1;
    std::optional<SecretText> secret;
    if (ok)
        secret = SecretText::FromUtf8(reinterpret_cast<const char*>(plain), n + last);
    OPENSSL_secure_clear_free(plain, size_t(textSize) + 1);
    return secret;
}

}  // namespace

// One connection for one call: another program may use the file between calls, and a file
// replaced meanwhile is seen by the next call.
struct SecretFileBackend::Database {
    sqlite3* db = nullptr;
    QString path;
    QString error;

    ~Database() { sqlite3_close_v2(db); }

    QString sqliteError() const
    {
        return QStringLiteral("Błąd pliku haseł %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
    }

    bool exec(const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        error = sqliteError();
        return false;
    }

    // Opens the file, creating it (0600, exclusively) when `create`. False with an empty
    // error when it does not exist and is not to be made.
    bool open(const QString& filePath, bool create)
    {
        path = filePath;
        const QByteArray local = localPath(path);
        if (create) {
            FileDescriptor made;
            made.fd = ::open(local.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (made.fd < 0 && errno != EEXIST) {
                error = QStringLiteral("Nie można utworzyć pliku haseł %1: %2").arg(path, systemError(errno));
                return false;
            }
        }
        struct stat st {};
        if (::lstat(local.constData(), &st) != 0) {
            if (errno != ENOENT)
                error = QStringLiteral("Nie można odczytać pliku haseł %1: %2").arg(path, systemError(errno));
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = QStringLiteral("%1 nie jest zwykłym plikiem haseł; hasła nie są odczytywane ani zapisywane.")
                        .arg(path);
            return false;
        }
        if (st.st_uid != ::geteuid()) {
            error = QStringLiteral("Plik haseł %1 należy do innego użytkownika; hasła nie są odczytywane ani "
                                   "zapisywane.")
                        .arg(path);
            return false;
        }
        // Its rows are sealed, so a file left open to others is closed rather than refused.
        if ((st.st_mode & 077) && ::chmod(local.constData(), st.st_mode & 0600) != 0) {
            error = QStringLiteral("Nie można zamknąć pliku haseł %1 przed innymi użytkownikami: %2")
                        .arg(path, systemError(errno));
            return false;
        }
        if (sqlite3_open_v2(local.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
            SQLITE_OK) {
            error = sqliteError();
            return false;
        }
        // Two programs may write at once; the second waits for the first.
        sqlite3_busy_timeout(db, 10000);
        // Removed and replaced rows are overwritten, not left in free pages.
        return exec("PRAGMA secure_delete = ON") &&
               exec("CREATE TABLE IF NOT EXISTS secrets(account BLOB PRIMARY KEY, nonce BLOB NOT NULL, "
                    "sealed BLOB NOT NULL);"
                    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value BLOB)");
    }

    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        ~Statement() { sqlite3_finalize(stmt); }
    };

    bool prepare(Statement& s, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr) == SQLITE_OK)
            return true;
        error = sqliteError();
        return false;
    }

    static QByteArray column(sqlite3_stmt* stmt, int i)
    {
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    }

    bool rowCount(qint64& count)
    {
        Statement s;
        if (!prepare(s, "SELECT count(*) FROM secrets") || sqlite3_step(s.stmt) != SQLITE_ROW) {
            error = sqliteError();
            return false;
        }
        count = sqlite3_column_int64(s.stmt, 0);
        return true;
    }

    bool storedKeyCheck(QByteArray& check)
    {
        Statement s;
        if (!prepare(s, "SELECT value FROM meta WHERE name = 'key'"))
            return false;
        const int step = sqlite3_step(s.stmt);
        if (step == SQLITE_ROW)
            check = column(s.stmt, 0);
        else if (step != SQLITE_DONE) {
            error = sqliteError();
            return false;
        }
        return true;
    }
};

SecretFileBackend::SecretFileBackend(QString dataFolder, QString configFolder)
    : FDataFolder(std::move(dataFolder)), FConfigFolder(std::move(configFolder))
{
    if (!FDataFolder.endsWith(u'/'))
        FDataFolder += u'/';
    if (!FConfigFolder.endsWith(u'/'))
        FConfigFolder += u'/';
}

SecretFileBackend::~SecretFileBackend() = default;

SecretAnswer SecretFileBackend::Store(const QString& account, const SecretText& secret)
{
    for (const QString& folder : {FDataFolder, FConfigFolder})
        if (const QString problem = makeFolderPrivate(folder); !problem.isEmpty())
            return SecretAnswer::Failed(problem);
    Database d;
    if (!d.open(DatabasePath(), true))
        return SecretAnswer::Failed(d.error);
    // The write lock is taken first, so the rows counted and the key chosen stay true until
    // the row is in: another program waits meanwhile.
    if (!d.exec("BEGIN IMMEDIATE"))
        return SecretAnswer::Failed(d.error);
    qint64 rows = 0;
    QByteArray stored;
    if (!d.rowCount(rows) || !d.storedKeyCheck(stored)) {
        d.exec("ROLLBACK");
        return SecretAnswer::Failed(d.error);
    }
    KeyBytes key;
    QString error;
    KeyState state = readKey(KeyPath(), key, error);
    if (state == KeyState::Missing) {
        // A new key would leave the rows there unreadable for good.
        if (rows > 0) {
            d.exec("ROLLBACK");
            return SecretAnswer::Failed(QStringLiteral("Brak pliku klucza haseł %1, a plik %2 zawiera zapisane "
                                                       "hasła; nowy klucz nie zostanie utworzony.")
                                            .arg(KeyPath(), DatabasePath()));
        }
        state = createKey(KeyPath(), key, error);
    }
    if (state != KeyState::Read) {
        d.exec("ROLLBACK");
        return SecretAnswer::Failed(error);
    }
    const QByteArray check = keyCheck(key);
    if (rows > 0 && stored != check) {
        d.exec("ROLLBACK");
        return SecretAnswer::Failed(QStringLiteral("Plik klucza haseł %1 nie pasuje do haseł zapisanych w %2; "
                                                   "hasło nie zostało zapisane.")
                                        .arg(KeyPath(), DatabasePath()));
    }
    const QByteArray accountBytes = account.toUtf8();
    QByteArray nonce;
    QByteArray sealed;
    if (!seal(key, accountBytes, secret, nonce, sealed)) {
        d.exec("ROLLBACK");
        return SecretAnswer::Failed(QStringLiteral("Nie można zaszyfrować hasła konta %1.").arg(account));
    }
    Database::Statement meta;
    Database::Statement row;
    const bool written =
        (stored == check ||
         (d.prepare(meta, "INSERT OR REPLACE INTO meta(name, value) VALUES('key', ?)") &&
          sqlite3_bind_blob(meta.stmt, 1, check.constData(), int(check.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
          sqlite3_step(meta.stmt) == SQLITE_DONE)) &&
        d.prepare(row, "INSERT OR REPLACE INTO secrets(account, nonce, sealed) VALUES(?, ?, ?)") &&
        sqlite3_bind_blob(row.stmt, 1, accountBytes.constData(), int(accountBytes.size()), SQLITE_TRANSIENT) ==
            SQLITE_OK &&
        sqlite3_bind_blob(row.stmt, 2, nonce.constData(), int(nonce.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_blob(row.stmt, 3, sealed.constData(), int(sealed.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(row.stmt) == SQLITE_DONE;
    if (!written || !d.exec("COMMIT")) {
        const QString failure = d.error.isEmpty() ? d.sqliteError() : d.error;
        d.exec("ROLLBACK");
        return SecretAnswer::Failed(failure);
    }
    return {};
}

SecretAnswer SecretFileBackend::Lookup(const QString& account)
{
    // Looking up makes no file: with none there, nothing is kept.
    Database d;
    if (!d.open(DatabasePath(), false))
        return d.error.isEmpty() ? SecretAnswer() : SecretAnswer::Failed(d.error);
    const QByteArray accountBytes = account.toUtf8();
    QByteArray nonce;
    QByteArray sealed;
    QByteArray stored;
    {
        Database::Statement s;
        if (!d.exec("BEGIN") || !d.prepare(s, "SELECT nonce, sealed FROM secrets WHERE account = ?") ||
            sqlite3_bind_blob(s.stmt, 1, accountBytes.constData(), int(accountBytes.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK)
            return SecretAnswer::Failed(d.error.isEmpty() ? d.sqliteError() : d.error);
        const int step = sqlite3_step(s.stmt);
        if (step == SQLITE_DONE)
            return {};
        if (step != SQLITE_ROW)
            return SecretAnswer::Failed(d.sqliteError());
        nonce = Database::column(s.stmt, 0);
        sealed = Database::column(s.stmt, 1);
    }
    if (!d.storedKeyCheck(stored))
        return SecretAnswer::Failed(d.error);
    d.exec("COMMIT");

    KeyBytes key;
    QString error;
    switch (readKey(KeyPath(), key, error)) {
    case KeyState::Read:
        break;
    case KeyState::Missing:
        return SecretAnswer::Failed(
            QStringLiteral("Brak pliku klucza haseł %1; zapisanego hasła konta %2 nie można odczytać.")
                .arg(KeyPath(), account));
    case KeyState::Refused:
        return SecretAnswer::Failed(error);
    }
    if (stored != keyCheck(key))
        return SecretAnswer::Failed(QStringLiteral("Plik klucza haseł %1 nie pasuje do haseł zapisanych w %2.")
                                        .arg(KeyPath(), DatabasePath()));
    std::optional<SecretText> secret = unseal(key, accountBytes, nonce, sealed);
    if (!secret) {
        // Once per account and run: a damaged row is looked up again and again.
        if (FReportedDamage.insert(account).second)
            qCWarning(lcSecretStore, "the kept password of account %s does not open (the file is damaged or was "
                                     "changed); it is not used",
                      qUtf8Printable(account));
        return SecretAnswer::Failed(
            QStringLiteral("Zapisane hasło konta %1 jest uszkodzone i nie zostało odczytane.").arg(account));
    }
    return SecretAnswer::Found(std::move(*secret));
}

SecretAnswer SecretFileBackend::Remove(const QString& account)
{
    Database d;
    if (!d.open(DatabasePath(), false))
        return d.error.isEmpty() ? SecretAnswer() : SecretAnswer::Failed(d.error);
    const QByteArray accountBytes = account.toUtf8();
    Database::Statement s;
    if (!d.prepare(s, "DELETE FROM secrets WHERE account = ?") ||
        sqlite3_bind_blob(s.stmt, 1, accountBytes.constData(), int(accountBytes.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK ||
        sqlite3_step(s.stmt) != SQLITE_DONE)
        return SecretAnswer::Failed(d.error.isEmpty() ? d.sqliteError() : d.error);
    return {};
}
