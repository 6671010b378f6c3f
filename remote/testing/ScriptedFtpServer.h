#pragma once
// A small FTP server on 127.0.0.1 that answers as a test (or a screenshot) tells it:
// accounts, folders and their listings (passive mode), and scripted replies for chosen
// commands. It runs on a thread of its own, so the program's sessions talk to it while the
// test drives the window. Every command it receives is recorded.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <memory>
#include <optional>

class QThread;

class ScriptedFtpServer {
public:
    ScriptedFtpServer();
    ~ScriptedFtpServer();

    int Port() const { return FPort; }

    // The account; any other login is refused with LoginRefusal.
    void SetAccount(const QByteArray& user, const QByteArray& password);
    void SetLoginRefusal(const QByteArray& reply);
    // A folder (absolute) and the lines of its long listing; "/" exists from the start.
    // `machine`: the lines MLSD sends, once SetMachineListing has offered it.
    void AddFolder(const QByteArray& path, const QList<QByteArray>& lines = {}, const QList<QByteArray>& machine = {});
    // FEAT offers MLST and MLSD answers.
    void SetMachineListing(bool offered);
    // RETR sends these bytes for any file; STOR takes whatever comes; DELE, RMD and MKD
    // succeed without changing the folders.
    void SetFileContent(const QByteArray& content);
    // After `skip` of them, the next `times` commands named `verb` (with `argument`, when
    // given) get `reply`. A reply beginning "421" closes the connection after it.
    void Override(const QByteArray& verb, const QByteArray& reply, int times = 1, const QByteArray& argument = {},
                  int skip = 0);
    // The next command named `verb` is recorded but not answered until Release(): a test
    // acts at that point of an operation.
    void Hold(const QByteArray& verb);
    void Release();
    // The next listing sends its first `bytes` bytes, then nothing, holding its connections.
    void StallNextListing(int bytes);

    // Files of the server, by absolute path: STOR, RETR, SIZE, MDTM, DELE and RNFR/RNTO work
    // on them (not on the listings, which stay as given). `modified`: MDTM's answer,
    // "YYYYMMDDHHMMSS"; a stored file gets "20260101000000" unless set again.
    void SetFile(const QByteArray& path, const QByteArray& content, const QByteArray& modified = "20250101000000");
    std::optional<QByteArray> File(const QByteArray& path) const;
    QList<QByteArray> FilePaths() const;
    // After `skip` uploads, the next one takes `bytes` bytes, then resets its data
    // connection and answers 426, keeping what arrived as a stock server does.
    void CutUpload(int bytes, int skip = 0);

    // Commands received so far named `verb` (with `argument`, when given).
    int Count(const QByteArray& verb, const QByteArray& argument = {}) const;
    QList<QByteArray> Commands() const;
    // Control connections accepted so far, and those open now.
    int Connections() const;
    int OpenConnections() const;

    struct Script;

private:
    std::shared_ptr<Script> FScript;
    QThread* FThread = nullptr;
    int FPort = 0;
};
