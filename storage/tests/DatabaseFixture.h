/*
 * Gives a database test its own SQLite file and a record of what the database reports. SetUp makes
 * the folder, opens the database and installs the two handlers through Record, which append to log
 * and events. MakeNumbers fills a small table and then empties both lists, so a test sees just
 * what it causes itself.
 */
#pragma once
// A fresh SQLite database in a private folder whose path has Polish letters, with every
// log line and change event recorded.

#include "storage/database/LumDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct LogLine {
    QString text;
    int ms;
};

struct ChangeEvent {
    int code;
    QString table;
    qint64 id;
    bool before;
};

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/Zażółć gęślą");
        ASSERT_TRUE(QDir().mkpath(folder));
        path = folder + QStringLiteral("/baza.db");
        db = TLumDatabase::CreateSQLite(path, QString());
        Record(*db);
    }

    void Record(TLumDatabase& d)
    {
        d.setOnLogEvent([this](TLumDatabase*, const QString& s, int ms) { log.push_back({s, ms}); });
        d.setOnTriggerEvent([this](TLumDatabase*, int code, const QString& table, qint64 id, const QString&,
                                   bool before) { events.push_back({code, table, id, before}); });
    }

    // Rows 1..n of table t(id INTEGER PRIMARY KEY, n INT, name VARCHAR(20)).
    void MakeNumbers(int n)
    {
        db->ExecSQL(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n INT, name VARCHAR(20))"));
        // One transaction around the loop means one commit instead of n.
        db->BeginTransaction();
        for (int i = 1; i <= n; ++i)
            db->ExecSQL(QStringLiteral("INSERT INTO t (n, name) VALUES (?, ?)"), {i, QStringLiteral("r%1").arg(i)});
        db->Commit();
        log.clear();
        events.clear();
    }

    QStringList LogTexts() const
    {
        QStringList out;
        for (const auto& l : log)
            out << l.text;
        return out;
    }

    // Declared before db and so destroyed after it: the file is closed by the time the folder is
    // removed.
    QTemporaryDir dir;
    QString folder;
    QString path;
    std::unique_ptr<TLumDatabase> db;
    std::vector<LogLine> log;
    std::vector<ChangeEvent> events;
};
