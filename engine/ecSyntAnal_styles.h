#pragma once
// Text styles: the unit of appearance in the editor core (a font with colour and
// attributes, a background, a border line per side, vertical alignment, a shown letter
// case, read-only and hidden flags). A style's format type and format flags tell which of
// its attributes it sets, so styles layer by merging: a token style, then a block
// highlight, then the selection. Also the named, switchable collection item and
// collection every rule collection of a lexer derives from, the shared user styles
// component, a cache of distinct styles, the list of styled spans at a position and the
// drawing of border lines.

#include "engine/ecLists.h"
#include "engine/ecLoadable.h"
#include "engine/ecSyntAnal_styletypes.h"
#include "engine/ecStrUtils.h"
#include "platform/Collection.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/TextStyle.h"

#include <QFlags>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TCanvas;

inline constexpr TFormatFlags AllFormatFlags = TFormatFlags(0x3FF);

class TSyntCollection;

// ---- named, switchable collection items ----

class TSyntCollectionItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ GetDisplayName WRITE SetDisplayName)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("default:Enabled", "True")

public:
    TSyntCollectionItem();

    QString GetDisplayName() const override { return FName; }
    // Refused silently when another item of the collection has exactly that name.
    void SetDisplayName(const QString& Value) override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool IsInvalid() const { return GetIsInvalid(); }

    TSyntCollection* SyntCollection() const;

    // The word new names are built from ("Style" gives Style 1, Style 2 ...).
    virtual QString GetItemBaseName() const { return QStringLiteral("Item"); }
    // Runs for every item once its lexer was read from a stream.
    virtual void Loaded() {}
    virtual bool GetIsInvalid() const { return false; }

protected:
    void AssignTo(TPersistent* Dest) const override;
    // Named after the items already there, which needs the item in its collection.
    void AddedToCollection() override;
    // After Enabled changed; the rules tell their lexer.
    virtual void EnablingChanged() {}

    QString FName;
    bool FEnabled = true;
};

// The base of every named collection of a lexer. The owning lexer (SyntOwner) is also the
// collection's owner for naming and streaming; the user styles component stands in for
// it in their collection.
class TSyntCollection : public TCollection {
    Q_OBJECT

public:
    using TSyntItemChanged = std::function<void(TSyntCollection* Sender, TSyntCollectionItem* Item)>;

    // Raises EListError "Allow only TSyntCollectionItem Class" for another item class.
    TSyntCollection(TCollectionItemClass ItemClass, TComponent* SyntOwner = nullptr);

    TComponent* SyntOwner() const { return FSyntOwner; }
    TSyntCollectionItem* Items(int Index) const { return static_cast<TSyntCollectionItem*>(TCollection::Items(Index)); }
    // Compared exactly (case-sensitive).
    TSyntCollectionItem* ItemByName(const QString& Name) const;
    // `Base` when unused, else Base1, Base2 ... the first free one.
    QString GetUniqueName(const QString& Base) const;
    bool ValidItem(const TSyntCollectionItem* Item) const;
    void Loaded();

    // Fired with the changed item, or none for a change of the collection as a whole.
    TSyntItemChanged OnChange;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TComponent* FSyntOwner;
};

// ---- styles ----

