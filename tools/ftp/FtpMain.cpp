// taldrix-ftp get|put --host H --port P --user U --password-file F [--tls --ca FILE]
//                     [--active] [--folder DIR] REMOTE-NAME LOCAL-PATH
// One transfer through the program's FTP session: log in, change to the folder, then
// retrieve REMOTE-NAME into LOCAL-PATH (get) or store LOCAL-PATH as REMOTE-NAME (put).
// The password is read from a file, so it never shows in a process list.
// Exit status: 0 done, 1 the transfer failed (the reason on stderr), 2 bad usage.

#include "remote/ftp/FtpSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <thread>

namespace {

int Usage()
{
    std::fputs("usage: taldrix-ftp get|put --host H --port P --user U --password-file F [--tls --ca FILE]\n"
               "                   [--active] [--folder DIR] REMOTE-NAME LOCAL-PATH\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return Usage();
    const QString action = args.takeFirst();
    if (action != QLatin1String("get") && action != QLatin1String("put"))
        return Usage();
    FtpOptions options;
    QString folder;
    QStringList positional;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        auto value = [&]() { return args.isEmpty() ? QString() : args.takeFirst(); };
        if (a == QLatin1String("--host")) {
            options.host = value();
        } else if (a == QLatin1String("--port")) {
            options.port = value().toInt();
        } else if (a == QLatin1String("--user")) {
            options.user = value();
        } else if (a == QLatin1String("--password-file")) {
            QFile file(value());
            if (!file.open(QIODevice::ReadOnly))
                return Usage();
            options.password = QString::fromUtf8(file.readAll()).trimmed();
        } else if (a == QLatin1String("--tls")) {
            options.tls = true;
        } else if (a == QLatin1String("--ca")) {
            options.caFile = value();
        } else if (a == QLatin1String("--active")) {
            options.passive = false;
        } else if (a == QLatin1String("--folder")) {
            folder = value();
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage();
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2 || options.host.isEmpty())
        return Usage();

    FtpSession session(options);
    FtpResult result;
    // Blocking commands belong off the user-interface thread, which the main thread is here.
    std::thread([&] {
        result = session.Run(FtpCommand::Login());
        if (result.ok() && !folder.isEmpty())
            result = session.Run(FtpCommand::ChangeFolder(folder));
        if (result.ok())
            result = session.Run(action == QLatin1String("get") ? FtpCommand::Retrieve(positional[0], positional[1])
                                                                : FtpCommand::Store(positional[1], positional[0]));
        session.Run(FtpCommand::Quit());
    }).join();
    if (!result.ok()) {
        std::fprintf(stderr, "taldrix-ftp: %s\n", result.error.text.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
