/*
 * Keeps one entry per listed QObject, holding the interfaces found on it when it was added, and
 * passes text and analysis notices to those entries. Every notice goes through ForEach, which
 * takes the clients from Snapshot and looks each one up with Find again just before its visit. An
 * entry leaves through Remove, called directly or by the client's destroyed signal, or through
 * Clear; both cut the signal connection as well.
 */
#include "engine/ecClientList.h"

#include <QObject>

TSyntClientList::~TSyntClientList() { Clear(); }

bool TSyntClientList::Add(QObject* Client)
{
    if (!Client || Find(Client))
        return false;
    // The casts run once here, so a notice only reads a pointer. An interface the object lacks
    // stays null, which is why the notices test before they call.
    TEntry entry;
    entry.Object = Client;
    entry.Text = dynamic_cast<IecTextClient*>(Client);
    entry.Synt = dynamic_cast<IecSyntClient*>(Client);
    entry.Memo = dynamic_cast<IecSyntMemoClient*>(Client);
    entry.PlugIn = dynamic_cast<IecSyntMemoPlugIn*>(Client);
    entry.Formatter = dynamic_cast<IecExternalFormatter*>(Client);
    // The list outlives none of its connections: the destructor cuts them all.
    entry.Gone = QObject::connect(Client, &QObject::destroyed, [this, Client] { Remove(Client); });
    FEntries.push_back(entry);
    return true;
}

// Compares addresses only and leaves the client itself alone, because a call from the destroyed
// signal comes when the derived parts of the client are already gone.
bool TSyntClientList::Remove(const QObject* Client)
{
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
        if (it->Object == Client) {
            // The connection's lambda holds this list's address; left connected, it would still
            // run when the client dies, even after the list is gone.
            QObject::disconnect(it->Gone);
            FEntries.erase(it);
            return true;
        }
    return false;
}

void TSyntClientList::Clear()
{
    for (const TEntry& entry : FEntries)
        QObject::disconnect(entry.Gone);
    FEntries.clear();
}

const TSyntClientList::TEntry* TSyntClientList::Find(const QObject* Client) const
{
    for (const TEntry& entry : FEntries)
        if (entry.Object == Client)
            return &entry;
    return nullptr;
}

int TSyntClientList::IndexOf(const QObject* Client) const
{
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Object == Client)
            return int(i);
    return -1;
}

std::vector<QObject*> TSyntClientList::Snapshot() const
{
    std::vector<QObject*> result;
    result.reserve(FEntries.size());
    for (const TEntry& entry : FEntries)
        result.push_back(entry.Object);
    return result;
}

void TSyntClientList::ForEach(const std::function<bool(const TEntry&)>& Visit, bool Reverse) const
{
    const std::vector<QObject*> clients = Snapshot();
    auto step = [&](QObject* client) {
        // The snapshot may hold the address of a deleted client, so it is only compared here, not
        // followed. With A, B and C listed, if A's visit removes B, B is skipped and C is still
        // told. A client added during the walk is not in the snapshot and waits for the next
        // notice.
        const TEntry* found = Find(client);
        if (!found)
            return true;
        // A copy: the visit may change the list under the entry.
        const TEntry entry = *found;
        return Visit(entry);
    };
    if (Reverse) {
        for (auto it = clients.rbegin(); it != clients.rend(); ++it)
            if (!step(*it))
                return;
    } else {
        for (QObject* client : clients)
            if (!step(client))
                return;
    }
}

void TSyntClientList::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) const
{
    ForEach(
        [&](const TEntry& e) {
            if (IecTextClient* text = e.Text)
                text->TextChanged(Sender, Pos, Count, LineChange);
            return true;
        },
        true);
}

void TSyntClientList::FormatChanged() const
{
    ForEach([](const TEntry& e) {
        if (IecSyntClient* synt = e.Synt)
            synt->FormatChanged();
        return true;
    });
}

void TSyntClientList::Finished() const
{
    ForEach([](const TEntry& e) {
        if (IecSyntClient* synt = e.Synt)
            synt->Finished();
        return true;
    });
}

void TSyntClientList::AnalysisFailed(const QString& Message) const
{
    ForEach([&](const TEntry& e) {
        if (IecSyntClient* synt = e.Synt)
            synt->AnalysisFailed(Message);
        return true;
    });
}
