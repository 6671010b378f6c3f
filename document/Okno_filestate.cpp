// What the document knows of its file's last write, to tell when another program wrote it.

#include "document/Okno.h"

#include <QFileInfo>

void TfOkno::RecordFileState(const QString& FileName)
{
    const QFileInfo info(FileName);
    DataModyfikacji = info.lastModified();
    FRecordedSize = info.exists() ? info.size() : -1;
}

bool TfOkno::FileChangedOutside() const
{
    if (fFileName.isEmpty() || !DataModyfikacji.isValid())
        return false;
    const QFileInfo info(fFileName);
    if (!info.isFile())
        return false;
    // Compared as instants, not as local clock readings: a copy older than the document's
    // file and a change of the clock's zone are both told right.
    return info.lastModified().toUTC() != DataModyfikacji.toUTC() || info.size() != FRecordedSize;
}
