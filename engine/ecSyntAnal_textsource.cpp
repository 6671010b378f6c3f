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
    for (const TClientEntry& entry : FClients)
        QObject::disconnect(entry.Gone);
    FClients.clear();
    FLines->OnChange = nullptr;
    FSyntRanges.reset();
}

// ---- clients ----

const TSyntTextSource::TClientEntry* TSyntTextSource::Find(const QObject* Client) const
{
    for (const TClientEntry& entry : FClients)
        if (entry.Object == Client)
            return &entry;
    return nullptr;
}

std::vector<QObject*> TSyntTextSource::Snapshot() const
{
    std::vector<QObject*> result;
    result.reserve(FClients.size());
    for (const TClientEntry& entry : FClients)
        result.push_back(entry.Object);
    return result;
}

void TSyntTextSource::AddClient(QObject* Item)
{
    if (!Item || Find(Item))
        return;
    TClientEntry entry{Item, dynamic_cast<IecTextClient*>(Item), dynamic_cast<IecSyntClient*>(Item), {}};
    entry.Gone = connect(Item, &QObject::destroyed, this, [this, Item] { RemoveClient(Item); });
    FClients.push_back(entry);
}

void TSyntTextSource::RemoveClient(QObject* Client)
{
    for (auto it = FClients.begin(); it != FClients.end(); ++it)
        if (it->Object == Client) {
            QObject::disconnect(it->Gone);
            FClients.erase(it);
            return;
        }
}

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
    // From the last to the first, each asked only while it is listed: a client may leave
    // (or take another one out) while it is told.
    const std::vector<QObject*> clients = Snapshot();
    for (auto it = clients.rbegin(); it != clients.rend(); ++it)
        if (const TClientEntry* entry = Find(*it); entry && entry->Text)
            entry->Text->TextChanged(Sender, Pos, Count, LineChange);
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
    TextChanged(FLines.get(), -1, 0, 0);
    if (FSyntRanges)
        FSyntRanges->IdleAppend();
    else
        Finished();
}

void TSyntTextSource::FormatChanged()
{
    const std::vector<QObject*> clients = Snapshot();
    for (QObject* client : clients)
        if (const TClientEntry* entry = Find(client); entry && entry->Synt)
            entry->Synt->FormatChanged();
}

void TSyntTextSource::Finished()
{
    const std::vector<QObject*> clients = Snapshot();
    for (QObject* client : clients)
        if (const TClientEntry* entry = Find(client); entry && entry->Synt)
            entry->Synt->Finished();
}

void TSyntTextSource::AnalysisFailed(const QString& Message)
{
    const std::vector<QObject*> clients = Snapshot();
    for (QObject* client : clients)
        if (const TClientEntry* entry = Find(client); entry && entry->Synt)
            entry->Synt->AnalysisFailed(Message);
}

void TSyntTextSource::Notification(QObject* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent || AComponent != FLexer)
        return;
    FSyntRanges.reset();
    FLexer = nullptr;
    if (!ComponentState().testFlag(csDestroying))
        TextChanged(FLines.get(), 0, 0, 0);
}
