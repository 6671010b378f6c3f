// The places tree on a temporary folder tree: listing order, places and their stored rows
// (read back by SQLite itself), renames and moves to the trash on disk, the context menu.
// The trash is the test's own, under XDG_DATA_HOME on the same disk as the tree.

#include "platform/testing/FakeAppServices.h"
#include "platform/testing/ScriptedFolderPrompt.h"
#include "platform/testing/ScriptedPrompt.h"
#include "platform/testing/Unprivileged.h"
#include "storage/database/LumConfig.h"
#include "workspace/FolderListing.h"
#include "workspace/PlaceNames.h"
#include "workspace/ProjectFile.h"
#include "workspace/mLumListView.h"
#include "workspace/testing/FakeWorkspaceHost.h"
#include "workspace/testing/XdgFolders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Tests that do not care about the contents get "x", which they can later look for in the trash. A
// failed assertion leaves only this helper, not the test.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The captions of the direct children in the order shown, so comparing the list checks the order
// as well.
QStringList captions(QTreeWidgetItem* node)
{
    QStringList list;
    for (int i = 0; i < node->childCount(); ++i)
        list << node->child(i)->text(0);
    return list;
}

// Finds a direct child by its exact caption, or returns nullptr. Tests look nodes up again after a
// listing instead of keeping old pointers to children.
TLumListNode* child(QTreeWidgetItem* node, const QString& caption)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == caption)
            return TfLumListView::NodeOf(node->child(i));
    return nullptr;
}

