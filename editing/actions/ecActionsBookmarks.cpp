/*
 * Keeps the menu entry of a numbered bookmark in step with the editor and carries out the bookmark
 * operations. UpdateState asks the editor where the bookmark is and derives Enabled and the
 * location in the caption from that one answer. RecaptionFor recognises a generated caption by
 * building it again from the old base and number, so the setters must call it before they store
 * the new value. The DoExecute methods work on the editor that the base class holds in SyntMemo
 * for the run.
 */
#include "editing/actions/ecActionsBookmarks.h"

#include "editor/ecSyntMemo.h"

namespace {

// The numbers in place of the format's "%d" in turn ("%%" is a percent sign); a "%d"
// beyond the numbers given stays as it is, so a caption typed by the user never fails.
QString FormatNumbers(const QString& Format, std::initializer_list<int> Numbers)
{
    QString out;
    auto next = Numbers.begin();
    for (qsizetype i = 0; i < Format.size(); ++i) {
        // A "%" at the very end has no partner and is copied as it is. "%d:%d" with the single
        // number 5 gives "5:%d".
        if (Format[i] == u'%' && i + 1 < Format.size()) {
            if (Format[i + 1] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (Format[i + 1] == u'd' && next != Numbers.end()) {
                out += QString::number(*next++);
                ++i;
                continue;
            }
        }
        out += Format[i];
    }
    return out;
}

bool HasSecondNumber(const QString& Format)
{
    // The second search starts behind the two characters of the first match. It also counts the
    // "%d" inside "%%d"; FormatNumbers then simply ignores the surplus number.
    const qsizetype first = Format.indexOf(QLatin1String("%d"));
    return first >= 0 && Format.indexOf(QLatin1String("%d"), first + 2) >= 0;
}

// The key-map commands "go to bookmark n" and "toggle bookmark n" exist for 0 to 9.
int NumberedCommand(int Base, int Nr) { return Nr >= 0 && Nr <= 9 ? Base + Nr : -1; }

}  // namespace

// ---- TecBaseBookmarkAction ----

TecBaseBookmarkAction::TecBaseBookmarkAction(QObject* Owner) : TecBaseMemoAction(Owner)
{
    // Set before SetBaseCaption, which formats with this number: an empty caption becomes
    // "Bookmark &1", where the reverse order would give "Bookmark &0".
    FBookmarkNr = 1;
    SetBaseCaption(QStringLiteral("Bookmark &%d"));
    FLineColumnFormat = QStringLiteral("(L:%d)");
}

void TecBaseBookmarkAction::RecaptionFor(const QString& NewBase, int NewNr)
{
    // With base "Set Bookmark &%d" and number 1, the caption "Set Bookmark &1" turns into "Set
    // Bookmark &4" for number 4, while "My mark" stays. A caption with a location added does not
    // match either and is rebuilt by the next UpdateState.
    if (Caption().isEmpty() || Caption() == FormatNumbers(FBaseCaption, {FBookmarkNr}))
        SetCaption(FormatNumbers(NewBase, {NewNr}));
}

void TecBaseBookmarkAction::SetBookmarkNr(int Value)
{
    if (Value == FBookmarkNr)
        return;
    RecaptionFor(FBaseCaption, Value);
    FBookmarkNr = Value;
}

void TecBaseBookmarkAction::SetBaseCaption(const QString& Value)
{
    if (Value == FBaseCaption)
        return;
    RecaptionFor(Value, FBookmarkNr);
    FBaseCaption = Value;
}

void TecBaseBookmarkAction::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TecBaseBookmarkAction*>(Source);
    if (!source) {
        TecBaseMemoAction::Assign(Source);
        return;
    }
    SetBaseCaption(source->BaseCaption());
    SetBookmarkNr(source->BookmarkNr());
    // Must follow the two setters above, which may generate a caption of their own; the source's
    // caption has the last word.
    SetCaption(source->Caption());
    SetHint(source->Hint());
    SetShortCut(source->ShortCut());
    SetImageIndex(source->ImageIndex());
    SetEnabled(source->Enabled());
    SetAutoCheck(source->AutoCheck());
    SetChecked(source->Checked());
    SetVisible(source->Visible());
}

