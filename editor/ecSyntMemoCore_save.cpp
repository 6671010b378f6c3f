// Saving the editor's text: the store encodes it; the file on disk changes only once the
// whole text was written, and the editor (its text, undo list and modified mark) only once
// the file did.

#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntMemoCore_state.h"
#include "editor/ecTrailingBlanks.h"
#include "engine/ecMemoStrings.h"
#include "platform/Stream.h"

void TSyntMemoCore::SaveToFile(const QString& FileName, bool KeepBlanks)
{
    // A text saved unchanged goes back as it was loaded: stripping it would rewrite lines
    // the user never touched (a save of a file only opened, or saved again after an undo).
    const bool strip = !KeepBlanks && !FOptions.testFlag(soKeepTrailingBlanks) && !ReadOnly() && Modified();
    // Only the lines the user changed since the file was loaded or last saved lose their
    // blanks: the rest of the file is the user's as it was, and a save must not rewrite it.
    const std::vector<int> stripLines = strip ? LinesWithTrailingBlanks(*Lines(), true) : std::vector<int>();
    TFileStream stream(FileName, TFileStream::fmCreate);
    // The store refuses a lossy coding before it writes a byte, and a full disk raises
    // half-way: either way the stream goes without Commit and the old file stays.
    QString written;  // set when the file gets a stripped copy of the text
    if (!stripLines.empty()) {
        // The file gets the stripped text, but the editor keeps its text and its undo list
        // until the file is in place: a save that fails must leave the user's edits, and
        // the way back through them, as they were. The copy is stripped by the same code
        // that strips the editor afterwards.
        TSyntMemoCore stripped;
        TSyntMemoStrings* copy = stripped.OwnLines();
        copy->TextCoding = Lines()->TextCoding;
        copy->TextFormat = Lines()->TextFormat;
        copy->SkipSignature = Lines()->SkipSignature;
        copy->CharSet = Lines()->CharSet;
        copy->CodePage = Lines()->CodePage;
        stripped.SetText(Text());
        StripTrailingBlanks(stripped, stripLines, false);
        copy->SaveToStream(stream);
        written = stripped.Text();
    } else {
        Lines()->SaveToStream(stream);
    }
    stream.Commit();
    if (strip) {
        // The blanks a save drops are no edit of the user's: undone with his last step, so
        // the first undo after a save takes back what he did, not only blanks he cannot see.
        const bool keepHistory = FOptions.testFlag(soUndoAfterSave);
        struct JoinedGroup {
            TSyntMemoStrings* Store;
            ~JoinedGroup()
            {
                if (Store)
                    Store->EndUndoGroup();
            }
        } joined{keepHistory ? Lines() : nullptr};
        if (keepHistory)
            Lines()->JoinUndoGroup();
        StripTrailingBlanks(*this, stripLines, keepHistory);
    }
    // Blanks in protected text, or whose deletion the host refused, stay in the editor
    // while the file went without them: the text then still differs from the file.
    SetModified(!written.isNull() && Text() != written);
    if (FSaveState.testFlag(ssoAutoSave) && !EditorState::IsStateFileName(FileName))
        SaveStateToFile(EditorState::StateFileNameFor(FileName));
    Change();
}

void TSyntMemoCore::SaveToStream(TStream& Stream)
{
    Lines()->SaveToStream(Stream);
    SetModified(false);
    Change();
}
