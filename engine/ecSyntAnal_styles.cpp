/*
 * Gives text styles their behaviour: naming, change notices, copying, layering and caching. Writes
 * to a style mostly go through setters that end in Change, which tells the collection first and
 * then the style's own listener. Format type and format flags decide how far ApplyTo, Merge and
 * Intersect reach, from the background alone up to a full custom font. A process-wide counter
 * follows the hidden field of living styles, so SetHidden and the destructor must stay in step.
 * The cache owns its styles and hands out indexes, which hold only until an entry before them is
 * deleted.
 */
#include "engine/ecSyntAnal_styles.h"
#include "engine/HidingStyles.h"

#include "engine/ecEditingServices.h"
#include "platform/PainterCanvas.h"

#include <QFont>
#include <QPen>
#include <QSet>
#include <QSignalBlocker>
#include <atomic>
#include <cstdlib>

// ---- TSyntCollectionItem ----

TSyntCollectionItem::TSyntCollectionItem() = default;

// Null when the item is in no collection or in one that is not a TSyntCollection.
TSyntCollection* TSyntCollectionItem::SyntCollection() const { return qobject_cast<TSyntCollection*>(Collection()); }

void TSyntCollectionItem::AddedToCollection()
{
    // A name set before the item joined the collection is kept as it is, without a check for
    // duplicates here.
    if (!FName.isEmpty())
        return;
    // The names in use are gathered once: asking the list again for every candidate made
    // adding an item to a long list cost the square of its length.
    QSet<QString> used;
    for (const TCollectionItem* i : Collection()->ItemList())
        if (i != this)
            used.insert(i->GetDisplayName());
    // Takes the lowest free number, so gaps are filled: with "Style 1" and "Style 3" in the list
    // the new item becomes "Style 2".
    const QString base = GetItemBaseName() + u' ';
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!used.contains(candidate)) {
            FName = candidate;
            return;
        }
    }
}

void TSyntCollectionItem::SetDisplayName(const QString& Value)
{
    // An item without a collection has no rivals, so it takes any name.
    if (const TCollection* coll = Collection())
        for (const TCollectionItem* item : coll->ItemList())
            if (item != this && item->GetDisplayName() == Value)
                return;
    FName = Value;
    Changed(false);
}

void TSyntCollectionItem::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    // The field is already set here, so an override of the hook reads the new state, and it runs
    // before the collection hears of the change.
    EnablingChanged();
    Changed(false);
}

void TSyntCollectionItem::AssignTo(TPersistent* Dest) const
{
    auto* dest = qobject_cast<TSyntCollectionItem*>(Dest);
    if (!dest) {
        TCollectionItem::AssignTo(Dest);
        return;
    }
    // The setter may refuse the name when another item in the target's collection has it. The
    // target then keeps its old name but still takes the other attributes.
    dest->SetDisplayName(FName);
    dest->SetEnabled(FEnabled);
}

// ---- TSyntCollection ----

TSyntCollection::TSyntCollection(TCollectionItemClass ItemClass, TComponent* SyntOwner)
    : TCollection(std::move(ItemClass), SyntOwner), FSyntOwner(SyntOwner)
{
    // The call is qualified because the parameter of the same name hides the method, and that
    // parameter has already been moved from.
    if (!TCollection::ItemClass()->inherits(&TSyntCollectionItem::staticMetaObject))
        throw EListError(QStringLiteral("Allow only TSyntCollectionItem Class"));
}

TSyntCollectionItem* TSyntCollection::ItemByName(const QString& Name) const
{
    // The first match in list order wins. The cast relies on the constructor having admitted only
    // classes derived from TSyntCollectionItem.
    for (TCollectionItem* item : ItemList())
        if (item->GetDisplayName() == Name)
            return static_cast<TSyntCollectionItem*>(item);
    return nullptr;
}

QString TSyntCollection::GetUniqueName(const QString& Base) const
{
    if (!ItemByName(Base))
        return Base;
    // Numbers follow the base without a space, unlike the automatic item names: with "Text" and
    // "Text1" taken the answer is "Text2".
    for (int n = 1;; ++n) {
        const QString candidate = Base + QString::number(n);
        if (!ItemByName(candidate))
            return candidate;
    }
}

bool TSyntCollection::ValidItem(const TSyntCollectionItem* Item) const { return Item && IndexOf(Item) >= 0; }

void TSyntCollection::Loaded()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->Loaded();
}

void TSyntCollection::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    // Item is null for a change of the whole collection, and the cast keeps it null, so listeners
    // must test it.
    if (OnChange)
        OnChange(this, static_cast<TSyntCollectionItem*>(Item));
}

