// Saving the editor's text: the store encodes it; the file on disk changes only once the
// whole text was written.

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/Stream.h"

void TSyntMemoCore::SaveToFile(const QString& FileName)
{
    TFileStream stream(FileName, TFileStream::fmCreate);
    // The store refuses a lossy coding before it writes a byte, and a full disk raises
    // half-way: either way the stream goes without Commit and the old file stays.
    Lines()->SaveToStream(stream);
    stream.Commit();
    SetModified(false);
    Change();
}

void TSyntMemoCore::SaveToStream(TStream& Stream)
{
    Lines()->SaveToStream(Stream);
    SetModified(false);
    Change();
}
