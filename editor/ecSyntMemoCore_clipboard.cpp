// Cut and paste, and the standard edit actions. Copying goes through the exporters
// (ecSyntMemoCore_export.cpp).
#include "editor/ecEmbObj.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_clipboard.h"
#include "platform/Exception.h"
#include "engine/ecStrUtils_text.h"

#include <QSet>
#include <QStringList>
#include <QtGlobal>
#include <typeinfo>

namespace {

// Another program holding the clipboard, or text that cannot be converted, ends a paste
// without a word to the user, who simply sees nothing pasted; the log says why, once per
// kind of fault so a key held down does not flood it.
void ReportPasteFault(const char* Kind, const QString& Message)
{
    static QSet<QString> reported;
    if (reported.contains(QLatin1String(Kind)))
        return;
    reported.insert(QLatin1String(Kind));
    qWarning("Paste failed (%s): %s", Kind, qPrintable(Message));
}

// Closes the paste's update on every way out, an exception that goes further included.
class UpdateScope {
public:
    explicit UpdateScope(TSyntMemoCore& Memo) : FMemo(Memo) { FMemo.BeginUpdate(); }
    ~UpdateScope() { FMemo.EndUpdate(true); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TSyntMemoCore& FMemo;
};

}  // namespace

void TSyntMemoCore::CutToClipboard()
{
    CopyToClipboard();
    ClearSelection();
}

void TSyntMemoCore::PasteFromClipboard()
{
    UpdateScope update(*this);
    try {
        QString text = FOptionsEx.testFlag(soSmartPaste) ? GetBestClipboardText(Charset()) : GetClipboardText(Charset());
        if (text.isEmpty()) {
            // Without text, an embedded-objects source may take a picture at the caret.
            auto* objects = qobject_cast<TecEmbeddedObjects*>(FTextSource.Get());
            if (objects && CanInsertText(CaretStrPos()) && objects->Paste(this))
                ResetLineHeights(true, TextLine(FCaretPos.Y), TextLine(FCaretPos.Y));
            return;
        }
        if (OnPasteFromClipboard)
            OnPasteFromClipboard(this, text);
        if (text.isEmpty() || !CanInsertText(CaretStrPos()))
            return;
        const bool convert = FTabMode != tmTabChar;
        if (GetClipboardBlockType() == 2) {
            const QStringList rows = SplitLines(text);
            if (HaveSelection() && FOptions.testFlag(soOverwriteBlocks))
                ClearSelection();
            const int width = FBlock.right() > FBlock.left() ? FBlock.right() - FBlock.left() : 0;
            const TCaretPos end{FCaretPos.X + width, FCaretPos.Y + int(rows.size()) - 1};
            const int at = CaretStrPos();
            const int after = InsertTextBlock(rows, FCaretPos);
            SetCaretPos(end);
            if (convert)
                ConvertTabs(at + 1, after + 1);
        } else {
            if (HaveSelection() && FOptions.testFlag(soOverwriteBlocks))
                ClearSelection();
            const int at = CaretStrPos();
            const int before = TextLength();
            InsertText(text);
            const int added = TextLength() - before;
            if (convert && added > 0)
                ConvertTabs(at + 1, at + added);
        }
    } catch (const Exception& e) {
        ReportPasteFault(typeid(e).name(), e.Message());
    }
}

bool TSyntMemoCore::CanPaste()
{
    try {
        if (GetClipboardText(Charset()).isEmpty()) {
            auto* objects = qobject_cast<TecEmbeddedObjects*>(FTextSource.Get());
            if (!objects || !objects->CanPaste())
                return false;
        }
        return HaveSelection() ? CanClearSelection() : CanInsertText(CaretStrPos());
    } catch (const Exception&) {
        return false;
    }
}

int TSyntMemoCore::ActionCommand(TStandardEditAction Action)
{
    switch (Action) {
    case TStandardEditAction::Cut: return 302;
    case TStandardEditAction::Copy: return 301;
    case TStandardEditAction::Paste: return 303;
    case TStandardEditAction::Delete: return 307;
    case TStandardEditAction::Undo: return 304;
    case TStandardEditAction::SelectAll: return 306;
    case TStandardEditAction::Other: return 0;
    }
    return 0;
}
