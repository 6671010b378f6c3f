/*
 * Stores marked spans as character positions, derives their line numbers through the editor and
 * answers queries by position or by line. A setter that affects one of the collection's three
 * lists updates that list, and Changed then leads to the collection's Update, which repaints the
 * editor. Ranges that arrive or go pass through Notify and Leaving, which work on the same lists.
 * Line numbers are computed when a position is written and style names are resolved when a query
 * runs, so after a text edit the positions must be written again for the lines to follow. Saving
 * and loading pass each range through AsString and SetAsString.
 */
#include "editor/ecUserRanges.h"

#include "editor/EditorOwner.h"
#include "engine/ecStrUtils_text.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/FixedFormats.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("USER_RANGES");

// Whether `list` holds the object at `item`, compared by address only: the item may be a
// range whose own part is already destroyed.
bool Holds(const QList<TUserRange*>& list, const void* item)
{
    return std::any_of(list.cbegin(), list.cend(), [&](TUserRange* r) { return static_cast<const void*>(r) == item; });
}

// The least of the candidate positions seen, -1 when none.
struct Nearest {
    int value = -1;
    // -1 stands for nothing seen yet, so the first position is taken whatever it is: 40, then 25,
    // then 30 leaves 25.
    void Take(TextPos p)
    {
        if (value < 0 || p.Value() < value)
            value = p.Value();
    }
};

}  // namespace

// ---- TUserRange ----

TUserRange::TUserRange() = default;

TUserRange::~TUserRange()
{
    // This has to happen in this destructor: once its body ends, the members that Leaving reads
    // are destroyed.
    if (TUserRanges* ranges = Ranges())
        ranges->Leaving(this);
}

TUserRanges* TUserRange::Ranges() const
{
    return qobject_cast<TUserRanges*>(Collection());
}

IEditorOwner* TUserRange::Editor() const
{
    const TUserRanges* ranges = Ranges();
    return ranges ? ranges->FOwner : nullptr;
}

void TUserRange::SetStartPos(TextPos Value)
{
    // There is no comparison with the old value, so writing the same position again refreshes the
    // line from the editor's present text. Without an editor the line keeps its old value.
    FStartPos = Value;
    if (IEditorOwner* editor = Editor())
        FStartLine = TextLine(editor->StrPosToCaretPos(Value).Y);
    Changed(false);
}

void TUserRange::SetEndPos(TextPos Value)
{
    FEndPos = Value;
    if (IEditorOwner* editor = Editor()) {
        const TCaretPos p = editor->StrPosToCaretPos(Value);
        FEndLine = TextLine(p.X == 0 && p.Y > 0 ? p.Y - 1 : p.Y);
    }
    Changed(false);
}

void TUserRange::SetBounds(TextPos AStartPos, TextPos AEndPos)
{
    if (AStartPos == FStartPos && AEndPos == FEndPos)
        return;
    TUserRanges* ranges = Ranges();
    // Both setters call Changed; while the update count is above zero, the collection's Update
    // does not repaint.
    if (ranges)
        ranges->BeginUpdate();
    SetStartPos(AStartPos);
    SetEndPos(AEndPos);
    if (ranges)
        ranges->EndUpdate();
}

void TUserRange::SetStartLine(TextLine Value)
{
    if (IEditorOwner* editor = Editor())
        SetStartPos(editor->CaretPosToStrPos(TCaretPos{0, Value.Value()}));
}

void TUserRange::SetEndLine(TextLine Value)
{
    IEditorOwner* editor = Editor();
    if (editor && Value.Value() >= 0 && Value.Value() < editor->LineCount())
        SetEndPos(editor->CaretPosToStrPos(TCaretPos{0, Value.Value() + 1}));
}

void TUserRange::SetStyle(const QString& Value)
{
    if (Value == FStyle)
        return;
    TUserRanges* ranges = Ranges();
    // The old style decides about the removal, so this must precede the assignment. Going from one
    // style name to another moves the range to the end of the list, so ApplyStyles then applies it
    // last and its colours win in GetLineHighlight.
    if (ranges && !FStyle.isEmpty())
        ranges->FFormatted.removeOne(this);
    FStyle = Value;
    if (ranges && !FStyle.isEmpty())
        ranges->FFormatted.append(this);
    if (IEditorOwner* editor = Editor())
        editor->ResetLineHeights(false, FStartLine, TextLine(-1));
    Changed(false);
}

