// The database window's rows of one query as the results grid reads them: the first block
// (what the grid shows at once) or every block to the end (when "Wyników: N" shows), through
// the grid's own model over a SQLite file. Prints the times and the peak memory; the peer
// script times it beside the sqlite3 shell.
//   bench_database_rows FILE SQL first|all

#include "remote/database/DatabaseRowsModel.h"
#include "storage/database/LumBlockReader.h"
#include "storage/database/LumDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_database_rows FILE SQL first|all\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    auto db = TLumDatabase::CreateSQLite(QString::fromLocal8Bit(argv[1]), QString());
    DatabaseRowsModel rows(db->OpenBlockReader(QString::fromUtf8(argv[2])));
    const qint64 first = clock.elapsed();
    if (qstrcmp(argv[3], "all") == 0)
        while (rows.canFetchMore({}))
            rows.fetchMore({});
    const qint64 all = clock.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows %d first_ms %lld end_ms %lld peak_kb %ld\n", rows.rowCount(), static_cast<long long>(first),
                static_cast<long long>(all), usage.ru_maxrss);
    return 0;
}
