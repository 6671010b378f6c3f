// What a connection reports about the way it reaches its engine: the SQLite engine runs in
// the program, every server is reached through its client library, named as loaded.

#include "EngineFixture.h"

class ClientLibrary : public EngineTest {};

TEST_P(ClientLibrary, ConnectionNamesTheLibraryItRunsOn)
{
    switch (GetParam()) {
    case TestEngine::SQLite: {
        EXPECT_TRUE(db->ConnectionDirect());
        EXPECT_TRUE(db->ConnectionDLL().isEmpty());
        // A password-protected file too: its engine is built in.
        auto encrypted = TLumDatabase::CreateSQLite(folder + u"/tajna.db"_qs, u"hasło"_qs);
        EXPECT_TRUE(encrypted->ConnectionDirect());
        EXPECT_TRUE(encrypted->ConnectionDLL().isEmpty());
        return;
    }
    case TestEngine::MariaDB:
        EXPECT_TRUE(db->ConnectionDLL().startsWith(u"libmariadb.so"_qs)) << db->ConnectionDLL().toStdString();
        break;
    case TestEngine::PostgreSQL:
        EXPECT_TRUE(db->ConnectionDLL().startsWith(u"libpq.so"_qs)) << db->ConnectionDLL().toStdString();
        break;
    case TestEngine::Firebird:
    case TestEngine::FirebirdServer:
        EXPECT_TRUE(db->ConnectionDLL().startsWith(u"libfbclient.so"_qs)) << db->ConnectionDLL().toStdString();
        break;
    case TestEngine::SqlServer:
        EXPECT_FALSE(db->ConnectionDLL().isEmpty());
        break;
    }
    EXPECT_FALSE(db->ConnectionDirect());
    // A clone reaches the server the same way.
    EXPECT_EQ(db->CloneDB(false)->ConnectionDLL(), db->ConnectionDLL());
}

TALDRIX_ON_EVERY_ENGINE(ClientLibrary);
