#pragma once
// What an FTP command asks and what it gives back.

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

enum class FtpErrorKind {
    None,
    LoginDenied,     // the server refused the login; the text is its reply
    ConnectionLost,  // no connection could be made, or it broke
    TimedOut,        // no connection, reply or data within the connect or stall time
    ServerReply,     // the server refused a command; replyCode and its text
    LocalFile,       // a local file could not be read or written
    Tls,             // no TLS, or a peer that failed verification
    Cancelled,
    Busy,            // NOOP while another command runs or waits: nothing was sent
    NotConnected,    // not logged in, or the connection was lost or closed
    UnsafeName,      // a name or path refused before anything was sent
    WrongThread,     // a blocking call on the user-interface thread
};

struct FtpError {
    FtpErrorKind kind = FtpErrorKind::None;
    int replyCode = 0;  // the server's last reply code, 0 when there was none
    QString text;       // the server's last reply, or what went wrong here; never a password
};

struct FtpResult {
    FtpError error;
    QString folder;               // Login, CurrentFolder, ChangeFolder: where the server is now
    QStringList lines;            // List: the listing's lines as sent, without line ends
    std::optional<qint64> size;   // Size
    QString notice;               // a success the user should hear more of (Store)
    QString modified;             // Modified: the server's time of the file, as it sent it
    bool ok() const { return error.kind == FtpErrorKind::None; }
    // A SIZE, RETR or DELE refused with 550: the server has no such file.
    bool missing() const { return error.kind == FtpErrorKind::ServerReply && error.replyCode == 550; }
};

struct FtpCommand {
    enum class Kind {
        Login,          // connect, TLS when asked, log in; then the folder
        CurrentFolder,  // PWD
        ChangeFolder,   // CWD first (a path: absolute, relative or ".."), then PWD
        List,           // MLSD when the server offers it, else LIST; LIST always when first is "LIST"
        MakeFolder,     // MKD first
        RemoveFolder,   // RMD first
        DeleteFile,     // DELE first
        Rename,         // RNFR first, RNTO second
        Size,           // SIZE first
        Modified,       // MDTM first
        Retrieve,       // RETR first into the local file second
        Store,          // STOR the local file first as second
        Noop,           // NOOP; Busy at once while another command runs or waits
        Quit,           // QUIT and close the connection
    };
    Kind kind = Kind::Noop;
    QString first;
    QString second;

    static FtpCommand Login() { return {Kind::Login, {}, {}}; }
    static FtpCommand CurrentFolder() { return {Kind::CurrentFolder, {}, {}}; }
    static FtpCommand ChangeFolder(const QString& path) { return {Kind::ChangeFolder, path, {}}; }
    static FtpCommand List() { return {Kind::List, {}, {}}; }
    // The long listing even where MLSD is offered: it tells links apart where MLSD may not.
    static FtpCommand LongList() { return {Kind::List, QStringLiteral("LIST"), {}}; }
    static FtpCommand MakeFolder(const QString& name) { return {Kind::MakeFolder, name, {}}; }
    static FtpCommand RemoveFolder(const QString& name) { return {Kind::RemoveFolder, name, {}}; }
    static FtpCommand DeleteFile(const QString& name) { return {Kind::DeleteFile, name, {}}; }
    static FtpCommand Rename(const QString& from, const QString& to) { return {Kind::Rename, from, to}; }
    static FtpCommand Size(const QString& name) { return {Kind::Size, name, {}}; }
    static FtpCommand Modified(const QString& name) { return {Kind::Modified, name, {}}; }
    static FtpCommand Retrieve(const QString& name, const QString& localPath) { return {Kind::Retrieve, name, localPath}; }
    static FtpCommand Store(const QString& localPath, const QString& name) { return {Kind::Store, localPath, name}; }
    static FtpCommand Noop() { return {Kind::Noop, {}, {}}; }
    static FtpCommand Quit() { return {Kind::Quit, {}, {}}; }
};

Q_DECLARE_METATYPE(FtpResult)
