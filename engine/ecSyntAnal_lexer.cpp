/*
 * Holds a lexer's rules, styles and grammar, and keeps the documents analysed with them in step. A
 * change in a collection or property drops the answers cached from the rules, clears the documents
 * of this lexer and, through its masters, of the lexers that embed it, and then marks the lexer
 * modified. FCoping is shared by these steps: it stops notices from running round a loop of
 * masters and mutes them while Assign copies. Setters that replace rules cancel the clients'
 * finishing passes first, because a worker may be reading those rules. Loading fills a separate
 * lexer and then copies it over; style names read from a stream wait for Loaded to look them up.
 */
#include "engine/ecSyntAnal_library.h"

#include "engine/ecEditingServices.h"
#include "engine/ecStrUtils.h"
#include "platform/AppServices.h"
#include "platform/ClassRegistry.h"
#include "platform/ExceptionReport.h"

namespace {

const QStringList& DefaultTokenTypeNames()
{
    // Split once, on the first call, into ten names, from "Unknown" at index 0 to "Preprocessor"
    // at index 9.
    static const QStringList names = QStringLiteral(
                                         "Unknown\r\nComment\r\nIdentifier\r\nSymbol\r\nString\r\nInteger const\r\n"
                                         "Float const\r\nHex const\r\nChar const\r\nPreprocessor")
                                         .split(QStringLiteral("\r\n"));
    return names;
}

}  // namespace

void RegisterLexerClasses()
{
    // The static's initialiser runs on the first call and not again, so LoadFromStream can call
    // this before each read without registering the class twice.
    static const bool done = [] {
        RegisterClass<TLibSyntAnalyzer>();
        return true;
    }();
    Q_UNUSED(done)
}

// ---- construction ----

TSyntAnalyzer::TSyntAnalyzer(QObject* AOwner)
    : TLoadableComponent(AOwner),
      FSampleText(std::make_unique<TStringList>()),
      FFormats(std::make_unique<TStylesCollection>(this)),
      FTokenRules(std::make_unique<TTokenRuleCollection>(this)),
      FBlockRules(std::make_unique<TBlockRuleCollection>(this)),
      FCodeTemplates(std::make_unique<TCodeTemplates>(this)),
      FSubAnalyzers(std::make_unique<TSubAnalyzerRules>(this)),
      FTokenTypeNames(std::make_unique<TStringList>()),
      FNotes(std::make_unique<TStringList>()),
      FGrammaParser(std::make_unique<TGrammaAnalyzer>())
{
    FTokenTypeNames->SetStrings(DefaultTokenTypeNames());
    TSyntaxFormat* marked = FFormats->Add();
    marked->SetDisplayName(QStringLiteral("Marked block"));
    marked->SetBgColor(clHighlight);
    marked->Font()->SetColor(clHighlightText);
    marked->SetFormatType(ftColor);
    marked->SetIsBlock(true);
    FMarkedBlock = marked;
    // Attached last, so the default token names and the marked style set above do not compile the
    // grammar or send change notices from a half-built lexer.
    AttachHandlers();
}

TSyntAnalyzer::~TSyntAnalyzer()
{
    // Nothing may read the rules once they start to go: finishing work of the documents
    // of this lexer and of the lexers that embed it stops first.
    StopClientsFinishing();
    Destroying();
    // The collections are destroyed after this body ends; with handlers still attached, a change
    // raised while they empty would call back into a lexer that is going away.
    DetachHandlers();
    // Clients are not freed here, they only lose their pointer to this lexer. The exchange empties
    // the list before the loop, so nothing that runs meanwhile finds a client in it.
    for (TLexerClient* client : std::exchange(FClientList, {}))
        client->FOwner = nullptr;
}

