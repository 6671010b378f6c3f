// taldrix-shot NAME [ARGS...] [--size WxH] --screenshot out.png
// Builds one window of the program in temporary user and settings folders and writes its
// picture; a user's own folders are never touched.

#include "tools/shot/Shots.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

namespace {

const ShotEntry kEntries[] = {
    {"main", "", QSize(1280, 800), MakeMainWindowShot},
};

int usage()
{
    std::fprintf(stderr, "usage: taldrix-shot NAME [ARGS...] [--size WxH] --screenshot out.png\nnames:\n");
    for (const ShotEntry& e : kEntries)
        std::fprintf(stderr, "  %s %s\n", e.name, e.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the application object, which reads nothing of them, but before any folder is made.
    QTemporaryDir folders;
    if (!folders.isValid())
        return 1;
    qputenv("TALDRIX_USER_DIR", (folders.path() + QStringLiteral("/user")).toLocal8Bit());
    qputenv("TALDRIX_CONFIG_DIR", (folders.path() + QStringLiteral("/config")).toLocal8Bit());

    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString out;
    QSize size;
    for (int i = 0; i < args.size();) {
        if (args[i] == u"--screenshot" && i + 1 < args.size()) {
            out = args[i + 1];
            args.remove(i, 2);
        } else if (args[i] == u"--size" && i + 1 < args.size()) {
            const QStringList wh = args[i + 1].split(u'x');
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (args.isEmpty() || out.isEmpty())
        return usage();
    for (const ShotEntry& e : kEntries) {
        if (args[0] != QLatin1String(e.name))
            continue;
        std::unique_ptr<QWidget> window = e.make(args.mid(1));
        window->resize(size.isValid() ? size : e.size);
        window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (!window->grab().save(out)) {
            std::fprintf(stderr, "taldrix-shot: cannot write %s\n", qUtf8Printable(out));
            return 1;
        }
        return 0;
    }
    return usage();
}
