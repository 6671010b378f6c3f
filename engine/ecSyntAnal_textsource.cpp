/*
 * Keeps one text store with at most one analysis of it and relays what happens to either. An edit
 * reaches TextChanged through the store's callback; notices of the analysis arrive as calls on
 * this object and go to the client list. Exchanging the lexer replaces the analysis as a whole,
 * and a lexer's removal drops it.
 */
#include "engine/ecSyntAnal_textsource.h"

#include "engine/ecMemoStrings.h"

TSyntTextSource::TSyntTextSource(QObject* AOwner) : TComponent(AOwner), FLines(std::make_unique<TSyntMemoStrings>())
{
    FLines->OnChange = [this](TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) {
        TextChanged(Sender, Pos, Count, LineChange);
    };
}

TSyntTextSource::~TSyntTextSource()
{
    Destroying();
    FClients.Clear();
    // The callback captures this object, so it is taken off before the members go.
    FLines->OnChange = nullptr;
    FSyntRanges.reset();
}

// ---- clients ----

void TSyntTextSource::AddClient(QObject* Item) { FClients.Add(Item); }

void TSyntTextSource::RemoveClient(QObject* Client) { FClients.Remove(Client); }

// ---- text ----

void TSyntTextSource::SetLines(const TSyntMemoStrings& Value)
{
    if (&Value != FLines.get())
        FLines->Assign(Value);
}

int TSyntTextSource::CaretPosToStrPos(TCaretPos P) const { return FLines->CaretToStr(P); }

TCaretPos TSyntTextSource::StrPosToCaretPos(int Pos) const { return FLines->StrToCaret(Pos); }

int TSyntTextSource::LineLength(int Index) const { return FLines->LineLength(Index); }

void TSyntTextSource::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    if (FSyntRanges) {
        const int line = Pos >= 0 ? FLines->StrToCaret(Pos).Y : 0;
        FSyntRanges->TextChanged(Pos, Count, line, LineChange);
    }
    FClients.TextChanged(Sender, Pos, Count, LineChange);
}

// ---- analysis ----

void TSyntTextSource::SetSyntaxAnalyzer(TSyntAnalyzer* Value)
{
    if (Value && Value == SyntaxAnalyzer())
        return;
    if (!Value && !FSyntRanges)
        return;
    if (TSyntAnalyzer* old = SyntaxAnalyzer())
        RemoveFreeNotification(old);
    FSyntRanges.reset();
    FLexer = nullptr;
    if (Value) {
        FSyntRanges = std::make_unique<TClientSyntAnalyzer>(Value, [this] { return FLines.get(); }, this);
        FLexer = Value;
        FreeNotification(Value);
    }
    // The new analysis is already in place here, so it gets this notice too.
    TextChanged(FLines.get(), -1, 0, 0);
    // Without an analysis nothing else would report an end, so the clients are told at once.
    if (FSyntRanges)
        FSyntRanges->IdleAppend();
    else
        Finished();
}

void TSyntTextSource::FormatChanged() { FClients.FormatChanged(); }

void TSyntTextSource::Finished() { FClients.Finished(); }

void TSyntTextSource::AnalysisFailed(const QString& Message) { FClients.AnalysisFailed(Message); }

void TSyntTextSource::Notification(QObject* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent || AComponent != FLexer)
        return;
    // SyntaxAnalyzer() asks the analysis for its lexer, so from here on it returns null.
    FSyntRanges.reset();
    FLexer = nullptr;
    if (!ComponentState().testFlag(csDestroying))
        TextChanged(FLines.get(), 0, 0, 0);
}