// The rows of tx_lists as SQLite itself reads them: "idn|v1|v2" in key order.
QStringList storedRows(const QString& file)
{
    QStringList rows;
    sqlite3* db = nullptr;
    // Opened read-only, so that a missing file is reported and not created. SQLite may hand out a
    // connection even when opening fails, so it is closed on that path too.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<cannot open>")};
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT idn, v1, v2 FROM tx_lists ORDER BY id", -1, &st, nullptr);
    // st stays null if the statement cannot be prepared, for instance without the table; the
    // result is then an empty list.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        // SQLite's text pointer is valid only until the next step, so each column is copied into a
        // QString at once.
        for (int c = 0; c < 3; ++c)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        rows << row.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Works through a connection of its own beside the one the code under test may hold, and creates
// the file if there is none.
void runSql(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    char* error = nullptr;
    // error stays null on success, and streaming a null char pointer is not allowed, hence the
    // empty string.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and has to be released by it; null is accepted.
    sqlite3_free(error);
    sqlite3_close(db);
}

struct PlacesList : ::testing::Test {
    // Must stay the first member: tree is built from its path. Members are destroyed in reverse,
    // so view goes before the services, host and prompts declared above it.
    XdgFolders xdg;
    // Ends with a slash, the form in which the view keeps folder paths, so tree plus a name is a
    // full path and tree itself can be compared with a place's path.
    QString tree = xdg.Path("tree") + u'/';
    FakeAppServices services;
    FakeWorkspaceHost host;
    ScriptedPrompt prompt;
    ScriptedFolderPrompt folders;
    TfLumListView view;

    void SetUp() override { QDir().mkpath(tree); }

    // Where a trashed entry lands: data stands for XDG_DATA_HOME, and files is the trash's
    // subfolder for the contents.
    QString trashed(const QString& name) const { return xdg.Path("data/Trash/files/") + name; }
    QTreeWidgetItem* place(int i) const { return view.Lista->topLevelItem(i); }
    void select(std::initializer_list<QTreeWidgetItem*> nodes)
    {
        // Replaces the selection with the given nodes. The list must not be empty, because its
        // first node becomes the current one.
        view.Lista->clearSelection();
        for (QTreeWidgetItem* n : nodes)
            n->setSelected(true);
        // NoUpdate moves the current item without touching the selection; the plain call would
        // reduce it to this single node.
        view.Lista->setCurrentItem(*nodes.begin(), 0, QItemSelectionModel::NoUpdate);
    }
    // The bodies of the error messages alone; questions land in the same message list and are left
    // out.
    QStringList errors() const
    {
        QStringList list;
        for (const auto& m : services.messages)
            if (m.kind == QLatin1String("error"))
                list << m.body;
        return list;
    }
    // The user edits a caption in place.
    static void edit(QTreeWidgetItem* node, const QString& caption) { node->setText(0, caption); }
};

TEST_F(PlacesList, ListsFoldersFirstByNameWithoutCaseAndKeepsOddNamesWhole)
{
    QDir(tree).mkpath(QStringLiteral("A"));
    QDir(tree).mkpath(QStringLiteral(".git"));
    QDir(tree).mkpath(QStringLiteral("b"));
    // A colon, a backslash and a line break are ordinary characters in a Linux file name. b.txt
    // and B.TXT must be two files, which takes a file system that tells case apart.
    for (const char* name : {"b.txt", "a.txt", "B.TXT", ".hidden", "c:d.txt", "x\\y.txt", "line\nbreak"})
        writeFile(tree + QString::fromUtf8(name));

    view.AddPlace(QString(), tree, false);
    ASSERT_EQ(view.Lista->topLevelItemCount(), 1);
    EXPECT_EQ(place(0)->childCount(), 1) << "a placeholder until the place is opened";
    // Expanding replaces the placeholder with the real listing.
    place(0)->setExpanded(true);
    // Folders come first, then files, without regard to case. B.TXT and b.txt are equal in that
    // order, yet their places are fixed. The names starting with a dot are left out.
    EXPECT_EQ(captions(place(0)), (QStringList{"A", "b", "a.txt", "B.TXT", "b.txt", "c:d.txt", "line\nbreak",
                                                "x\\y.txt"}));
    // Each node holds its own name's path: a ":" in a name is no separator.
    for (int i = 0; i < place(0)->childCount(); ++i) {
        TLumListNode* node = TfLumListView::NodeOf(place(0)->child(i));
        const bool folder = i < 2;
        // A folder's path ends with a slash and a file's does not: A gives tree/A/, a.txt gives
        // tree/a.txt. The first two rows are the folders.
        EXPECT_EQ(node->Item.fP, tree + node->text(0) + (folder ? QStringLiteral("/") : QString()));
        EXPECT_EQ(node->StateIndex, folder ? 0 : 1);
    }
    EXPECT_EQ(child(place(0), QStringLiteral("A"))->childCount(), 0) << "an empty folder shows no expand button";

    // The benchmark's listing sees the same order.
    QStringList listed;
    for (const FolderEntry& e : ListFolder(tree))
        listed << e.name;
    // ListFolder must agree with the tree both in order and in what it leaves out.
    EXPECT_EQ(listed, captions(place(0)));
}

TEST_F(PlacesList, PlacePathsKeepOneSlashAndTheRootKeepsItsOwn)
{
    const struct {
        QString given;
        QString path;
        QString caption;
    } cases[] = {
        {QStringLiteral("/srv/www//"), QStringLiteral("/srv/www/"), QStringLiteral("www")},
        {QStringLiteral("/srv/www"), QStringLiteral("/srv/www/"), QStringLiteral("www")},
        {QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("///"), QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("/srv/ dom /"), QStringLiteral("/srv/ dom /"), QStringLiteral(" dom ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceFolderPath(c.given), c.path) << c.given.toStdString();
        EXPECT_EQ(PlaceFolderName(c.path), c.caption) << c.given.toStdString();
    }

    writeFile(tree + QStringLiteral("a.txt"));
    // tree already ends with a slash, so the place is added with two and must be stored with one.
    view.AddPlace(QString(), tree + u'/', false);
    TLumListNode* node = TfLumListView::NodeOf(place(0));
    EXPECT_EQ(node->Item.fP, tree);
    EXPECT_EQ(node->text(0), QStringLiteral("tree"));
    node->setExpanded(true);
    ASSERT_EQ(node->childCount(), 1);

    // The same folder again: only its caption changes; nothing is listed anew.
    writeFile(tree + QStringLiteral("b.txt"));
    view.AddPlace(QStringLiteral("Strona"), tree, false);
    ASSERT_EQ(view.Lista->topLevelItemCount(), 1);
    EXPECT_EQ(node->text(0), QStringLiteral("Strona"));
    // b.txt is on disk by now, so a new listing would give two children. Finding one shows that
    // only the caption was changed.
    EXPECT_EQ(node->childCount(), 1);

    view.AddPlace(QString(), QStringLiteral("/"), false);
    EXPECT_EQ(place(1)->text(0), QStringLiteral("/"));
    EXPECT_EQ(TfLumListView::NodeOf(place(1))->Item.fP, QStringLiteral("/"));
}

TEST_F(PlacesList, WholeTreeListingShowsLinksToFoldersWithoutEnteringThem)
{
    QDir(tree).mkpath(QStringLiteral("src/lib"));
    writeFile(tree + QStringLiteral("src/lib/x.c"));
    // A link to the place's own folder: entering it would never end.
    ASSERT_TRUE(QFile::link(tree, tree + QStringLiteral("src/up")));

    // With true as the last argument the whole tree is listed at once; the nodes below are read
    // without expanding anything.
    view.AddPlace(QStringLiteral("Projekt"), tree, true);
    TLumListNode* src = child(place(0), QStringLiteral("src"));
    ASSERT_TRUE(src);
    EXPECT_EQ(captions(src), (QStringList{"lib", "up"}));
    EXPECT_EQ(captions(child(src, QStringLiteral("lib"))), QStringList{"x.c"});
    TLumListNode* up = child(src, QStringLiteral("up"));
    EXPECT_EQ(up->StateIndex, 0);
    EXPECT_EQ(up->childCount(), 1) << "a placeholder: the link opens when the user asks";

    int visited = 0;
    // The plain tree walk follows the same rule: the link is reported as an entry, but nothing
    // below it is visited.
    ListFolderTree(tree, [&](const FolderEntry&, int) { ++visited; });
    EXPECT_EQ(visited, 4);  // src, lib, x.c, up
}

TEST_F(PlacesList, PlacesSurviveASaveAndLoadMissingOnesGreyed)
{
    const QString file = xdg.Path("config.db");
    // Not even the parent folder exists, as with a disk that is not mounted.
    const QString gone = xdg.Path("usb/dysk") + u'/';
    // One name of 4000 characters is more than common Linux file systems allow, so this place
    // cannot exist, but its path must be stored uncut.
    const QString longPath = tree + QString(4000, u'd') + u'/';
    {
        // The inner scope ends this configuration before the file is read back and opened again.
        TLumConfig config(file, false);
        view.AddPlace(QStringLiteral(" Dom "), tree, false);
        view.AddPlace(QStringLiteral("Pendrive"), gone, false);
        view.AddPlace(QStringLiteral("Długa"), longPath, false);
        EXPECT_TRUE(TfLumListView::NodeOf(place(1))->Unavailable);
        // Rows of another list stay.
        runSql(file, "INSERT INTO tx_lists (idn, v1, v2) VALUES (7, 'inna', 'lista')");
        view.SaveData(&config);
        // A second save must replace the rows of the first; appending would store each place
        // twice.
        view.SaveData(&config);
    }
    // The places are stored under idn 100. The foreign row comes first because it was inserted
    // before the saves, and the spaces around Dom survive.
    const QStringList rows = {"7|inna|lista", "100| Dom |" + tree, "100|Pendrive|" + gone, "100|Długa|" + longPath};
    EXPECT_EQ(storedRows(file), rows);

    // A second view on the same file plays the part of the next start.
    TfLumListView again;
    {
        TLumConfig config(file, false);
        again.LoadData(&config);
        ASSERT_EQ(again.Lista->topLevelItemCount(), 3);
        EXPECT_EQ(again.Lista->topLevelItem(0)->text(0), QStringLiteral(" Dom "));
        // This pointer is used across both refreshes below, so refreshing has to update a place's
        // node and not replace it.
        TLumListNode* usb = TfLumListView::NodeOf(again.Lista->topLevelItem(1));
        EXPECT_TRUE(usb->Unavailable) << "kept while its disk is away";
        EXPECT_EQ(usb->childCount(), 0);

        // The disk comes back: a refresh lists it.
        QDir().mkpath(gone);
        writeFile(gone + QStringLiteral("plik.txt"));
        again.RefreshAll();
        EXPECT_FALSE(usb->Unavailable);
        EXPECT_EQ(captions(usb), QStringList{"plik.txt"});
        // And goes away again: the place stays.
        QDir(xdg.Path("usb")).removeRecursively();
        again.RefreshAll();
        ASSERT_EQ(again.Lista->topLevelItemCount(), 3);
        EXPECT_TRUE(usb->Unavailable);
        // Saved while the disk is away: the unavailable place must be written with its full path
        // like the others.
        again.SaveData(&config);
    }
    EXPECT_EQ(storedRows(file), rows);

    // Nothing without a store or with one that has no file.
    again.LoadData(nullptr);
    again.SaveData(nullptr);
    // The path is a folder, so no database can be opened there and LumDB() is null.
    TLumConfig broken(xdg.Path("tree"), false, TLumConfig::Names::NoAlternatives);
    ASSERT_EQ(broken.LumDB(), nullptr);
    again.LoadData(&broken);
    again.SaveData(&broken);
    // Loading from nothing must leave the list as it was, not empty it.
    EXPECT_EQ(again.Lista->topLevelItemCount(), 3);
}

TEST_F(PlacesList, AnInterruptedSaveKeepsTheStoredList)
{
    const QString file = xdg.Path("config.db");
    TLumConfig config(file, false);
    view.AddPlace(QStringLiteral("Pierwsze"), tree, false);
    view.SaveData(&config);
    // The trigger aborts only the insertion of the row captioned Drugie, so the first save has
    // gone through and the next one fails on its way.
    runSql(file, "CREATE TRIGGER stop BEFORE INSERT ON tx_lists WHEN NEW.v1 = 'Drugie' "
                 "BEGIN SELECT RAISE(ABORT, 'przerwane'); END");
    view.AddPlace(QStringLiteral("Drugie"), xdg.Path("data"), false);
    // The failure reaches the caller as an exception and is not swallowed.
    EXPECT_ANY_THROW(view.SaveData(&config));
    EXPECT_EQ(storedRows(file), QStringList{"100|Pierwsze|" + tree});
}

TEST_F(PlacesList, DeletingRefusesMixedLevelsAndMovesFilesToTheTrash)
{
    QDir(tree).mkpath(QStringLiteral("stary"));
    writeFile(tree + QStringLiteral("stary/w.txt"));
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"})
        writeFile(tree + QString::fromLatin1(name));
    view.AddPlace(QString(), tree, false);
    view.AddPlace(QString(), xdg.Path("data"), false);
    place(0)->setExpanded(true);
    QTreeWidgetItem* p = place(0);

    // Two places and a file inside one of them: entries of different levels, for which deleting
    // would mean different things.
    select({place(0), place(1), child(p, QStringLiteral("1.txt"))});
    QTest::keyClick(view.Lista, Qt::Key_Delete);
    EXPECT_EQ(errors(), QStringList{"Nie można usuwać elementów z kilku poziomów jednocześnie!"});
    EXPECT_TRUE(services.messages.size() == 1) << "no question";
    EXPECT_TRUE(QFile::exists(tree + QStringLiteral("1.txt")));
    EXPECT_EQ(view.Lista->topLevelItemCount(), 2);

    // Answered "Nie": nothing happens.
    services.messages.clear();
    select({child(p, QStringLiteral("4.txt"))});
    // The scripted reply to the next question; it has to be set before the call that asks.
    services.answers = {mrNo};
    view.DeleteSelected();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].body, QStringLiteral("Czy na pewno chcesz usunąć plik <b>4.txt</b> z dysku?"));
    // Deleting from disk asks Yes or No; taking places off the list, further down, also offers
    // Cancel.
    EXPECT_EQ(services.messages[0].flags, MB_YESNO);
    EXPECT_TRUE(QFile::exists(tree + QStringLiteral("4.txt")));

    // Three files, one question, all three in the trash.
    services.messages.clear();
    select({child(p, QStringLiteral("1.txt")), child(p, QStringLiteral("2.txt")), child(p, QStringLiteral("3.txt"))});
    services.answers = {mrYes};
    QTest::keyClick(view.Lista, Qt::Key_Delete);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].body, QStringLiteral("Czy na pewno chcesz usunąć wybrane pliki lub katalogi z dysku?"));
    // The deleted nodes are gone straight away, without a call to refresh, while their neighbours
    // stay.
    EXPECT_EQ(captions(p), (QStringList{"stary", "4.txt"}));
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
        EXPECT_FALSE(QFile::exists(tree + QString::fromLatin1(name)));
        // The contents written by writeFile arrive unchanged under the same name.
        EXPECT_EQ(readFile(trashed(QString::fromLatin1(name))), "x");
    }
    // The desktop's trash window can put it back: the record names where it was.
    EXPECT_TRUE(readFile(xdg.Path("data/Trash/info/1.txt.trashinfo"))
                    .startsWith("[Trash Info]\nPath=" + QFile::encodeName(tree) + "1.txt\nDeletionDate="));

    // A folder goes with its contents.
    services.messages.clear();
    select({child(p, QStringLiteral("stary"))});
    services.answers = {mrYes};
    view.DeleteSelected();
    EXPECT_EQ(services.messages[0].body, QStringLiteral("Czy na pewno chcesz usunąć katalog <b>stary</b> z dysku?"));
    // Read through the trashed folder, which shows that the whole subtree moved and not just an
    // empty folder.
    EXPECT_EQ(readFile(trashed(QStringLiteral("stary/w.txt"))), "x");
    EXPECT_EQ(captions(p), QStringList{"4.txt"});

    // Places leave the list only; their folders stay.
    services.messages.clear();
    select({place(1)});
    services.answers = {mrYes};
    view.DeleteSelected();
    EXPECT_EQ(services.messages[0].body, QStringLiteral("Czy na pewno chcesz usunąć wybrane miejsca z listy?"));
    EXPECT_EQ(services.messages[0].flags, MB_YESNOCANCEL);
    EXPECT_EQ(view.Lista->topLevelItemCount(), 1);
    // The folder itself must outlive its place in the list.
    EXPECT_TRUE(QFileInfo(xdg.Path("data")).isDir());
}

