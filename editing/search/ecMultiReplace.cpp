/*
 * Applies sets of search and replace rules to the text of an editor, in numbered passes, with
 * nested rules that work on each replacement. A key enters at KeyDownHook, which picks a group by
 * its shortcut; the group's Run checks that it is enabled, takes the text or selection out,
 * transforms that copy and writes it back as one update. TransformAt moves through the copy with a
 * ScanBuffer and asks the items of the pass for a match at each position. Exceeding the depth,
 * length or progress limit throws EMultiReplaceStopped, which Run turns into a status message
 * before any text is written. Setters end in ItemChanged, and items and groups relay the Updated
 * signal of their own collection the same way.
 */
#include "editing/search/ecMultiReplace.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecLoadable.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecZRegExpr.h"
#include "platform/AppServices.h"
#include "platform/FeedbackRole.h"

#include <QRect>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

QString TooDeepMessage()
{
    return QStringLiteral("Przerwano Multi-Replace: elementy są zagnieżdżone głębiej niż %1 poziomy. "
                          "Tekst nie został zmieniony.")
        .arg(MultiReplaceMaxDepth);
}

QString RunawayMessage(const TecReplaceItem* Item)
{
    return QStringLiteral("Przerwano Multi-Replace: element „%1” wciąż dopasowuje własne zastąpienie "
                          "(ponad %2 razy bez postępu). Tekst nie został zmieniony.")
        .arg(Item->FindText())
        .arg(MultiReplaceStallLimit);
}

QString TooLongMessage()
{
    return QStringLiteral("Przerwano Multi-Replace: tekst urósłby ponad %1 znaków. Tekst nie został zmieniony.")
        .arg(MultiReplaceMaxLength);
}

// The text of one scan. Everything left of the scan position is final, so it is collected
// in FOut by appending, and the rest lies in FBuf from FTs on; this keeps a scan linear
// where editing one string in place would move the whole tail at every replacement.
// Expressions see the rest with the last few final characters copied in front of it:
// enough for line starts and word boundaries, which look one character back. An expression
// that may look further back gets the whole final text in front (FContext unbounded).
class ScanBuffer {
public:
    ScanBuffer(const QString& Text, qsizetype Context) : FBuf(Text), FContext(Context) {}

    bool AtEnd() const { return FTs >= FBuf.size(); }
    qsizetype Rest() const { return FBuf.size() - FTs; }
    qsizetype Done() const { return FOut.size(); }
    // The view points into FBuf, so it is valid only until the next Replace, which may move or
    // overwrite the buffer; fetch it anew for each attempt. With 100 final characters and a
    // context of 64 it starts 64 characters before the rest, and Pos() is 65.
    QStringView View() const { return QStringView(FBuf).mid(FTs - Ctx()); }
    // The scan position, 1-based in View().
    int Pos() const { return int(Ctx()) + 1; }

    // Must not be called at the end of the text. Nothing has to be copied in FBuf, as the
    // character already lies right in front of the new FTs.
    void Advance()
    {
        FOut += FBuf.at(FTs);
        ++FTs;  // the character moved out stays in front of the rest as its context
    }

    // Drops the match and puts the replacement either in front of the rest, to be scanned again
    // (Keep), or at the end of the final text. With "a" done and "bc" left, replacing one
    // character by "XY" leaves "XYc" to scan with Keep; without it the final text is "aXY" and the
    // rest "c".
    void Replace(qsizetype MatchLen, const QString& With, bool Keep)
    {
        FTs += MatchLen;
        if (Keep) {
            // Room is made for the replacement and the context together, so the second MakeRoom
            // below has nothing to do on this path and the text just written stays put.
            MakeRoom(With.size() + Ctx());
            FTs -= With.size();
            std::copy(With.cbegin(), With.cend(), FBuf.begin() + FTs);
        } else {
            FOut += With;
        }
        // Read again because FOut may have grown. Copying the end of FOut in front of the rest
        // overwrites the matched characters, which would otherwise show up as false context.
        const qsizetype c = Ctx();
        MakeRoom(c);
        std::copy(FOut.cend() - c, FOut.cend(), FBuf.begin() + (FTs - c));
    }