// ---- TSyntaxFormat ----

TSyntaxFormat::TSyntaxFormat() : FFont(std::make_unique<TFont>())
{
    // Name and size are set before the signal is connected, so building a style raises no notice
    // through its font.
    FFont->SetName(QStringLiteral("Courier New"));
    FFont->SetSize(10);
    // Callers can edit the font directly through Font(). This connection makes such an edit count
    // as a change of the style.
    connect(FFont.get(), &TFont::Changed, this, [this] { Change(); });
}

namespace {
// Counts living styles whose hidden field is set. Relaxed order is enough because only the number
// matters and no other data is published through it.
std::atomic<int> hidingStyles{0};
}  // namespace

TSyntaxFormat::~TSyntaxFormat()
{
    // Tests the field and not Hidden(), since SetHidden counts the field. Otherwise a style that
    // had lost its ffHidden flag would leave the count one too high for good.
    if (FHidden)
        hidingStyles.fetch_sub(1, std::memory_order_relaxed);
}

int HidingStyleCount()
{
    // May exceed the number of styles for which Hidden() is true, as the ffHidden flag is not
    // considered. Zero does mean that no style hides text.
    return hidingStyles.load(std::memory_order_relaxed);
}

void TSyntaxFormat::Change()
{
    Changed(false);
    if (OnChange)
        OnChange(this);
}

void TSyntaxFormat::SetFont(TFont* Value)
{
    // Null leaves the font as it is, yet the notice below is still sent.
    if (Value) {
        // One notice from the writer, whether or not the font differed.
        const QSignalBlocker quiet(FFont.get());
        // Copies into the existing font object, so pointers got from Font() stay valid. While
        // blocked, other listeners to this font hear nothing either.
        FFont->Assign(Value);
    }
    Change();
}

// Notifies even when the value is the same, as do the other setters without an equality test.
// SetBgColorNoChange is the silent way.
void TSyntaxFormat::SetBgColor(TColor Value)
{
    FBgColor = Value;
    Change();
}

void TSyntaxFormat::SetVertAlignment(TVertAlignment Value)
{
    FVertAlign = Value;
    Change();
}

void TSyntaxFormat::SetFormatType(TFormatType Value)
{
    FFormatType = Value;
    Change();
}

void TSyntaxFormat::SetHidden(bool Value)
{
    // Must run before the field is overwritten, as the old value decides: setting true twice adds
    // one, not two.
    if (Value != FHidden)
        hidingStyles.fetch_add(Value ? 1 : -1, std::memory_order_relaxed);
    FHidden = Value;
    Change();
}

void TSyntaxFormat::SetMultiLineBorder(bool Value)
{
    FMultiLineBorder = Value;
    Change();
}

void TSyntaxFormat::SetReadOnly(bool Value)
{
    FReadOnly = Value;
    Change();
}

void TSyntaxFormat::SetChangeCase(TChangeCase Value)
{
    FChangeCase = Value;
    Change();
}

void TSyntaxFormat::SetFormatFlags(TFormatFlags Value)
{
    // A change of flags can turn Hidden() on or off without touching the counter, which follows
    // the field alone.
    if (FFormatFlags == Value)
        return;
    FFormatFlags = Value;
    Change();
}

TBorderLineType TSyntaxFormat::GetBorderType(int Index) const
{
    return Index >= 0 && Index < 4 ? FBorderTypes[Index] : blNone;
}

TColor TSyntaxFormat::GetBorderColor(int Index) const
{
    return Index >= 0 && Index < 4 ? FBorderColors[Index] : TColor(0);
}

void TSyntaxFormat::SetBorderType(int Index, TBorderLineType Value)
{
    if (Index < 0 || Index > 3)
        return;
    FBorderTypes[Index] = Value;
    Change();
}

void TSyntaxFormat::SetBorderColor(int Index, TColor Value)
{
    if (Index < 0 || Index > 3)
        return;
    FBorderColors[Index] = Value;
    Change();
}

bool TSyntaxFormat::HasBorder() const
{
    // Only line types count. A side with a colour but blNone is no border.
    return std::any_of(std::begin(FBorderTypes), std::end(FBorderTypes), [](TBorderLineType t) { return t != blNone; });
}

