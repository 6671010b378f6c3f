/*
 * Checks names and paths that came from a server, and builds local paths, remote folders and
 * request paths from them. The checks only say yes or no and change nothing. JoinLocalName runs
 * the name check itself, while ResolveRemoteFolder and FtpRequestPath only build text, so a caller
 * that needs a check must make it separately.
 */
#include "remote/ftp/FtpNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    // Covers DEL and the control codes from 0x80 to 0x9F as well as those below the blank.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

}  // namespace

bool IsSafeRemoteName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || IsControl(c))
            return false;
    return true;
}

bool IsSafeRemotePath(QStringView path)
{
    if (path.isEmpty())
        return false;
    for (QChar c : path)
        if (IsControl(c))
            return false;
    return true;
}

std::optional<QString> JoinLocalName(const QString& folder, const QString& remoteName)
{
    if (!IsSafeRemoteName(remoteName) || folder.isEmpty())
        return std::nullopt;
    const QString joined = QDir(folder).filePath(remoteName);
    const QFileInfo target(joined);
    if (target.isSymLink()) {
        // Both sides are resolved, so a folder that is itself reached through a link still
        // matches. The added "/" keeps "/home/dl2/x" from passing as part of "/home/dl".
        const QString base = QFileInfo(folder).canonicalFilePath();
        const QString resolved = target.canonicalFilePath();
        // A dangling link has no canonical path: writing would create its target wherever it points.
        if (base.isEmpty() || resolved.isEmpty() || !resolved.startsWith(base + QLatin1Char('/')))
            return std::nullopt;
    }
    return joined;
}

// Works on a list of parts: "/a/b" with "../c" drops "b", adds "c" and gives "/a/c".
QString ResolveRemoteFolder(const QString& current, const QString& path)
{
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QStringList parts;
    if (!absolute)
        parts = current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // At the top there is nothing to remove, so further ".." parts have no effect.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    // A server whose folders do not start with "/" keeps its own form.
    const bool rooted = absolute || current.startsWith(QLatin1Char('/')) || current.isEmpty();
    const QString joined = parts.join(QLatin1Char('/'));
    return rooted ? QLatin1Char('/') + joined : joined;
}

QByteArray FtpRequestPath(const QString& folder, const QString& name)
{
    QByteArrayList parts;
    // Encoding part by part leaves the "/" between folders as separators.
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << QUrl::toPercentEncoding(part);
    QByteArray path("/");
    // The folder "/pub/a b" with the name "x#1" gives "/%2Fpub/a%20b/x%231"; "pub" with no name
    // gives "/pub/", where the last "/" marks a folder.
    if (folder.startsWith(QLatin1Char('/')))
        path += "%2F";
    if (!parts.isEmpty())
        path += parts.join('/') + '/';
    return path + QUrl::toPercentEncoding(name);
}
