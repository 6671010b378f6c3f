#pragma once
// Lexer rules: what every rule shares (a style and a parent block by name, a restriction
// to the inside or outside of that block, conditions on and changes to the 32-bit parser
// state), token rules (a regular expression giving a token type and a style), tag
// conditions (one step of a backward look over the newest tokens) and block rules (a
// sequence of tag conditions that marks a token, asks for a separator line, opens or
// closes a text range). Also the token record the rules produce; the text ranges and the
// analysis interface the steps work through (TLexerClient) are in ecSyntAnal_clients.h.

#include "engine/ecLists.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal_clients.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecTagTexts.h"
#include "engine/ecZRegExpr.h"
#include "platform/Pen.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <vector>

class TConditionPlan;
class TSyntAnalyzer;
class TTagBlockCondition;
class TTokenRule;
class TRuleCollectionItem;
class TSyntMemoStrings;
class TParserRule;

namespace ecRuleTypes {
Q_NAMESPACE

enum TTagConditionType { tcEqual, tcNotEqual, tcMask, tcSkip, tcStrictMask };
Q_ENUM_NS(TTagConditionType)

enum TTagBlockType { btTagDetect, btLineBreak, btRangeStart, btRangeEnd };
Q_ENUM_NS(TTagBlockType)

enum TLineBreakPos { lbTop, lbBottom };
Q_ENUM_NS(TLineBreakPos)

enum TDynamicHighlight { dhNone, dhBound, dhRangeNoBound, dhRange, dhFullBound };
Q_ENUM_NS(TDynamicHighlight)

enum THighlightPos { cpAny, cpBound, cpBoundTag, cpRange, cpBoundTagBegin, cpOutOfRange };
Q_ENUM_NS(THighlightPos)

enum TAutoCloseMode { acmDisabled, acmCloseNearest, acmCloseOpened };
Q_ENUM_NS(TAutoCloseMode)

}  // namespace ecRuleTypes

using ecRuleTypes::TAutoCloseMode;
using ecRuleTypes::TDynamicHighlight;
using ecRuleTypes::THighlightPos;
using ecRuleTypes::TLineBreakPos;
using ecRuleTypes::TTagBlockType;
using ecRuleTypes::TTagConditionType;
using enum ecRuleTypes::TAutoCloseMode;
using enum ecRuleTypes::TDynamicHighlight;
using enum ecRuleTypes::THighlightPos;
using enum ecRuleTypes::TLineBreakPos;
using enum ecRuleTypes::TTagBlockType;
using enum ecRuleTypes::TTagConditionType;

// ---- records ----

// Every live rule under a number of 32 bits (0: none), so that a token names its rule in
// four bytes instead of an address's eight: a token is then 16 bytes instead of 24, and a
// large file has hundreds of thousands of them. A rule takes its number when it is made
// and gives it back when it goes; a number given back is used again.
namespace RuleIds {
inline constexpr int kChunkShift = 12;
inline constexpr quint32 kChunkMask = (1u << kChunkShift) - 1;
inline constexpr int kChunkCount = 1024;  // 4 194 304 rules alive at one time
// Chunks are made once and never moved or freed: a number is read without a lock, also
// by the threads that finish an analysis.
extern std::atomic<TRuleCollectionItem**> Chunks[kChunkCount];
quint32 Take(TRuleCollectionItem* Rule);
void Give(quint32 Id);
inline TRuleCollectionItem* RuleOf(quint32 Id)
{
    return Id == 0 ? nullptr : Chunks[Id >> kChunkShift].load(std::memory_order_acquire)[Id & kChunkMask];
}
}  // namespace RuleIds

// One token: offsets into the text (end excluded), a token type and the rule that made it
// (a block rule that classified it later replaces that rule). Kept by value.
class TSyntToken {
public:
    TSyntToken() = default;
    // Takes the token type of a token rule; any other rule gives type 0.
    TSyntToken(TRuleCollectionItem* ARule, int AStartPos, int AEndPos);

    int StartPos() const { return FStartPos; }
    int EndPos() const { return FEndPos; }
    int Size() const { return FEndPos - FStartPos; }
    int TokenType() const { return FTokenType; }
    TRuleCollectionItem* Rule() const { return RuleIds::RuleOf(FRuleId); }
    // The rule's style; none without a rule.
    TSyntaxFormat* Style() const;
    // The token's characters, cut from the whole text it was made from.
    QString GetStr(QStringView Source) const { return TextIn(Source).toString(); }
    // The same without a copy; clamped to the text, as an edited text may be shorter.
    QStringView TextIn(QStringView Source) const
    {
        const qsizetype start = std::clamp<qsizetype>(FStartPos, 0, Source.size());
        return Source.mid(start, std::clamp<qsizetype>(FEndPos, start, Source.size()) - start);
    }

