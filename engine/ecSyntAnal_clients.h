#pragma once
// The interfaces through which a document's text, its analysis and the editor controls
// tell each other about changes. Implementers are plain objects (editor controls, the
// text source, the tree view); nothing here counts references or frees anything. A holder
// that must survive its client being destroyed first keeps a TClientRef, which turns null
// at the client's destruction. Also the lexer's side of an analysis: the document as a
// lexer's token and block steps see it (TLexerClient) and the text ranges they open.

#include "engine/ecLists.h"

#include <QString>
#include <QtCore/qnamespace.h>
#include <QtGlobal>
#include <memory>

class TSyntMemoStrings;
class TStyleEntries;
class TSyntAnalyzer;
class TSyntToken;
class TRuleCollectionItem;
class TTagBlockCondition;
class TTokenList;
struct TNewestShare;

// The common base: a token whose weak references TClientRef holds.
class IecClientBase {
public:
    IecClientBase() = default;
    // A copy is another object: it gets its own token.
    IecClientBase(const IecClientBase&) {}
    IecClientBase& operator=(const IecClientBase&) { return *this; }

protected:
    virtual ~IecClientBase() = default;

private:
    template <class T>
    friend class TClientRef;
    std::shared_ptr<const bool> FAlive = std::make_shared<const bool>(true);
};

// A reference to a client the holder does not own: null once the client is destroyed.
template <class T>
class TClientRef {
public:
    TClientRef() = default;
    TClientRef(T* Client) { Set(Client); }
    void Set(T* Client)
    {
        FClient = Client;
        FAlive = Client ? std::weak_ptr<const bool>(static_cast<const IecClientBase*>(Client)->FAlive)
                        : std::weak_ptr<const bool>();
    }
    TClientRef& operator=(T* Client)
    {
        Set(Client);
        return *this;
    }
    T* Get() const { return FAlive.expired() ? nullptr : FClient; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* FClient = nullptr;
    std::weak_ptr<const bool> FAlive;
};

// Told that the text changed.
class IecTextClient : public virtual IecClientBase {
public:
    // Sender: the text store that changed. Pos: offset of the change, -1 when the whole
    // text was replaced. Count: characters inserted (positive) or deleted (negative).
    // LineChange: lines added (positive) or removed (negative).
    virtual void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) = 0;
};

// Told about an analysis: styles changed (repaint), or a pass reached the end of the text.
class IecSyntClient : public virtual IecClientBase {
public:
    virtual void FormatChanged() = 0;
    virtual void Finished() = 0;
    // A pass failed and no Finished follows it; Message says why (already reported to the
    // user). The results of the last finished pass still answer.
    virtual void AnalysisFailed(const QString& Message) { Q_UNUSED(Message) }
};

// What an editor control asks the clients registered with it.

class IecSyntMemoClient : public virtual IecClientBase {
public:
    // The caret moved; true ends the asking of further clients and repaints everything.
    virtual bool CaretPosChanged() = 0;
};

class IecSyntMemoPlugIn : public virtual IecClientBase {
public:
    // Shortcut: the 16-bit key value (virtual-key code with the shift, ctrl and alt bits).
    virtual bool KeyDownHook(quint16 ShortCut) = 0;
    virtual bool MouseDownHook(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) = 0;
    virtual void CursorHook(int X, int Y, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor) = 0;
};

class IecSyntMemoPlugIn2 : public virtual IecClientBase {
public:
    // The editor has scrolled.
    virtual void ScrolledNotice() = 0;
};

class IecExternalFormatter : public virtual IecClientBase {
public:
    // Appends the style entries covering Pos; returns the next position where they change,
    // or -1.
    virtual int GetStyleEntries(int Pos, TStyleEntries& Entries) = 0;
    // Brings the formatter's own analysis up to Pos.
    virtual void AnalyzeTo(int Pos) = 0;
};

class IecCommandHook : public virtual IecClientBase {
public:
    // Data: the command's argument (a caret position, a character or a string), or none.
    virtual void BeforeExecute(int Command, void* Data, bool& Handled) = 0;
    virtual void AfterExecute(int Command, void* Data, bool& Handled) = 0;
    virtual void QueryEnabled(int Command, void* Data, bool& Enabled) = 0;
};

// ---- the analysis as the lexer's steps see it ----

// One block opened by a range-start rule: token indexes of its first and last token (-1
// while open), of the token that names it and of the tokens the opening and closing
// matches ended at; sorted by the character position of its first token.
class TTextRange : public TSortedItem {
public:
    TTextRange(int AStartIdx, int AStartPos) : FStart(AStartIdx), FStartPos(AStartPos) {}

    int GetKey() const override { return FStartPos; }
    bool IsClosed() const { return FEnd != -1; }
    // Ancestors reached through Parent.
    int Level() const;
    bool IsParent(const TTextRange* Range) const;