void TSyntaxFormat::AssignTo(TPersistent* Dest) const
{
    TSyntCollectionItem::AssignTo(Dest);
    auto* dest = qobject_cast<TSyntaxFormat*>(Dest);
    // A target that is a collection item but no style has received name and enabled state by now,
    // and nothing more.
    if (!dest)
        return;
    // The setters notify one by one, so listeners of the target see it half copied in between.
    dest->SetBgColor(FBgColor);
    dest->SetFont(FFont.get());
    dest->SetVertAlignment(FVertAlign);
    dest->FIsBlock = FIsBlock;
    dest->SetFormatType(FFormatType);
    // Copies the effective value: a source with the field set but without ffHidden hands over
    // false, so giving the copy that flag later does not hide it.
    dest->SetHidden(Hidden());
    dest->SetReadOnly(FReadOnly);
    dest->SetMultiLineBorder(FMultiLineBorder);
    dest->SetChangeCase(FChangeCase);
    for (int i = 0; i < 4; ++i) {
        dest->SetBorderType(i, FBorderTypes[i]);
        dest->SetBorderColor(i, FBorderColors[i]);
    }
    dest->SetFormatFlags(FFormatFlags);
}

void TSyntaxFormat::ApplyTo(TTextStyle& Style, bool AllowChangeFont) const
{
    if (!Enabled())
        return;
    // clNone means not set and lets the colour of the layer below show through.
    if (FBgColor != clNone)
        Style.BgColor = FBgColor;
    // The format types form a ladder: ftBackGround stops here, ftColor after the font colour,
    // ftFontAttr after the four attributes, and ftCustomFont goes on to name, charset and size.
    if (FFormatType == ftBackGround)
        return;
    if (FFont->Color() != clNone)
        Style.FontColor = FFont->Color();
    if (FFormatType == ftColor)
        return;
    QFont& font = Style.Font;
    const TFontStyles style = FFont->Style();
    // A flagged attribute is also switched off: with ffBold set and a font that is not bold, bold
    // text below becomes normal. Without the flag it stays bold.
    if (FFormatFlags.testFlag(ffBold))
        font.setBold(style.testFlag(fsBold));
    if (FFormatFlags.testFlag(ffItalic))
        font.setItalic(style.testFlag(fsItalic));
    if (FFormatFlags.testFlag(ffUnderline))
        font.setUnderline(style.testFlag(fsUnderline));
    if (FFormatFlags.testFlag(ffStrikeOut))
        font.setStrikeOut(style.testFlag(fsStrikeOut));
    if (FFormatType == ftCustomFont && AllowChangeFont) {
        if (FFormatFlags.testFlag(ffFontName))
            font.setFamily(FFont->Name());
        if (FFormatFlags.testFlag(ffFontCharset))
            Style.Charset = FFont->Charset();
        // A height of 0 gives no size to scale, so the size below is kept.
        if (FFormatFlags.testFlag(ffFontSize) && FFont->Height() != 0)
            font.setPixelSize(Style.ScaledPixelSize(FFont->Height()));
    }
}

void TSyntaxFormat::ApplyTo(TCanvas& Canvas, bool AllowChangeFont) const
{
    if (!Enabled())
        return;
    TTextStyle style = TTextStyle::FromCanvas(Canvas);
    // Kept for comparison, so that the canvas's font, pen and brush are touched only where the
    // style changed something.
    const TTextStyle before = style;
    ApplyTo(style, AllowChangeFont);
    if (style.Font != before.Font)
        Canvas.SetFont(style.Font);
    if (style.FontColor != before.FontColor) {
        QPen pen = Canvas.Pen();
        // A pen of style NoPen would draw nothing whatever its colour.
        if (pen.style() == Qt::NoPen)
            pen.setStyle(Qt::SolidLine);
        pen.setColor(ColorToQColor(style.FontColor));
        Canvas.SetPen(pen);
    }
    if (style.BgColor != before.BgColor)
        Canvas.SetBrush(ColorToQColor(style.BgColor));
}

void TSyntaxFormat::ApplyTo(QPainter& Painter, bool AllowChangeFont) const
{
    PainterCanvas canvas(Painter);
    ApplyTo(canvas, AllowChangeFont);
}

