#pragma once
// The saved set of open documents: rows of tx_last in a settings or project file, one per
// document with the tab set it was in (place 0 first, 1 second).

#include <QList>
#include <QString>

class TLumDatabase;

struct SavedDocument {
    QString name;
    int place = 0;
    bool operator==(const SavedDocument&) const = default;
};

namespace SavedSet {

// Replaces the whole set in one transaction: either every row is written or the earlier
// set stays. Rows go in the order given; ftp:// names lose their password. Raises the
// engine's error (a locked or read-only file) after rolling back.
void Write(TLumDatabase& db, const QList<SavedDocument>& documents);

// The rows newest first, as they are to be reopened. A table from before the place column
// puts every document into the first tab set; a place that is no number is 0. Names that
// are neither absolute paths nor URLs (an untitled document's "Bez nazwy 3") name no file
// and are left out: they would otherwise resolve against whatever folder is current.
QList<SavedDocument> Read(TLumDatabase& db);

// Whether a name can be reopened at all: an absolute path or a URL ("scheme://").
bool Reopenable(const QString& name);

}  // namespace SavedSet