void TSyntAnalyzer::AttachHandlers()
{
    // The changed item is passed on because a null item, a change not tied to one item, makes
    // FormatsChanged and BlocksChanged also look for references to items that left the collection.
    FFormats->OnChange = [this](TSyntCollection*, TSyntCollectionItem* item) { FormatsChanged(item); };
    FBlockRules->OnChange = [this](TSyntCollection*, TSyntCollectionItem* item) { BlocksChanged(item); };
    FTokenRules->OnChange = [this](TSyntCollection*, TSyntCollectionItem*) { TokenRulesChanged(); };
    FSubAnalyzers->OnChange = [this](TSyntCollection*, TSyntCollectionItem*) { SubLexerRulesChanged(); };
    connect(FTokenTypeNames.get(), &TStringList::Changed, this, [this] {
        CompileGramma();
        Change();
    });
    // Block rules match through the grammar: results made with the old one are stale.
    connect(FGrammaParser.get(), &TGrammaAnalyzer::Changed, this, [this] {
        // Cancelled before CompileGramma makes the block rules resolve their grammar rules again,
        // which a running pass could otherwise be reading.
        StopClientsFinishing();
        CompileGramma();
        ClearClientContents();
        Modified();
    });
    // Edits to templates, sample text and notes only mark the lexer modified; the analysed
    // documents stay as they are.
    connect(FCodeTemplates.get(), &TCollection::Updated, this, [this] { Modified(); });
    connect(FSampleText.get(), &TStringList::Changed, this, [this] { Modified(); });
    connect(FNotes.get(), &TStringList::Changed, this, [this] { Modified(); });
}

void TSyntAnalyzer::DetachHandlers()
{
    FFormats->OnChange = nullptr;
    FBlockRules->OnChange = nullptr;
    FTokenRules->OnChange = nullptr;
    FSubAnalyzers->OnChange = nullptr;
    // With no signal and no slot given, disconnect removes each connection from that source to
    // this lexer, so the lambdas need not be kept to be undone.
    for (QObject* source : std::initializer_list<QObject*>{FTokenTypeNames.get(), FGrammaParser.get(),
                                                           FCodeTemplates.get(), FSampleText.get(), FNotes.get()})
        disconnect(source, nullptr, this, nullptr);
}

QString TSyntAnalyzer::GetUniqueComponentName(const QString& Base) const
{
    // Without an owner there are no sibling names to compare with, so base "Lexer" simply gives
    // "Lexer1".
    return Owner() ? UniqueComponentName(Owner(), Base) : Base + QStringLiteral("1");
}

void TSyntAnalyzer::Change()
{
    if (OnChange)
        OnChange(this);
    Modified();
}

// ---- collections and lines ----

void TSyntAnalyzer::SetFormats(TStylesCollection* Value)
{
    // Null and the lexer's own collection are ignored. The content is assigned into the collection
    // owned here and the pointer is not kept, so the caller goes on owning its argument; the other
    // collection setters work alike.
    if (Value && Value != FFormats.get()) {
        StopClientsFinishing();
        FFormats->Assign(Value);
    }
}

void TSyntAnalyzer::SetTokenRules(TTokenRuleCollection* Value)
{
    if (!Value || Value == FTokenRules.get())
        return;
    // The order matters: passes are cancelled while the old rules still stand, the rules are
    // replaced, and only then are the documents cleared and scheduled to be read with the new
    // ones. Within Assign the clearing does nothing, as FCoping is set, and is made up for at its
    // end.
    StopClientsFinishing();
    FTokenRules->Assign(Value);
    ClearClientContents();
}

void TSyntAnalyzer::SetBlockRules(TBlockRuleCollection* Value)
{
    if (!Value || Value == FBlockRules.get())
        return;
    StopClientsFinishing();
    FBlockRules->Assign(Value);
    ClearClientContents();
}

void TSyntAnalyzer::SetCodeTemplates(TCodeTemplates* Value)
{
    if (!Value || Value == FCodeTemplates.get())
        return;
    FCodeTemplates->Assign(Value);
    ClearClientContents();
}