    TTagBlockCondition* Rule() const { return FRule; }
    int StartIdx() const { return FStart; }
    int EndIdx() const { return FEnd; }
    int IdentIdx() const { return FIdent; }
    int StartPos() const { return FStartPos; }
    TTextRange* Parent() const { return FParent; }
    int CondIndex() const { return FCondIndex; }
    int EndCondIndex() const { return FEndCondIndex; }
    int Index() const { return FIndex; }

    TTagBlockCondition* FRule = nullptr;
    int FStart;
    int FEnd = -1;
    int FIdent = 0;
    int FStartPos;
    TTextRange* FParent = nullptr;
    int FCondIndex = 0;
    int FEndCondIndex = -1;
    int FIndex = -1;
};

// The analysis of one document that a lexer made for one of its clients. The parser
// results and the incremental analysis built on them derive from it: construction adds
// it to the lexer's client list, destruction takes it out. The lexer's token and block
// steps read and change tokens through it; the lexer's change notices reach every client
// through Clear, IdleAppend, FormatChanged and StopFinishing.
class TLexerClient {
public:
    explicit TLexerClient(TSyntAnalyzer* AOwner);
    virtual ~TLexerClient();
    TLexerClient(const TLexerClient&) = delete;
    TLexerClient& operator=(const TLexerClient&) = delete;

    // The lexer; none once the lexer was destroyed before its client.
    TSyntAnalyzer* Owner() const { return FOwner; }

    // --- what the token and block steps use
    // The document's current text store; none when the source is gone.
    virtual TSyntMemoStrings* TextSource() const = 0;
    virtual int TagCount() const = 0;
    virtual const TSyntToken& Tags(int Index) const = 0;
    // Rule enabling: Enabled, AlwaysEnabled when only global rules are wanted, the state
    // masks and the parent-block test.
    virtual bool IsEnabled(const TRuleCollectionItem* Rule, bool OnlyGlobal) const = 0;
    // The parser state when IsEnabled answers the rule's own test
    // (TRuleCollectionItem::EnabledInState in that state) for every rule that names no
    // parent block and is neither StrictParent nor NotParent, and for the others that
    // test and perhaps more; else none. The token step then settles the first kind once
    // per state instead of asking at every position (read there at every step: no
    // virtual call).
    const int* EnablingState() const { return FEnablingState; }
    // The list TagCount and Tags answer from, when they answer from one list as it is;
    // else none. The block steps read the newest tokens through it at every step (no
    // virtual call).
    const TTokenList* DirectTokens() const { return FDirectTokens; }
    // Where the block steps of one token share what they read of the newest tokens;
    // none when they read for themselves.
    TNewestShare* NewestShare() const { return FNewestShare; }
    // StatesRemove, then StatesAdd of a rule that matched. The steps call it only for
    // rules that remove or add a state: the token step would call it for nearly every
    // token to do nothing.
    virtual void ApplyStates(const TRuleCollectionItem* Rule) = 0;
    // The token at RefTag takes Rule (and its TokenType when that is 0 or more).
    virtual bool DetectTag(TTagBlockCondition* Rule, int RefTag) = 0;

    // --- a full analysis (with text ranges) answers these; the block step does nothing
    // for a client that is not one
    virtual bool IsFullAnalysis() const { return false; }
    // The number of tokens whose block rules have been applied.
    virtual void SetStartSepRangeAnal(int Value) { Q_UNUSED(Value) }
    virtual bool CloseRange(TTagBlockCondition* Cond, int RefTag) { Q_UNUSED(Cond) Q_UNUSED(RefTag) return false; }
    virtual bool CreateLineBreak(TTagBlockCondition* Rule, int RefTag) { Q_UNUSED(Rule) Q_UNUSED(RefTag) return false; }
    virtual void AddRange(std::unique_ptr<TTextRange> Range) { Q_UNUSED(Range) }

    // --- what the lexer's change notices call
    // Drops every result (tokens, ranges, regions).
    virtual void Clear() = 0;
    // Schedules the idle analysis.
    virtual void IdleAppend() = 0;
    // Tells the client interface, when there is one, that styles changed (repaint).
    virtual void FormatChanged() {}
    // Cancels a running finishing pass and returns only once it no longer reads the
    // lexer's rules and styles (joined, or its analysis lock taken and released). The
    // lexer calls it before any of its collections changes.
    virtual void StopFinishing() {}

protected:
    // By a client whose IsEnabled is the test above, with its state word; a subclass
    // that tests otherwise sets none.
    void SetEnablingState(const int* State) { FEnablingState = State; }
    // By a client whose TagCount and Tags are those of Tokens, which lives as long as it.
    void SetDirectTokens(const TTokenList* Tokens) { FDirectTokens = Tokens; }
    // By a client that opens the share around the block steps of each token (and closes
    // it after), which lives as long as it.
    void SetNewestShare(TNewestShare* Share) { FNewestShare = Share; }

private:
    friend class TSyntAnalyzer;
    TSyntAnalyzer* FOwner;
    const int* FEnablingState = nullptr;
    const TTokenList* FDirectTokens = nullptr;
    TNewestShare* FNewestShare = nullptr;
};