void TecBaseBookmarkAction::UpdateState(TCustomSyntaxMemo* Memo)
{
    const int position = Memo ? Memo->Core()->GetBookmark(FBookmarkNr) : -1;
    const bool isSet = position != -1;
    SetEnabledIfChanged(NeedsBookmarkSet() ? isSet : Memo != nullptr);
    // With a format set, each update rebuilds the caption, so an action that is to keep a caption
    // of its own needs an empty LineColumnFormat.
    if (!FLineColumnFormat.isEmpty()) {
        QString caption = FormatNumbers(FBaseCaption, {FBookmarkNr});
        if (isSet) {
            // Memo cannot be null here, because without an editor the position stays -1 and isSet
            // is false.
            const TCaretPos at = Memo->Core()->StrPosToCaretPos(TextPos(position));
            caption += u' ';
            // Caret positions count from 0. For Y = 11 and X = 4, "(L:%d)" gives "(L:12)" and
            // "(%d:%d)" gives "(12:5)".
            caption += HasSecondNumber(FLineColumnFormat) ? FormatNumbers(FLineColumnFormat, {at.Y + 1, at.X + 1})
                                                          : FormatNumbers(FLineColumnFormat, {at.Y + 1});
        }
        SetCaption(caption);
    }
    // Needed here because this override does not call the inherited UpdateState, which would
    // otherwise sync the shortcut.
    SyncKeyMapping(Memo);
}

// ---- the five actions ----

TecBookmarkGotoAction::TecBookmarkGotoAction(QObject* Owner) : TecBaseBookmarkAction(Owner)
{
    // The base constructor's generated caption is recognised and replaced, so "Bookmark &1"
    // becomes "Goto Bookmark &1".
    SetBaseCaption(QStringLiteral("Goto Bookmark &%d"));
}

// Bookmark 3 gives command 404; a number outside 0 to 9 gives -1, and the shortcut is then left
// alone.
int TecBookmarkGotoAction::GetSyncCommand() const { return NumberedCommand(401, BookmarkNr()); }

void TecBookmarkGotoAction::DoExecute()
{
    if (TCustomSyntaxMemo* memo = SyntMemo()) {
        memo->Core()->GotoBookmark(BookmarkNr());
        ExecuteOK();
    }
}

TecBookmarkSetAction::TecBookmarkSetAction(QObject* Owner) : TecBaseBookmarkAction(Owner)
{
    SetBaseCaption(QStringLiteral("Set Bookmark &%d"));
}

void TecBookmarkSetAction::DoExecute()
{
    if (TCustomSyntaxMemo* memo = SyntMemo()) {
        memo->Core()->SetBookmark(BookmarkNr(), memo->Core()->CaretStrPos());
        ExecuteOK();
    }
}

TecBookmarkToggleAction::TecBookmarkToggleAction(QObject* Owner) : TecBaseBookmarkAction(Owner)
{
    SetBaseCaption(QStringLiteral("Toggle Bookmark &%d"));
}

int TecBookmarkToggleAction::GetSyncCommand() const { return NumberedCommand(411, BookmarkNr()); }

void TecBookmarkToggleAction::DoExecute()
{
    if (TCustomSyntaxMemo* memo = SyntMemo()) {
        memo->Core()->ToggleBookmark(BookmarkNr());
        ExecuteOK();
    }
}

TecBookmarkClearAction::TecBookmarkClearAction(QObject* Owner) : TecBaseBookmarkAction(Owner)
{
    SetBaseCaption(QStringLiteral("Clear Bookmark &%d"));
}

void TecBookmarkClearAction::DoExecute()
{
    if (TCustomSyntaxMemo* memo = SyntMemo()) {
        // Position -1 is the same value by which GetBookmark reports a bookmark that is not set.
        memo->Core()->SetBookmark(BookmarkNr(), -1);
        ExecuteOK();
    }
}

TecBookmarkClearAllAction::TecBookmarkClearAllAction(QObject* Owner) : TecBaseBookmarkAction(Owner) {}

void TecBookmarkClearAllAction::DoExecute()
{
    if (TCustomSyntaxMemo* memo = SyntMemo()) {
        memo->Core()->ClearBookmarks();
        ExecuteOK();
    }
}