void TSyntAnalyzer::SetSubAnalyzers(TSubAnalyzerRules* Value)
{
    if (!Value || Value == FSubAnalyzers.get())
        return;
    StopClientsFinishing();
    FSubAnalyzers->Assign(Value);
    ClearClientContents();
}

void TSyntAnalyzer::SetSampleText(TStringList* Value)
{
    if (Value && Value != FSampleText.get())
        FSampleText->Assign(Value);
}

void TSyntAnalyzer::SetTokenTypeNames(TStringList* Value)
{
    if (Value && Value != FTokenTypeNames.get())
        FTokenTypeNames->Assign(Value);
}

void TSyntAnalyzer::SetNotes(TStringList* Value)
{
    if (Value && Value != FNotes.get())
        FNotes->Assign(Value);
}

void TSyntAnalyzer::SetGramma(TGrammaAnalyzer* Value)
{
    if (!Value || Value == FGrammaParser.get())
        return;
    FGrammaParser->Assign(Value);
    CompileGramma();
}

// The grammar is compiled against the token type names first; the block rules then look up their
// grammar rule again, since a reference into the previous compilation would be out of date. It has
// to run after a change of names, grammar or the whole set of block rules.
void TSyntAnalyzer::CompileGramma()
{
    FGrammaParser->CompileGramma(FTokenTypeNames->Strings());
    for (int i = 0; i < FBlockRules->Count(); ++i)
        FBlockRules->Items(i)->ResolveGrammaRule();
}

// ---- special styles ----

QString TSyntAnalyzer::StyleNameOf(const QPointer<TSyntaxFormat>& Style, const QString& LoadingName) const
{
    // During loading the style may not be linked yet, so the name read is returned. Afterwards the
    // name comes from the style itself, which keeps it right after a rename, and is empty when no
    // style is set.
    if (IsLoading())
        return LoadingName;
    return Style ? Style->DisplayName() : QString();
}

// The five special styles share one rule: a new style redraws every document.
void TSyntAnalyzer::SetSpecialStyle(QPointer<TSyntaxFormat>& field, TSyntaxFormat* value)
{
    if (field == value)
        return;
    field = value;
    UpdateClients();
    Change();
}

// While loading the styles may not exist yet: the name waits for Loaded. Otherwise the style
// is looked up (none when the name is unknown) and kept without redrawing the documents.
void TSyntAnalyzer::SetSpecialStyleName(QPointer<TSyntaxFormat>& field, QString& loadingName, const QString& value)
{
    if (IsLoading()) {
        loadingName = value;
        return;
    }
    field = FFormats->ItemByName(value);
    Modified();
}

void TSyntAnalyzer::SetMarkedBlock(TSyntaxFormat* Value) { SetSpecialStyle(FMarkedBlock, Value); }
void TSyntAnalyzer::SetSearchMatch(TSyntaxFormat* Value) { SetSpecialStyle(FSearchMatch, Value); }
void TSyntAnalyzer::SetCurrentLine(TSyntaxFormat* Value) { SetSpecialStyle(FCurrentLine, Value); }
void TSyntAnalyzer::SetDefStyle(TSyntaxFormat* Value) { SetSpecialStyle(FDefStyle, Value); }
void TSyntAnalyzer::SetCollapseStyle(TSyntaxFormat* Value) { SetSpecialStyle(FCollapseStyle, Value); }

// The selection style alone goes through its writer: its notices redraw the documents.
void TSyntAnalyzer::SetMarkedBlockStyle(const QString& Value)
{
    if (IsLoading())
        FMarkedBlockName = Value;
    else
        SetMarkedBlock(FFormats->ItemByName(Value));
}

void TSyntAnalyzer::SetSearchMatchStyle(const QString& Value)
{
    SetSpecialStyleName(FSearchMatch, FSearchMatchName, Value);
}

