#pragma once
// The lexer: the complete description of one language (styles, token, block and
// sub-lexer rules, code templates, grammar, token type names, analysis options). It holds
// no analysis of its own: every document that uses it has its own analysis (a
// TLexerClient), listed here so that any change of a rule or style throws away and
// restarts every one of them, also in the lexers that embed this one (its masters).

#include "engine/ecLoadable.h"
#include "engine/ecSyntAnal_candidates.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_substarts.h"
#include "engine/ecSyntGramma.h"
#include "platform/FontCharset.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <array>
#include <optional>

class TSyntaxManager;

// ---- sub-lexer rules ----

class TSubAnalyzerRule : public TRuleCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString StartExpression READ StartExpression WRITE SetStartExpression)
    Q_PROPERTY(QString EndExpression READ EndExpression WRITE SetEndExpression)
    Q_PROPERTY(TSyntAnalyzer* SyntAnalyzer READ SyntAnalyzer WRITE SetSyntAnalyzer)
    Q_PROPERTY(bool FromTextBegin READ FromTextBegin WRITE SetFromTextBegin)
    Q_CLASSINFO("default:FromTextBegin", "False")
    Q_PROPERTY(bool ToTextEnd READ ToTextEnd WRITE SetToTextEnd)
    Q_CLASSINFO("default:ToTextEnd", "False")
    Q_PROPERTY(bool IncludeBounds READ IncludeBounds WRITE SetIncludeBounds)
    Q_CLASSINFO("default:IncludeBounds", "False")

public:
    TSubAnalyzerRule();
    ~TSubAnalyzerRule() override;

    QString GetItemBaseName() const override { return QStringLiteral("Sub lexer rule"); }
    // Either expression does not compile or ran out of its step budget.
    bool GetIsInvalid() const override;

    // Lengths of the start and end matches anchored at the 1-based `Pos`; 0 for none and
    // for any failure of the expression. An expression whose match ran out of its step
    // budget gives 0 without trying until it is set again.
    int MatchStart(QStringView Source, int Pos);
    int MatchEnd(QStringView Source, int Pos);
    // False when no start match can begin with the character at `Pos` (a test without a
    // run; true at the end of the text).
    bool StartCanMatchAt(QStringView Source, int Pos) const
    {
        return Pos < 1 || Pos > Source.size() || FStartRegExpr->CanStartWith(Source[Pos - 1]);
    }
    // What the character after the first of a start match may be, below U+0100; false
    // when the expression tells nothing of it.
    bool StartSecondLatin(std::array<quint64, 4>& Latin) const { return FStartRegExpr->SecondLatin(Latin); }
    // The same for an end match.
    bool EndCanMatchAt(QStringView Source, int Pos) const
    {
        return Pos < 1 || Pos > Source.size() || FEndRegExpr->CanStartWith(Source[Pos - 1]);
    }

    QString StartExpression() const { return FStartRegExpr->Expression(); }
    void SetStartExpression(const QString& Value);
    QString EndExpression() const { return FEndRegExpr->Expression(); }
    void SetEndExpression(const QString& Value);
    TSyntAnalyzer* SyntAnalyzer() const;
    // Keeps the master lists in step; the rule's own lexer is refused.
    void SetSyntAnalyzer(TSyntAnalyzer* Value);
    bool FromTextBegin() const { return FFromTextBegin; }
    void SetFromTextBegin(bool Value);
    bool ToTextEnd() const { return FToTextEnd; }
    void SetToTextEnd(bool Value);
    bool IncludeBounds() const { return FIncludeBounds; }
    void SetIncludeBounds(bool Value);

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    friend class TSubAnalyzerRules;
    friend class TSyntAnalyzer;
    // Whether another rule of the collection uses `Lexer`.
    bool OtherRuleUses(const TSyntAnalyzer* Lexer) const;
    // Leaves the sub-lexer without a notice (the rule is leaving its collection).
    void DropSubLexer();

    std::unique_ptr<TecRegExpr> FStartRegExpr;
    std::unique_ptr<TecRegExpr> FEndRegExpr;
    // Held as a plain object: a removal notice compares it with a lexer half destroyed.
    QPointer<QObject> FSyntAnalyzer;
    bool FFromTextBegin = false;
    bool FToTextEnd = false;
    bool FIncludeBounds = false;
    bool FStartBudgetExceeded = false;
    bool FEndBudgetExceeded = false;
    // The end expression as LeadingRunLatin tells it ("\\s*\\?>"), worked out at the first
    // end match after it was set: 0 not yet, 1 no such pattern, 2 FEndRun and FEndNext hold.
    quint8 FEndRunKnown = 0;
    std::array<quint64, 4> FEndRun{};
    std::array<quint64, 4> FEndNext{};
    // No end match begins at the 1-based Pos of a run of blanks (or whatever the end
    // expression's leading run takes) that no character of the run or after it ends.
    bool EndFailsInRun(QStringView Source, int Pos);
};

