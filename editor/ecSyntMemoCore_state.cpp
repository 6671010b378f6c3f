// The editor state file: the user's view of a document (caret, selection, wrapping, scroll
// position, folding switch, markers, bookmarks, user ranges) kept in a small INI file
// beside it, so reopening the document brings the view back.
//
// The file lies in the document's folder, which others may write to, and its contents come
// from outside: what is read is checked against the text before it is applied, and the
// file is replaced as a whole rather than written through whatever lies at its name.

#include "editor/ecBookmarks.h"
#include "editor/ecLineInfo.h"
#include "editor/ecMarker.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntMemoCore_state.h"
#include "editor/ecUserRanges.h"
#include "engine/ecMemoStrings.h"
#include "platform/ExceptionReport.h"
#include "platform/IniFile.h"
#include "platform/Stream.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace {

// Writes the editor's view of a document to an INI file and puts it back later. The same
// FSaveState flags choose which parts are saved and which are restored. Saving starts from the INI
// already at the name, replaces its own keys and writes the result out whole. Loading parses the
// file completely before it touches the editor, then limits or rejects each value against the
// current text, since the document may have changed in between. The order of loading matters:
// wrapping is set before the scroll position, because row numbers depend on it.
const QString kEditor = QStringLiteral("Editor");
const QString kMarkers = QStringLiteral("Markers");
const QString kBookmarks = QStringLiteral("Bookmarks");
// Saving and loading both loop over this count, so the keys run from Bookmark0 to Bookmark9.
constexpr int kNumberedBookmarks = 10;

// Throws on failure and leaves the handling to the caller: a save is abandoned before it writes, a
// load before it changes the editor.
QByteArray ReadStateBytes(const QString& FileName)
{
    // The read stream refuses folders, fifos and devices before anything waits on them.
    TFileStream in(FileName, TFileStream::fmOpenRead);
    // The size is tested before the contents are read, so an oversized file costs no memory. A
    // file of exactly 1048576 bytes still passes.
    if (in.Size() > EditorState::MaxFileSize)
        throw EReadError(QStringLiteral("File \"%1\" is too large for an editor state file").arg(FileName));
    return in.ReadToEnd();
}

}  // namespace