void TSyntAnalyzer::SetCurrentLineStyle(const QString& Value)
{
    SetSpecialStyleName(FCurrentLine, FCurrentLineName, Value);
}

void TSyntAnalyzer::SetDefaultStyleName(const QString& Value) { SetSpecialStyleName(FDefStyle, FDefStyleName, Value); }

void TSyntAnalyzer::SetCollapseStyleName(const QString& Value)
{
    SetSpecialStyleName(FCollapseStyle, FCollapseStyleName, Value);
}

// ---- properties with side effects ----

void TSyntAnalyzer::SetSkipSpaces(bool Value)
{
    // An unchanged value returns here, which spares the documents a full new analysis.
    if (FSkipSpaces == Value)
        return;
    FSkipSpaces = Value;
    ClearClientContents();
    Modified();
}

void TSyntAnalyzer::SetParseEndOfLine(bool Value)
{
    if (FParseEndOfLine == Value)
        return;
    FParseEndOfLine = Value;
    ClearClientContents();
    Modified();
}

void TSyntAnalyzer::SetAlwaysSyncBlockAnal(bool Value)
{
    if (FAlwaysSyncBlockAnal != Value)
        Modified();
    FAlwaysSyncBlockAnal = Value;
    // Documents are cleared only when the option is turned on while the cached separate-block
    // answer is 1, because their analysis may rest on that answer.
    if (Value && FSeparateBlocks == 1) {
        ResetSeparateBlocks();
        ClearClientContents();
    }
}

void TSyntAnalyzer::SetCharset(TFontCharset Value)
{
    if (FCharset == Value)
        return;
    FCharset = Value;
    // The character set is turned into a code page once and handed to the expression of each token
    // rule, so rules already present follow the change too.
    const uint codePage = uint(CharsetToCodePage(Value.Value()));
    for (int i = 0; i < FTokenRules->Count(); ++i)
        FTokenRules->Items(i)->RegExpr()->SetCodePage(codePage);
    Change();
}

// ---- change handlers ----

void TSyntAnalyzer::FormatsChanged(TSyntCollectionItem* Item)
{
    ClearClientContents();
    // Only a change without an item can have taken styles out unnamed, so the search through all
    // rules is skipped when a single item is reported.
    if (!Item)
        ClearStaleStyleRefs();
    Change();
}

void TSyntAnalyzer::ClearStaleStyleRefs()
{
    // Freed styles have left every reference already; a style taken out of the
    // collection without being freed is cleared here.
    const auto stale = [this](const QPointer<TSyntaxFormat>& s) { return s && !FFormats->ValidItem(s); };
    for (QPointer<TSyntaxFormat>* special : {&FMarkedBlock, &FCurrentLine, &FDefStyle, &FSearchMatch, &FCollapseStyle})
        if (stale(*special))
            *special = nullptr;
    for (int i = 0; i < FBlockRules->Count(); ++i) {
        // The fields are written directly, not through setters, so this clean-up raises no further
        // change notice from inside FormatsChanged.
        TTagBlockCondition* rule = FBlockRules->Items(i);
        if (stale(rule->FFormat))
            rule->FFormat = nullptr;
        if (stale(rule->FTreeItemStyleObj))
            rule->FTreeItemStyleObj = nullptr;
        if (stale(rule->FTreeGroupStyleObj))
            rule->FTreeGroupStyleObj = nullptr;
    }
    for (int i = 0; i < FTokenRules->Count(); ++i)
        if (stale(FTokenRules->Items(i)->FFormat))
            FTokenRules->Items(i)->FFormat = nullptr;
    for (int i = 0; i < FSubAnalyzers->Count(); ++i)
        if (stale(FSubAnalyzers->Items(i)->FFormat))
            FSubAnalyzers->Items(i)->FFormat = nullptr;
}