    void SetStartPos(int Value) { FStartPos = Value; }
    void SetEndPos(int Value) { FEndPos = Value; }
    void SetTokenType(int Value) { FTokenType = Value; }
    // Inline, defined after the rule class: called for every token made.
    void SetRule(TRuleCollectionItem* Value);

private:
    int FStartPos = 0;
    int FEndPos = 0;
    int FTokenType = 0;
    quint32 FRuleId = 0;
};
static_assert(sizeof(TSyntToken) == 16);

// ---- rules ----

// The modifiers every expression of lexer rules starts with: i, g, m, x on; s, r off.
void SetDefaultModifiers(TecRegExpr* Expression);

class TRuleCollectionItem : public TSyntCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString StyleName READ StyleName WRITE SetStyleName)
    Q_PROPERTY(QString BlockName READ BlockName WRITE SetBlockName)
    Q_PROPERTY(bool StrictParent READ StrictParent WRITE SetStrictParent)
    Q_CLASSINFO("default:StrictParent", "False")
    Q_PROPERTY(bool NotParent READ NotParent WRITE SetNotParent)
    Q_CLASSINFO("default:NotParent", "False")
    Q_PROPERTY(bool AlwaysEnabled READ AlwaysEnabled WRITE SetAlwaysEnabled)
    Q_CLASSINFO("default:AlwaysEnabled", "False")
    Q_PROPERTY(int StatesAdd READ StatesAdd WRITE SetStatesAdd)
    Q_CLASSINFO("default:StatesAdd", "0")
    Q_PROPERTY(int StatesRemove READ StatesRemove WRITE SetStatesRemove)
    Q_CLASSINFO("default:StatesRemove", "0")
    Q_PROPERTY(int StatesPresent READ StatesPresent WRITE SetStatesPresent)
    Q_CLASSINFO("default:StatesPresent", "0")
    Q_PROPERTY(int StatesAbsent READ StatesAbsent WRITE SetStatesAbsent)
    Q_CLASSINFO("default:StatesAbsent", "0")

public:
    TRuleCollectionItem() : FRuleId(RuleIds::Take(this)) {}
    ~TRuleCollectionItem() override { RuleIds::Give(FRuleId); }
    // The rule's number while it lives (RuleIds): what tokens hold of it.
    quint32 RuleId() const { return FRuleId; }

    // The lexer of the rule's collection; none outside a lexer.
    TSyntAnalyzer* SyntOwner() const;

    // While the lexer loads, the names as read; afterwards the names of the objects.
    QString StyleName() const;
    void SetStyleName(const QString& Value);
    QString BlockName() const;
    void SetBlockName(const QString& Value);

    TSyntaxFormat* Style() const { return FFormat; }
    void SetStyle(TSyntaxFormat* Value);
    TTagBlockCondition* Block() const;
    void SetBlock(TTagBlockCondition* Value);

    bool StrictParent() const { return FStrictParent; }
    void SetStrictParent(bool Value) { SetEnablingField(FStrictParent, Value); }
    bool NotParent() const { return FNotParent; }
    void SetNotParent(bool Value) { SetEnablingField(FNotParent, Value); }
    bool AlwaysEnabled() const { return FAlwaysEnabled; }
    void SetAlwaysEnabled(bool Value) { SetEnablingField(FAlwaysEnabled, Value); }
    int StatesAdd() const { return FStatesAdd; }
    void SetStatesAdd(int Value) { SetField(FStatesAdd, Value); }
    int StatesRemove() const { return FStatesRemove; }
    void SetStatesRemove(int Value) { SetField(FStatesRemove, Value); }
    int StatesPresent() const { return FStatesPresent; }
    void SetStatesPresent(int Value) { SetEnablingField(FStatesPresent, Value); }
    int StatesAbsent() const { return FStatesAbsent; }
    void SetStatesAbsent(int Value) { SetEnablingField(FStatesAbsent, Value); }
    // The rule's own enabling: Enabled, AlwaysEnabled when only global rules are wanted,
    // and the state masks against the parser state State.
    bool EnabledInState(int State, bool OnlyGlobal) const
    {
        if (!Enabled() || (OnlyGlobal && !FAlwaysEnabled))
            return false;
        if (FStatesPresent != 0 && (State & FStatesPresent) != FStatesPresent)
            return false;
        return FStatesAbsent == 0 || (State & FStatesAbsent) == 0;
    }

    // Resolves the names read from a stream.
    void Loaded() override;

