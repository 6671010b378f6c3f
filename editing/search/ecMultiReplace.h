#pragma once
// Multi-replace sets: named groups of find/replace items that transform a text in passes.
// An item may carry sub-items that rework each replacement before it goes in. A group
// runs on an editor's whole text, its selection or the lines the selection touches, from
// a menu, from a shortcut pressed in the editor or from the selection window. The set is
// an add-on of one editor (its key hook runs the groups bound to a key) and is stored in
// the text form of component streams (".mrt" files).

#include "engine/ecSyntAnal_clients.h"
#include "editor/ecSyntMemoPlugin.h"
#include "platform/Collection.h"
#include "platform/Exception.h"
#include "platform/ShortCut.h"

#include <QFlags>
#include <QString>
#include <QStringList>
#include <memory>

class TecRegExpr;
class TSyntMemoCore;

// A run stopped before it finished (an item that keeps matching its own replacement, sub-items
// nested too deeply, a text grown too long); the text it worked on is left as it was. The
// message is for the user.
TALDRIX_DECLARE_EXCEPTION(EMultiReplaceStopped, Exception)

namespace ecMultiReplaceTypes {
Q_NAMESPACE

// Bit n stands for the n-th flag, so a set is its mask.
enum TecReplaceFlag {
    rfRegularExpr = 0x1,
    rfReplaceTemplate = 0x2,
    rfKeepPosition = 0x4,
    rfCaseSensitive = 0x8,
    rfWordBreakBound = 0x10,
    rfNoReplace = 0x20,
};
Q_DECLARE_FLAGS(TecReplaceFlags, TecReplaceFlag)
Q_FLAG_NS(TecReplaceFlags)

enum TMultiReplaceTarget { mrtTextOrSel, mrtOnlyText, mrtOnlySel, mrtSelLines };
Q_ENUM_NS(TMultiReplaceTarget)

}  // namespace ecMultiReplaceTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(ecMultiReplaceTypes::TecReplaceFlags)

using ecMultiReplaceTypes::TecReplaceFlag;
using ecMultiReplaceTypes::TecReplaceFlags;
using ecMultiReplaceTypes::TMultiReplaceTarget;
using enum ecMultiReplaceTypes::TecReplaceFlag;
using enum ecMultiReplaceTypes::TMultiReplaceTarget;

// Sub-items nest at most this deep, as deep as the set file's reader lets objects nest.
inline constexpr int MultiReplaceMaxDepth = 32;
// An item that replaces this often within one scan without the scan getting any further
// through the text is matching its own replacement; the run stops there.
inline constexpr int MultiReplaceStallLimit = 100000;

// A run whose text grows beyond this many characters (items that multiply their matches
// pass after pass, or level after level of sub-items) stops before memory runs out.
inline constexpr qsizetype MultiReplaceMaxLength = qsizetype(1) << 28;

class TecReplaceItem;

class TecReplaceItems : public TCollection {
    Q_OBJECT

public:
    explicit TecReplaceItems(QObject* Owner = nullptr);

    TecReplaceItem* Add();
    TecReplaceItem* Items(int Index) const;

    // Runs the items over Text pass by pass. Raises EMultiReplaceStopped (Text unchanged)
    // when an item keeps matching its own replacement or the sub-items nest too deeply.
    void Transform(QString& Text);

    // The deepest nesting of items below and including this list (1 for items without
    // sub-items, 0 for an empty list).
    int Depth() const;

    // Fired after each change, with the changed item or none for the whole list.
    std::function<void(TCollectionItem* Item)> FOnChange;

protected:
    void Update(TCollectionItem* Item) override;

private:
    friend class TecReplaceItem;
    // Depth: the level of this list (1 for a group's items).
    QString TransformAt(const QString& Text, int Depth);
};

class TecReplaceItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString FindText READ FindText WRITE SetFindText)
    Q_PROPERTY(QString ReplaceText READ ReplaceText WRITE SetReplaceText)
    Q_PROPERTY(TecReplaceFlags Flags READ Flags WRITE SetFlags)
    Q_CLASSINFO("default:Flags", "[rfRegularExpr, rfReplaceTemplate]")
    Q_PROPERTY(int PassNumber READ PassNumber WRITE SetPassNumber)
    Q_CLASSINFO("default:PassNumber", "0")
    Q_PROPERTY(TecReplaceItems* SubItems READ SubItems WRITE SetSubItems)

public:
    TecReplaceItem();
    ~TecReplaceItem() override;

    QString FindText() const;
    void SetFindText(const QString& Value);
    QString ReplaceText() const { return FReplaceText; }
    void SetReplaceText(const QString& Value);
    TecReplaceFlags Flags() const { return FFlags; }
    void SetFlags(TecReplaceFlags Value);
    int PassNumber() const { return FPassNumber; }
    void SetPassNumber(int Value);
    TecReplaceItems* SubItems() const { return FSubItems.get(); }
    // Copies the items.
    void SetSubItems(TecReplaceItems* Value);

    // Tries the item at the 1-based position Pos of Text; on a match the match is replaced
    // in place and, unless rfKeepPosition, Pos moves past the replacement. Raises
    // EMultiReplaceStopped when the sub-items stop (Text is then unchanged).
    bool DoReplace(QString& Text, int& Pos);

    // The levels of sub-items below this item (0 without any).
    int SubDepth() const;

    void Assign(const TPersistent* Source) override;

