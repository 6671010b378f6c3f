#include "storage/database/LumConfig.h"

#include "platform/AppServices.h"
#include "platform/AsciiText.h"
#include "platform/FixedFormats.h"
#include "storage/database/LumDatabase.h"
#include "storage/database/LumInsertUpdateRow.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct TTableDef {
    const char* name;
    const char* body;
};

// The password columns stay: older files have them and the windows read them; the
// windows keep the passwords themselves in the secret store.
const TTableDef kTables[] = {
    {"tx_config", "section;varchar;200;;0@name;varchar;200;;0@value;varchar;250;;0"},
    {"tx_sqlprofiles",
     "name;varchar;50;;0@protocol;varchar;50;;0@address;varchar;150;;0@port;varchar;30;;0@username;varchar;100;;0@"
     "password;varchar;100;;0@database;varchar;200;;0"},
    {"tx_ftpprofiles",
     "name;varchar;50;;0@passive;int;50;;0@address;varchar;150;;0@port;varchar;30;;0@username;varchar;100;;0@"
     "password;varchar;100;;0@path;varchar;200;;0@tls;varchar;10;;0"},
    {"tx_mru", "filename;varchar;200;;0@place;int;;1;0"},
    {"tx_last", "filename;varchar;200;;0@place;int;20;;0"},
    {"tx_clipboards", "idn;int;200;;0@value;blob;;;0"},
    {"tx_lists", "idn;int;200;;0@v1;varchar;250;;0@v2;varchar;250;;0@b1;blob;;;0"},
};

const QString kSelectValue = QStringLiteral("SELECT value FROM tx_config WHERE section=? AND name=?");
const QString kSelectId = QStringLiteral("SELECT id FROM tx_config WHERE section=? AND name=?");

QString readValue(TLumDatabase& db, const QString& S, const QString& N, const QString& D)
{
    return db.GetValue(kSelectValue, D, 0, {AsciiLowerCase(S), AsciiLowerCase(N)});
}

void writeValue(TLumDatabase& db, const QString& S, const QString& N, const QString& V)
{
    const QString s = AsciiLowerCase(S);
    const QString n = AsciiLowerCase(N);
    qint64 key = 0;
    if (!TryStrToInt64(db.GetValue(kSelectId, QStringLiteral("0"), 0, {s, n}), key))
        key = 0;
    TLumInsertUpdateRow row(&db, QStringLiteral("tx_config"));
    // A setting is read back exactly as it was written: blanks, line breaks and length kept.
    row.setTrimValues(false);
    row.Add(QStringLiteral("section"), QStringLiteral("varchar"), s, false);
    row.Add(QStringLiteral("name"), QStringLiteral("varchar"), n, false);
    row.Add(QStringLiteral("value"), QStringLiteral("varchar"), V, false);
    row.ExecuteS(QString::number(key));
}

// A new settings file is the user's alone from its first byte: it holds paths, server
// names and logins. An existing file keeps its mode.
void createPrivateFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

// Another connection writing: the file is fine, only busy for longer than the wait.
bool isBusy(const QString& message)
{
    const QString m = message.toLower();
    return m.contains(QLatin1String("database is locked")) || m.contains(QLatin1String("database table is locked")) ||
           m.contains(QLatin1String("database is busy"));
}

// The settings tables must be what this program makes of them: plain tables without
// triggers. A file from elsewhere can put a view or a trigger in their place whose
// recursive query never ends, and the first read of a setting would then hang the
// opening for good; such a file is refused before anything of it is read.
void checkSettingsTables(TLumDatabase& db)
{
    QStringList names;
    for (const TTableDef& t : kTables)
        names << QStringLiteral("'%1'").arg(QLatin1String(t.name));
    const QString list = names.join(u',');
    const QString found = db.GetValue(
        QStringLiteral("SELECT type || '|' || name || '|' || tbl_name FROM sqlite_master WHERE "
                       "(type IN ('view','trigger') AND (lower(name) IN (%1) OR lower(tbl_name) IN (%1))) OR "
                       "(type = 'table' AND lower(name) IN (%1) AND upper(trim(sql)) NOT LIKE 'CREATE TABLE%')")
            .arg(list),
        QString());
    if (found.isEmpty())
        return;
    const QStringList parts = found.split(u'|');
    const QString type = parts.value(0);
    QString what;
    if (type == QLatin1String("view"))
        what = QStringLiteral("w miejscu tabeli „%1” jest widok").arg(parts.value(1));
    else if (type == QLatin1String("trigger"))
        what = QStringLiteral("tabela „%1” ma wyzwalacz „%2”").arg(parts.value(2), parts.value(1));
    else
        what = QStringLiteral("„%1” nie jest zwykłą tabelą").arg(parts.value(1));
    throw EDatabaseError(QStringLiteral("Plik nie jest plikiem ustawień tego programu: ") + what +
                         QStringLiteral(". Plik nie został odczytany ani zmieniony."));
}

