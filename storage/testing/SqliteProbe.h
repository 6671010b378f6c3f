#pragma once
// For tests that check what the program wrote to an SQLite file: the rows a query gives, read
// by SQLite itself on the file as any other program would, so a test sees the file and not the
// program's own idea of it. "|" stands between columns and "\n" between rows; a NULL reads
// "NULL", a file SQLite cannot open "<no database>", and a failed query "<error> " and its
// message, so a check against the expected rows shows what went wrong.

#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace SqliteProbe {

// ReadWrite lets a test set its file up through the probe (a row to change, a legacy table);
// SQLite still reads a file the system keeps from writing.
enum class Open { ReadOnly, ReadWrite };

inline QString Sql(const QString& file, const QString& query, Open open = Open::ReadOnly)
{
    sqlite3* h = nullptr;
    const int flags = open == Open::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return QStringLiteral("<no database>");
    }
    QStringList rows;
    char* error = nullptr;
    const int rc = sqlite3_exec(
        h, query.toUtf8().constData(),
        [](void* out, int n, char** values, char**) {
            QStringList columns;
            for (int i = 0; i < n; ++i)
                columns << QString::fromUtf8(values[i] ? values[i] : "NULL");
            static_cast<QStringList*>(out)->append(columns.join(u'|'));
            return 0;
        },
        &rows, &error);
    if (rc != SQLITE_OK)
        rows = QStringList{QStringLiteral("<error> ") + QString::fromUtf8(error)};
    sqlite3_free(error);
    sqlite3_close(h);
    return rows.join(u'\n');
}

} // namespace SqliteProbe
