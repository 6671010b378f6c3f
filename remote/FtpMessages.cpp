/*
 * Builds the report on links: a sentence for removed or skipped ones, then their names in bold,
 * one per line.
 */
#include "remote/FtpMessages.h"

#include "platform/EscapeMarkup.h"
#include "remote/ftp/FtpWalkLines.h"

QString LinksText(const QStringList& links, bool removed)
{
    QStringList shown = links;
    // Done before the names are made printable, so only identical paths merge.
    shown.removeDuplicates();
    for (QString& name : shown)
        name = EscapeMarkup(PrintableRemoteName(name));
    return (removed ? QStringLiteral("Usunięto same dowiązania na serwerze; to, na co wskazują, pozostało bez zmian:")
                    : QStringLiteral("Pominięto dowiązania; to, na co wskazują, pozostało bez zmian:")) +
           QStringLiteral("\r\n<b>") + shown.join(QStringLiteral("\r\n")) + QStringLiteral("</b>");
}