protected:
    void AssignTo(TPersistent* Dest) const override;
    bool IsLexerLoading() const;
    // Before a value the finishing work reads changes: stops it in every client.
    void Changing() const;
    // Stores a differing value with a change notice.
    template <typename T>
    bool SetField(T& Field, const T& Value)
    {
        if (Field == Value)
            return false;
        Changing();
        Field = Value;
        Changed(false);
        return true;
    }
    template <typename T>
    void SetEnablingField(T& Field, const T& Value)
    {
        if (SetField(Field, Value))
            EnablingChanged();
    }
    // Enabled, AlwaysEnabled, a state mask, the parent block, StrictParent or NotParent
    // changed: the lexer's lists of the token rules per parser state are made again.
    void EnablingChanged() override;

private:
    friend class TSyntAnalyzer;
    quint32 FRuleId;
    QString FStyleName;
    QString FBlockName;
    QPointer<TSyntaxFormat> FFormat;
    QPointer<TSyntCollectionItem> FBlock;
    bool FStrictParent = false;
    bool FNotParent = false;
    bool FAlwaysEnabled = false;
    int FStatesAbsent = 0;
    int FStatesAdd = 0;
    int FStatesRemove = 0;
    int FStatesPresent = 0;
};

inline void TSyntToken::SetRule(TRuleCollectionItem* Value) { FRuleId = Value ? Value->RuleId() : 0; }

// Tells the rule's lexer (none outside one) that an event of the rule was assigned or
// removed.
void RuleEventAssigned(TTokenRule* Rule);
void RuleEventAssigned(TTagBlockCondition* Rule);

// An event of a rule whose assignment (or removal) the rule's lexer hears of: it made
// tables from whether the rule has one. Events may be assigned at any time, also from
// another rule's event.
template <typename TOwner, typename TEventFunction>
class TRuleEvent {
public:
    using TFunction = TEventFunction;

    explicit TRuleEvent(TOwner* Owner) : FOwner(Owner) {}
    TRuleEvent(const TRuleEvent&) = delete;
    // Takes the other's function only; the owner stays.
    TRuleEvent& operator=(const TRuleEvent& Other) { return *this = Other.FFunction; }
    TRuleEvent& operator=(TFunction Function)
    {
        FFunction = std::move(Function);
        RuleEventAssigned(FOwner);
        return *this;
    }

    explicit operator bool() const { return bool(FFunction); }
    template <typename... TArgs>
    void operator()(TArgs&&... Args) const
    {
        FFunction(std::forward<TArgs>(Args)...);
    }

private:
    TOwner* FOwner;
    TFunction FFunction;
};

// A token rule's match event: the lexer's lists of the token rules that may start with a
// character hold a rule with an event everywhere. (Sender, Client, Text, 1-based
// position, in/out match length).
using TMatchTokenEvent = TRuleEvent<
    TTokenRule, std::function<void(TTokenRule* Sender, TLexerClient* Client, QStringView Text, int APos, int& MatchLen)>>;

class TTokenRule : public TRuleCollectionItem {
    Q_OBJECT
    Q_PROPERTY(int TokenType READ TokenType WRITE SetTokenType)
    Q_CLASSINFO("default:TokenType", "0")
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(int ColumnFrom READ ColumnFrom WRITE SetColumnFrom)
    Q_PROPERTY(int ColumnTo READ ColumnTo WRITE SetColumnTo)

public:
    using TOnMatchToken = TMatchTokenEvent::TFunction;
    // (Editor, token index, mouse button, shift state); kept for the editor control.
    using TMouseClickEvent = std::function<void(QObject* Editor, int TokenIndex, int Button, int Shift)>;

    TTokenRule();
    ~TTokenRule() override;

    QString GetItemBaseName() const override { return QStringLiteral("Token rule"); }
    // The expression does not compile, or one of its matches ran out of its step budget.
    bool GetIsInvalid() const override;

    // Length of the expression's match anchored at the 1-based `Pos`; 0 for none and for
    // any failure of the expression. Once a match ran out of its step budget, 0 without
    // trying until the expression is set again.
    int Match(QStringView Source, int Pos);
    // False when Match at the 1-based `Pos` gives 0 for sure: the expression cannot start
    // with the character there, or it is not tried any more; costs no run.
    bool CanMatchAt(QStringView Source, int Pos)
    {
        return !FBudgetExceeded && Pos >= 1 && Pos <= Source.size() && FRegExpr->CanStartWith(Source[Pos - 1]);
    }

    // A match ran out of its step budget: Match gives 0 until the expression is set again.
    bool OutOfBudget() const { return FBudgetExceeded; }