void TUserRange::SetLineBreaks(TLineBreakBound Value)
{
    if (Value == FLineBreaks)
        return;
    TUserRanges* ranges = Ranges();
    // The list records only that there is some separator. Going from top to both removes the range
    // and appends it again, so it is not listed twice.
    if (ranges && FLineBreaks.toInt() != 0)
        ranges->FWithSeparators.removeOne(this);
    FLineBreaks = Value;
    if (ranges && FLineBreaks.toInt() != 0)
        ranges->FWithSeparators.append(this);
    Changed(false);
}

void TUserRange::SetCollapsable(bool Value)
{
    if (Value == FCollapsable)
        return;
    // The check for an unchanged value above keeps the list right: without it, setting true twice
    // would list the range twice.
    if (TUserRanges* ranges = Ranges()) {
        if (Value)
            ranges->FCollapsible.append(this);
        else
            ranges->FCollapsible.removeOne(this);
    }
    FCollapsable = Value;
    Changed(false);
}

void TUserRange::SetLineBreakColor(TColor Value)
{
    FLineBreakColor = Value;
    Changed(false);
}

void TUserRange::SetHighlightLines(bool Value)
{
    FHighlightLines = Value;
    Changed(false);
}

int TUserRange::Flags() const
{
    // A bottom separator with a fold and highlighted lines gives 2 + 4 + 8 = 14.
    return FLineBreaks.toInt() | (FCollapsable ? 4 : 0) | (FHighlightLines ? 8 : 0);
}

void TUserRange::SetFlags(int Value)
{
    // 13 is 1 + 4 + 8: a top separator, a fold and highlighted lines. Bits above the low four are
    // ignored.
    SetLineBreaks(TLineBreakBound::fromInt(Value & 3));
    SetCollapsable(Value & 4);
    SetHighlightLines(Value & 8);
    Changed(false);
}

QString TUserRange::AsString() const
{
    // Joined piece by piece: a style name holding "%5" must not take part in the
    // placeholders of a format string.
    QString style = FStyle;
    // Doubling keeps a quote inside the name from ending the quoted part early.
    style.replace(u'"', QStringLiteral("\"\""));
    return QString::number(FStartPos.Value()) + u';' + QString::number(FEndPos.Value()) + u';' +
           QString::number(Flags()) + u';' + u'"' + style + u'"' + u';' + QString::number(FLineBreakColor.Value()) +
           u';' + QString::number(FTag);
}

void TUserRange::SetAsString(const QString& Value)
{
    TzStringList parts;
    parts.Delimiter = u';';
    parts.SetDelimitedText(Value);
    // Fails both for a missing part and for one that is not a number. "10;25;x" therefore sets the
    // two positions and leaves flags, style, colour and tag as they were.
    auto number = [&](qsizetype i, int& out) { return i < parts.size() && TryStrToInt(parts[i], out); };
    int v = 0;
    if (!number(0, v))
        return;
    SetStartPos(TextPos(v));
    if (!number(1, v))
        return;
    SetEndPos(TextPos(v));
    if (!number(2, v))
        return;
    SetFlags(v);
    if (parts.size() < 4)
        return;
    SetStyle(parts[3]);
    if (!number(4, v))
        return;
    SetLineBreakColor(TColor(v));
    if (!number(5, v))
        return;
    FTag = v;
}

void TUserRange::Assign(const TPersistent* Source)
{
    auto* from = qobject_cast<const TUserRange*>(Source);
    if (!from || from == this)
        return;
    // The setters enter this range in the lists of its own collection. StartLine and EndLine are
    // not copied: SetStartPos and SetEndPos work them out from this range's own editor, which may
    // hold another text than the source's.
    SetLineBreaks(from->FLineBreaks);
    SetCollapsable(from->FCollapsable);
    SetStyle(from->FStyle);
    SetStartPos(from->FStartPos);
    SetEndPos(from->FEndPos);
}

// ---- TUserRanges ----

TUserRanges::TUserRanges(IEditorOwner* Owner)
    : TCollection(TCollectionItemClass::Of<TUserRange>(), Owner ? Owner->OwnerObject() : nullptr), FOwner(Owner)
{
}

TUserRanges::~TUserRanges()
{
    FDestroying = true;
    // The ranges must go while this object is still a TUserRanges. In the base destructor the cast
    // in TUserRange::Ranges would fail, and a range destroyed there could not leave the lists.
    // FDestroying, set before, keeps Update from repainting meanwhile.
    Clear();
    FFormatted.clear();
    FCollapsible.clear();
    FWithSeparators.clear();
}

