// The database window's rows of one query as the results grid gets them: the statement on
// the window's worker (DatabaseRunner), its blocks appended to the grid's model shown in a
// table view prepared as the window prepares it. Prints when the first rows were on the grid
// and when the last arrived, counted from the start of the statement (the window is up
// already), the CPU time the grid's first paint took on its thread, and what the rows cost in
// memory: resident memory after all rows minus before the statement.
//   bench_database_rows sqlite FILE SQL
//   bench_database_rows mysql HOST PORT USER PASSWORD DATABASE SQL

#include "remote/database/DatabaseRowsModel.h"
#include "remote/database/DatabaseRunner.h"
#include "storage/database/LumDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTableView>
#include <cstdio>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// CPU time of this thread: the grid's work apart from waiting for a machine busy with others.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::shared_ptr<TLumDatabase> db;
    QString sql;
    if (argc == 4 && qstrcmp(argv[1], "sqlite") == 0) {
        db = TLumDatabase::CreateSQLite(QString::fromLocal8Bit(argv[2]), QString());
        sql = QString::fromUtf8(argv[3]);
    } else if (argc == 8 && qstrcmp(argv[1], "mysql") == 0) {
        TLumDatabasesConnection p(QStringLiteral("MySQL"), QString::fromUtf8(argv[2]), QByteArray(argv[3]).toInt(),
                                  QString::fromUtf8(argv[4]), QString::fromUtf8(argv[5]), QString::fromUtf8(argv[6]));
        p.setCommandTimeout(0);
        db = std::make_shared<TLumDatabase>(p);
        sql = QString::fromUtf8(argv[7]);
    } else {
        std::fprintf(stderr, "usage: bench_database_rows sqlite FILE SQL | mysql HOST PORT USER PASSWORD DATABASE SQL\n");
        return 2;
    }
    // The grid as the window has it before a query: shown and painted once.
    QTableView grid;
    grid.resize(1000, 600);
    DatabaseRowsModel empty({QStringLiteral("a")});
    ShowRowsInGrid(grid, empty);
    grid.show();
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
    const long before = residentKb();

    DatabaseRunner runner;
    DatabaseRowsModel* rows = nullptr;
    QElapsedTimer clock;
    qint64 first = -1;
    double paintCpuMs = 0;
    QEventLoop done;
    QObject::connect(&runner, &DatabaseRunner::Columns, [&](const QStringList& names) {
        rows = new DatabaseRowsModel(names, &grid);
    });
    QObject::connect(&runner, &DatabaseRunner::Rows, [&](const std::shared_ptr<const TLumRowBlock>& block) {
        rows->AppendBlock(block);
        if (first < 0 && !qEnvironmentVariableIsSet("BENCH_NO_GRID")) {
            const double cpuBefore = threadCpuMs();
            ShowRowsInGrid(grid, *rows);
            grid.viewport()->repaint();
            first = clock.elapsed();
            paintCpuMs = threadCpuMs() - cpuBefore;
        }
    });
    QString error;
    QObject::connect(&runner, &DatabaseRunner::Finished, [&](const DatabaseRunner::Outcome& out) {
        error = out.error;
        done.quit();
    });
    clock.start();
    runner.Start(db, {sql, false, false, false});
    done.exec();
    const qint64 all = clock.elapsed();
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
    const long after = residentKb();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows %d first_ms %lld paint_cpu_ms %.1f end_ms %lld rows_kb %ld model_kb %lld peak_kb %ld\n",
                rows ? rows->RowCount() : 0, static_cast<long long>(first), paintCpuMs, static_cast<long long>(all),
                after - before,
                static_cast<long long>(rows ? rows->ByteSize() / 1024 : 0), usage.ru_maxrss);
    std::fflush(stdout);
    // The process ends here: the rows are not freed one block at a time first.
    _exit(0);
}