class TSubAnalyzerRules : public TSyntCollection {
    Q_OBJECT

public:
    explicit TSubAnalyzerRules(TComponent* SyntOwner = nullptr);
    TSubAnalyzerRule* Add() { return static_cast<TSubAnalyzerRule*>(TCollection::Add()); }
    TSubAnalyzerRule* Items(int Index) const { return static_cast<TSubAnalyzerRule*>(TCollection::Items(Index)); }

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};

// ---- code templates ----

class TCodeTemplate : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Description READ Description WRITE SetDescription)
    Q_PROPERTY(TStringList* Code READ Code WRITE SetCode)
    Q_PROPERTY(bool Advanced READ Advanced WRITE SetAdvanced)
    Q_CLASSINFO("default:Advanced", "False")

public:
    TCodeTemplate();
    ~TCodeTemplate() override;

    QString GetDisplayName() const override { return FName; }
    void SetDisplayName(const QString& Value) override { SetName(Value); }

    QString Name() const { return FName; }
    void SetName(const QString& Value);
    QString Description() const { return FDescription; }
    void SetDescription(const QString& Value);
    TStringList* Code() const { return FCode.get(); }
    void SetCode(TStringList* Value);
    bool Advanced() const { return FAdvanced; }
    void SetAdvanced(bool Value);

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    std::unique_ptr<TStringList> FCode;
    QString FDescription;
    QString FName;
    bool FAdvanced = false;
};

class TCodeTemplates : public TCollection {
    Q_OBJECT

public:
    explicit TCodeTemplates(QObject* Owner = nullptr);
    TCodeTemplate* Add() { return static_cast<TCodeTemplate*>(TCollection::Add()); }
    TCodeTemplate* Items(int Index) const { return static_cast<TCodeTemplate*>(TCollection::Items(Index)); }
    // The first template of that name, ignoring letter case; none when there is none.
    TCodeTemplate* FindTemplate(const QString& Name) const;
};

// ---- the lexer ----