    // Moves the final text out, so the buffer is used up afterwards.
    QString Result()
    {
        FOut += QStringView(FBuf).mid(FTs);
        return std::move(FOut);
    }

private:
    qsizetype Ctx() const { return std::min(FContext, FOut.size()); }
    // Room in front of the rest for Need characters; grown with slack so that an item that
    // keeps putting text back costs amortised constant time.
    void MakeRoom(qsizetype Need)
    {
        if (FTs >= Need)
            return;
        // The slack is half the rest, at least 1024: for Need 80 and a rest of 10000 the room is
        // 5080 characters. The spaces are filler, never seen through View(), whose start is
        // limited by Ctx().
        const qsizetype room = Need + std::max<qsizetype>(1024, Rest() / 2);
        QString grown(room, QChar(u' '));
        grown += QStringView(FBuf).mid(FTs);
        FBuf = std::move(grown);
        FTs = room;
    }

    // Rule kept between calls: the Ctx() characters of FBuf just before FTs equal the end of FOut.
    // View() and Pos() depend on it, and so FTs is never smaller than Ctx().
    QString FBuf;
    qsizetype FTs = 0;
    QString FOut;
    qsizetype FContext;
};

constexpr qsizetype ShortContext = 64;

}  // namespace

// ---- TecReplaceItems ----

TecReplaceItems::TecReplaceItems(QObject* Owner) : TCollection(TCollectionItemClass::Of<TecReplaceItem>(), Owner) {}

TecReplaceItem* TecReplaceItems::Add() { return static_cast<TecReplaceItem*>(TCollection::Add()); }

TecReplaceItem* TecReplaceItems::Items(int Index) const
{
    return static_cast<TecReplaceItem*>(TCollection::Items(Index));
}

void TecReplaceItems::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    if (FOnChange)
        FOnChange(Item);
}

// An empty collection has depth 0 and an item without sub-items counts 1, so an item holding one
// level of sub-items gives 2.
int TecReplaceItems::Depth() const
{
    int deepest = 0;
    for (int i = 0; i < Count(); ++i)
        deepest = std::max(deepest, 1 + Items(i)->SubDepth());
    return deepest;
}

// The assignment happens only after TransformAt has returned, so Text keeps its old value when a
// limit throws.
void TecReplaceItems::Transform(QString& Text) { Text = TransformAt(Text, 1); }

QString TecReplaceItems::TransformAt(const QString& Text, int Depth)
{
    // Must come before the depth check: every item calls this for its sub-items, even when it has
    // none, and items on the deepest permitted level would otherwise throw.
    if (Count() == 0)
        return Text;
    if (Depth > MultiReplaceMaxDepth)
        throw EMultiReplaceStopped(TooDeepMessage());

    QString text = Text;
    int pass = 0;
    // Each turn is one pass over the finished text of the pass before. The next number is the
    // smallest one above the current, so items numbered 0, 5 and 2 run as 0, 2, 5 without turns
    // for the gaps.
    for (;;) {
        std::vector<TecReplaceItem*> taken;
        bool hasNext = false;
        int nextPass = 0;
        bool looksBehind = false;
        for (int i = 0; i < Count(); ++i) {
            TecReplaceItem* item = Items(i);
            if (item->PassNumber() == pass) {
                taken.push_back(item);
                // One item that looks behind widens the context for the whole pass, since all its
                // items share one buffer.
                looksBehind = looksBehind || item->LooksBehind();
            } else if (item->PassNumber() > pass && (!hasNext || item->PassNumber() < nextPass)) {
                hasNext = true;
                nextPass = item->PassNumber();
            }
        }

        if (!taken.empty()) {
            ScanBuffer scan(text, looksBehind ? std::numeric_limits<qsizetype>::max() : ShortContext);
            // A scan that replaces without ever getting closer to the end of the text is an
            // item matching its own replacement: it would grow the text for ever.
            qsizetype closest = std::numeric_limits<qsizetype>::max();
            // Stalls are counted per item, so that the message can name the one that keeps
            // matching.
            std::vector<int> stalls(taken.size(), 0);
            while (!scan.AtEnd()) {
                const qsizetype doneAtStart = scan.Done();
                // Items are tried in collection order, and a replacement does not end the round:
                // the next item is tried at the position the scan has then reached, which may
                // already be the end of the text.
                for (size_t i = 0; i < taken.size(); ++i) {
                    int matchLen = 0;
                    QString replacement;
                    if (!taken[i]->TryAt(scan.View(), scan.Pos(), Depth, matchLen, replacement))
                        continue;
                    scan.Replace(matchLen, replacement, taken[i]->Flags().testFlag(rfKeepPosition));
                    // Final and remaining text together are the current length. Checking after
                    // each replacement stops the growth early instead of at the end of the pass.
                    if (scan.Done() + scan.Rest() > MultiReplaceMaxLength)
                        throw EMultiReplaceStopped(TooLongMessage());
                    // Progress means a shorter rest than ever before. Take "a" replaced by "aa"
                    // with rfKeepPosition in "ab": the first match leaves a rest of 3, the step
                    // forward makes it 2, the next match makes it 3 again. That is not below 3, so
                    // it counts as a stall, and so does each match after it.
                    if (scan.Rest() < closest) {
                        closest = scan.Rest();
                        std::fill(stalls.begin(), stalls.end(), 0);
                    } else if (++stalls[i] > MultiReplaceStallLimit) {
                        throw EMultiReplaceStopped(RunawayMessage(taken[i]));
                    }
                }
                // Steps on only if the round added nothing to the final text. After a replacement
                // that did, the position has already moved, and a further step would pass over a
                // character that not every item has been tried on.
                if (scan.Done() <= doneAtStart && !scan.AtEnd())
                    scan.Advance();
            }
            text = scan.Result();
        }

        if (!hasNext)
            break;
        pass = nextPass;
    }
    return text;
}