TEST_F(PlacesList, AFileThatCannotGoToTheTrashStaysWithItsNode)
{
    // A file name with markup characters. The messages are markup themselves, so the name must be
    // escaped there: <b> has to appear as &lt;b&gt; and & as &amp;, while the tags around the name
    // stay real.
    writeFile(tree + QStringLiteral("<b>a&b.txt"));
    // No trash can be made under a plain file: a failure even for root.
    writeFile(xdg.Path("nie-folder"));
    // Must be set before the deletion, which looks for the trash under this path and finds a plain
    // file.
    qputenv("XDG_DATA_HOME", xdg.Path("nie-folder").toUtf8());
    view.AddPlace(QString(), tree, false);
    place(0)->setExpanded(true);
    select({place(0)->child(0)});
    services.answers = {mrYes};
    view.DeleteSelected();
    EXPECT_EQ(services.messages[0].body,
              QStringLiteral("Czy na pewno chcesz usunąć plik <b>&lt;b&gt;a&amp;b.txt</b> z dysku?"));
    ASSERT_EQ(errors().size(), 1);
    // Only the beginning is fixed; what follows the file name is left open.
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Nie udało się przenieść <b>&lt;b&gt;a&amp;b.txt</b> do kosza")))
        << errors()[0].toStdString();
    // The node may go only once the file has really moved, so after a failure both are still
    // there.
    EXPECT_EQ(place(0)->childCount(), 1);
    EXPECT_EQ(readFile(tree + QStringLiteral("<b>a&b.txt")), "x");
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("files"))) << "never moved anywhere else";
}

