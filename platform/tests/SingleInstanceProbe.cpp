// A small program standing in for the editor in single-instance tests:
//   single_instance_probe <settings folder> <runtime folder> serve
//     prints its role ("primary", "secondary", "unavailable"); a primary then prints each
//     message it hears as "message <percent-encoded text>" until its input closes.
//   single_instance_probe <settings folder> <runtime folder> send <text>
//     prints its role; a secondary hands the text over and ends with 0 once it was taken.

#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace {

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const char* roleName(SingleInstance::Role role)
{
    switch (role) {
    case SingleInstance::Primary: return "primary";
    case SingleInstance::Secondary: return "secondary";
    default: return "unavailable";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    SingleInstance instance(args[1], args[2]);
    const SingleInstance::Role role = instance.Start();
    say(roleName(role));
    if (args[3] == u"send") {
        if (role != SingleInstance::Secondary || args.size() < 5)
            return 3;
        return instance.Send(args[4]) ? 0 : 1;
    }
    if (role != SingleInstance::Primary)
        return 0;
    QObject::connect(&instance, &SingleInstance::MessageReceived, &app,
                     [](const QString& text) { say("message " + QUrl::toPercentEncoding(text)); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