// ---- TecReplaceItem ----

TecReplaceItem::TecReplaceItem()
    : FRegExpr(std::make_unique<TecRegExpr>()), FSubItems(std::make_unique<TecReplaceItems>(this))
{
    FRegExpr->SetModifierI(true);
    connect(FSubItems.get(), &TCollection::Updated, this, [this] { ItemChanged(); });
}

TecReplaceItem::~TecReplaceItem() = default;

void TecReplaceItem::ItemChanged() { Changed(false); }

// The search text is kept only as the expression of FRegExpr, for plain items too; MatchAt reads
// it back and compares it literally when rfRegularExpr is off.
QString TecReplaceItem::FindText() const { return FRegExpr->Expression(); }

void TecReplaceItem::SetFindText(const QString& Value)
{
    if (Value == FindText())
        return;
    FRegExpr->SetExpression(Value);
    ItemChanged();
}

void TecReplaceItem::SetReplaceText(const QString& Value)
{
    if (Value == FReplaceText)
        return;
    FReplaceText = Value;
    ItemChanged();
}

void TecReplaceItem::SetFlags(TecReplaceFlags Value)
{
    if (Value == FFlags)
        return;
    FFlags = Value;
    // Has to follow the flag here and in Assign, because MatchAt looks at rfCaseSensitive only for
    // plain text and leaves expressions to this modifier.
    FRegExpr->SetModifierI(!Value.testFlag(rfCaseSensitive));
    ItemChanged();
}

void TecReplaceItem::SetPassNumber(int Value)
{
    if (Value == FPassNumber)
        return;
    FPassNumber = Value;
    ItemChanged();
}

// Assigns into the item's own collection instead of taking the pointer, so the caller keeps what
// it passed and the Updated connection stays in force. Null and the own collection are ignored.
void TecReplaceItem::SetSubItems(TecReplaceItems* Value)
{
    if (Value && Value != FSubItems.get())
        FSubItems->Assign(Value);
}

int TecReplaceItem::SubDepth() const { return FSubItems->Depth(); }

void TecReplaceItem::Assign(const TPersistent* Source)
{
    if (const auto* src = qobject_cast<const TecReplaceItem*>(Source)) {
        if (src == this)
            return;
        // The fields are written directly, not through the setters, so they do not raise a change
        // notice one by one; ItemChanged reports them together at the end.
        FRegExpr->SetExpression(src->FindText());
        FReplaceText = src->FReplaceText;
        FFlags = src->FFlags;
        FRegExpr->SetModifierI(!FFlags.testFlag(rfCaseSensitive));
        FPassNumber = src->FPassNumber;
        FSubItems->Assign(src->FSubItems.get());
        ItemChanged();
        return;
    }
    TCollectionItem::Assign(Source);
}

// A plain substring test for look-behind groups. It also catches other constructs that begin with
// the same three characters, which costs only a longer context, not a wrong result.
bool TecReplaceItem::LooksBehind() const
{
    return FFlags.testFlag(rfRegularExpr) && FindText().contains(QLatin1String("(?<"));
}

