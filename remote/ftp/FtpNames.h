#pragma once
// Names that cross between an FTP server and this machine. Whatever a server lists comes
// from outside: a name that holds a separator, ".." or a line break could make a command
// act on another entry, split one command into two, or make a download land outside the
// folder it was meant for. These checks sit between every such name and its use.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// A name of one entry in a remote folder, fit to send as a command argument and to join to
// a local folder: not empty, not "." or "..", without "/", "\", NUL or control characters
// (CR LF would end the command and start another).
bool IsSafeRemoteName(QStringView name);

// A folder path for a change of folder: not empty, without NUL or control characters.
// "/" parts and ".." are allowed here; they are what such a path is for.
bool IsSafeRemotePath(QStringView path);

// The local path for a remote entry received into a local folder: folder + "/" + name.
// Nothing when the name is not safe, or when the target is a symbolic link leading out of
// the folder (writing through it would change a file elsewhere).
std::optional<QString> JoinLocalName(const QString& folder, const QString& remoteName);

// The folder a change of folder leads to: an absolute path stands for itself, ".." is the
// parent (the top folder's parent is the top folder), "." parts vanish, other parts are
// appended. Lexical: the server is asked afterwards where it really is.
QString ResolveRemoteFolder(const QString& current, const QString& path);

// The path part of an FTP request URL naming `name` in `folder` (a folder alone when the
// name is empty): each part percent-encoded, so "#", "?", "%", ";" and blanks in names
// reach the server as they are. An absolute folder is marked as such ("/%2F..."), since
// URL paths are otherwise read from the login folder.
QByteArray FtpRequestPath(const QString& folder, const QString& name = {});