class TSyntAnalyzer : public TLoadableComponent {
    Q_OBJECT
    Q_PROPERTY(TStylesCollection* Formats READ Formats WRITE SetFormats)
    Q_PROPERTY(TTokenRuleCollection* TokenRules READ TokenRules WRITE SetTokenRules)
    Q_PROPERTY(TBlockRuleCollection* BlockRules READ BlockRules WRITE SetBlockRules)
    Q_PROPERTY(TCodeTemplates* CodeTemplates READ CodeTemplates WRITE SetCodeTemplates)
    Q_PROPERTY(TSubAnalyzerRules* SubAnalyzers READ SubAnalyzers WRITE SetSubAnalyzers)
    Q_PROPERTY(TStringList* SampleText READ SampleText WRITE SetSampleText)
    Q_PROPERTY(TStringList* TokenTypeNames READ TokenTypeNames WRITE SetTokenTypeNames)
    Q_PROPERTY(TGrammaAnalyzer* Gramma READ Gramma WRITE SetGramma)
    Q_PROPERTY(QString MarkedBlockStyle READ MarkedBlockStyle WRITE SetMarkedBlockStyle)
    Q_PROPERTY(QString SearchMatchStyle READ SearchMatchStyle WRITE SetSearchMatchStyle)
    Q_PROPERTY(QString CurrentLineStyle READ CurrentLineStyle WRITE SetCurrentLineStyle)
    Q_PROPERTY(QString DefaultStyleName READ DefaultStyleName WRITE SetDefaultStyleName)
    Q_PROPERTY(QString CollapseStyleName READ CollapseStyleName WRITE SetCollapseStyleName)
    Q_PROPERTY(QString Extentions READ Extentions WRITE SetExtentions)
    Q_PROPERTY(QString LexerName READ LexerName WRITE SetLexerName)
    Q_PROPERTY(bool SkipSpaces READ SkipSpaces WRITE SetSkipSpaces)
    Q_CLASSINFO("default:SkipSpaces", "True")
    Q_PROPERTY(int FullRefreshSize READ FullRefreshSize WRITE SetFullRefreshSize)
    Q_CLASSINFO("default:FullRefreshSize", "0")
    Q_PROPERTY(TStringList* Notes READ Notes WRITE SetNotes)
    Q_PROPERTY(bool Internal READ Internal WRITE SetInternal)
    Q_CLASSINFO("default:Internal", "False")
    Q_PROPERTY(bool RestartFromLineStart READ RestartFromLineStart WRITE SetRestartFromLineStart)
    Q_CLASSINFO("default:RestartFromLineStart", "False")
    Q_PROPERTY(bool ParseEndOfLine READ ParseEndOfLine WRITE SetParseEndOfLine)
    Q_CLASSINFO("default:ParseEndOfLine", "False")
    Q_PROPERTY(QString LineComment READ LineComment WRITE SetLineComment)
    Q_PROPERTY(bool AlwaysSyncBlockAnal READ AlwaysSyncBlockAnal WRITE SetAlwaysSyncBlockAnal)
    Q_CLASSINFO("default:AlwaysSyncBlockAnal", "False")
    Q_PROPERTY(uint IdleAppendDelay READ IdleAppendDelay WRITE SetIdleAppendDelay)
    Q_CLASSINFO("default:IdleAppendDelay", "200")
    Q_PROPERTY(uint IdleAppendDelayInit READ IdleAppendDelayInit WRITE SetIdleAppendDelayInit)
    Q_CLASSINFO("default:IdleAppendDelayInit", "50")
    Q_PROPERTY(TFontCharset Charset READ Charset WRITE SetCharset)

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    // (Client, text range, in/out start and end token indexes); called on the user-interface
    // thread (see OnGetStapleRange).
    using TBoundDefEvent = std::function<void(TLexerClient* Sender, TTextRange* Range, int& sIdx, int& eIdx)>;
    // (Client, text, 1-based position, in/out token length, in/out rule).
    using TParseTokenEvent =
        std::function<void(TLexerClient* Client, QStringView Text, int Pos, int& TokenLength, TTokenRule*& Rule)>;

    Q_INVOKABLE explicit TSyntAnalyzer(QObject* AOwner = nullptr);
    ~TSyntAnalyzer() override;

    // --- collections and lines
    TStylesCollection* Formats() const { return FFormats.get(); }
    void SetFormats(TStylesCollection* Value);
    TTokenRuleCollection* TokenRules() const { return FTokenRules.get(); }
    void SetTokenRules(TTokenRuleCollection* Value);
    TBlockRuleCollection* BlockRules() const { return FBlockRules.get(); }
    void SetBlockRules(TBlockRuleCollection* Value);
    TCodeTemplates* CodeTemplates() const { return FCodeTemplates.get(); }
    void SetCodeTemplates(TCodeTemplates* Value);
    TSubAnalyzerRules* SubAnalyzers() const { return FSubAnalyzers.get(); }
    void SetSubAnalyzers(TSubAnalyzerRules* Value);
    TStringList* SampleText() const { return FSampleText.get(); }
    void SetSampleText(TStringList* Value);
    TStringList* TokenTypeNames() const { return FTokenTypeNames.get(); }
    void SetTokenTypeNames(TStringList* Value);
    TStringList* Notes() const { return FNotes.get(); }
    void SetNotes(TStringList* Value);
    TGrammaAnalyzer* Gramma() const { return FGrammaParser.get(); }
    void SetGramma(TGrammaAnalyzer* Value);