void prepare(TLumDatabase& db, bool fTestSave)
{
    checkSettingsTables(db);
    // Missing tables are made; files from before a column (the recent files' place, the FTP
    // profiles' TLS choice) gain it.
    for (const TTableDef& t : kTables)
        db.AlterTable(QString::fromLatin1(t.name), QString::fromLatin1(t.body));
    if (fTestSave) {
        const int n = StrToIntDef(readValue(db, QStringLiteral("global"), QStringLiteral("licznik"), QStringLiteral("0")), 0);
        writeValue(db, QStringLiteral("global"), QStringLiteral("licznik"), QString::number(n + 1));
    }
}

}  // namespace

QString TLumConfig::AttemptFileName(const QString& lFileName, int attempt)
{
    if (attempt == 0)
        return lFileName;
    const QString n = QString::number(attempt);
    const qsizetype slash = lFileName.lastIndexOf(u'/');
    const qsizetype dot = lFileName.lastIndexOf(u'.');
    if (dot < 0 || dot < slash)
        return lFileName + n;
    return lFileName.left(dot) + n + lFileName.mid(dot);
}

TLumConfig::TLumConfig(const QString& lFileName, bool fTestSave, Names names) : fFileName(lFileName)
{
    if (names == Names::NoAlternatives) {
        try {
            createPrivateFile(fFileName);
            std::unique_ptr<TLumDatabase> db = TLumDatabase::CreateSQLite(fFileName, QString());
            prepare(*db, fTestSave);
            fLumDB = std::move(db);
        } catch (const Exception& e) {
            // A busy file is refused too: its owner cannot read it either until the other
            // program lets go, and half an opening would only fail later, at a write.
            fOpenError = (isBusy(e.Message()) ? QStringLiteral("Plik jest zajęty przez inny program: ")
                                              : QStringLiteral("Nie można otworzyć pliku: ")) +
                         fFileName + QStringLiteral("\n") + e.Message();
        }
        return;
    }
    QStringList failures;
    bool busy = false;
    for (int attempt = 0; attempt <= 5; ++attempt) {
        fFileName = AttemptFileName(lFileName, attempt);
        std::unique_ptr<TLumDatabase> db;
        try {
            createPrivateFile(fFileName);
            db = TLumDatabase::CreateSQLite(fFileName, QString());
            prepare(*db, fTestSave);
            fLumDB = std::move(db);
            break;
        } catch (const Exception& e) {
            failures << fFileName + QStringLiteral(": ") + e.Message();
            if (isBusy(e.Message())) {
                // Moving to another file would split the settings for good; the file is
                // kept and later writes wait again.
                busy = true;
                fLumDB = std::move(db);
                break;
            }
        }
    }
    if (failures.isEmpty())
        return;
    QString text = QStringLiteral("DERROR\n\n") + failures.join(u'\n') + QStringLiteral("\n\n");
    if (busy)
        text += QStringLiteral("Plik ustawień jest zajęty przez inny program. Zmiany ustawień mogą nie zostać zapisane.");
    else if (fLumDB)
        text += QStringLiteral("Ustawienia są zapisywane w pliku ") + fFileName + u'.';
    else
        text += QStringLiteral("Żaden plik ustawień nie jest dostępny: ustawienia nie będą zapisywane.");
    App().MyShowMessage(text);
}

TLumConfig::~TLumConfig() = default;

void TLumConfig::SetValue(const QString& S, const QString& N, const QString& V)
{
    if (fLumDB)
        writeValue(*fLumDB, S, N, V);
}

void TLumConfig::BeginBatch()
{
    if (fLumDB)
        fLumDB->BeginTransaction();
}

void TLumConfig::CommitBatch()
{
    if (fLumDB)
        fLumDB->Commit();
}

void TLumConfig::RollbackBatch()
{
    if (fLumDB)
        fLumDB->Rollback();
}

void TLumConfig::SetValueInt(const QString& S, const QString& N, int V) { SetValue(S, N, QString::number(V)); }

void TLumConfig::SetValueBool(const QString& S, const QString& N, bool V) { SetValueInt(S, N, V ? 1 : 0); }

QString TLumConfig::GetValue(const QString& S, const QString& N, const QString& D)
{
    if (!fLumDB)
        return D;
    return readValue(*fLumDB, S, N, D);
}

int TLumConfig::GetValueInt(const QString& S, const QString& N, int D)
{
    return StrToIntDef(GetValue(S, N, QString::number(D)), D);
}

bool TLumConfig::GetValueBool(const QString& S, const QString& N, bool D)
{
    return GetValue(S, N, D ? QStringLiteral("1") : QStringLiteral("0")) == QLatin1String("1");
}
