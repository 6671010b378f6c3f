#pragma once
// The objects a text source or an editor control tells about changes, in the order they
// were listed. Each is listed once; the interfaces it supports are looked up when it is
// listed, so an object is listed only once it is fully constructed. An object destroyed
// while listed leaves the list by itself.
//
// Telling clients: a client may leave, or take another one out, while it is told; the
// walks below go over a snapshot and skip whoever is no longer listed when its turn comes.

#include "engine/ecSyntAnal_clients.h"

#include <QMetaObject>
#include <functional>
#include <vector>

class QObject;

class TSyntClientList {
public:
    struct TEntry {
        QObject* Object = nullptr;
        IecTextClient* Text = nullptr;
        IecSyntClient* Synt = nullptr;
        IecSyntMemoClient* Memo = nullptr;
        IecSyntMemoPlugIn* PlugIn = nullptr;
        IecExternalFormatter* Formatter = nullptr;
        QMetaObject::Connection Gone;
    };

    TSyntClientList() = default;
    ~TSyntClientList();
    TSyntClientList(const TSyntClientList&) = delete;
    TSyntClientList& operator=(const TSyntClientList&) = delete;

    // False for none and for an object already listed.
    bool Add(QObject* Client);
    // False when it was not listed.
    bool Remove(const QObject* Client);
    void Clear();

    int Count() const { return int(FEntries.size()); }
    QObject* Items(int Index) const { return FEntries.at(size_t(Index)).Object; }
    const TEntry* Find(const QObject* Client) const;
    int IndexOf(const QObject* Client) const;

    // Text change: from the last listed to the first, so a client listed later (a popup,
    // a plug-in) sees the change before the ones it builds on.
    void TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange) const;
    // Analysis notices: in list order.
    void FormatChanged() const;
    void Finished() const;
    void AnalysisFailed(const QString& Message) const;

    // Each listed entry in list order (Reverse: last first), as long as Visit answers true.
    void ForEach(const std::function<bool(const TEntry&)>& Visit, bool Reverse = false) const;
    // The entries as listed, for a reader that tells nobody anything while it reads (an
    // editor gathers its formatters for every line it paints).
    const std::vector<TEntry>& Entries() const { return FEntries; }

private:
    std::vector<QObject*> Snapshot() const;

    std::vector<TEntry> FEntries;
};