// Tests for a match that begins exactly at Pos (1-based); moving along the text is the caller's
// work. MatchLen is meaningful only when the result is true.
bool TecReplaceItem::MatchAt(QStringView View, int Pos, int& MatchLen)
{
    if (FFlags.testFlag(rfRegularExpr)) {
        // A cheap test of the first character before the full match. Pos may be one past the end
        // after an earlier item of the round used up the text, so the index is checked first.
        if (Pos <= View.size() && !FRegExpr->CanStartWith(View[Pos - 1]))
            return false;
        // Match takes the start in this variable and leaves the end of the match in it.
        int end = Pos;
        if (!FRegExpr->Match(View, end))
            return false;
        MatchLen = end - Pos;
    } else {
        const QString find = FindText();
        const qsizetype len = find.size();
        // An empty search text never matches. The length check keeps the comparison inside the
        // view: with 5 characters, Pos 4 and a length of 3, the sum is 6 and the match is refused.
        if (len == 0 || Pos - 1 + len > View.size())
            return false;
        const QStringView here = View.mid(Pos - 1, len);
        const Qt::CaseSensitivity cs = FFlags.testFlag(rfCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (here.compare(find, cs) != 0)
            return false;
        MatchLen = int(len);
    }
    // Both ends must lie on a word boundary: a match of length 3 at position 5 is tested at 5 and
    // at 8.
    if (FFlags.testFlag(rfWordBreakBound) &&
        (!IsWordBoundary(Pos, View) || !IsWordBoundary(Pos + MatchLen, View)))
        return false;
    return true;
}

bool TecReplaceItem::TryAt(QStringView View, int Pos, int Depth, int& MatchLen, QString& Replacement)
{
    if (!MatchAt(View, Pos, MatchLen))
        return false;
    // With rfNoReplace the matched text stands in as its own replacement, and the sub-items still
    // work on it. This limits them to the inside of a match: an item that finds a tag can have
    // sub-items that change only what is in tags.
    if (FFlags.testFlag(rfNoReplace))
        Replacement = View.mid(Pos - 1, MatchLen).toString();
    else if (FFlags.testFlag(rfRegularExpr) && FFlags.testFlag(rfReplaceTemplate))
        Replacement = FRegExpr->Substitute(View, FReplaceText);
    else
        Replacement = FReplaceText;
    // Sub-items see only the replacement, without the text around it, so line starts and word
    // boundaries are judged within it. Each level adds 1 to the depth until a collection is empty
    // or the limit throws.
    Replacement = FSubItems->TransformAt(Replacement, Depth + 1);
    return true;
}

// A single replacement at Pos (1-based), outside any scan. For "abc" with Pos 2 and "b" replaced
// by "XY" the text becomes "aXYc" and Pos 4, or stays 2 with rfKeepPosition. If the sub-items hit
// a limit the exception leaves Text and Pos as they were.
bool TecReplaceItem::DoReplace(QString& Text, int& Pos)
{
    int matchLen = 0;
    QString replacement;
    if (!TryAt(Text, Pos, 1, matchLen, replacement))
        return false;
    Text.replace(Pos - 1, matchLen, replacement);
    if (!FFlags.testFlag(rfKeepPosition))
        Pos += int(replacement.size());
    return true;
}

// ---- TecReplaceGroup ----

TecReplaceGroup::TecReplaceGroup() : FItems(std::make_unique<TecReplaceItems>(this))
{
    connect(FItems.get(), &TCollection::Updated, this, [this] { ItemChanged(); });
}

TecReplaceGroup::~TecReplaceGroup() = default;

void TecReplaceGroup::ItemChanged() { Changed(false); }

void TecReplaceGroup::SetCategory(const QString& Value)
{
    if (Value == FCategory)
        return;
    FCategory = Value;
    ItemChanged();
}

void TecReplaceGroup::SetTarget(TMultiReplaceTarget Value)
{
    if (Value == FTarget)
        return;
    FTarget = Value;
    ItemChanged();
}

void TecReplaceGroup::SetShortCut(TShortCut Value)
{
    if (Value == FShortCut)
        return;
    FShortCut = Value;
    ItemChanged();
}

void TecReplaceGroup::SetShortCutValue(int Value)
{
    // The range is that of the 16-bit value KeyDownHook compares, so a larger number is refused
    // instead of being cut down to some other key.
    if (Value < 0 || Value > 0xFFFF)
        throw EPropertyError(QStringLiteral("Invalid shortcut value %1").arg(Value));
    SetShortCut(TShortCut(Value));
}

void TecReplaceGroup::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    ItemChanged();
}