TUserRange* TUserRanges::AddRange(TextPos AStartPos, TextPos AEndPos, bool ACollapsable, const QString& AStyle,
                                  TLineBreakBound ALineBreaks)
{
    TUserRange* r = Add();
    r->SetStartPos(AStartPos);
    r->SetEndPos(AEndPos);
    r->SetCollapsable(ACollapsable);
    r->SetLineBreaks(ALineBreaks);
    // SetStyle resets line heights from FStartLine on, so the positions have to be set by now.
    r->SetStyle(AStyle);
    return r;
}

void TUserRanges::SetActive(bool Value)
{
    FActive = Value;
    // With no ranges there is no formatting to switch on or off, so the owner is not told.
    if (Count() > 0 && FOwner)
        FOwner->FormatChanged();
}

void TUserRanges::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    if (FOwner && UpdateCount() == 0 && !FDestroying)
        FOwner->Invalidate();
}

void TUserRanges::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    if (Action == cnAdded) {
        // A range arriving from elsewhere brings its properties along.
        auto* r = static_cast<TUserRange*>(Item);
        // A new range from Add has no style, fold or separators and joins no list here; its
        // setters enter it later.
        if (!r->FStyle.isEmpty())
            FFormatted.append(r);
        if (r->FCollapsable)
            FCollapsible.append(r);
        if (r->FLineBreaks.toInt() != 0)
            FWithSeparators.append(r);
        return;
    }
    // A range being destroyed has left the lists already (its destructor runs first);
    // one still listed is whole.
    if (Holds(FFormatted, Item) || Holds(FCollapsible, Item) || Holds(FWithSeparators, Item))
        Leaving(static_cast<TUserRange*>(Item));
}

void TUserRanges::Leaving(TUserRange* Range)
{
    // Removing a range that is not listed does nothing, so a second call for the same range resets
    // no line heights. The owner is left alone once it is being destroyed itself.
    const bool formatted = FFormatted.removeOne(Range);
    FCollapsible.removeOne(Range);
    FWithSeparators.removeOne(Range);
    if (formatted && FOwner && !FOwner->IsDestroying())
        FOwner->ResetLineHeights(false, Range->FStartLine, TextLine(-1));
}

TSyntaxFormat* TUserRanges::FindStyle(const QString& AName) const
{
    if (!FOwner)
        return nullptr;
    // A user style hides a lexer format of the same name. Ranges hold only the name, so one whose
    // style is gone finds null here and is painted without it.
    if (TStylesCollection* user = FOwner->UserStyles())
        if (TSyntaxFormat* style = user->ItemByName(AName))
            return style;
    if (TStylesCollection* lexer = FOwner->LexerFormats())
        return lexer->ItemByName(AName);
    return nullptr;
}

int TUserRanges::GetRangeStyles(TextPos Pos, TStyleEntries& List) const
{
    if (!FActive)
        return -1;
    Nearest next;
    for (qsizetype i = FFormatted.size() - 1; i >= 0; --i) {
        const TUserRange* r = FFormatted[i];
        if (r->FStartPos > Pos) {
            next.Take(r->FStartPos);
        } else if (Pos < r->FEndPos) {
            // With ranges 10 to 20 and 15 to 30, position 12 adds the first and returns 15, where
            // the second begins. Position 20 is past the first, because ends are exclusive, so it
            // adds the second and returns 30. A range whose style is not found does not offer its
            // end, as nothing changes there.
            if (TSyntaxFormat* style = FindStyle(r->FStyle)) {
                List.Add(style, r->FStartPos.Value(), r->FEndPos.Value(), false);
                next.Take(r->FEndPos);
            }
        }
    }
    return next.value;
}

int TUserRanges::ApplyStyles(TTextStyle& Style, TextPos Pos) const
{
    if (!FActive || !FOwner)
        return -1;
    Nearest next;
    // Runs from first to last, opposite to GetRangeStyles, because each style is laid directly
    // over the result of the ones before it.
    for (const TUserRange* r : FFormatted) {
        if (r->FStartPos > Pos) {
            next.Take(r->FStartPos);
        } else if (Pos < r->FEndPos) {
            if (const TSyntaxFormat* style = FindStyle(r->FStyle)) {
                FOwner->ApplyStyle(Style, style);
                next.Take(r->FEndPos);
            }
        }
    }
    return next.value;
}

