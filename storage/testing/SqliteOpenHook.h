#pragma once
// For tests of code that opens its SQLite file itself, out of the test's reach: while it
// lives, every connection the process opens runs the given SQL first. Meant for TEMP objects
// (a temporary trigger that makes one write fail as a full disk would), which stay with the
// connection and never reach the file, so the file itself stays one the program accepts.
// The SQL failing (a new file without the table yet) leaves the connection as it is.

#include <QByteArray>
#include <sqlite3.h>

class SqliteOpenHook {
public:
    explicit SqliteOpenHook(QByteArray sql)
    {
        s_sql = std::move(sql);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&onOpen));
    }
    ~SqliteOpenHook()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&onOpen));
        s_sql.clear();
    }
    SqliteOpenHook(const SqliteOpenHook&) = delete;
    SqliteOpenHook& operator=(const SqliteOpenHook&) = delete;

private:
    static int onOpen(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        sqlite3_exec(db, s_sql.constData(), nullptr, nullptr, nullptr);
        return SQLITE_OK;
    }
    static inline QByteArray s_sql;
};