void TSyntAnalyzer::BlocksChanged(TSyntCollectionItem* Item)
{
    // Whatever was derived from the old block rules is dropped before ClearClientContents, since
    // that schedules a new analysis, which must not start from old answers.
    ResetBlockGates();
    // Block rules decide the separate-block answer as much as token rules do.
    ResetSeparateBlocks();
    ClearClientContents();
    if (!Item)
        ClearStaleBlockRefs();
    Change();
}

void TSyntAnalyzer::ClearStaleBlockRefs()
{
    const auto stale = [this](const QPointer<TSyntCollectionItem>& b) {
        return b && !FBlockRules->ValidItem(b.data());
    };
    for (int i = 0; i < FBlockRules->Count(); ++i) {
        TTagBlockCondition* rule = FBlockRules->Items(i);
        if (stale(rule->FBlock))
            rule->FBlock = nullptr;
        if (stale(rule->FBlockEndCond))
            rule->SetBlockEndCond(nullptr);
    }
    for (int i = 0; i < FTokenRules->Count(); ++i)
        if (stale(FTokenRules->Items(i)->FBlock))
            FTokenRules->Items(i)->FBlock = nullptr;
    for (int i = 0; i < FSubAnalyzers->Count(); ++i)
        if (stale(FSubAnalyzers->Items(i)->FBlock))
            FSubAnalyzers->Items(i)->FBlock = nullptr;
}

void TSyntAnalyzer::TokenRulesChanged()
{
    TokenRuleMatchingChanged();
    ResetSeparateBlocks();
    ClearClientContents();
    Change();
}

void TSyntAnalyzer::SubLexerRulesChanged()
{
    ResetSeparateBlocks();
    ClearClientContents();
    Change();
}

// ---- clients and masters ----

void TSyntAnalyzer::RegisterClient(TLexerClient* Client)
{
    // A client is listed at most once, so a notice reaches it once per round and UnregisterClient
    // need remove only one entry.
    if (Client && !FClientList.contains(Client))
        FClientList.append(Client);
}

void TSyntAnalyzer::UnregisterClient(TLexerClient* Client) { FClientList.removeOne(Client); }

void TSyntAnalyzer::ClearClientContents()
{
    // Ends the recursion when lexers embed each other: if A and B do, A clears its clients and
    // calls B, B clears its own and calls A, and A returns here. It also keeps the setters that
    // Assign calls from clearing documents once per property.
    if (FCoping)
        return;
    FCoping = true;
    try {
        // A client may leave while another is cleared: each is asked only while listed.
        const QList<TLexerClient*> clients = FClientList;
        for (TLexerClient* client : clients)
            if (FClientList.contains(client)) {
                // Clear has to come first: IdleAppend does nothing for an analysis that still
                // counts as finished.
                client->Clear();
                client->IdleAppend();
            }
        for (TSyntAnalyzer* master : Masters())
            master->ClearClientContents();
    } catch (...) {
        // Without this reset on failure, later clear and redraw notices of this lexer would be
        // swallowed at the guard.
        FCoping = false;
        throw;
    }
    FCoping = false;
    // Called after the flag is released, because UpdateClients tests the same flag and would
    // return at once.
    UpdateClients();
}

void TSyntAnalyzer::UpdateClients()
{
    if (FCoping)
        return;
    FCoping = true;
    try {
        // Walks a copy, since a client may unregister itself or another while handling
        // FormatChanged; the contains test skips those that left.
        const QList<TLexerClient*> clients = FClientList;
        for (TLexerClient* client : clients)
            if (FClientList.contains(client))
                client->FormatChanged();
        for (TSyntAnalyzer* master : Masters())
            master->UpdateClients();
    } catch (...) {
        FCoping = false;
        throw;
    }
    FCoping = false;
}

