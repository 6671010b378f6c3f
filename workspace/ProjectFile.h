#pragma once
// A project file (".tx3"): a settings file of the program's layout in the project's folder,
// holding the project's properties as (section, name, value) rows, the documents to reopen
// with the project (tx_last) and the project tree's places (tx_lists). The new-project
// wizard writes it, the properties window edits it and the main window opens and closes it.
//
// A project file is never replaced by another name: one that cannot be opened (not a
// database, held by another program, read-only) is refused with the reason, and the file
// is left as it was. Reads never raise: a missing row, a value of the wrong form and a
// damaged table all read as the key's default.
//
// The FTP password is not kept in the file, which travels with the project to its server:
// it lives in the secret store under the account of the project's login, host and port.
// Files written before that may still hold it in the row ftp/password; it is read when the
// store has nothing for the account and removed once the store has taken it.

#include "platform/SecretStore.h"
#include "storage/database/SavedSet.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <span>

class TLumConfig;

// The properties of a project: every key the program reads or writes.
enum class ProjectKey {
    Name,
    Type,
    Description,
    Principal,
    Comments,
    CommissionDate,
    CommissionTerm,
    CommissionValue,
    FtpHost,
    FtpPort,
    FtpUsername,
    FtpDir,
    FtpPassive,
    DirImg,
    DirZip,
    DirDoc,
    DirCss,
    DirJs,
    HomeFile,
    CompileHome,
    Licznik,
    FtpTls,  // FtpTlsMode's number; unset: TLS where the server offers it
};

struct ProjectKeyInfo {
    ProjectKey key;
    const char* section;
    const char* name;
    const char* defaultValue;
};

// Every key with its row and the value it reads as when the row is missing or unreadable.
std::span<const ProjectKeyInfo> ProjectKeys();
const ProjectKeyInfo& ProjectKeyOf(ProjectKey key);

// The project types the properties window lists; any other stored number is no type.
constexpr int kProjectTypeCount = 4;  // 0 none, 1 web site, 2 LaTeX document, 3 program

class TProjectFile : public QObject {
    Q_OBJECT
public:
    // Opens the project file, creating it when missing, and counts the opening
    // (global/licznik). Null when the file cannot be used; `error` then says why (Polish)
    // and no other file has been made.
    static std::unique_ptr<TProjectFile> Open(const QString& fileName, QString& error);
    ~TProjectFile() override;

    // The store itself, for the other tables (the project tree's places) and the slots the
    // main window keeps the open project's state in.
    TLumConfig& Config() const { return *FConfig; }
    const QString& FileName() const;

    QString Value(ProjectKey key) const;
    // The default also when the text is not a whole number.
    int IntValue(ProjectKey key) const;
    // True exactly when the text is "1".
    bool BoolValue(ProjectKey key) const;
    // Writes raise the engine's error (a full disk, a file locked for longer than the wait).
    void SetValue(ProjectKey key, const QString& value);
    void SetIntValue(ProjectKey key, int value);
    void SetBoolValue(ProjectKey key, bool value);

    // home/type when it names a listed type, else -1.
    int ProjectType() const;

    // The home file as a path to open: empty without one; an absolute path or an ftp://
    // address unchanged; a relative one (with "\" read as "/") joined to the folder of `openedAs`, the name the
    // project was opened under (a local path or an ftp:// address).
    QString HomeFile(const QString& openedAs) const;

    // The documents to reopen, the newest row first (storage/database/SavedSet.h); none
    // when the table cannot be read.
    QList<SavedDocument> DocumentsToOpen() const;
    // Adds one document to reopen with the project, after those listed; raises the engine's
    // error.
    void AddDocumentToOpen(const QString& fileName, int place = 0);

    // The secret store's account of the project's FTP login; empty while the login or the
    // host is empty.
    QString FtpPasswordAccount() const;
    // Looks the FTP password up; `done` gets it through the event loop while `receiver`
    // lives. The store's answer when it has one; otherwise a password still in the file.
    void LookupFtpPassword(QObject* receiver, SecretCallback done) const;
    // Keeps `password` in the store for the project's account (an empty one is forgotten
    // there) and, once the store has it, removes the old row from the file. When the store
    // fails, the row stays and `done` gets the store's error.
    void SaveFtpPassword(const QString& password, QObject* receiver, SecretCallback done);

    // The project's remote folder as the FTP window opens it, with `password` in its user
    // part. Only for handing to the FTP window: never show, log or keep it (show
    // FTPHidenPassword of it). Nothing while the login or the host is empty, or when a part
    // would read back as something else (a "#" or "/" in the password, a host with ":", ...).
    std::optional<QString> RemoteFolder(const SecretText& password) const;

private:
    explicit TProjectFile(std::unique_ptr<TLumConfig> config);
    QString LegacyFtpPassword() const;

    std::unique_ptr<TLumConfig> FConfig;
};
