// The recent files and projects: one entry per exact name, newest on top, trimmed to the
// setting plus two, passwords never stored, and the four menus built from the rows.

#include "app/RecentFiles.h"
#include "app/tests/DocumentAreaRig.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"

#include <QMenu>

namespace {

struct RecentFilesStore : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<TLumConfig> config;
    void SetUp() override { config = std::make_unique<TLumConfig>(dir.filePath(QStringLiteral("config.db")), false); }
    TLumDatabase& db() { return *config->LumDB(); }
    QStringList names(int place)
    {
        QStringList out;
        for (const RecentEntry& e : RecentFiles::Read(db()))
            if (e.place == place)
                out << e.name;
        return out;
    }
};

TEST_F(RecentFilesStore, ANameIsKeptOnceOnTopAndOnlyItsExactSpellingMatches)
{
    // Quotes, wildcards of LIKE and backslashes are characters of a name; letter case
    // tells two files apart.
    const QStringList added = {"/d/a.txt", "/d/A.txt", "/d/it's.txt", "/d/a%b", "/d/axxb", "/d/a_b",
                               "/d/acb",   "/d/a\\b",  "/d/a.txt",    "/d/ab"};
    for (const QString& name : added)
        RecentFiles::Add(db(), name, RecentFiles::Files, 15);
    RecentFiles::Add(db(), QStringLiteral("/d/a%b"), RecentFiles::Files, 15);
    RecentFiles::Add(db(), QStringLiteral("/d/a_b"), RecentFiles::Files, 15);
    EXPECT_EQ(names(RecentFiles::Files),
              (QStringList{"/d/a_b", "/d/a%b", "/d/ab", "/d/a.txt", "/d/a\\b", "/d/acb", "/d/axxb", "/d/it's.txt",
                           "/d/A.txt"}));
}

TEST_F(RecentFilesStore, EachListKeepsTheSettingPlusTwoNewestRows)
{
    struct Case {
        int maxMru;
        int kept;
    };
    for (const Case c : {Case{15, 17}, Case{3, 5}, Case{0, 2}, Case{-1, 1}, Case{-7, 1}}) {
        SCOPED_TRACE(c.maxMru);
        db().ExecSQL(QStringLiteral("DELETE FROM tx_mru"));
        RecentFiles::Add(db(), QStringLiteral("/p/projekt.tx3"), RecentFiles::Projects, c.maxMru);
        for (int i = 1; i <= 20; ++i)
            RecentFiles::Add(db(), QStringLiteral("/d/%1.txt").arg(i), RecentFiles::Files, c.maxMru);
        const QStringList files = names(RecentFiles::Files);
        ASSERT_EQ(files.size(), c.kept);
        EXPECT_EQ(files.first(), QStringLiteral("/d/20.txt"));
        EXPECT_EQ(files.last(), QStringLiteral("/d/%1.txt").arg(21 - c.kept));
        // The other list is trimmed on its own additions only.
        EXPECT_EQ(names(RecentFiles::Projects), QStringList{QStringLiteral("/p/projekt.tx3")});
    }
}

TEST_F(RecentFilesStore, RemoteNamesAreStoredWithoutTheirPassword)
{
    RecentFiles::Add(db(), QStringLiteral("ftp://jan:tajne@serwer.pl/www/a.php"), RecentFiles::Files, 15);
    RecentFiles::Add(db(), QStringLiteral("ftp://jan:inne@serwer.pl/www/a.php"), RecentFiles::Files, 15);
    EXPECT_EQ(names(RecentFiles::Files), QStringList{QStringLiteral("ftp://jan@serwer.pl/www/a.php")});
    EXPECT_EQ(db().CountSQL(QStringLiteral("SELECT id FROM tx_mru WHERE filename LIKE '%tajne%' OR filename LIKE "
                                           "'%inne%'")),
              0);
    // An older row that still holds one is shown masked.
    EXPECT_EQ(RecentFiles::Caption(2, QStringLiteral("ftp://jan:tajne@serwer.pl/a&b.php")),
              QStringLiteral("2.ftp://jan:****@serwer.pl/a&&b.php"));
}

using RecentFilesMenus = DocumentAreaRig;

TEST_F(RecentFilesMenus, MenusListFilesAndProjectsAndAnItemOpensItsFile)
{
    window->TrybZakladkowy = true;
    EXPECT_FALSE(window->mnOstatnioOtwarte->menuAction()->isVisible());
    const QString a = file(QStringLiteral("a.txt"));
    const QString b = file(QStringLiteral("b & c.txt"));
    ASSERT_NE(window->OtworzPlik(a), nullptr);
    ASSERT_NE(window->OtworzPlik(b), nullptr);
    window->MRU1Add(QStringLiteral("/p/x.tx3"));
    window->MRU2Add(QStringLiteral("/p/x.tx3"));
    window->MRU1Add(a);
    const QStringList files = {QStringLiteral("1.") + a + u'|' + a, QStringLiteral("2./p/x.tx3|/p/x.tx3"),
                               QStringLiteral("3.") + QString(b).replace(u'&', QStringLiteral("&&")) + u'|' + b};
    EXPECT_EQ(MenuEntries(window->mnOstatnioOtwarte), files);
    EXPECT_EQ(MenuEntries(window->mnOstatnioGlobal), files);
    EXPECT_EQ(MenuEntries(window->popupOstatnio), files);
    EXPECT_EQ(MenuEntries(window->mnOstatnioProjekty), QStringList{QStringLiteral("1./p/x.tx3|/p/x.tx3")});
    EXPECT_TRUE(window->mnOstatnioOtwarte->menuAction()->isVisible());

    // Choosing an entry opens it (here: brings its open document forward), no question asked.
    window->acZamknijWszystkieExecute();
    ASSERT_EQ(window->DocumentPageCount(), 0);
    window->mnOstatnioOtwarte->actions().at(2)->trigger();
    ASSERT_EQ(window->DocumentPageCount(), 1);
    EXPECT_EQ(qobject_cast<TfOkno*>(window->lastOkno.data())->fShowName, b);
    EXPECT_FALSE(window->LockAll);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(MenuEntries(window->mnOstatnioOtwarte).first(),
              QStringLiteral("1.") + QString(b).replace(u'&', QStringLiteral("&&")) + u'|' + b);
}

}  // namespace