    int TokenType() const { return FTokenType; }
    void SetTokenType(int Value) { SetField(FTokenType, Value); }
    QString Expression() const { return FRegExpr->Expression(); }
    void SetExpression(const QString& Value);
    int ColumnFrom() const { return FColumnFrom; }
    void SetColumnFrom(int Value) { SetField(FColumnFrom, Value); }
    int ColumnTo() const { return FColumnTo; }
    void SetColumnTo(int Value) { SetField(FColumnTo, Value); }
    TecRegExpr* RegExpr() const { return FRegExpr.get(); }

    TMatchTokenEvent OnMatchToken{this};
    TMouseClickEvent OnMouseClick;

    // The expression or the match event changed: the lexer's lists of the rules that may
    // start with a character are stale.
    void MatchingChanged();

protected:
    void AssignTo(TPersistent* Dest) const override;
    // The expression takes the code page of the lexer's charset.
    void AddedToCollection() override;

private:
    std::unique_ptr<TecRegExpr> FRegExpr;
    int FTokenType = 0;
    int FColumnTo = 0;
    int FColumnFrom = 0;
    bool FBudgetExceeded = false;
};

class TTokenRuleCollection : public TSyntCollection {
    Q_OBJECT

public:
    explicit TTokenRuleCollection(TComponent* SyntOwner = nullptr);
    TTokenRule* Add() { return static_cast<TTokenRule*>(TCollection::Add()); }
    TTokenRule* Items(int Index) const { return static_cast<TTokenRule*>(TCollection::Items(Index)); }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};

// ---- tag conditions ----

class TSingleTagCondition : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(TStringList* TagList READ TagList WRITE SetTagList)
    Q_PROPERTY(TTagConditionType CondType READ CondType WRITE SetCondType)
    Q_CLASSINFO("default:CondType", "tcEqual")
    Q_PROPERTY(uint TokenTypes READ TokenTypes WRITE SetTokenTypes)
    Q_CLASSINFO("default:TokenTypes", "0")
    Q_PROPERTY(QString TokenTypesEx READ TokenTypesEx WRITE SetTokenTypesEx)
    Q_CLASSINFO("stored:TokenTypesEx", "IsTokenTypesExStored")
    Q_PROPERTY(bool IgnoreCase READ IgnoreCase WRITE SetIgnoreCase)
    Q_CLASSINFO("default:IgnoreCase", "False")

public:
    TSingleTagCondition();
    ~TSingleTagCondition() override;

    // True when the token satisfies the condition.
    bool CheckToken(QStringView Source, const TSyntToken& Token);

    // What the texts an "equal" condition takes have in common, for turning a token
    // down before the condition is asked: the first characters below U+0100 (a text
    // starting at or above it passes) and the range of lengths in UTF-16 units.
    struct TTagTextFilter {
        std::array<quint64, 4> First{};
        int MinLength = 0;
        int MaxLength = 0;
        bool Passes(QStringView Text) const
        {
            if (Text.size() < MinLength || Text.size() > MaxLength)
                return false;
            const char16_t c = Text[0].unicode();
            return c >= 256 || ((First[c >> 6] >> (c & 63)) & 1);
        }
    };
    // False when the condition is no plain "equal" test of a list of tags, or when its
    // tags are compared by code points (surrogates with case ignored).
    bool TagTextFilter(TTagTextFilter& Filter) const;

    // The words, sorted (without case under IgnoreCase), each once.
    TStringList* TagList() const { return FTagList.get(); }
    // Takes the given lines split into words at white space.
    void SetTagList(TStringList* Value);
    void SetTags(const QStringList& Lines);
    TTagConditionType CondType() const { return FCondType; }
    void SetCondType(TTagConditionType Value);
    uint TokenTypes() const { return FTokenTypes[0]; }
    // Replaces word 0 of the set (types 0 to 31).
    void SetTokenTypes(uint Value);
    // The whole set in text: 8 upper-case hexadecimal digits a word, highest word first.
    QString TokenTypesEx() const;
    // Replaces the set, without a change notice.
    void SetTokenTypesEx(const QString& Value);
    Q_INVOKABLE bool IsTokenTypesExStored() const { return FTokenTypes.size() > 1; }
    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool Value);

    bool HasTokenType(int TokenType) const
    {
        if (TokenType < 0)
            return false;
        const size_t word = size_t(TokenType) / 32;
        return word < FTokenTypes.size() && (FTokenTypes[word] >> (TokenType % 32) & 1u);
    }
    // Adds the type or, when present, removes it (dropping zero words at the top).
    void ToggleTokenType(int TokenType);
    bool IsSingleTokenType() const;
    bool IsTokenSetEmpty() const { return FTokenTypes.size() == 1 && FTokenTypes[0] == 0; }
    // One of the masks ran out of its step budget; it is not tried until the condition
    // changes.
    bool MaskRanAway() const;
    int TokenTypeWordCount() const { return int(FTokenTypes.size()); }

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    friend class TConditionPlan;
    friend struct TConditionPlanToken;
    // The rule's plan of its conditions is made again after any change of this one.
    void DropRulePlan() const;
    void NormalizeTags();
    bool HasTag(QStringView Text) const;
    // The look-up in the table of the tags, folded where case is ignored.
    bool HasFoldedTag(QStringView Text) const;
    bool SearchTags(QStringView Text) const;
    bool CheckMasks(QStringView Text, bool TypeResult);
    void MakeTagTables() const;
    void Changing() const;
    void ReportChange();

    std::unique_ptr<TStringList> FTagList;
    TTagConditionType FCondType = tcEqual;
    std::vector<quint32> FTokenTypes{0};
    bool FIgnoreCase = false;
    bool FNormalizing = false;
    // Compiled masks of the tags, made on first use; made anew after any change.
    struct TMask {
        std::unique_ptr<TecRegExpr> Expression;
        bool RanAway = false;  // a match ran out of its step budget
    };
    std::vector<TMask> FMasks;
    // The masks' answer per token text: a mask condition sees the same few words (tag
    // names) over and over. Dropped with the masks, and when a mask runs away.
    TTagTexts FMaskTexts;
    std::vector<bool> FMaskAnswers;  // per text of FMaskTexts
    // The first characters (U+0000-U+00FF) of the tags, made on first use; dropped with
    // the masks.
    mutable std::array<quint64, 4> FTagFirst{};
    // The tags (their folded forms where case is ignored) as a table, made with the one
    // above: a token text is found with one cheap hash instead of a search of the sorted
    // list. Not used when a tag with surrogates is compared without case (that comparison
    // works on whole code points).
    mutable TTagTexts FTagSet;
    mutable bool FTagsHashable = false;
    // Every tag is one unit long: the table of first characters answers alone.
    mutable bool FTagsSingleUnit = false;
    mutable bool FTagFirstReady = false;
};

