#pragma once
// What the idle cases of every side share: the documents they open, the loop they leave
// alone and the CPU time it takes.
//   --case=idle [--documents=100] [--settle=20] [--seconds=60]

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>

namespace idlecase {

struct Options {
    int documents = 100;
    int settleSeconds = 20;
    int seconds = 60;
};

inline Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--documents="))
            o.documents = a.mid(12).toInt();
        else if (a.startsWith("--settle="))
            o.settleSeconds = a.mid(9).toInt();
        else if (a.startsWith("--seconds="))
            o.seconds = a.mid(10).toInt();
    }
    return o;
}

inline void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// User and system time of the process.
inline double CpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The program's own sources, the same list every run and for every side: C++ files of the
// source tree, build trees and hidden folders left out, sorted, the first `count`.
inline QStringList ProgramSources(const QString& root, int count)
{
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& f) {
                    return f.contains(QLatin1String("/build")) || f.contains(QLatin1String("/."));
                }),
                files.end());
    return files.mid(0, count);
}

}  // namespace idlecase
