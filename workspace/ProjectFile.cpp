#include "workspace/ProjectFile.h"

#include "platform/Exception.h"
#include "platform/FixedFormats.h"
#include "storage/FtpUrl.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"

#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <iterator>

namespace {

constexpr ProjectKeyInfo kKeys[] = {
    {ProjectKey::Name, "home", "name", "Projekt"},
    {ProjectKey::Type, "home", "type", "-1"},
    {ProjectKey::Description, "home", "description", ""},
    {ProjectKey::Principal, "home", "principal", ""},
    {ProjectKey::Comments, "home", "comments", ""},
    {ProjectKey::CommissionDate, "home", "z_date", ""},
    {ProjectKey::CommissionTerm, "home", "z_term", ""},
    {ProjectKey::CommissionValue, "home", "z_value", ""},
    {ProjectKey::FtpHost, "ftp", "host", ""},
    {ProjectKey::FtpPort, "ftp", "port", "21"},
    {ProjectKey::FtpUsername, "ftp", "username", ""},
    {ProjectKey::FtpDir, "ftp", "dir", ""},
    {ProjectKey::FtpPassive, "ftp", "passive", "0"},
    {ProjectKey::DirImg, "dirs", "img", ""},
    {ProjectKey::DirZip, "dirs", "zip", ""},
    {ProjectKey::DirDoc, "dirs", "doc", ""},
    {ProjectKey::DirCss, "dirs", "css", ""},
    {ProjectKey::DirJs, "dirs", "js", ""},
    {ProjectKey::HomeFile, "files", "home", ""},
    {ProjectKey::CompileHome, "compiler", "compileHome", "1"},
    {ProjectKey::Licznik, "global", "licznik", "0"},
    {ProjectKey::FtpTls, "ftp", "tls", "0"},
};

// ProjectKeyOf looks a key up by its number.
constexpr bool keysInOrder()
{
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        if (static_cast<std::size_t>(kKeys[i].key) != i)
            return false;
    return true;
}
static_assert(keysInOrder());

// Where files from before the secret store kept the FTP password, in plain text.
const QString kLegacySection = QStringLiteral("ftp");
const QString kLegacyName = QStringLiteral("password");

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

// The port as the FTP window reads it from an address: anything but 1 to 65535 is 21.
int ftpPort(const QString& value)
{
    bool number = false;
    const int port = value.toInt(&number);
    return number && port >= 1 && port <= 65535 ? port : 21;
}

// Answers through the event loop, as the secret store does, so a caller never gets its
// answer from inside its own call.
void answerLater(QObject* receiver, SecretCallback done, SecretAnswer answer)
{
    if (!receiver || !done)
        return;
    QMetaObject::invokeMethod(
        receiver, [done = std::move(done), answer = std::move(answer)] { done(answer); }, Qt::QueuedConnection);
}

}  // namespace

std::span<const ProjectKeyInfo> ProjectKeys() { return kKeys; }

const ProjectKeyInfo& ProjectKeyOf(ProjectKey key) { return kKeys[static_cast<int>(key)]; }

