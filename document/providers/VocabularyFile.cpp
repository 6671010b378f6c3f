#include "document/providers/VocabularyFile.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// Only regular files are read: opening a fifo or a device named like a vocabulary would
// hang or never end.
bool StatRegularFile(const QString& Path, quint64& Device, quint64& Inode, qint64& MtimeNs, qint64& Size)
{
    struct stat st {};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    Device = quint64(st.st_dev);
    Inode = quint64(st.st_ino);
    MtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    Size = qint64(st.st_size);
    return true;
}

}  // namespace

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
    Stamp now;
    const bool present =
        !FFileName.isEmpty() && StatRegularFile(FFileName, now.device, now.inode, now.mtimeNs, now.size);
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