TEST_F(PlacesList, RenamingMovesOnDiskAndRelistsAMomentLater)
{
    writeFile(tree + QStringLiteral("a.txt"), "A");
    writeFile(tree + QStringLiteral("b.txt"), "B");
    QDir(tree).mkpath(QStringLiteral("kat/pod"));
    view.AddPlace(QString(), tree, false);
    QTreeWidgetItem* p = place(0);
    p->setExpanded(true);

    // Changing the caption renames the file at once; only the new listing waits for the timer.
    edit(child(p, QStringLiteral("b.txt")), QStringLiteral("0.txt"));
    EXPECT_EQ(readFile(tree + QStringLiteral("0.txt")), "B");
    EXPECT_FALSE(QFile::exists(tree + QStringLiteral("b.txt")));
    EXPECT_EQ(TfLumListView::NodeOf(child(p, QStringLiteral("0.txt")))->Item.fP, tree + QStringLiteral("0.txt"));
    EXPECT_TRUE(view.TimerAutoRefresh->isActive());
    EXPECT_EQ(view.TimerAutoRefresh->interval(), 10);
    // What will be listed again depends on what was renamed: for a file it is the folder holding
    // it, for a folder, further down, the folder's own node.
    EXPECT_EQ(view.AutoRefreshItem(), p);
    EXPECT_EQ(captions(p), (QStringList{"kat", "a.txt", "0.txt"})) << "sorted in at the refresh";
    // Called directly, so the test does not wait for the 10 ms. It must stop the timer and forget
    // the node, or the refresh would repeat.
    view.TimerAutoRefreshTimer();
    EXPECT_FALSE(view.TimerAutoRefresh->isActive());
    EXPECT_EQ(view.AutoRefreshItem(), nullptr);
    EXPECT_EQ(captions(p), (QStringList{"kat", "0.txt", "a.txt"}));

    // A folder: its node is listed again with the new paths below it.
    TLumListNode* kat = child(p, QStringLiteral("kat"));
    edit(kat, QStringLiteral("katalog"));
    EXPECT_TRUE(QFileInfo(tree + QStringLiteral("katalog/pod")).isDir());
    // The folder's own path changes immediately, while the paths below it are right only after the
    // refresh.
    EXPECT_EQ(kat->Item.fP, tree + QStringLiteral("katalog/"));
    EXPECT_EQ(view.AutoRefreshItem(), kat);
    // kat must survive this refresh, as its children are read through the same pointer afterwards.
    view.TimerAutoRefreshTimer();
    EXPECT_EQ(TfLumListView::NodeOf(kat->child(0))->Item.fP, tree + QStringLiteral("katalog/pod/"));

    // A place: a new caption, nothing on disk.
    edit(p, QStringLiteral("Moje pliki"));
    // A place's caption is free text with no file behind it, so there is nothing to list again.
    EXPECT_FALSE(view.TimerAutoRefresh->isActive());
    EXPECT_TRUE(QFileInfo(tree).isDir());
}