bool TSyntaxFormat::IsEqual(const TSyntaxFormat* Other) const
{
    if (!Other)
        return false;
    // The display name takes no part, so styles with different names can be equal.
    if (FBgColor != Other->FBgColor || FFormatType != Other->FFormatType || FFormatFlags != Other->FFormatFlags ||
        Hidden() != Other->Hidden() || FReadOnly != Other->FReadOnly || FChangeCase != Other->FChangeCase ||
        FVertAlign != Other->FVertAlign)
        return false;
    // Font parts count only as far as the format type lets them show: two ftColor styles that
    // differ just in font size are equal.
    if (FFormatType != ftBackGround) {
        if (FFont->Color() != Other->FFont->Color())
            return false;
        if (FFormatType != ftColor) {
            if (FFont->Style() != Other->FFont->Style())
                return false;
            if (FFormatType == ftCustomFont) {
                // Testing this style's flags is enough, as both sets were found equal above.
                if (FFormatFlags.testFlag(ffFontName) && FFont->Name() != Other->FFont->Name())
                    return false;
                if (FFormatFlags.testFlag(ffFontSize) && FFont->Height() != Other->FFont->Height())
                    return false;
                if (FFormatFlags.testFlag(ffFontCharset) && FFont->Charset() != Other->FFont->Charset())
                    return false;
            }
        }
    }
    // Borders count too: a cache that took a bordered style for a plain one would draw
    // every later use of it without its frame.
    for (int i = 0; i < 4; ++i)
        if (FBorderTypes[i] != Other->FBorderTypes[i] || FBorderColors[i] != Other->FBorderColors[i])
            return false;
    return FMultiLineBorder == Other->FMultiLineBorder;
}

void TSyntaxFormat::Merge(const TSyntaxFormat* Over)
{
    if (!Over)
        return;
    // For attributes with a flag, the flags of Over decide what it imposes. Colours and letter
    // case have none, so there clNone and ccNone mean leave alone.
    const TFormatFlags over = Over->FFormatFlags;
    if (over.testFlag(ffVertAlign))
        SetVertAlignment(Over->FVertAlign);
    if (over.testFlag(ffHidden))
        SetHidden(Over->Hidden());
    if (over.testFlag(ffReadOnly))
        SetReadOnly(Over->FReadOnly);
    if (Over->FBgColor != clNone)
        SetBgColor(Over->FBgColor);
    if (Over->FChangeCase != ccNone)
        SetChangeCase(Over->FChangeCase);
    if (Over->FFormatType != ftBackGround) {
        if (Over->FFont->Color() != clNone)
            FFont->SetColor(Over->FFont->Color());
        if (Over->FFormatType != ftColor) {
            TFontStyles style = FFont->Style();
            const TFontStyles overStyle = Over->FFont->Style();
            const std::pair<TFormatFlag, TFontStyle> attrs[] = {
                {ffBold, fsBold}, {ffItalic, fsItalic}, {ffUnderline, fsUnderline}, {ffStrikeOut, fsStrikeOut}};
            // Flagged attributes are replaced and the rest kept: a bold italic style under a plain
            // one that flags only ffBold ends up italic and not bold.
            for (const auto& [flag, fs] : attrs)
                if (over.testFlag(flag)) {
                    FFormatFlags |= flag;
                    style.setFlag(fs, overStyle.testFlag(fs));
                }
            FFont->SetStyle(style);
            // ftBackGround and ftColor were ruled out above, so only ftCustomFont gets past this
            // test.
            if (Over->FFormatType != ftFontAttr) {
                if (over.testFlag(ffFontName))
                    FFont->SetName(Over->FFont->Name());
                if (over.testFlag(ffFontCharset))
                    FFont->SetCharset(Over->FFont->Charset());
                if (over.testFlag(ffFontSize))
                    FFont->SetHeight(Over->FFont->Height());
            }
        }
    }
    // Hidden() can read false until this line even after SetHidden(true) above, because the
    // ffHidden flag may join only now.
    SetFormatFlags(FFormatFlags | over);
}

void TSyntaxFormat::Intersect(const TSyntaxFormat* Over)
{
    if (!Over)
        return;
    // Only attributes set by both styles can survive. The set is narrowed in this local copy and
    // written once at the end, so Hidden() still reads through the old flags meanwhile.
    TFormatFlags flags = FFormatFlags & Over->FFormatFlags;
    if (Over->FFormatType < FFormatType)
        SetFormatType(Over->FFormatType);
    // A differing value is dropped by clearing its flag, not the field: vaTop against vaCenter
    // loses ffVertAlign, and merging the result later leaves the alignment below alone.
    if (flags.testFlag(ffVertAlign) && FVertAlign != Over->FVertAlign)
        flags &= ~TFormatFlags(ffVertAlign);
    if (flags.testFlag(ffReadOnly) && FReadOnly != Over->FReadOnly)
        flags &= ~TFormatFlags(ffReadOnly);
    // Hidden is compared as both styles read it, before the flags change here.
    if (flags.testFlag(ffHidden) && Hidden() != Over->Hidden())
        flags &= ~TFormatFlags(ffHidden);
    // Letter case and colours have no flag to clear, so a difference is recorded as ccNone or
    // clNone, which Merge passes over.
    if (FChangeCase != Over->FChangeCase)
        SetChangeCase(ccNone);
    if (FBgColor != Over->FBgColor)
        SetBgColor(clNone);
    if (FFormatType != ftBackGround) {
        if (FFont->Color() != Over->FFont->Color())
            FFont->SetColor(clNone);
        if (FFormatType != ftColor) {
            const TFontStyles mine = FFont->Style();
            const TFontStyles theirs = Over->FFont->Style();
            const std::pair<TFormatFlag, TFontStyle> attrs[] = {
                {ffBold, fsBold}, {ffItalic, fsItalic}, {ffUnderline, fsUnderline}, {ffStrikeOut, fsStrikeOut}};
            for (const auto& [flag, fs] : attrs)
                if (flags.testFlag(flag) && mine.testFlag(fs) != theirs.testFlag(fs))
                    flags &= ~TFormatFlags(flag);
            if (FFormatType == ftCustomFont) {
                // Font names are compared without regard to case here, while IsEqual compares them
                // exactly.
                if (flags.testFlag(ffFontName) && FFont->Name().compare(Over->FFont->Name(), Qt::CaseInsensitive) != 0)
                    flags &= ~TFormatFlags(ffFontName);
                if (flags.testFlag(ffFontSize) && FFont->Height() != Over->FFont->Height())
                    flags &= ~TFormatFlags(ffFontSize);
                if (flags.testFlag(ffFontCharset) && FFont->Charset() != Over->FFont->Charset())
                    flags &= ~TFormatFlags(ffFontCharset);
            }
        }
    }
    SetFormatFlags(flags);
}