// Collects this lexer and, depth first, those that embed it directly or through others, each once.
// With C embedded in A and B, and both of those in D, the result is C, A, D, B: D is already in
// Seen when B reaches it. Seen also ends loops.
void TSyntAnalyzer::CollectMasters(QList<TSyntAnalyzer*>& Result, QSet<const TSyntAnalyzer*>& Seen)
{
    if (Seen.contains(this))
        return;
    Seen.insert(this);
    Result.append(this);
    for (TSyntAnalyzer* master : Masters())
        master->CollectMasters(Result, Seen);
}

void TSyntAnalyzer::StopClientsFinishing()
{
    // Uses a Seen set of its own rather than FCoping, so passes can be cancelled even while Assign
    // has the other notices muted. Documents of embedding lexers are included because their
    // regions use this lexer's rules. The client lists are walked directly, so StopFinishing must
    // not register or unregister clients.
    QList<TSyntAnalyzer*> lexers;
    QSet<const TSyntAnalyzer*> seen;
    CollectMasters(lexers, seen);
    for (TSyntAnalyzer* lexer : lexers)
        for (TLexerClient* client : lexer->FClientList)
            client->StopFinishing();
}

void TSyntAnalyzer::AddMasterLexer(TSyntAnalyzer* SyntAnal)
{
    if (!SyntAnal || SyntAnal == this)
        return;
    for (const QPointer<QObject>& m : FMasters)
        if (m.data() == SyntAnal)
            return;
    FMasters.append(SyntAnal);
    FreeNotification(SyntAnal);
}

void TSyntAnalyzer::RemoveMasterLexer(TSyntAnalyzer* SyntAnal)
{
    // Entries whose lexer has been destroyed read as null and are swept out in the same pass.
    FMasters.removeIf([SyntAnal](const QPointer<QObject>& m) { return !m || m.data() == SyntAnal; });
}

QList<TSyntAnalyzer*> TSyntAnalyzer::Masters() const
{
    QList<TSyntAnalyzer*> result;
    // The cast needs no check, because AddMasterLexer puts nothing but lexers into FMasters. The
    // result is a separate list, so callers may walk it while masters come and go.
    for (const QPointer<QObject>& m : FMasters)
        if (m)
            result.append(static_cast<TSyntAnalyzer*>(m.data()));
    return result;
}

void TSyntAnalyzer::Notification(QObject* AComponent, TOperation Operation)
{
    TLoadableComponent::Notification(AComponent, Operation);
    // Nothing is cleaned up for other operations, for the lexer's own removal or during its
    // destruction, when its collections and clients are being taken down anyway.
    if (Operation != opRemove || AComponent == this || ComponentState().testFlag(csDestroying))
        return;
    // The component is compared by address only and never used as a lexer, since it may already be
    // partly destroyed.
    FMasters.removeIf([AComponent](const QPointer<QObject>& m) { return !m || m.data() == AComponent; });
    bool usedIt = false;
    // The loop does not stop at the first match: several rules may embed the same lexer, and the
    // documents are then cleared once for all of them.
    for (int i = 0; i < FSubAnalyzers->Count(); ++i) {
        TSubAnalyzerRule* rule = FSubAnalyzers->Items(i);
        if (rule->FSyntAnalyzer.data() == AComponent) {
            rule->FSyntAnalyzer = nullptr;
            usedIt = true;
        }
    }
    // Tokens of its regions name rules of the lexer that is gone: the documents are
    // analysed anew rather than painted from freed rules.
    if (usedIt) {
        ResetSeparateBlocks();
        ClearClientContents();
    }
}

// ---- dialogs ----

bool TSyntAnalyzer::Customize() { return ExecuteCustomSyntDlg(this); }

bool TSyntAnalyzer::CustomizeLexer() { return ExecuteSyntLexerDlg(this); }

// ---- copying and loading ----