class TSyntaxFormat : public TSyntCollectionItem {
    Q_OBJECT
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(TColor BgColor READ BgColor WRITE SetBgColor)
    Q_CLASSINFO("default:BgColor", "clNone")
    // The same background, written without a change notice.
    Q_PROPERTY(TColor BgColorNoChange READ BgColor WRITE SetBgColorNoChange)
    Q_CLASSINFO("default:BgColorNoChange", "clNone")
    Q_PROPERTY(TVertAlignment VertAlignment READ VertAlignment WRITE SetVertAlignment)
    Q_CLASSINFO("default:VertAlignment", "vaCenter")
    Q_PROPERTY(TFormatType FormatType READ FormatType WRITE SetFormatType)
    Q_CLASSINFO("default:FormatType", "ftFontAttr")
    Q_PROPERTY(bool Hidden READ Hidden WRITE SetHidden)
    Q_CLASSINFO("default:Hidden", "False")
    Q_PROPERTY(TBorderLineType BorderTypeLeft READ BorderTypeLeft WRITE SetBorderTypeLeft)
    Q_CLASSINFO("default:BorderTypeLeft", "blNone")
    Q_PROPERTY(TColor BorderColorLeft READ BorderColorLeft WRITE SetBorderColorLeft)
    Q_CLASSINFO("default:BorderColorLeft", "0")
    Q_PROPERTY(TBorderLineType BorderTypeTop READ BorderTypeTop WRITE SetBorderTypeTop)
    Q_CLASSINFO("default:BorderTypeTop", "blNone")
    Q_PROPERTY(TColor BorderColorTop READ BorderColorTop WRITE SetBorderColorTop)
    Q_CLASSINFO("default:BorderColorTop", "0")
    Q_PROPERTY(TBorderLineType BorderTypeRight READ BorderTypeRight WRITE SetBorderTypeRight)
    Q_CLASSINFO("default:BorderTypeRight", "blNone")
    Q_PROPERTY(TColor BorderColorRight READ BorderColorRight WRITE SetBorderColorRight)
    Q_CLASSINFO("default:BorderColorRight", "0")
    Q_PROPERTY(TBorderLineType BorderTypeBottom READ BorderTypeBottom WRITE SetBorderTypeBottom)
    Q_CLASSINFO("default:BorderTypeBottom", "blNone")
    Q_PROPERTY(TColor BorderColorBottom READ BorderColorBottom WRITE SetBorderColorBottom)
    Q_CLASSINFO("default:BorderColorBottom", "0")
    Q_PROPERTY(bool MultiLineBorder READ MultiLineBorder WRITE SetMultiLineBorder)
    Q_CLASSINFO("default:MultiLineBorder", "False")
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("default:ReadOnly", "False")
    Q_PROPERTY(TChangeCase ChangeCase READ ChangeCase WRITE SetChangeCase)
    Q_CLASSINFO("default:ChangeCase", "ccNone")
    Q_PROPERTY(TFormatFlags FormatFlags READ FormatFlags WRITE SetFormatFlags)
    Q_CLASSINFO("default:FormatFlags",
                "[ffBold, ffItalic, ffUnderline, ffStrikeOut, ffReadOnly, ffHidden, ffFontName, ffFontSize, "
                "ffFontCharset, ffVertAlign]")

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    // "Courier New" 10 points, no background, centred, font attributes, all flags set.
    TSyntaxFormat();
    ~TSyntaxFormat() override;