private:
    friend class TecReplaceItems;
    // The match at the 1-based position Pos of View: its length and the replacement
    // (sub-items applied). False without a match.
    bool TryAt(QStringView View, int Pos, int Depth, int& MatchLen, QString& Replacement);
    bool MatchAt(QStringView View, int Pos, int& MatchLen);
    // Whether the expression may look left of the match beyond the character before it.
    bool LooksBehind() const;
    void ItemChanged();

    std::unique_ptr<TecRegExpr> FRegExpr;
    QString FReplaceText;
    TecReplaceFlags FFlags = rfRegularExpr | rfReplaceTemplate;
    int FPassNumber = 0;
    std::unique_ptr<TecReplaceItems> FSubItems;
};

class TecReplaceGroup : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Category READ Category WRITE SetCategory)
    Q_PROPERTY(TMultiReplaceTarget Target READ Target WRITE SetTarget)
    Q_PROPERTY(int ShortCut READ ShortCutValue WRITE SetShortCutValue)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(QString CheckStart READ CheckStart WRITE SetCheckStart)
    Q_PROPERTY(TecReplaceItems* Items READ Items WRITE SetItems)
    Q_PROPERTY(QStringList Notes READ Notes WRITE SetNotes)
    Q_PROPERTY(QString DisplayName READ Name WRITE SetDisplayName)
    // Older sets marked a group that needs a selection this way; it is read, never written.
    Q_PROPERTY(bool OnlySelection READ OnlySelection WRITE SetOnlySelection STORED false)

public:
    TecReplaceGroup();
    ~TecReplaceGroup() override;

    QString Category() const { return FCategory; }
    void SetCategory(const QString& Value);
    TMultiReplaceTarget Target() const { return FTarget; }
    void SetTarget(TMultiReplaceTarget Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    int ShortCutValue() const { return FShortCut; }
    // Raises EPropertyError for a value that is no 16-bit key.
    void SetShortCutValue(int Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    QString CheckStart() const;
    void SetCheckStart(const QString& Value);
    TecReplaceItems* Items() const { return FItems.get(); }
    void SetItems(TecReplaceItems* Value);
    QStringList Notes() const { return FNotes; }
    void SetNotes(const QStringList& Value);
    // The name as stored (empty when none was given).
    QString Name() const { return FDisplayName; }
    QString GetDisplayName() const override;
    void SetDisplayName(const QString& Value) override;
    bool OnlySelection() const { return FTarget == mrtOnlySel; }
    void SetOnlySelection(bool Value);

    // Whether the group may run on the editor now.
    bool IsEnabled(TSyntMemoCore* Memo);
    // Runs the group on the editor as one undoable change; true when it ran. A run that
    // stops (see EMultiReplaceStopped) changes nothing, tells the user through the status
    // line and answers false.
    bool Execute(TSyntMemoCore* Memo);
    // Transforms a string by the group's items; raises EMultiReplaceStopped.
    void Transform(QString& Text);

    void Assign(const TPersistent* Source) override;

private:
    friend class TecMultiReplace;
    enum class TRunResult { NotEnabled, Done, Stopped };
    TRunResult Run(TSyntMemoCore* Memo);
    void ItemChanged();

    QString FCategory;
    TMultiReplaceTarget FTarget = mrtTextOrSel;
    TShortCut FShortCut = 0;
    int FGroupIndex = 0;
    std::unique_ptr<TecRegExpr> FCheckStart;  // only while the text is not empty
    std::unique_ptr<TecReplaceItems> FItems;
    QStringList FNotes;
    QString FDisplayName;
};

class TecReplaceGroups : public TCollection {
    Q_OBJECT

public:
    explicit TecReplaceGroups(QObject* Owner = nullptr);

    TecReplaceGroup* Add() { return static_cast<TecReplaceGroup*>(TCollection::Add()); }
    TecReplaceGroup* Items(int Index) const { return static_cast<TecReplaceGroup*>(TCollection::Items(Index)); }
};

class TecMultiReplace : public TSyntMemoPlugin, public IecSyntMemoPlugIn {
    Q_OBJECT
    Q_PROPERTY(TecReplaceGroups* Items READ Items WRITE SetItems)
    // The editor served (its core, or the control holding it) is no part of a stored set.
    Q_PROPERTY(QObject* SyntMemo READ SyntMemoObject WRITE SetSyntMemoObject STORED false)

public:
    explicit TecMultiReplace(QObject* AOwner = nullptr);
    ~TecMultiReplace() override;

    QObject* SyntMemoObject() const;
    // An editor core, or an editor control (whose core is taken); anything else: none.
    void SetSyntMemoObject(QObject* Value);

    TecReplaceGroups* Items() const { return FItems.get(); }
    // Copies all groups.
    void SetItems(TecReplaceGroups* Value);
    void Assign(const TPersistent* Source) override;

    // Edits a copy of the set in the set editor window; on OK the set takes over the
    // edited groups. True when confirmed. (ecMultiReplaceDlg.cpp)
    bool Customize();
    // Lets the user pick an enabled group and runs it on Memo; true when the window was
    // confirmed. (ecMultiReplaceSelectDlg.cpp)
    bool SelectExecute(TSyntMemoCore* Memo);

    // Reads the set file into a new set first: on any error (reported to the user) the
    // groups stay as they were and the answer is false. A file without groups leaves the
    // groups in place too.
    bool LoadFromFile(const QString& FileName);
    // Raises EFCreateError / EWriteError; a failed save leaves the old file.
    void SaveToFile(const QString& FileName) const;

    // IecSyntMemoPlugIn: the groups bound to the key run in order until one is enabled.
    bool KeyDownHook(quint16 ShortCut) override;
    bool MouseDownHook(Qt::MouseButton, Qt::KeyboardModifiers, int, int) override { return false; }
    void CursorHook(int, int, Qt::KeyboardModifiers, Qt::CursorShape&) override {}

private:
    std::unique_ptr<TecReplaceGroups> FItems;
};