QString TecReplaceGroup::CheckStart() const { return FCheckStart ? FCheckStart->Expression() : QString(); }

void TecReplaceGroup::SetCheckStart(const QString& Value)
{
    if (Value == CheckStart())
        return;
    // No condition is represented by a null pointer and not by an empty expression; IsEnabled
    // tests only the pointer.
    if (Value.isEmpty()) {
        FCheckStart.reset();
    } else {
        if (!FCheckStart)
            FCheckStart = std::make_unique<TecRegExpr>();
        FCheckStart->SetExpression(Value);
    }
    ItemChanged();
}

void TecReplaceGroup::SetItems(TecReplaceItems* Value)
{
    if (Value && Value != FItems.get())
        FItems->Assign(Value);
}

void TecReplaceGroup::SetNotes(const QStringList& Value)
{
    if (Value == FNotes)
        return;
    FNotes = Value;
    ItemChanged();
}

QString TecReplaceGroup::GetDisplayName() const
{
    return FDisplayName.isEmpty() ? TCollectionItem::GetDisplayName() : FDisplayName;
}

void TecReplaceGroup::SetDisplayName(const QString& Value)
{
    if (Value == FDisplayName)
        return;
    FDisplayName = Value;
    ItemChanged();
}

void TecReplaceGroup::SetOnlySelection(bool Value)
{
    // Only true has an effect; false leaves the target as it is, since it does not say which other
    // target is meant.
    if (Value)
        SetTarget(mrtOnlySel);
}

void TecReplaceGroup::Assign(const TPersistent* Source)
{
    if (const auto* src = qobject_cast<const TecReplaceGroup*>(Source)) {
        if (src == this)
            return;
        FCategory = src->FCategory;
        FTarget = src->FTarget;
        FShortCut = src->FShortCut;
        FGroupIndex = src->FGroupIndex;
        // The expression object is owned by one group, so its text is passed through the setter,
        // which makes or drops this group's own object.
        SetCheckStart(src->CheckStart());
        FItems->Assign(src->FItems.get());
        FNotes = src->FNotes;
        FDisplayName = src->FDisplayName;
        ItemChanged();
        return;
    }
    TCollectionItem::Assign(Source);
}

void TecReplaceGroup::Transform(QString& Text) { FItems->Transform(Text); }

// Needs a writable editor, a selection if the target demands one, and a match of the start
// expression, if set, at the selection start or the caret.
bool TecReplaceGroup::IsEnabled(TSyntMemoCore* Memo)
{
    if (!Memo || Memo->ReadOnly())
        return false;
    const bool selection = Memo->HaveSelection();
    if (FTarget == mrtOnlySel && !selection)
        return false;
    if (!FCheckStart)
        return true;
    // The editor counts from 0 and the expression from 1. Match moves the position it is given, so
    // it gets a local copy.
    int pos = (selection ? Memo->SelStart() : Memo->CaretStrPos()) + 1;
    return FCheckStart->Match(Memo->Text(), pos);
}

bool TecReplaceGroup::Execute(TSyntMemoCore* Memo) { return Run(Memo) == TRunResult::Done; }