    QString GetItemBaseName() const override { return QStringLiteral("Style"); }

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor Value);
    void SetBgColorNoChange(TColor Value) { FBgColor = Value; }
    TVertAlignment VertAlignment() const { return FVertAlign; }
    void SetVertAlignment(TVertAlignment Value);
    TFormatType FormatType() const { return FFormatType; }
    void SetFormatType(TFormatType Value);
    // True only while the hidden field is set and ffHidden is among the flags.
    bool Hidden() const { return FHidden && FFormatFlags.testFlag(ffHidden); }
    void SetHidden(bool Value);
    bool MultiLineBorder() const { return FMultiLineBorder; }
    void SetMultiLineBorder(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TChangeCase ChangeCase() const { return FChangeCase; }
    void SetChangeCase(TChangeCase Value);
    TFormatFlags FormatFlags() const { return FFormatFlags; }
    void SetFormatFlags(TFormatFlags Value);

    // Sides 0 left, 1 top, 2 right, 3 bottom; another index reads blNone and 0 and is
    // ignored on writing.
    TBorderLineType GetBorderType(int Index) const;
    TColor GetBorderColor(int Index) const;
    void SetBorderType(int Index, TBorderLineType Value);
    void SetBorderColor(int Index, TColor Value);
    bool HasBorder() const;

    TBorderLineType BorderTypeLeft() const { return GetBorderType(0); }
    TBorderLineType BorderTypeTop() const { return GetBorderType(1); }
    TBorderLineType BorderTypeRight() const { return GetBorderType(2); }
    TBorderLineType BorderTypeBottom() const { return GetBorderType(3); }
    void SetBorderTypeLeft(TBorderLineType Value) { SetBorderType(0, Value); }
    void SetBorderTypeTop(TBorderLineType Value) { SetBorderType(1, Value); }
    void SetBorderTypeRight(TBorderLineType Value) { SetBorderType(2, Value); }
    void SetBorderTypeBottom(TBorderLineType Value) { SetBorderType(3, Value); }
    TColor BorderColorLeft() const { return GetBorderColor(0); }
    TColor BorderColorTop() const { return GetBorderColor(1); }
    TColor BorderColorRight() const { return GetBorderColor(2); }
    TColor BorderColorBottom() const { return GetBorderColor(3); }
    void SetBorderColorLeft(TColor Value) { SetBorderColor(0, Value); }
    void SetBorderColorTop(TColor Value) { SetBorderColor(1, Value); }
    void SetBorderColorRight(TColor Value) { SetBorderColor(2, Value); }
    void SetBorderColorBottom(TColor Value) { SetBorderColor(3, Value); }

    // The selection style a new lexer makes for itself; copied, never streamed.
    bool IsBlock() const { return FIsBlock; }
    void SetIsBlock(bool Value) { FIsBlock = Value; }

    // Lays the style over a style value: background and font colour unless clNone, then
    // by the format type the attributes its flags name, and for a custom font (when
    // allowed) name, charset and size, the size scaled by the value's zoom and resolution.
    void ApplyTo(TTextStyle& Style, bool AllowChangeFont = true) const;
    // The same on a canvas: brush colour for the background, pen colour for the font
    // colour, the canvas's font for the rest; only what changes is set.
    void ApplyTo(TCanvas& Canvas, bool AllowChangeFont = true) const;
    void ApplyTo(QPainter& Painter, bool AllowChangeFont = true) const;
    // Same appearance and behaviour, borders included.
    bool IsEqual(const TSyntaxFormat* Other) const;
    // Lays `Over` on top of this style.
    void Merge(const TSyntaxFormat* Over);
    // Reduces this style to what it has in common with `Over`.
    void Intersect(const TSyntaxFormat* Over);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;
    // Reports the style as changed to its collection, then fires OnChange.
    void Change();

private:
    bool FIsBlock = false;
    std::unique_ptr<TFont> FFont;
    TColor FBgColor = clNone;
    TVertAlignment FVertAlign = vaCenter;
    TFormatType FFormatType = ftFontAttr;
    bool FHidden = false;
    TBorderLineType FBorderTypes[4] = {blNone, blNone, blNone, blNone};
    TColor FBorderColors[4] = {TColor(0), TColor(0), TColor(0), TColor(0)};
    bool FMultiLineBorder = false;
    bool FReadOnly = false;
    TChangeCase FChangeCase = ccNone;
    TFormatFlags FFormatFlags = AllFormatFlags;
};

class TStylesCollection : public TSyntCollection {
    Q_OBJECT

public:
    explicit TStylesCollection(TComponent* SyntOwner = nullptr);

    TSyntaxFormat* Add() { return static_cast<TSyntaxFormat*>(TCollection::Add()); }
    TSyntaxFormat* Items(int Index) const { return static_cast<TSyntaxFormat*>(TCollection::Items(Index)); }
    TSyntaxFormat* ItemByName(const QString& Name) const
    {
        return static_cast<TSyntaxFormat*>(TSyntCollection::ItemByName(Name));
    }
    // Every own style for which `Source` has a style of the same name takes all of its
    // attributes; returns how many did.
    int Synchronize(const TStylesCollection* Source);
};