void TUserRanges::GetLineHighlight(TextLine Line, bool& Selected, TColor& bgColor, TColor& frColor) const
{
    if (!FActive)
        return;
    for (const TUserRange* r : FFormatted) {
        // Both lines are inclusive. When no range applies, the three output arguments keep what
        // the caller put in them, so they need values beforehand.
        if (!r->FHighlightLines || Line < r->FStartLine || Line > r->FEndLine)
            continue;
        const TSyntaxFormat* style = FindStyle(r->FStyle);
        if (!style || !style->Enabled())
            continue;
        // clNone leaves the colour as it is, so a later range without a background keeps the one
        // an earlier range set.
        if (style->BgColor() != clNone)
            bgColor = style->BgColor();
        if (style->FormatType() != ftBackGround && style->Font()->Color() != clNone)
            frColor = style->Font()->Color();
        Selected = true;
    }
}

TColor TUserRanges::GetLineBreak(TextLine Line) const
{
    if (!FActive)
        return clNone;
    for (const TUserRange* r : FWithSeparators)
        if ((r->FLineBreaks.testFlag(ecUserRangeTypes::lbTop) && r->FStartLine == Line) ||
            (r->FLineBreaks.testFlag(ecUserRangeTypes::lbBottom) && r->FEndLine + 1 == Line))
            return r->FLineBreakColor;
    return clNone;
}

TUserRange* TUserRanges::GetCollapsible(TextLine Line) const
{
    if (!FActive)
        return nullptr;
    for (TUserRange* r : FCollapsible)
        if (r->FStartLine == Line && r->FStartLine < r->FEndLine)
            return r;
    return nullptr;
}

int TUserRanges::GetLineState(TextLine Line) const
{
    int state = -3;
    if (!FActive)
        return state;
    for (const TUserRange* r : FCollapsible) {
        if (!(r->FStartLine < r->FEndLine))
            continue;
        int s = -3;
        if (Line == r->FStartLine)
            s = 0;
        else if (Line == r->FEndLine)
            s = -1;
        else if (Line > r->FStartLine && Line < r->FEndLine)
            s = -2;
        state = std::max(state, s);
    }
    return state;
}

TUserRange* TUserRanges::RangeAtPos(TextPos Pos) const
{
    if (!FActive)
        return nullptr;
    TUserRange* best = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TUserRange* r = Items(i);
        // Of ranges 0 to 50 and 10 to 20, position 15 finds the second. The strict comparison of
        // starts keeps the earlier item on a tie, and an empty range holds no position.
        if (r->FStartPos <= Pos && Pos < r->FEndPos && (!best || r->FStartPos > best->FStartPos))
            best = r;
    }
    return best;
}

TUserRange* TUserRanges::RangeAtSel(TextPos SelStart, int SelLength) const
{
    if (!FActive)
        return nullptr;
    // Added in 64 bits, so a start and a length near the int limit cannot overflow.
    const qint64 end = qint64(SelStart.Value()) + SelLength;
    for (int i = 0; i < Count(); ++i) {
        TUserRange* r = Items(i);
        if (r->FStartPos == SelStart && r->FEndPos.Value() == end)
            return r;
    }
    return nullptr;
}

void TUserRanges::SaveToFile(const QString& FileName) const
{
    TMemIniFile ini(FileName);
    SaveToIni(ini);
    ini.UpdateFile();
}

void TUserRanges::SaveToIni(TMemIniFile& Ini) const
{
    // Without this, saving three ranges over an earlier five would leave keys 3 and 4 in the
    // section, and loading would bring those ranges back.
    Ini.EraseSection(kSection);
    for (int i = 0; i < Count(); ++i)
        Ini.WriteString(kSection, QString::number(i), Items(i)->AsString());
}

void TUserRanges::LoadFromFile(const QString& FileName)
{
    // Read first: a file that cannot be read leaves the ranges as they are.
    const TMemIniFile ini(FileName);
    LoadFromIni(ini);
}

void TUserRanges::LoadFromIni(const TMemIniFile& Ini)
{
    // Each line gives its own range, also where a hand-edited file repeats a key.
    const std::vector<TIniValue> values = Ini.ReadSectionValues(kSection);
    BeginUpdate();
    try {
        Clear();
        // A line that cannot be parsed still adds a range, which keeps its defaults from the first
        // unreadable part on.
        for (const TIniValue& v : values)
            Add()->SetAsString(v.Value);
    } catch (...) {
        // The update count must come back down on an exception too; otherwise Update would stop
        // repainting for good.
        EndUpdate();
        throw;
    }
    EndUpdate();
}
