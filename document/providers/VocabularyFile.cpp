/*
 * Answers lookups from an in-memory INI copy, which Refresh first checks against the file's
 * current stamp.
 */
#include "document/providers/VocabularyFile.h"

VocabularyFile::VocabularyFile(QString FileName) : FFileName(std::move(FileName)) {}

QStringList VocabularyFile::Sections()
{
    Refresh();
    return FIni.ReadSections();
}

QStringList VocabularyFile::Keys(const QString& Section)
{
    Refresh();
    return FIni.ReadSection(Section);
}

QString VocabularyFile::Value(const QString& Section, const QString& Key)
{
    Refresh();
    return FIni.ReadString(Section, Key, QString());
}

void VocabularyFile::Refresh()
{
    VocabularyStamp now;
    const bool present = StatRegularFile(FFileName, now);
    // A failed stat leaves the default stamp with size -1, which no regular file has, so absence
    // is remembered too and the file's later appearance is noticed.
    if (FRead && now == FStamp)
        return;
    FRead = true;
    FStamp = now;
    FIni.Clear();
    if (!present)
        return;
    try {
        FIni = TMemIniFile(FFileName);
    } catch (const Exception&) {
        // Unreadable after all (removed or made private in between): offer nothing.
        FIni.Clear();
    }
}