    // --- special styles
    TSyntaxFormat* MarkedBlock() const { return FMarkedBlock; }
    TSyntaxFormat* SearchMatch() const { return FSearchMatch; }
    TSyntaxFormat* CurrentLine() const { return FCurrentLine; }
    TSyntaxFormat* DefStyle() const { return FDefStyle; }
    TSyntaxFormat* CollapseStyle() const { return FCollapseStyle; }
    // Each repaints the clients and sends the change notice when the style differs.
    void SetMarkedBlock(TSyntaxFormat* Value);
    void SetSearchMatch(TSyntaxFormat* Value);
    void SetCurrentLine(TSyntaxFormat* Value);
    void SetDefStyle(TSyntaxFormat* Value);
    void SetCollapseStyle(TSyntaxFormat* Value);
    QString MarkedBlockStyle() const { return StyleNameOf(FMarkedBlock, FMarkedBlockName); }
    void SetMarkedBlockStyle(const QString& Value);
    QString SearchMatchStyle() const { return StyleNameOf(FSearchMatch, FSearchMatchName); }
    void SetSearchMatchStyle(const QString& Value);
    QString CurrentLineStyle() const { return StyleNameOf(FCurrentLine, FCurrentLineName); }
    void SetCurrentLineStyle(const QString& Value);
    QString DefaultStyleName() const { return StyleNameOf(FDefStyle, FDefStyleName); }
    void SetDefaultStyleName(const QString& Value);
    QString CollapseStyleName() const { return StyleNameOf(FCollapseStyle, FCollapseStyleName); }
    void SetCollapseStyleName(const QString& Value);