class TConditionCollection : public TCollection {
    Q_OBJECT

public:
    explicit TConditionCollection(TTagBlockCondition* AOwner);
    TSingleTagCondition* Add();
    TSingleTagCondition* Items(int Index) const { return static_cast<TSingleTagCondition*>(TCollection::Items(Index)); }
    TTagBlockCondition* Rule() const { return FRule; }

    std::function<void(TConditionCollection* Sender)> OnChange;

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TTagBlockCondition* FRule;
};

// ---- block rules ----

class TTagBlockCondition : public TRuleCollectionItem {
    Q_OBJECT
    Q_PROPERTY(TTagBlockType BlockType READ BlockType WRITE SetBlockType)
    Q_CLASSINFO("default:BlockType", "btRangeStart")
    Q_PROPERTY(TConditionCollection* ConditionList READ ConditionList WRITE SetConditionList)
    Q_PROPERTY(int IdentIndex READ IdentIndex WRITE SetIdentIndex)
    Q_CLASSINFO("default:IdentIndex", "0")
    Q_PROPERTY(TLineBreakPos LinePos READ LinePos WRITE SetLinePos)
    Q_CLASSINFO("default:LinePos", "lbTop")
    Q_PROPERTY(int BlockOffset READ BlockOffset WRITE SetBlockOffset)
    Q_CLASSINFO("default:BlockOffset", "0")
    Q_PROPERTY(QString BlockEnd READ BlockEnd WRITE SetBlockEnd)
    Q_PROPERTY(bool EndOfTextClose READ EndOfTextClose WRITE SetEndOfTextClose)
    Q_CLASSINFO("default:EndOfTextClose", "False")
    Q_PROPERTY(bool NotCollapsed READ NotCollapsed WRITE SetNotCollapsed)
    Q_CLASSINFO("default:NotCollapsed", "False")
    Q_PROPERTY(bool SameIdent READ SameIdent WRITE SetSameIdent)
    Q_CLASSINFO("default:SameIdent", "False")
    Q_PROPERTY(bool Highlight READ Highlight WRITE SetHighlight)
    Q_CLASSINFO("default:Highlight", "False")
    Q_PROPERTY(bool InvertColors READ InvertColors WRITE SetInvertColors)
    Q_CLASSINFO("default:InvertColors", "False")
    Q_PROPERTY(bool DisplayInTree READ DisplayInTree WRITE SetDisplayInTree)
    Q_CLASSINFO("default:DisplayInTree", "True")
    Q_PROPERTY(QString NameFmt READ NameFmt WRITE SetNameFmt)
    Q_PROPERTY(QString GroupFmt READ GroupFmt WRITE SetGroupFmt)
    Q_PROPERTY(bool RefToCondEnd READ RefToCondEnd WRITE SetRefToCondEnd)
    Q_CLASSINFO("default:RefToCondEnd", "False")
    Q_PROPERTY(TDynamicHighlight DynHighlight READ DynHighlight WRITE SetDynHighlight)
    Q_CLASSINFO("default:DynHighlight", "dhNone")
    Q_PROPERTY(THighlightPos HighlightPos READ HighlightPos WRITE SetHighlightPos)
    Q_PROPERTY(bool DynSelectMin READ DynSelectMin WRITE SetDynSelectMin)
    Q_CLASSINFO("default:DynSelectMin", "False")
    Q_PROPERTY(bool CancelNextRules READ CancelNextRules WRITE SetCancelNextRules)
    Q_CLASSINFO("default:CancelNextRules", "False")
    Q_PROPERTY(bool DrawStaple READ DrawStaple WRITE SetDrawStaple)
    Q_CLASSINFO("default:DrawStaple", "False")
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_CLASSINFO("default:GroupIndex", "0")
    Q_PROPERTY(QString CollapseFmt READ CollapseFmt WRITE SetCollapseFmt)
    Q_PROPERTY(bool SelfClose READ SelfClose WRITE SetSelfClose)
    Q_CLASSINFO("default:SelfClose", "False")
    Q_PROPERTY(bool NoEndRule READ NoEndRule WRITE SetNoEndRule)
    Q_CLASSINFO("default:NoEndRule", "False")
    Q_PROPERTY(QString GrammaRuleName READ GrammaRuleName WRITE SetGrammaRuleName)
    Q_PROPERTY(int TokenType READ TokenType WRITE SetTokenType)
    Q_CLASSINFO("default:TokenType", "-1")
    Q_PROPERTY(QString TreeItemStyle READ TreeItemStyle WRITE SetTreeItemStyle)
    Q_PROPERTY(QString TreeGroupStyle READ TreeGroupStyle WRITE SetTreeGroupStyle)
    Q_PROPERTY(int TreeItemImage READ TreeItemImage WRITE SetTreeItemImage)
    Q_CLASSINFO("default:TreeItemImage", "-1")
    Q_PROPERTY(int TreeGroupImage READ TreeGroupImage WRITE SetTreeGroupImage)
    Q_CLASSINFO("default:TreeGroupImage", "-1")
    Q_PROPERTY(TPen* Pen READ Pen WRITE SetPen)
    Q_PROPERTY(bool UseCustomPen READ UseCustomPen WRITE SetUseCustomPen)
    Q_CLASSINFO("default:UseCustomPen", "False")
    Q_PROPERTY(bool IgnoreAsParent READ IgnoreAsParent WRITE SetIgnoreAsParent)
    Q_PROPERTY(TAutoCloseMode AutoCloseMode READ AutoCloseMode WRITE SetAutoCloseMode)
    Q_CLASSINFO("default:AutoCloseMode", "acmDisabled")
    Q_PROPERTY(QString AutoCloseText READ AutoCloseText WRITE SetAutoCloseText)
    Q_PROPERTY(bool AutoCloseInternal READ AutoCloseInternal WRITE SetAutoCloseInternal)
    Q_CLASSINFO("default:AutoCloseInternal", "False")

public:
    // (Sender, Client, Text, in/out reference index, in/out accept).
    // A rule with a check event is asked whatever the types of the newest tokens.
    using TBlockCheckEvent =
        TRuleEvent<TTagBlockCondition, std::function<void(TTagBlockCondition* Sender, TLexerClient* Client,
                                                          QStringView Text, int& RefIdx, bool& Accept)>>;
    using TOnBlockCheck = TBlockCheckEvent::TFunction;