std::unique_ptr<TProjectFile> TProjectFile::Open(const QString& fileName, QString& error)
{
    auto config = std::make_unique<TLumConfig>(fileName, true, TLumConfig::Names::NoAlternatives);
    if (!config->LumDB()) {
        error = QStringLiteral("Nie udało się otworzyć pliku projektu.\n") + config->OpenError();
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<TProjectFile>(new TProjectFile(std::move(config)));
}

TProjectFile::TProjectFile(std::unique_ptr<TLumConfig> config) : FConfig(std::move(config)) {}

TProjectFile::~TProjectFile() = default;

const QString& TProjectFile::FileName() const { return FConfig->FileName(); }

QString TProjectFile::Value(ProjectKey key) const
{
    const ProjectKeyInfo& k = ProjectKeyOf(key);
    const QString fallback = text(k.defaultValue);
    try {
        return FConfig->GetValue(text(k.section), text(k.name), fallback);
    } catch (const Exception&) {
        // A damaged table reads as a missing row; a write will report the damage.
        return fallback;
    }
}

int TProjectFile::IntValue(ProjectKey key) const
{
    return StrToIntDef(Value(key), StrToIntDef(text(ProjectKeyOf(key).defaultValue), 0));
}

bool TProjectFile::BoolValue(ProjectKey key) const { return Value(key) == u"1"; }

void TProjectFile::SetValue(ProjectKey key, const QString& value)
{
    const ProjectKeyInfo& k = ProjectKeyOf(key);
    FConfig->SetValue(text(k.section), text(k.name), value);
}

void TProjectFile::SetIntValue(ProjectKey key, int value) { SetValue(key, QString::number(value)); }

void TProjectFile::SetBoolValue(ProjectKey key, bool value) { SetValue(key, value ? QStringLiteral("1") : QStringLiteral("0")); }

int TProjectFile::ProjectType() const
{
    const int type = IntValue(ProjectKey::Type);
    return type >= 0 && type < kProjectTypeCount ? type : -1;
}

QString TProjectFile::HomeFile(const QString& openedAs) const
{
    QString home = Value(ProjectKey::HomeFile);
    // An address names its server itself: joined to a folder it would name nothing.
    if (home.isEmpty() || QDir::isAbsolutePath(home) || home.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        return home;
    home.replace(u'\\', u'/');
    const QString folder = openedAs.left(openedAs.lastIndexOf(u'/') + 1);
    // An address keeps its "ftp://"; a local path loses its "." and ".." steps.
    if (URLDecode(folder))
        return folder + home;
    return QDir::cleanPath(folder + home);
}

void TProjectFile::AddDocumentToOpen(const QString& fileName, int place)
{
    FConfig->LumDB()->ExecSQL(QStringLiteral("INSERT INTO tx_last (filename,place) VALUES (?,?)"),
                              {FtpUrlWithoutPassword(fileName), place});
}

QList<SavedDocument> TProjectFile::DocumentsToOpen() const
{
    try {
        return SavedSet::Read(*FConfig->LumDB());
    } catch (const Exception&) {
        return {};
    }
}

QString TProjectFile::FtpPasswordAccount() const
{
    const QString login = Value(ProjectKey::FtpUsername).trimmed();
    const QString host = Value(ProjectKey::FtpHost).trimmed();
    if (login.isEmpty() || host.isEmpty())
        return {};
    return FtpAccount(login, host, ftpPort(Value(ProjectKey::FtpPort).trimmed()));
}

QString TProjectFile::LegacyFtpPassword() const
{
    try {
        return FConfig->GetValue(kLegacySection, kLegacyName, QString());
    } catch (const Exception&) {
        return {};
    }
}

void TProjectFile::LookupFtpPassword(QObject* receiver, SecretCallback done) const
{
    // The old row is read now: the answer may come after this project has been closed.
    const QString legacy = LegacyFtpPassword();
    SecretCallback answer = [legacy, done = std::move(done)](const SecretAnswer& a) {
        // A store that has nothing, or cannot be reached, still leaves the file's password.
        if (a.found || legacy.isEmpty())
            done(a);
        else
            done(SecretAnswer::Found(SecretText(legacy)));
    };
    const QString account = FtpPasswordAccount();
    if (account.isEmpty())
        answerLater(receiver, std::move(answer), {});
    else
        Secrets().Lookup(account, receiver, std::move(answer));
}

void TProjectFile::SaveFtpPassword(const QString& password, QObject* receiver, SecretCallback done)
{
    QPointer<QObject> caller(receiver);
    SecretCallback finish = [this, caller, done = std::move(done)](const SecretAnswer& a) {
        SecretAnswer result = a;
        if (a.Ok()) {
            try {
                FConfig->LumDB()->ExecSQL(QStringLiteral("DELETE FROM tx_config WHERE section=? AND name=?"),
                                          {kLegacySection, kLegacyName});
            } catch (const Exception& e) {
                result = SecretAnswer::Failed(QStringLiteral("Nie udało się usunąć hasła FTP z pliku projektu.\n") +
                                              e.Message());
            }
        }
        if (caller && done)
            done(result);
    };
    const QString account = FtpPasswordAccount();
    if (password.isEmpty()) {
        // The store's password belongs to the server's account, which FTP profiles and open
        // documents of the same server share: clearing it for the project leaves theirs.
        answerLater(this, std::move(finish), {});
    } else if (account.isEmpty()) {
        answerLater(this, std::move(finish),
                    SecretAnswer::Failed(
                        QStringLiteral("Hasło FTP można zapamiętać dopiero po podaniu użytkownika i serwera.")));
    } else {
        Secrets().Store(account, password, this, std::move(finish));
    }
}

std::optional<QString> TProjectFile::RemoteFolder(const SecretText& password) const
{
    FtpUrl url;
    url.login = Value(ProjectKey::FtpUsername).trimmed();
    url.host = Value(ProjectKey::FtpHost).trimmed();
    if (url.login.isEmpty() || url.host.isEmpty())
        return std::nullopt;
    url.port = ftpPort(Value(ProjectKey::FtpPort).trimmed());
    url.passive = BoolValue(ProjectKey::FtpPassive);
    bool number = false;
    const int tls = Value(ProjectKey::FtpTls).trimmed().toInt(&number);
    url.tls = number && tls >= 0 && tls <= int(FtpTlsMode::Off) ? FtpTlsMode(tls) : FtpTlsMode::IfOffered;
    url.folder = u'/' + Value(ProjectKey::FtpDir).trimmed();
    while (url.folder.size() > 1 && url.folder.endsWith(u'/'))
        url.folder.chop(1);
    std::optional<QString> address = WriteFtpUrl(url);
    if (!address || password.IsEmpty())
        return address;
    // The writer never puts a password in; it goes after the login, and the whole address
    // must still read back as these parts, or the FTP window would connect elsewhere.
    url.password = password.Text();
    address->insert(6 + url.login.size(), u':' + url.password);
    const std::optional<FtpUrl> back = URLDecode(*address);
    if (!back || *back != url)
        return std::nullopt;
    return address;
}
