#pragma once
// The recent files and recent projects, kept as rows of tx_mru in a settings file: each
// list (place 1 files, place 2 projects) holds a name once, newest on top, and is trimmed
// on every addition.

#include <QList>
#include <QString>

class TLumDatabase;

struct RecentEntry {
    QString name;
    int place = 0;
    bool operator==(const RecentEntry&) const = default;
};

namespace RecentFiles {

enum { Files = 1, Projects = 2 };

// Enters `name` on top of the list of `place`: an earlier row of exactly that name goes
// (names compare as the file system does, letter case included), an ftp:// name loses its
// password, and the list keeps its maxMru + 2 newest rows (at least one). Statement errors
// raise.
void Add(TLumDatabase& db, const QString& name, int place, int maxMru);

// Every row of both lists, newest first; rows of other places are left out.
QList<RecentEntry> Read(TLumDatabase& db);

// The caption of a menu item: "3.name", an ftp:// password masked, "&" shown as itself.
QString Caption(int number, const QString& name);

}  // namespace RecentFiles
