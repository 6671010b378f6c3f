#include "workspace/CompiledHelpAddress.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPrefix = QStringLiteral("mk:@MSITStore:");

}  // namespace

bool IsCompiledHelpFile(const QString& File)
{
    return File.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive);
}

QString CompiledHelpAddress(const QString& File, const QString& Page)
{
    return kPrefix + File + QStringLiteral("::") + Page;
}

QUrl HelpPageAddress(const QString& File, const QString& Page)
{
    const QString file = File.trimmed();
    if (file.isEmpty())
        return {};
    if (IsCompiledHelpFile(file))
        return QUrl(CompiledHelpAddress(file, Page));
    return QUrl::fromLocalFile(file);
}

QUrl CompiledHelpUrl(const QString& File, const QString& Page)
{
    QUrl url;
    url.setScheme(QStringLiteral("mk"));
    // Decoded: a "#" or "?" in a folder name belongs to the path.
    url.setPath(QStringLiteral("@MSITStore:") + File + QStringLiteral("::") + Page, QUrl::DecodedMode);
    return url;
}

std::optional<CompiledHelpPage> ParseCompiledHelpAddress(const QUrl& Address)
{
    if (Address.scheme().compare(QStringLiteral("mk"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QString path = Address.path(QUrl::FullyDecoded);
    const QString store = QStringLiteral("@MSITStore:");
    if (!path.startsWith(store, Qt::CaseInsensitive))
        return std::nullopt;
    // The engine asks for a page's style sheets a second time with the full address read
    // as a name beside the page ("…::/dir/@MSITStore:…::/dir/styl.css"): the last full
    // address is the one meant, and is checked like any other.
    if (const qsizetype inner = path.lastIndexOf(store, -1, Qt::CaseInsensitive); inner > 0)
        path = path.mid(inner);
    // The file ends at the first ".chm::": a folder name may hold "::" itself.
    const qsizetype end = path.indexOf(QStringLiteral(".chm::"), store.size(), Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    CompiledHelpPage result;
    result.file = path.mid(store.size(), end + 4 - store.size());
    QString page = path.mid(end + 6);
    if (result.file.contains(QChar(0)) || !QDir::isAbsolutePath(result.file))
        return std::nullopt;
    // Links inside a page may use either slash; the file's own names use "/".
    page.replace(u'\\', u'/');
    if (page.contains(QChar(0)) || page.contains(u':') || page.startsWith(QStringLiteral("//")))
        return std::nullopt;
    for (const QString& step : page.split(u'/'))
        if (step == QStringLiteral(".."))
            return std::nullopt;
    result.rooted = page.startsWith(u'/') && page.size() > 1;
    if (!page.startsWith(u'/'))
        page.prepend(u'/');
    result.page = page;
    return result;
}