    // --- plain properties
    QString Extentions() const { return FExtentions; }
    void SetExtentions(const QString& Value) { SetPlain(FExtentions, Value); }
    QString LexerName() const { return FLexerName; }
    void SetLexerName(const QString& Value) { SetPlain(FLexerName, Value); }
    bool SkipSpaces() const { return FSkipSpaces; }
    void SetSkipSpaces(bool Value);
    int FullRefreshSize() const { return FFullRefreshSize; }
    void SetFullRefreshSize(int Value) { SetPlain(FFullRefreshSize, Value); }
    bool Internal() const { return FInternal; }
    void SetInternal(bool Value) { SetPlain(FInternal, Value); }
    bool RestartFromLineStart() const { return FRestartFromLineStart; }
    void SetRestartFromLineStart(bool Value) { SetPlain(FRestartFromLineStart, Value); }
    bool ParseEndOfLine() const { return FParseEndOfLine; }
    void SetParseEndOfLine(bool Value);
    QString LineComment() const { return FLineComment; }
    void SetLineComment(const QString& Value) { SetPlain(FLineComment, Value); }
    bool AlwaysSyncBlockAnal() const { return FAlwaysSyncBlockAnal; }
    void SetAlwaysSyncBlockAnal(bool Value);
    uint IdleAppendDelay() const { return FIdleAppendDelay; }
    void SetIdleAppendDelay(uint Value) { SetPlain(FIdleAppendDelay, Value); }
    uint IdleAppendDelayInit() const { return FIdleAppendDelayInit; }
    void SetIdleAppendDelayInit(uint Value) { SetPlain(FIdleAppendDelayInit, Value); }
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);

    // --- clients and masters
    const QList<TLexerClient*>& Clients() const { return FClientList; }
    int ClientCount() const { return int(FClientList.size()); }
    // Clear and IdleAppend of every client, then of every master; then UpdateClients.
    void ClearClientContents();
    // FormatChanged of every client, then of every master.
    void UpdateClients();
    // Stops the finishing work of every client of this lexer and of every lexer that
    // embeds it, directly or through others.
    void StopClientsFinishing();
    void AddMasterLexer(TSyntAnalyzer* SyntAnal);
    void RemoveMasterLexer(TSyntAnalyzer* SyntAnal);
    QList<TSyntAnalyzer*> Masters() const;

    // --- dialogs
    // The style dialog (Customize) and the full lexer dialog (CustomizeLexer) on a copy;
    // true when the user confirmed and this lexer took the copy.
    bool Customize();
    bool CustomizeLexer();

    // --- analysis steps
    // The token at the 1-based APos, or none.
    virtual std::optional<TSyntToken> GetToken(TLexerClient* Client, QStringView Source, int APos, bool OnlyGlobal);
    // The tag-detection step, after each new token while blocks are analysed separately.
    virtual void DetectTags(TLexerClient* Client, QStringView Source, bool OnlyGlobal);
    // The block-rule step over the first N tokens (-1: all); full analyses only.
    virtual void CheckBlockRules(TLexerClient* Client, QStringView Source, bool OnlyGlobal, int N = -1);
    // Whether block rules may run after the tokens instead of with each token. Asked at
    // every step: the cached answer is read here, only working it out goes out of line.
    bool IsSeparateBlocks() { return FSeparateBlocks != 0 ? FSeparateBlocks == 1 : FindSeparateBlocks(); }
    // Forgets the cached answer here and in every lexer that embeds this one.
    void ResetSeparateBlocks();
    // 0 not known, 1 separate, 2 not separate (the incremental analysis forces 2 while it
    // parses everything at once).
    int SeparateBlocksCache() const { return FSeparateBlocks; }
    void SetSeparateBlocksCache(int Value) { FSeparateBlocks = Value; }
    // Forgets the block rules' type tests and the sets of the rules each type leaves to
    // ask (a rule, a condition, a check event or a grammar rule changed).
    void ResetBlockGates() { FBlockCandidates.Drop(); }
    // The token rules changed, or something that decides where one matches (an
    // expression, a modifier, a match event): the lists of the rules that may start with
    // a character are made again by the next step that needs them.
    void TokenRuleMatchingChanged() { FTokenCandidates.Drop(); }
    // A rule's enabling changed: the lists per parser state are made again.
    void TokenRuleEnablingChanged() { FTokenCandidates.DropStates(); }
    // Whether the start of any sub-lexer rule can begin with C (below U+0100).
    bool SubLexerMayStartWith(char16_t C)
    {
        if (!FSubLexerStarts.Fits(FSubAnalyzers->ItemList()))
            FSubLexerStarts.Build(FSubAnalyzers->ItemList());
        return FSubLexerStarts.MayBeginWith(C);
    }
    // The characters and pairs the sub-lexer rules' starts may begin with, for the list
    // as it is now.
    const TSubLexerStarts& SubLexerStarts()
    {
        if (!FSubLexerStarts.Fits(FSubAnalyzers->ItemList()))
            FSubLexerStarts.Build(FSubAnalyzers->ItemList());
        return FSubLexerStarts;
    }
    // A sub-lexer rule's start expression changed.
    void SubLexerStartsChanged() { FSubLexerStarts.Drop(); }

    void CompileGramma();

    // From another lexer: every property, rule and style; events and masters stay.
    void Assign(const TPersistent* Source) override;
    void Loaded() override;
    // A failed load leaves the lexer as it was (it reads into a copy first).
    void LoadFromStream(QIODevice& Stream) override;

    // Base followed by the first number from 1 that no component of the owner uses as a
    // name; Base + "1" without an owner.
    QString GetUniqueComponentName(const QString& Base) const;

    // --- events
    TNotifyEvent OnChange;
    // Offered the first and last token of each closed range that gets a fold or a staple;
    // they may move both, an end of -1 drops it. Called on the user-interface thread only:
    // when a finishing pass is installed, range by range in order, and (the fold's) by
    // GetColRangeBound. They may be assigned at any time, also while a pass runs: the pass
    // installed next uses the handlers in force when it is installed. A handler that edits
    // the text or frees the analysis stops that installation; the next pass follows.
    TBoundDefEvent OnGetCollapseRange;
    TBoundDefEvent OnGetStapleRange;
    TBoundDefEvent OnCloseTextRange;
    TParseTokenEvent OnParseToken;

