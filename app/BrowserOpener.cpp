#include "app/BrowserOpener.h"

#include <QDesktopServices>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

void OpenInBrowser(const QUrl& Url, QObject* Context, BrowserDone Done)
{
    const QPointer<QObject> alive(Context);
    const auto report = [alive, Done](const QString& failure) {
        // Always after the caller returns, as a started opener reports too.
        if (!alive)
            return;
        QTimer::singleShot(0, alive.data(), [alive, Done, failure] {
            if (alive && Done)
                Done(failure);
        });
    };
    if (!Url.isValid()) {
        report(QStringLiteral("adres jest nieprawidłowy"));
        return;
    }
    // The desktop's opener says by its exit code whether any browser took the address; the
    // toolkit's own way only knows that it started something.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (QDesktopServices::openUrl(Url))
            report({});
        else
            report(QStringLiteral("nie znaleziono programu xdg-open ani przeglądarki internetowej"));
        return;
    }
    // Owned by the context: a browser the opener still waits for is not the program's to end
    // before then.
    auto* process = new QProcess(Context);
    process->setProgram(opener);
    process->setArguments({Url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report(QStringLiteral("nie udało się uruchomić programu xdg-open"));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit)
                             report(QStringLiteral("program xdg-open zakończył się awaryjnie"));
                         else if (code != 0)
                             report(QStringLiteral("żadna przeglądarka nie przyjęła adresu (xdg-open: kod %1)").arg(code));
                         else
                             report({});
                         process->deleteLater();
                     });
    process->start();
}