void TSyntAnalyzer::Assign(const TPersistent* Source)
{
    const auto* src = qobject_cast<const TSyntAnalyzer*>(Source);
    if (!src) {
        TLoadableComponent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    // The collections are about to be replaced: no finishing pass may still read them.
    StopClientsFinishing();
    // Mutes the clearing and redrawing that the setters below would each set off; the documents
    // are handled once after the copy.
    FCoping = true;
    try {
        // Written directly, so SetCharset does not walk token rules that are about to be replaced.
        FCharset = src->FCharset;
        FAlwaysSyncBlockAnal = src->FAlwaysSyncBlockAnal;
        SetExtentions(src->FExtentions);
        SetLexerName(src->FLexerName);
        SetSkipSpaces(src->FSkipSpaces);
        SetSampleText(src->FSampleText.get());
        SetFullRefreshSize(src->FFullRefreshSize);
        SetFormats(src->FFormats.get());
        // Special styles are copied by name, not by pointer, and looked up in this lexer's own
        // styles. That is why SetFormats comes before them; a pointer would lead into the source's
        // collection.
        SetMarkedBlockStyle(src->MarkedBlockStyle());
        SetSearchMatchStyle(src->SearchMatchStyle());
        SetCurrentLineStyle(src->CurrentLineStyle());
        SetDefaultStyleName(src->DefaultStyleName());
        SetCollapseStyleName(src->CollapseStyleName());
        // Token and sub-lexer rules refer to styles and block rules, so both of those collections
        // are filled before them.
        SetBlockRules(src->FBlockRules.get());
        SetTokenRules(src->FTokenRules.get());
        SetCodeTemplates(src->FCodeTemplates.get());
        SetSubAnalyzers(src->FSubAnalyzers.get());
        SetTokenTypeNames(src->FTokenTypeNames.get());
        SetNotes(src->FNotes.get());
        SetInternal(src->FInternal);
        // Comes after the block rules and token names, as it compiles the grammar with those names
        // and links the block rules to the result.
        SetGramma(src->FGrammaParser.get());
        SetRestartFromLineStart(src->FRestartFromLineStart);
        SetParseEndOfLine(src->FParseEndOfLine);
        SetLineComment(src->FLineComment);
        SetIdleAppendDelayInit(src->FIdleAppendDelayInit);
        SetIdleAppendDelay(src->FIdleAppendDelay);
        // Block rules that name later block rules found nothing while the collection
        // was being filled.
        const int count = std::min(FBlockRules->Count(), src->FBlockRules->Count());
        // If rule 0 names rule 3 as its end, rule 3 did not exist when rule 0 was copied; with all
        // rules in place the names are set again and can be found. The smaller count keeps both
        // indexes in range.
        for (int i = 0; i < count; ++i) {
            FBlockRules->Items(i)->SetBlockEnd(src->FBlockRules->Items(i)->BlockEnd());
            FBlockRules->Items(i)->SetBlockName(src->FBlockRules->Items(i)->BlockName());
        }
    } catch (...) {
        // Some properties may already hold the new values, so the documents are cleared rather
        // than left with results of the old rules, and the error goes on to the caller.
        FCoping = false;
        ClearClientContents();
        throw;
    }
    // Released before the calls below, which would otherwise return at their guard and leave the
    // documents with results of the old rules.
    FCoping = false;
    ResetSeparateBlocks();
    ClearClientContents();
    UpdateClients();
    for (TLexerClient* client : QList<TLexerClient*>(FClientList))
        if (FClientList.contains(client))
            client->IdleAppend();
    Modified();
}

void TSyntAnalyzer::Loaded()
{
    // The base call comes first because SetMarkedBlockStyle would only store the name again if
    // IsLoading still held. An empty name leaves the style as it stands, such as the marked style
    // made by the constructor.
    TLoadableComponent::Loaded();
    if (!FMarkedBlockName.isEmpty())
        SetMarkedBlockStyle(FMarkedBlockName);
    if (!FSearchMatchName.isEmpty())
        FSearchMatch = FFormats->ItemByName(FSearchMatchName);
    if (!FCurrentLineName.isEmpty())
        FCurrentLine = FFormats->ItemByName(FCurrentLineName);
    if (!FCollapseStyleName.isEmpty())
        FCollapseStyle = FFormats->ItemByName(FCollapseStyleName);
    if (!FDefStyleName.isEmpty())
        FDefStyle = FFormats->ItemByName(FDefStyleName);
    // The names have served their purpose: StyleNameOf reads them only during loading, and a later
    // Loaded must not bring back an old choice.
    FMarkedBlockName.clear();
    FSearchMatchName.clear();
    FCurrentLineName.clear();
    FCollapseStyleName.clear();
    FDefStyleName.clear();
    FFormats->Loaded();
    FBlockRules->Loaded();
    FTokenRules->Loaded();
    FSubAnalyzers->Loaded();
    // Runs after the collections have finished loading, so the grammar is compiled with the names
    // read and the block rules can be linked to it.
    CompileGramma();
    ResetSeparateBlocks();
}

void TSyntAnalyzer::LoadFromStream(QIODevice& Stream)
{
    RegisterLexerClasses();
    // The file is read into a lexer of its own (beside this one, so that sub-lexers named
    // in the file are found); this one takes it over only when the whole read succeeded.
    TSyntAnalyzer fresh(Owner());
    // The base reader is named explicitly; a plain LoadFromStream would come back to this method,
    // which would make another lexer and never end.
    fresh.TLoadableComponent::LoadFromStream(Stream);
    Assign(&fresh);
}

// ---- TLibSyntAnalyzer ----

namespace {

// A lexer created for a library is owned by the library's owner, not by the library, which becomes
// its parent through SetParentComponent. Other owners, null included, pass through unchanged.
QObject* LexerOwner(QObject* owner)
{
    if (auto* library = qobject_cast<TSyntaxManager*>(owner))
        return library->Owner();
    return owner;
}

}  // namespace

TLibSyntAnalyzer::TLibSyntAnalyzer(QObject* AOwner) : TSyntAnalyzer(LexerOwner(AOwner)) {}

TLibSyntAnalyzer::~TLibSyntAnalyzer()
{
    // Null when the lexer belongs to no library or the library was destroyed first, so there is
    // nothing to leave.
    if (FParent)
        FParent->RemoveLexer(this);
}

void TLibSyntAnalyzer::SetParentComponent(QObject* Value)
{
    if (Value == FParent.data())
        return;
    // A null parent that arrives while the lexer loads itself is ignored, so reading a file into a
    // lexer does not take it out of its library.
    if (!Value && IsLoadingItself())
        return;
    if (FParent)
        FParent->RemoveLexer(this);
    // Something other than a library casts to null: the lexer has then left its old library and
    // joins none.
    FParent = qobject_cast<TSyntaxManager*>(Value);
    if (FParent)
        FParent->AddLexer(this);
}

TSyntaxManager* TLibSyntAnalyzer::Parent() const { return FParent; }

QObject* TLibSyntAnalyzer::GetParentComponent() const { return FParent; }

void TLibSyntAnalyzer::Modified()
{
    // Changes made while csLoading is set do not mark the library as modified.
    if (FParent && !ComponentState().testFlag(csLoading))
        FParent->SetModified(true);
}

void TLibSyntAnalyzer::LoadFromStream(QIODevice& Stream)
{
    try {
        TSyntAnalyzer::LoadFromStream(Stream);
    } catch (const std::exception& e) {
        // Standard exceptions end here as a message, so the caller cannot tell from the call that
        // loading failed; other exception types pass through. A failure during the read leaves the
        // rules as they were, and the name shown is the one this lexer has now.
        App().ShowMessageError(QStringLiteral("Error occurs during loading lexer \"%1\". Error:\r\n%2")
                                   .arg(LexerName(), ExceptionMessage(e)),
                               QStringLiteral("Lexer loading error"));
    }
}