// The program's shared user styles (the file Data.ecs) and the completion styles of
// document windows, saved and loaded as a text stream.
class TSyntStyles : public TLoadableComponent {
    Q_OBJECT
    Q_PROPERTY(TStylesCollection* Styles READ Styles WRITE SetStyles)

public:
    explicit TSyntStyles(QObject* Owner = nullptr);
    ~TSyntStyles() override;

    TStylesCollection* Styles() const { return FStyles.get(); }
    void SetStyles(TStylesCollection* Value);
    // Opens the style collection dialog; true when the user confirmed and the collection
    // took the edited styles.
    bool Customize(bool AllowListOper);

private:
    std::unique_ptr<TStylesCollection> FStyles;
};

// ---- distinct styles and styled spans ----

// Keeps each distinct style once; owns what it holds.
class TStyleCache {
public:
    TStyleCache();
    ~TStyleCache();
    TStyleCache(const TStyleCache&) = delete;
    TStyleCache& operator=(const TStyleCache&) = delete;

    // When an equal style is cached, frees `Style` and answers the cached one's index;
    // else takes `Style` and answers its new index.
    int AddStyle(TSyntaxFormat* Style);
    int AddNoCheck(TSyntaxFormat* Style);
    void Delete(int Index);
    void Clear();
    int Count() const { return int(FList.size()); }
    TSyntaxFormat* Items(int Index) const;  // EListError outside the list

private:
    std::vector<std::unique_ptr<TSyntaxFormat>> FList;
};

// A styled span; the style is not owned.
class TStyleEntry final : public TRange {
public:
    TStyleEntry(TSyntaxFormat* AStyle, int AStartPos, int AEndPos, bool AIsDynoStyle)
        : TRange(AStartPos, AEndPos), FStyle(AStyle), FIsDynoStyle(AIsDynoStyle)
    {
    }
    TSyntaxFormat* Style() const { return FStyle; }
    // The style comes from a dynamic highlight.
    bool IsDynoStyle() const { return FIsDynoStyle; }

private:
    TSyntaxFormat* FStyle;
    bool FIsDynoStyle;
};

// The style entries of a text position. Walks ask for a list at every run and clear it
// in between, so entries are held by value and Clear keeps the room: adding an entry to a
// list that has held as many before allocates nothing.
class TStyleEntries {
public:
    int Add(TSyntaxFormat* Style, int StartPos, int EndPos, bool IsDynoStyle = false)
    {
        FList.emplace_back(Style, StartPos, EndPos, IsDynoStyle);
        return Count() - 1;
    }
    int Count() const { return int(FList.size()); }
    // EListError outside the list. The entry moves with the next Add.
    const TStyleEntry* Items(int Index) const
    {
        if (Index < 0 || Index >= Count()) [[unlikely]]
            OutOfBounds(Index);
        return &FList[size_t(Index)];
    }
    void Clear() { FList.clear(); }

private:
    [[noreturn]] static void OutOfBounds(int Index);

    std::vector<TStyleEntry> FList;
};

// ---- border lines ----

// Width in pixels a line of the type takes: blNone 0; blSolid2, blWavyLine 2; blSolid3,
// blDouble 3; the rest 1.
int BorderLineWidth(TBorderLineType LineType);
// The straight pieces a border line is drawn with (a wavy line is a zig-zag of amplitude 2
// and period 4 above a horizontal line, beside a vertical one; a double line two lines two
// pixels apart); empty for blNone.
std::vector<std::pair<QPoint, QPoint>> BorderLineSegments(TBorderLineType LineType, QPoint P1, QPoint P2);
// Draws one border line with the canvas's pen colour; the pen's width and style are set
// for the type.
void DrawBorderLine(TCanvas& Canvas, TBorderLineType LineType, QPoint P1, QPoint P2);
void DrawBorderLine(QPainter& Painter, TBorderLineType LineType, QPoint P1, QPoint P2);
