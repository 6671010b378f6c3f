/*
 * Couples a replace set with its file: Load records a failed read in FUnread, and Save then writes
 * nothing.
 */
#include "app/MultiReplaceData.h"

#include "editing/search/ecMultiReplace.h"

#include <QFileInfo>

MultiReplaceData::MultiReplaceData(QObject* Owner) : FSet(new TecMultiReplace(Owner))
{
    FSet->setObjectName(QStringLiteral("ecMultiReplace"));
}

bool MultiReplaceData::Load(const QString& FileName)
{
    // A missing file counts as success and leaves FUnread unchanged.
    if (!QFileInfo::exists(FileName))
        return true;
    FUnread = !FSet->LoadFromFile(FileName);
    return !FUnread;
}

void MultiReplaceData::Save(const QString& FileName) const
{
    if (!FUnread)
        FSet->SaveToFile(FileName);
}