TEST_F(PlacesList, RenamingRefusesNamesThatLeaveTheFolderAndNeverReplaces)
{
    writeFile(tree + QStringLiteral("a.txt"), "A");
    writeFile(tree + QStringLiteral("b.txt"), "B");
    view.AddPlace(QString(), tree, false);
    QTreeWidgetItem* p = place(0);
    p->setExpanded(true);
    // Separators, the two dot names, an empty name, an embedded null and a name already taken. The
    // explicit length 3 keeps the null in the string; without it the text would end after "a".
    for (const QString& name : {QStringLiteral("../a.txt"), QStringLiteral("x/y"), QStringLiteral(".."),
                                QStringLiteral("."), QString(), QString::fromUtf16(u"a\0b", 3), QStringLiteral("b.txt")}) {
        services.messages.clear();
        // Looked up by its old caption on each turn, which also shows that the previous refusal
        // put the caption back.
        TLumListNode* a = child(p, QStringLiteral("a.txt"));
        ASSERT_TRUE(a);
        edit(a, name);
        EXPECT_EQ(a->text(0), QStringLiteral("a.txt")) << "the caption comes back";
        EXPECT_EQ(a->Item.fP, tree + QStringLiteral("a.txt"));
        ASSERT_EQ(errors().size(), 1) << name.toStdString();
        EXPECT_FALSE(view.TimerAutoRefresh->isActive());
    }
    EXPECT_EQ(readFile(tree + QStringLiteral("a.txt")), "A");
    EXPECT_EQ(readFile(tree + QStringLiteral("b.txt")), "B");
    // ../a.txt seen from tree points at this folder, so a rename that got out would leave a file
    // here.
    EXPECT_EQ(QDir(xdg.Path("")).entryList(QDir::Files), QStringList());
}