protected:
    void Notification(QObject* AComponent, TOperation Operation) override;
    // Fires OnChange; also counts as a change of the lexer.
    void Change();
    // Something of the lexer changed (with or without a notice); a library lexer tells its
    // library.
    virtual void Modified() {}

private:
    friend class TLexerClient;
    friend class TSubAnalyzerRule;
    friend class TRuleCollectionItem;
    friend class TSingleTagCondition;

    QString StyleNameOf(const QPointer<TSyntaxFormat>& Style, const QString& LoadingName) const;
    void SetSpecialStyle(QPointer<TSyntaxFormat>& field, TSyntaxFormat* value);
    void SetSpecialStyleName(QPointer<TSyntaxFormat>& field, QString& loadingName, const QString& value);
    template <typename T>
    void SetPlain(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Modified();
    }
    bool IsLoading() const { return ComponentState().testFlag(csLoading); }
    void AttachHandlers();
    void DetachHandlers();
    void FormatsChanged(TSyntCollectionItem* Item);
    void BlocksChanged(TSyntCollectionItem* Item);
    void TokenRulesChanged();
    void SubLexerRulesChanged();
    // A token rule that may start at the 1-based APos asked there (`column`: the column
    // there once worked out, else 0).
    // askClient false: the rule's enabling was settled by the caller.
    std::optional<TSyntToken> AskTokenRule(TTokenRule* rule, TLexerClient* Client, QStringView Source, int APos,
                                           bool OnlyGlobal, int& column, bool askClient);
    void ClearStaleStyleRefs();
    void ClearStaleBlockRefs();
    void CollectMasters(QList<TSyntAnalyzer*>& Result, QSet<const TSyntAnalyzer*>& Seen);
    bool OwnBlocksAreSeparate() const;
    // Works out and caches IsSeparateBlocks.
    bool FindSeparateBlocks();
    void RegisterClient(TLexerClient* Client);
    void UnregisterClient(TLexerClient* Client);

    QList<TLexerClient*> FClientList;
    QList<QPointer<QObject>> FMasters;  // lexers; compared while half destroyed
    std::unique_ptr<TStringList> FSampleText;
    std::unique_ptr<TStylesCollection> FFormats;
    // Ahead of the rules, so that they outlive them.
    TTokenRuleCandidates FTokenCandidates;
    TBlockRuleCandidates FBlockCandidates;
    TSubLexerStarts FSubLexerStarts;
    std::unique_ptr<TTokenRuleCollection> FTokenRules;
    std::unique_ptr<TBlockRuleCollection> FBlockRules;
    std::unique_ptr<TCodeTemplates> FCodeTemplates;
    QString FExtentions;
    QString FLexerName;
    bool FCoping = false;
    bool FUpdating = false;
    bool FSkipSpaces = true;
    std::unique_ptr<TSubAnalyzerRules> FSubAnalyzers;
    std::unique_ptr<TStringList> FTokenTypeNames;
    int FFullRefreshSize = 0;
    QPointer<TSyntaxFormat> FMarkedBlock;
    QString FMarkedBlockName;
    QPointer<TSyntaxFormat> FSearchMatch;
    QString FSearchMatchName;
    QPointer<TSyntaxFormat> FCurrentLine;
    QString FCurrentLineName;
    QPointer<TSyntaxFormat> FDefStyle;
    QString FDefStyleName;
    QPointer<TSyntaxFormat> FCollapseStyle;
    QString FCollapseStyleName;
    std::unique_ptr<TStringList> FNotes;
    bool FInternal = false;
    bool FRestartFromLineStart = false;
    bool FParseEndOfLine = false;
    std::unique_ptr<TGrammaAnalyzer> FGrammaParser;
    QString FLineComment;
    int FSeparateBlocks = 0;
    // Per block rule, what its type tests of the newest tokens need, worked out once from
    // its conditions: the block steps ask every rule after every token.
    struct TBlockGate {
        enum TKind : quint8 { Ask, Never, ByType, ByTypes, Dynamic };
        // The conditions that test the type of the token `Offset` places before the
        // newest one, each of which turns the rule down when the type is not in its set
        // (or there is no such token): ByType the first of them on the newest token,
        // ByTypes none on it.
        struct TTypeTest {
            const TSingleTagCondition* Cond = nullptr;
            int Offset = 0;
        };
        static constexpr int kMaxTypeTests = 4;
        TTagBlockCondition* Rule = nullptr;
        std::array<TTypeTest, kMaxTypeTests> Tests{};
        int TestCount = 0;
        // The tests from here on read tokens the sets of the rules each type leaves to
        // ask are not keyed by; those before are passed when a rule is taken from them.
        int UnkeyedFrom = 0;
        TKind Kind = Ask;
        // An "equal" condition before the first skip or mask whose texts share cheap
        // traits, on the token `TextOffset` places before the newest one (-1: none):
        // most tokens of the right type still fail on their first character.
        int TextOffset = -1;
        TSingleTagCondition::TTagTextFilter Text{};
        // kNewestTags in TextOffset: the text test on the newest token is one look-up of
        // its text for all rules that compare it with case-sensitive tags, not all of one
        // character; TextKey is the rule's index into the sets it gives.
        static constexpr int kNewestTags = 1 << 20;
        int TextKey = -1;
        const TBlockRuleCandidates* TextSets = nullptr;
        // The rule's first condition is an "equal" test of the newest token, of one of
        // the types the sets are keyed by, and the rule is left only when the test holds:
        // against tags of one character each, whose sets of the newest token's type and of
        // its one character keep the rule out otherwise (sets of an empty text or one from
        // U+0100 on hold every rule); or against case-sensitive tags the gate's own text
        // test (TextKey) looks up exactly. A rule the walk gives for a newest token below
        // U+0100 whose gate passed need not ask it again.
        bool FirstSettled = false;
    };
    // Asked after every block rule that may have changed the rules: the made gates are
    // found without a call.
    const std::vector<TBlockGate>& BlockGates()
    {
        return FBlockCandidates.Fits(FBlockRules->ItemList()) ? FBlockGates : MakeBlockGates();
    }
    const std::vector<TBlockGate>& MakeBlockGates();
    struct TGatesReread;
    std::vector<TBlockGate> FBlockGates;
    bool FAlwaysSyncBlockAnal = false;
    uint FIdleAppendDelayInit = 50;
    uint FIdleAppendDelay = 200;
    TFontCharset FCharset = DEFAULT_CHARSET;
    bool FStopping = false;
};

// Asked at every step inside a region, for the lexer in force there.
inline TSyntAnalyzer* TSubAnalyzerRule::SyntAnalyzer() const
{
    return static_cast<TSyntAnalyzer*>(FSyntAnalyzer.data());
}

// A lexer of the lexer library: streamed as a child of its library, which it joins
// through SetParentComponent and leaves on destruction.
class TLibSyntAnalyzer : public TSyntAnalyzer {
    Q_OBJECT

public:
    // With a library as owner, the lexer is owned by the library's owner (and joins the
    // library only through SetParentComponent).
    Q_INVOKABLE explicit TLibSyntAnalyzer(QObject* AOwner = nullptr);
    ~TLibSyntAnalyzer() override;

    TSyntaxManager* Parent() const;
    void SetParentComponent(QObject* Value) override;
    QObject* GetParentComponent() const override;
    bool HasParent() const override { return true; }

    // Reports a failure in the "Lexer loading error" box and goes no further; the lexer
    // stays as it was.
    void LoadFromStream(QIODevice& Stream) override;

protected:
    void Modified() override;

private:
    QPointer<TSyntaxManager> FParent;
};

// Registers the classes lexer and library files may hold (once; later calls do nothing).
void RegisterLexerClasses();
