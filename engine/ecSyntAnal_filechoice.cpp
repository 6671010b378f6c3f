/*
 * Reduces a file name to its last suffix and looks for it in a list of extensions.
 */
#include "engine/ecSyntAnal_filechoice.h"

#include <QFileInfo>
#include <QStringList>

QString LexerChoiceExtension(const QString& FileName)
{
    QString ext = QFileInfo(FileName).suffix();
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    return ext;
}

bool ExtensionsTake(const QString& Extensions, const QString& Ext)
{
    // Doubled blanks leave no empty entries, so an empty Ext matches no list.
    const QStringList exts = Extensions.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(exts.begin(), exts.end(),
                       [&](const QString& e) { return e.compare(Ext, Qt::CaseInsensitive) == 0; });
}