TEST_F(PlacesList, CreatingAFolderBesideAFileOrInAFolder)
{
    QDir(tree).mkpath(QStringLiteral("src"));
    writeFile(tree + QStringLiteral("a.txt"));
    view.AddPlace(QString(), tree, false);
    QTreeWidgetItem* p = place(0);
    p->setExpanded(true);

    select({child(p, QStringLiteral("a.txt"))});
    // The only scripted answer. It is used up here, so the call of CreateFolder() without a name
    // at the end finds none and counts as cancelled.
    prompt.textAnswers = {QStringLiteral("nowy")};
    QTest::keyClick(view.Lista, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(prompt.textQuestions.size(), 1u);
    EXPECT_EQ(prompt.textQuestions[0].caption, QStringLiteral("Tworzenie katalogu"));
    EXPECT_EQ(prompt.textQuestions[0].prompt, QStringLiteral("Nazwa"));
    EXPECT_TRUE(QFileInfo(tree + QStringLiteral("nowy")).isDir());
    // The new folder shows up at once in its sorted place, ahead of src.
    EXPECT_EQ(captions(p), (QStringList{"nowy", "src", "a.txt"}));

    select({child(p, QStringLiteral("src"))});
    // With a folder selected the new one is made inside it; with a file selected, as above, beside
    // it.
    view.CreateFolder(QStringLiteral("lib"));
    EXPECT_TRUE(QFileInfo(tree + QStringLiteral("src/lib")).isDir());
    EXPECT_EQ(captions(child(p, QStringLiteral("src"))), QStringList{"lib"});

    // Refused before anything is made, and a folder already there is the system's error.
    view.CreateFolder(QStringLiteral("../poza"));
    // From src the refused name would have led here, one level up.
    EXPECT_FALSE(QFileInfo::exists(tree + QStringLiteral("poza")));
    EXPECT_EQ(errors().size(), 1);
    // An existing folder ends in an exception instead of an error message, unlike the refused name
    // before it.
    EXPECT_THROW(view.CreateFolder(QStringLiteral("lib")), EInOutError);
    // Cancelled: nothing.
    view.CreateFolder();
    EXPECT_EQ(QDir(tree + QStringLiteral("src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"lib"});
}

TEST_F(PlacesList, MenuFollowsTheSelectionAndTheListType)
{
    writeFile(tree + QStringLiteral("index.php"));
    QDir(tree).mkpath(QStringLiteral("css"));
    view.AddPlace(QString(), tree, false);
    QTreeWidgetItem* p = place(0);
    p->setExpanded(true);
    QTreeWidgetItem* file = child(p, QStringLiteral("index.php"));

    // open is expected for files only. usun also stands for the items that add a folder and
    // refresh, which appear with any selected node. mainFile takes both a file and the list type
    // "project".
    const struct {
        const char* listType;
        QTreeWidgetItem* selected;
        bool open, usun, mainFile;
    } cases[] = {
        {"", nullptr, false, false, false},
        {"", file, true, true, false},
        {"", p, false, true, false},
        {"project", file, true, true, true},
        {"project", child(p, QStringLiteral("css")), false, true, false},
    };
    for (const auto& c : cases) {
        view.fListType = QString::fromLatin1(c.listType);
        view.Lista->clearSelection();
        // select() reads the first node of its list, so the case without a selection must not
        // reach it.
        if (c.selected)
            select({c.selected});
        // Decides the visibility from the list type and the selection, so both must be set before
        // it is called.
        view.popupMenuPopup();
        EXPECT_EQ(view.mnOtworzPlik->isVisible(), c.open);
        EXPECT_EQ(view.mnUsun->isVisible(), c.usun);
        EXPECT_EQ(view.mnDodajKatalog->isVisible(), c.usun);
        EXPECT_EQ(view.mnOdswiez->isVisible(), c.usun);
        EXPECT_TRUE(view.mnOdswiezWszystko->isVisible());
        EXPECT_TRUE(view.mnDodajMiejsce->isVisible());
        EXPECT_EQ(view.mnUstawJakoPlikGlowny->isVisible(), c.mainFile);
    }

    // The main file goes into the open project's file.
    QString error;
    auto project = TProjectFile::Open(xdg.Path("strona.tx3"), error);
    ASSERT_TRUE(project) << error.toStdString();
    // The host is given a plain pointer; project keeps the ownership and has to live as long as
    // the clicks below need it.
    host.project = project.get();
    view.fListType = QStringLiteral("project");
    select({file});
    view.PopupItemClick(view.mnUstawJakoPlikGlowny);
    EXPECT_EQ(project->Value(ProjectKey::HomeFile), tree + QStringLiteral("index.php"));
    // The choice is visible through the project's configuration as well as through its own value.
    EXPECT_EQ(project->Config().Value1(), tree + QStringLiteral("index.php"));

    // A sender that is no item of the menu does nothing.
    QAction stranger;
    stranger.setData(1);
    // With a Yes waiting, a deletion started by mistake would go through and be caught by the
    // checks below.
    services.answers = {mrYes};
    view.PopupItemClick(&stranger);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(QFile::exists(tree + QStringLiteral("index.php")));
}

TEST_F(PlacesList, OpeningAndAddingGoThroughTheHost)
{
    for (const char* name : {"a.txt", "b.txt"})
        writeFile(tree + QString::fromLatin1(name));
    QDir(tree).mkpath(QStringLiteral("css"));
    // Insert alone asks for a folder and adds it as a place; with Shift it makes a new folder on
    // disk.
    folders.answers = {tree};
    QTest::keyClick(view.Lista, Qt::Key_Insert);
    ASSERT_EQ(folders.questions.size(), 1u);
    ASSERT_EQ(view.Lista->topLevelItemCount(), 1);
    QTreeWidgetItem* p = place(0);
    p->setExpanded(true);

    select({child(p, QStringLiteral("b.txt")), child(p, QStringLiteral("css")), child(p, QStringLiteral("a.txt"))});
    QTest::keyClick(view.Lista, Qt::Key_O, Qt::ControlModifier);
    // Three nodes are selected but the folder css is skipped. The names are checked with contains,
    // so the order of opening is left open.
    EXPECT_EQ(host.openedFiles.size(), 2);
    EXPECT_TRUE(host.openedFiles.contains(tree + QStringLiteral("a.txt")));
    EXPECT_TRUE(host.openedFiles.contains(tree + QStringLiteral("b.txt")));
    EXPECT_EQ(host.lastSet.size(), 2);
    // Back at 0, each lock taken while opening has been released. The two files together cause a
    // single activation.
    EXPECT_EQ(host.lockDepth, 0);
    EXPECT_EQ(host.activations, 1);

    // A double click on a file opens it; on a folder it does not.
    host.openedFiles.clear();
    QTreeWidgetItem* a = child(p, QStringLiteral("a.txt"));
    select({a});
    // The signal is emitted by hand, so this checks the view's reaction and not Qt's mouse
    // handling.
    Q_EMIT view.Lista->itemDoubleClicked(a, 0);
    EXPECT_EQ(host.openedFiles, QStringList{tree + QStringLiteral("a.txt")});
}

TEST_F(PlacesList, AnUnreadablePlaceIsGreyedAndEmpty)
{
    // Root can read a folder whatever its permission bits say, so the place would not become
    // unavailable for that user.
    TALDRIX_UNPRIVILEGED_ONLY();
    QDir(tree).mkpath(QStringLiteral("zamkniety"));
    writeFile(tree + QStringLiteral("zamkniety/x.txt"));
    QFile::setPermissions(tree + QStringLiteral("zamkniety"), QFileDevice::Permissions());
    view.AddPlace(QString(), tree + QStringLiteral("zamkniety"), false);
    TLumListNode* node = TfLumListView::NodeOf(place(0));
    EXPECT_TRUE(node->Unavailable);
    EXPECT_EQ(node->childCount(), 0);
    // A refresh that still cannot read the folder must not drop the place from the list.
    view.RefreshAll();
    EXPECT_EQ(view.Lista->topLevelItemCount(), 1);
    // Given back so that the temporary tree can be removed: without these rights x.txt inside
    // could not be deleted.
    QFile::setPermissions(tree + QStringLiteral("zamkniety"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
}

}  // namespace