    TTagBlockCondition();
    ~TTagBlockCondition() override;

    QString GetItemBaseName() const override { return QStringLiteral("Tag block rule"); }
    // A mask of a condition ran out of its step budget.
    bool GetIsInvalid() const override;
    void Loaded() override;

    // The condition match against the first N tokens of `Tags`; on success RefIdx is the
    // index of the token the last condition matched. `From`: the conditions before it
    // are known to hold on their tokens (a block step's tests told it; none is a skip).
    // Asked through a plan of the conditions, made on first use.
    bool Check(QStringView Source, TLexerClient* Tags, int N, int& RefIdx, int From = 0);
    // The plan Check asks, made when missing. The block steps ask it directly (one call
    // less for every rule they ask).
    const TConditionPlan& ConditionPlan() { return FPlan ? std::as_const(*FPlan) : MakeConditionPlan(); }
    // The same by asking each condition in turn, as the plan must answer.
    bool CheckEachCondition(QStringView Source, TLexerClient* Tags, int N, int& RefIdx);
    // The conditions changed: the plan is made again when next asked.
    void DropConditionPlan() const;
    // How many of the newest tokens the conditions leave out.
    int GetRefOffset() const
    {
        if (FRefToCondEnd)
            return 0;
        if (FBlockOffset < 0 && FBlockOffset < FIdentIndex)
            return -FBlockOffset;
        if (FIdentIndex < 0)
            return -FIdentIndex;
        return 0;
    }
    // True when Check on the first N tokens fails for sure: the token the first condition
    // reads is missing or of a type that condition does not take. A test by type alone,
    // false whenever the first condition does not decide by type. LastType: the type of
    // token N - 1, which most rules read.
    bool FailsByTokenType(TLexerClient* Tags, int N, int LastType) const;