TecReplaceGroup::TRunResult TecReplaceGroup::Run(TSyntMemoCore* Memo)
{
    if (!IsEnabled(Memo))
        return TRunResult::NotEnabled;

    bool useSelection = false;
    switch (FTarget) {
    case mrtTextOrSel: useSelection = Memo->HaveSelection(); break;
    case mrtOnlyText: useSelection = false; break;
    // No check is needed here, because IsEnabled has already refused this target without a
    // selection.
    case mrtOnlySel: useSelection = true; break;
    // Widens the selection to whole lines, or takes the caret's line when there is none. This
    // happens before the transformation, so the wider selection remains even if the run is
    // stopped.
    case mrtSelLines: {
        if (Memo->HaveSelection()) {
            int first = 0;
            int last = 0;
            Memo->GetSelectedLines(first, last);
            Memo->SelectLines(first, last);
        } else {
            Memo->SelectLine(Memo->CurrentLine());
        }
        useSelection = true;
        break;
    }
    }

    const bool column = useSelection && Memo->HaveSelection() && Memo->SelectMode() == msColumn;
    QString text = useSelection ? Memo->SelText() : Memo->Text();
    // Done on the copy and before BeginUpdate, so a stopped run has written nothing to the editor.
    // Other exceptions pass through to the caller.
    try {
        Transform(text);
    } catch (const EMultiReplaceStopped& e) {
        App().Feedback().ShowStatusMessage(e.Message());
        return TRunResult::Stopped;
    }

    Memo->BeginUpdate();
    try {
        if (!useSelection) {
            Memo->ReplaceText(0, Memo->TextLength(), text);
        } else if (column) {
            // The block's place is read before ClearSelection, as it cannot be taken from the
            // selection afterwards.
            const QRect block = Memo->SelRect();
            QStringList rows = text.split(QStringLiteral("\r\n"));
            // Every row of a block ends with a line break; the last split part is not a row.
            if (!rows.isEmpty() && rows.last().isEmpty())
                rows.removeLast();
            qsizetype width = 0;
            for (const QString& row : rows)
                width = std::max(width, row.size());
            Memo->ClearSelection();
            Memo->InsertTextBlock(rows, TCaretPos{block.left(), block.top()});
            if (!rows.isEmpty())
                Memo->SetSelRect(QRect(QPoint(block.left(), block.top()),
                                       QPoint(block.left() + int(width), block.top() + int(rows.size()) - 1)));
        } else {
            Memo->SetSelText(text);
        }
    } catch (...) {
        // The update is closed on the failing path as well; an unmatched BeginUpdate would leave
        // the editor in its updating state.
        Memo->EndUpdate(true);
        throw;
    }
    Memo->EndUpdate(true);
    return TRunResult::Done;
}

// ---- TecReplaceGroups ----

TecReplaceGroups::TecReplaceGroups(QObject* Owner) : TCollection(TCollectionItemClass::Of<TecReplaceGroup>(), Owner) {}

// ---- TecMultiReplace ----

TecMultiReplace::TecMultiReplace(QObject* AOwner)
    : TSyntMemoPlugin(AOwner), FItems(std::make_unique<TecReplaceGroups>(this))
{
}

// Called here, while FItems still exists and virtual calls still reach this class; in the base
// destructor both would be gone.
TecMultiReplace::~TecMultiReplace() { Destroying(); }

QObject* TecMultiReplace::SyntMemoObject() const { return SyntMemo(); }

// Accepts either the visible control, whose core is used, or a core itself. An object of another
// type counts as null.
void TecMultiReplace::SetSyntMemoObject(QObject* Value)
{
    if (auto* control = qobject_cast<TCustomSyntaxMemo*>(Value))
        SetSyntMemo(control->Core());
    else
        SetSyntMemo(qobject_cast<TSyntMemoCore*>(Value));
}

void TecMultiReplace::SetItems(TecReplaceGroups* Value)
{
    if (Value && Value != FItems.get())
        FItems->Assign(Value);
}

void TecMultiReplace::Assign(const TPersistent* Source)
{
    if (const auto* src = qobject_cast<const TecMultiReplace*>(Source)) {
        SetItems(src->Items());
        return;
    }
    TSyntMemoPlugin::Assign(Source);
}

bool TecMultiReplace::LoadFromFile(const QString& FileName)
{
    // A set read half way would otherwise replace the good one, and be saved over the
    // user's file at exit.
    TecMultiReplace loaded;
    try {
        LoadComponentFromFile(&loaded, FileName, {});
    } catch (const Exception& e) {
        App().ShowMessageError(QStringLiteral("Nie udało się wczytać zestawu Multi-Replace z pliku %1.\r\n%2")
                                   .arg(FileName, e.Message()));
        return false;
    }
    // A file that loads but holds no groups leaves the current set in place and still returns
    // true; false means only that loading failed.
    if (loaded.Items()->Count() > 0)
        SetItems(loaded.Items());
    return true;
}

void TecMultiReplace::SaveToFile(const QString& FileName) const { SaveComponentToFile(this, FileName); }

bool TecMultiReplace::KeyDownHook(quint16 ShortCut)
{
    // Zero stands for no shortcut, and groups without one would otherwise match it.
    if (ShortCut == 0)
        return false;
    for (int i = 0; i < FItems->Count(); ++i) {
        TecReplaceGroup* group = FItems->Items(i);
        // A group that is not enabled passes the key on, so several groups can share a shortcut
        // and the first enabled one takes it. A stopped run counts as handled, because the user
        // has already been told and no other group should then act on the same key.
        if (group->ShortCut() == ShortCut && group->Run(SyntMemo()) != TecReplaceGroup::TRunResult::NotEnabled)
            return true;
    }
    return false;
}
