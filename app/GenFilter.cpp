#include "app/GenFilter.h"

#include "engine/ecSyntAnal_library.h"

#include <QStringList>

QString GenFilter(const QString& LibraryFilter)
{
    const QString filter = LibraryFilter + QStringLiteral("|Projekty Taldrix 2014|*.tx3");
    // The first entry lists every mask once, in the order first met; a caption without
    // parentheses (the projects') cannot be told from a mask list and is gathered with them.
    QStringList masks;
    for (const QString& piece : filter.split(u'|', Qt::SkipEmptyParts)) {
        if (piece.contains(u'('))
            continue;
        for (const QString& mask : piece.split(u';', Qt::SkipEmptyParts))
            if (!masks.contains(mask, Qt::CaseInsensitive))
                masks << mask;
    }
    return QStringLiteral("Obsługiwane pliki|") + masks.join(u';') + u'|' + filter +
           QStringLiteral("|Wszystkie pliki (*.*)|*.*");
}

QString GenFilter(const TSyntaxManager* Library)
{
    return GenFilter(Library ? Library->GetFilesFilter() : QStringLiteral("All files (*.*)|*.*"));
}