namespace EditorState {

bool IsStateFileName(const QString& FileName)
{
    return FileName.endsWith(QLatin1String(".esi"), Qt::CaseInsensitive);
}

// Works on the path text alone and never looks at the disk. "/a/x.txt" gives "/a/x.esi", while
// "/a.b/readme" gives "/a.b/readme.esi" because its last dot lies before the last slash.
QString StateFileNameFor(const QString& FileName)
{
    // Only the last name of the path has an extension, and a leading dot marks a hidden
    // file, not an extension.
    const int slash = int(FileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(FileName.lastIndexOf(QLatin1Char('.')));
    // With no slash, slash is -1, so a bare ".profile" has its dot at 0, fails the test and
    // becomes ".profile.esi".
    if (dot > slash + 1)
        return FileName.left(dot) + QStringLiteral(".esi");
    return FileName + QStringLiteral(".esi");
}

// Measures each line at its end position. Lines outside the text are skipped, and an empty span,
// or First greater than Last, gives 0. The cost grows with the number of lines, so callers pass
// the narrowest span that serves.
int WidestLineColumns(const TSyntMemoCore& Editor, int First, int Last)
{
    int widest = 0;
    const int count = Editor.LineCount();
    for (int line = std::max(0, First); line <= Last && line < count; ++line)
        widest = std::max(widest, Editor.LinesPosToLogX(Editor.Lines()->Get(line), Editor.LineLength(line)));
    return widest;
}

void LayOutRows(TSyntMemoCore& Editor, int Rows)
{
    // The test is <= because Rows is a zero-based row that must itself be laid out. With lines of
    // three rows and Rows 5, the count goes 3, 6 and stops: row 5 is the last row of the second
    // line. A huge Rows ends at the last line.
    int counted = 0;
    for (int line = 0; line < Editor.LineCount() && counted <= Rows; ++line)
        counted += Editor.GetLineInfo(line)->LineCount();
}

}  // namespace EditorState

// Failures are shown to the user and not passed on, so the caller cannot tell from the return
// whether the file was written.
void TSyntMemoCore::SaveStateToFile(const QString& FileName)
{
    try {
        TMemIniFile ini;
        // Keep what other parts of the program store in the same file. A symbolic link at
        // the name is not read through: it is replaced below, and reading its target would
        // copy whatever file it points to into the new state file.
        struct stat st {};
        const QByteArray name = QFile::encodeName(FileName);
        // lstat describes the link itself where stat would describe its target. When it fails, as
        // for a name that does not exist yet, the save goes on with an empty INI.
        if (::lstat(name.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                throw EFCreateError(QStringLiteral("Cannot create file \"%1\": it is a folder").arg(FileName));
            if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
                throw EFCreateError(QStringLiteral("Cannot create file \"%1\": it is not a regular file").arg(FileName));
            if (S_ISREG(st.st_mode))
                ini.LoadFromBytes(ReadStateBytes(FileName));
        }

        if (FSaveState.testFlag(ssoUserRanges))
            FUserRanges->SaveToIni(ini);
        // Clearing the section drops keys this save will not write: those of options now switched
        // off, and those of the other selection mode, since SelRect_ keys and SelStart/SelLength
        // are alternatives.
        ini.EraseSection(kEditor);
        if (FSaveState.testFlag(ssoCaretPos)) {
            ini.WriteInteger(kEditor, QStringLiteral("CaretPosX"), FCaretPos.X);
            ini.WriteInteger(kEditor, QStringLiteral("CaretPosY"), FCaretPos.Y);
        }
        if (FSaveState.testFlag(ssoSelection)) {
            ini.WriteInteger(kEditor, QStringLiteral("SelectMode"), int(FSelectMode));
            if (FSelectMode == msColumn) {
                ini.WriteInteger(kEditor, QStringLiteral("SelRect_Left"), FBlock.left());
                ini.WriteInteger(kEditor, QStringLiteral("SelRect_Top"), FBlock.top());
                ini.WriteInteger(kEditor, QStringLiteral("SelRect_Right"), FBlock.right());
                ini.WriteInteger(kEditor, QStringLiteral("SelRect_Bottom"), FBlock.bottom());
            } else {
                ini.WriteInteger(kEditor, QStringLiteral("SelStart"), FSelStart);
                ini.WriteInteger(kEditor, QStringLiteral("SelLength"), FSelLength);
            }
        }
        if (FSaveState.testFlag(ssoWordWrap))
            ini.WriteBool(kEditor, QStringLiteral("WordWrap"), FWordWrap);
        if (FSaveState.testFlag(ssoNonPrinted))
            ini.WriteBool(kEditor, QStringLiteral("NonPrinted"), FNonPrinted->Visible());
        if (FSaveState.testFlag(ssoScrollPos)) {
            // Both vertical positions are stored because loading uses TopLine in either case but
            // ScrollPosY, which counts rows, only while lines wrap.
            ini.WriteInteger(kEditor, QStringLiteral("TopLine"), TopLine());
            ini.WriteInteger(kEditor, QStringLiteral("ScrollPosY"), ScrollPosY());
            ini.WriteInteger(kEditor, QStringLiteral("ScrollPosX"), ScrollPosX());
        }
        if (FSaveState.testFlag(ssoDisableFolding))
            ini.WriteBool(kEditor, QStringLiteral("DisableFolding"), FDisableFolding);
        if (FSaveState.testFlag(ssoMarkers)) {
            // Without the erase, saving two markers over a stored five would leave keys 2 to 4
            // behind, and loading would bring them back. Loading also relies on the keys running
            // from 0 without gaps.
            ini.EraseSection(kMarkers);
            for (size_t i = 0; i < FMarkers.size(); ++i)
                ini.WriteString(kMarkers, QString::number(i), FMarkers[i]->AsString());
        }
        if (FSaveState.testFlag(ssoBookmarks)) {
            // All ten keys are overwritten each time, so this section needs no erasing and other
            // keys in it survive.
            for (int i = 0; i < kNumberedBookmarks; ++i)
                ini.WriteInteger(kBookmarks, QStringLiteral("Bookmark%1").arg(i), GetBookmark(i));
        }

        // The bytes are complete before the stream is opened, so an exception in any step above
        // leaves the existing file as it was.
        const QByteArray bytes = ini.SaveToBytes();
        TFileStream out(FileName, TFileStream::fmReplace);
        out.Write(bytes);
        out.Commit();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

// A key that is absent falls back to the editor's current value for the caret, selection, switches
// and scroll position. Markers and bookmarks are replaced instead, even when the file holds none.
void TSyntMemoCore::LoadStateFromFile(const QString& FileName)
{
    // A document that has no state file yet is the ordinary case and passes silently. A link whose
    // target is gone also counts as not existing.
    if (!QFileInfo::exists(FileName))
        return;
    TMemIniFile ini;
    try {
        ini.LoadFromBytes(ReadStateBytes(FileName));
    } catch (const std::exception& e) {
        ShowException(e);
        return;
    }

    // Exceptions derived from std::exception are caught below, so control reaches the matching
    // EndUpdate even when a step fails halfway. What was applied before the failure stays applied.
    BeginUpdate();
    try {
        const int textLength = TextLength();
        const int lineCount = LineCount();
        // An empty text may have no lines. The floor of 0 keeps the upper bound of the clamps from
        // falling below the lower one, which std::clamp does not allow, and lineEnd answers 0 for
        // that absent line.
        const int lastLine = std::max(0, lineCount - 1);
        auto lineEnd = [&](int line) { return line < lineCount ? LineLength(line) : 0; };

        if (FSaveState.testFlag(ssoUserRanges)) {
            // Read apart first, so ranges that no longer fit the text never reach the
            // editor's lists.
            TUserRanges read;
            read.LoadFromIni(ini);
            FUserRanges->BeginUpdate();
            FUserRanges->Clear();
            for (int i = 0; i < read.Count(); ++i) {
                const TUserRange* r = read.Items(i);
                if (EditorState::RangeFits(r->StartPos().Value(), r->EndPos().Value(), textLength))
                    FUserRanges->Add()->SetAsString(r->AsString());
            }
            FUserRanges->EndUpdate();
        }
        if (FSaveState.testFlag(ssoCaretPos)) {
            // The row is settled first because the column's limit is the length of that row. If
            // row 3 now has 12 characters, a stored column of 40 becomes 12.
            const int y = std::clamp(ini.ReadInteger(kEditor, QStringLiteral("CaretPosY"), FCaretPos.Y), 0, lastLine);
            const int x = std::clamp(ini.ReadInteger(kEditor, QStringLiteral("CaretPosX"), FCaretPos.X), 0, lineEnd(y));
            SetCaretPos(TCaretPos{x, y});
        }
        if (FSaveState.testFlag(ssoSelection)) {
            const int mode = ini.ReadInteger(kEditor, QStringLiteral("SelectMode"), int(FSelectMode));
            // An unknown number leaves the current mode in place. The branch below tests
            // FSelectMode, not the number read, so the fields filled in match the mode in force.
            if (mode >= msNone && mode <= msLine)
                SetSelectMode(TSyntSelectionMode(mode));
            if (FSelectMode == msColumn) {
                int left = ini.ReadInteger(kEditor, QStringLiteral("SelRect_Left"), FBlock.left());
                int top = ini.ReadInteger(kEditor, QStringLiteral("SelRect_Top"), FBlock.top());
                int right = ini.ReadInteger(kEditor, QStringLiteral("SelRect_Right"), FBlock.right());
                int bottom = ini.ReadInteger(kEditor, QStringLiteral("SelRect_Bottom"), FBlock.bottom());
                top = std::clamp(top, 0, lastLine);
                bottom = std::clamp(bottom, 0, lastLine);
                // The file may hold the corners in reverse order. Passing them unsorted would give
                // an empty span, a width of 0, and a block squeezed to column 0.
                const int widest = EditorState::WidestLineColumns(*this, std::min(top, bottom), std::max(top, bottom));
                left = std::clamp(left, 0, widest);
                right = std::clamp(right, 0, widest);
                // QRect built from two points includes both corners, so right() and bottom() as
                // saved come back unchanged.
                FBlock = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                               QPoint(std::max(left, right), std::max(top, bottom)));
            } else {
                const int start =
                    std::clamp(ini.ReadInteger(kEditor, QStringLiteral("SelStart"), FSelStart), 0, textLength);
                // The limit depends on the start already clamped. In a text of 100 characters, a
                // start of 90 with a length of 50 gives 90 and 10.
                const int length =
                    std::clamp(ini.ReadInteger(kEditor, QStringLiteral("SelLength"), FSelLength), 0, textLength - start);
                FSelStart = start;
                FSelLength = length;
            }
            // The selection fields were set directly, so the repaint and the notification have to
            // be requested here.
            Invalidate();
            DoSelectionChanged();
        }
        if (FSaveState.testFlag(ssoWordWrap))
            SetWordWrap(ini.ReadBool(kEditor, QStringLiteral("WordWrap"), FWordWrap));
        if (FSaveState.testFlag(ssoNonPrinted))
            FNonPrinted->SetVisible(ini.ReadBool(kEditor, QStringLiteral("NonPrinted"), FNonPrinted->Visible()));
        if (FSaveState.testFlag(ssoScrollPos)) {
            SetTopLine(std::clamp(ini.ReadInteger(kEditor, QStringLiteral("TopLine"), TopLine()), 0, lastLine));
            SetScrollPosX(std::clamp(ini.ReadInteger(kEditor, QStringLiteral("ScrollPosX"), ScrollPosX()), 0,
                                     EditorState::WidestLineColumns(*this, 0, lastLine)));
            // Sub-lines exist only while lines wrap; without wrapping the top line says it all.
            if (FWordWrap) {
                // Only the lower bound can be applied yet. The upper one needs the row count,
                // which is right only after the lines down to this row are laid out and
                // CalcLineCount has run.
                const int rows = std::max(0, ini.ReadInteger(kEditor, QStringLiteral("ScrollPosY"), ScrollPosY()));
                EditorState::LayOutRows(*this, rows);
                CalcLineCount(false);
                SetScrollPosY(std::min(rows, std::max(0, VisualLineCount() - 1)));
            }
        }
        if (FSaveState.testFlag(ssoDisableFolding))
            SetDisableFolding(ini.ReadBool(kEditor, QStringLiteral("DisableFolding"), FDisableFolding));
        if (FSaveState.testFlag(ssoMarkers)) {
            // Keys are read by index: a list with a gap ends up without the missing ones.
            const int count = int(ini.ReadSection(kMarkers).size());
            const int widest = EditorState::WidestLineColumns(*this, 0, lastLine);
            const int lastRow = std::max(0, VisualLineCount() - 1);
            FMarkers.clear();
            for (int i = 0; i < count; ++i) {
                auto marker = std::make_unique<TMarker>();
                // The inner try confines a malformed entry to itself: it is dropped and the
                // remaining markers are still read.
                try {
                    marker->SetAsString(ini.ReadString(kMarkers, QString::number(i), QString()));
                } catch (const Exception&) {
                    continue;
                }
                const TCaretPos at = marker->CaretPos();
                const QPoint scroll = marker->ScrollPos();
                // A marker is kept whole or dropped, never clamped, since its text position, caret
                // and scroll position belong together. A position equal to textLength is valid: it
                // is the place after the last character.
                const bool fits = marker->Position().Value() >= 0 && marker->Position().Value() <= textLength &&
                                  at.Y >= 0 && at.Y <= lastLine && at.X >= 0 && at.X <= lineEnd(at.Y) &&
                                  scroll.x() >= 0 && scroll.y() >= 0 &&
                                  scroll.x() <= widest && scroll.y() <= lastRow;
                if (fits)
                    FMarkers.push_back(std::move(marker));
            }
        }
        if (FSaveState.testFlag(ssoBookmarks)) {
            for (int i = 0; i < kNumberedBookmarks; ++i) {
                const int at = ini.ReadInteger(kBookmarks, QStringLiteral("Bookmark%1").arg(i), -1);
                // A missing key and a position outside the text both end as -1, so a bookmark the
                // editor already held under that number does not outlive the load.
                SetBookmark(i, at >= 0 && at <= textLength ? at : -1);
            }
        }
    } catch (const std::exception& e) {
        ShowException(e);
    }
    EndUpdate();
}