    TTagBlockType BlockType() const { return FBlockType; }
    // btTagDetect and btLineBreak also reset BlockOffset and the end rule.
    void SetBlockType(TTagBlockType Value);
    TConditionCollection* ConditionList() const { return FConditions.get(); }
    void SetConditionList(TConditionCollection* Value);
    int IdentIndex() const { return FIdentIndex; }
    void SetIdentIndex(int Value) { SetField(FIdentIndex, Value); }
    TLineBreakPos LinePos() const { return FLinePos; }
    void SetLinePos(TLineBreakPos Value) { SetField(FLinePos, Value); }
    int BlockOffset() const { return FBlockOffset; }
    void SetBlockOffset(int Value) { SetField(FBlockOffset, Value); }
    QString BlockEnd() const;
    void SetBlockEnd(const QString& Value);
    TTagBlockCondition* BlockEndCond() const;
    void SetBlockEndCond(TTagBlockCondition* Value);
    bool EndOfTextClose() const { return FEndOfTextClose; }
    void SetEndOfTextClose(bool Value) { SetField(FEndOfTextClose, Value); }
    bool NotCollapsed() const { return FNotCollapsed; }
    void SetNotCollapsed(bool Value) { SetField(FNotCollapsed, Value); }
    bool SameIdent() const { return FSameIdent; }
    void SetSameIdent(bool Value) { SetField(FSameIdent, Value); }
    bool Highlight() const { return FHighlight; }
    void SetHighlight(bool Value) { SetField(FHighlight, Value); }
    bool InvertColors() const { return FInvertColors; }
    void SetInvertColors(bool Value) { SetField(FInvertColors, Value); }
    bool DisplayInTree() const { return FDisplayInTree; }
    void SetDisplayInTree(bool Value) { SetField(FDisplayInTree, Value); }
    QString NameFmt() const { return FNameFmt; }
    void SetNameFmt(const QString& Value) { SetField(FNameFmt, Value); }
    QString GroupFmt() const { return FGroupFmt; }
    void SetGroupFmt(const QString& Value) { SetField(FGroupFmt, Value); }
    bool RefToCondEnd() const { return FRefToCondEnd; }
    void SetRefToCondEnd(bool Value) { SetField(FRefToCondEnd, Value); }
    TDynamicHighlight DynHighlight() const { return FDynHighlight; }
    void SetDynHighlight(TDynamicHighlight Value) { SetField(FDynHighlight, Value); }
    THighlightPos HighlightPos() const { return FHighlightPos; }
    void SetHighlightPos(THighlightPos Value) { SetField(FHighlightPos, Value); }
    bool DynSelectMin() const { return FDynSelectMin; }
    void SetDynSelectMin(bool Value) { SetField(FDynSelectMin, Value); }
    bool CancelNextRules() const { return FCancelNextRules; }
    void SetCancelNextRules(bool Value) { SetField(FCancelNextRules, Value); }
    bool DrawStaple() const { return FDrawStaple; }
    void SetDrawStaple(bool Value) { SetField(FDrawStaple, Value); }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { SetField(FGroupIndex, Value); }
    QString CollapseFmt() const { return FCollapseFmt; }
    void SetCollapseFmt(const QString& Value) { SetField(FCollapseFmt, Value); }
    bool SelfClose() const { return FSelfClose; }
    void SetSelfClose(bool Value) { SetField(FSelfClose, Value); }
    bool NoEndRule() const { return FNoEndRule; }
    void SetNoEndRule(bool Value) { SetField(FNoEndRule, Value); }
    QString GrammaRuleName() const { return FGrammaRuleName; }
    // Resolves the name at once in the lexer's grammar; no change notice.
    void SetGrammaRuleName(const QString& Value);
    TParserRule* GrammaRule() const { return FGrammaRule; }
    // Looks the grammar rule up again (after the grammar was compiled).
    void ResolveGrammaRule();
    int TokenType() const { return FTokenType; }
    void SetTokenType(int Value) { SetField(FTokenType, Value); }
    QString TreeItemStyle() const;
    void SetTreeItemStyle(const QString& Value);
    QString TreeGroupStyle() const;
    void SetTreeGroupStyle(const QString& Value);
    TSyntaxFormat* TreeItemStyleObj() const { return FTreeItemStyleObj; }
    TSyntaxFormat* TreeGroupStyleObj() const { return FTreeGroupStyleObj; }
    void SetTreeItemStyleObj(TSyntaxFormat* Value);
    void SetTreeGroupStyleObj(TSyntaxFormat* Value);
    int TreeItemImage() const { return FTreeItemImage; }
    void SetTreeItemImage(int Value) { SetField(FTreeItemImage, Value); }
    int TreeGroupImage() const { return FTreeGroupImage; }
    void SetTreeGroupImage(int Value) { SetField(FTreeGroupImage, Value); }
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* Value);
    bool UseCustomPen() const { return FUseCustomPen; }
    void SetUseCustomPen(bool Value) { SetField(FUseCustomPen, Value); }
    bool IgnoreAsParent() const { return FIgnoreAsParent; }
    void SetIgnoreAsParent(bool Value) { SetField(FIgnoreAsParent, Value); }
    TAutoCloseMode AutoCloseMode() const { return FAutoCloseMode; }
    void SetAutoCloseMode(TAutoCloseMode Value) { SetField(FAutoCloseMode, Value); }
    QString AutoCloseText() const { return FAutoCloseText; }
    // A bare CR LF is kept as empty.
    void SetAutoCloseText(const QString& Value);
    bool AutoCloseInternal() const { return FAutoCloseInternal; }
    void SetAutoCloseInternal(bool Value) { SetField(FAutoCloseInternal, Value); }

    TBlockCheckEvent OnBlockCheck{this};

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    friend class TConditionCollection;
    friend class TSyntAnalyzer;

    const TConditionPlan& MakeConditionPlan();

    std::unique_ptr<TConditionCollection> FConditions;
    mutable std::unique_ptr<TConditionPlan> FPlan;
    int FIdentIndex = 0;
    TLineBreakPos FLinePos = lbTop;
    int FBlockOffset = 0;
    QPointer<TSyntCollectionItem> FBlockEndCond;
    TTagBlockType FBlockType = btRangeStart;
    QString FBlockEndName;
    bool FEndOfTextClose = false;
    bool FNotCollapsed = false;
    bool FSameIdent = false;
    bool FInvertColors = false;
    bool FHighlight = false;
    bool FDisplayInTree = true;
    QString FNameFmt;
    QString FGroupFmt;
    bool FRefToCondEnd = false;
    TDynamicHighlight FDynHighlight = dhNone;
    THighlightPos FHighlightPos = cpAny;
    bool FDynSelectMin = false;
    bool FCancelNextRules = false;
    bool FDrawStaple = false;
    int FGroupIndex = 0;
    QString FCollapseFmt;
    bool FSelfClose = false;
    bool FNoEndRule = false;
    QString FGrammaRuleName;
    TParserRule* FGrammaRule = nullptr;
    int FTokenType = -1;
    QString FTreeItemStyle;
    QString FTreeGroupStyle;
    QPointer<TSyntaxFormat> FTreeItemStyleObj;
    QPointer<TSyntaxFormat> FTreeGroupStyleObj;
    int FTreeGroupImage = -1;
    int FTreeItemImage = -1;
    bool FUseCustomPen = false;
    std::unique_ptr<TPen> FPen;
    bool FIgnoreAsParent = false;
    QString FAutoCloseText;
    TAutoCloseMode FAutoCloseMode = acmDisabled;
    bool FAutoCloseInternal = false;
};

class TBlockRuleCollection : public TSyntCollection {
    Q_OBJECT

public:
    explicit TBlockRuleCollection(TComponent* SyntOwner = nullptr);
    TTagBlockCondition* Add() { return static_cast<TTagBlockCondition*>(TCollection::Add()); }
    TTagBlockCondition* Items(int Index) const { return static_cast<TTagBlockCondition*>(TCollection::Items(Index)); }
    TTagBlockCondition* ItemByName(const QString& Name) const
    {
        return static_cast<TTagBlockCondition*>(TSyntCollection::ItemByName(Name));
    }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};