// ---- TStylesCollection ----

TStylesCollection::TStylesCollection(TComponent* SyntOwner)
    : TSyntCollection(TCollectionItemClass::Of<TSyntaxFormat>(), SyntOwner)
{
}

int TStylesCollection::Synchronize(const TStylesCollection* Source)
{
    if (!Source)
        return 0;
    int taken = 0;
    for (int i = 0; i < Count(); ++i) {
        TSyntaxFormat* own = Items(i);
        // Matching is by name, not position, and nothing is added or removed: own A, B, C against
        // a source with B, C, D updates B and C, leaves A alone and returns 2.
        if (const TSyntaxFormat* from = Source->ItemByName(own->DisplayName())) {
            own->Assign(from);
            ++taken;
        }
    }
    return taken;
}

// ---- TSyntStyles ----

TSyntStyles::TSyntStyles(QObject* Owner) : TLoadableComponent(Owner), FStyles(std::make_unique<TStylesCollection>(this))
{
}

// Destroying runs while the collection still exists, since members are freed only after the
// destructor's body.
TSyntStyles::~TSyntStyles() { Destroying(); }

void TSyntStyles::SetStyles(TStylesCollection* Value)
{
    // Copies into the existing collection, so pointers got from Styles() stay valid. Null is
    // ignored.
    if (Value)
        FStyles->Assign(Value);
}

bool TSyntStyles::Customize(bool AllowListOper) { return ExecuteStylesColEdit(FStyles.get(), AllowListOper); }

// ---- TStyleCache ----

TStyleCache::TStyleCache() = default;
TStyleCache::~TStyleCache() = default;

// Style must come from new, as the cache frees it now or later. Callers should go on with the
// index and the cached style, not with their own pointer.
int TStyleCache::AddStyle(TSyntaxFormat* Style)
{
    for (int i = 0; i < Count(); ++i)
        if (FList[i].get() == Style || FList[i]->IsEqual(Style)) {
            // The entry found is Style itself, so freeing it would leave the list holding a
            // dangling pointer.
            if (FList[i].get() == Style)
                return i;
            delete Style;
            return i;
        }
    return AddNoCheck(Style);
}

// Takes ownership without comparing, so the list can come to hold equal styles. AddStyle then
// answers the first of them.
int TStyleCache::AddNoCheck(TSyntaxFormat* Style)
{
    FList.emplace_back(Style);
    return Count() - 1;
}

void TStyleCache::Delete(int Index)
{
    // Called only for its range check, which throws before anything is erased.
    Items(Index);
    // Frees the style and moves later ones down: after deleting index 2, the style at 3 is found
    // at 2, so indexes kept elsewhere need adjusting.
    FList.erase(FList.begin() + Index);
}

// Pointers got from Items dangle after this, and indexes handed out earlier lose their meaning.
void TStyleCache::Clear() { FList.clear(); }

TSyntaxFormat* TStyleCache::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // The cache keeps ownership. The pointer survives further additions, as growing the list moves
    // only the owning pointers, not the styles.
    return FList[Index].get();
}

// ---- TStyleEntries ----

void TStyleEntries::OutOfBounds(int Index)
{
    // Must not return: the inline Items goes straight on to index the list after this call.
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}
