#include "app/MainWindowServices.h"
#include "app/Startup.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

QWidget* PendingUpdateShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    const QString update = Folders().dataFolder + QStringLiteral("update");
    QDir().mkpath(update);
    QFile installer(update + QStringLiteral("/SetupTaldrix.exe"));
    if (installer.open(QIODevice::WriteOnly))
        installer.close();

    // The report waits in its own loop for the user: its picture is taken there, then it is
    // answered as the user would.
    QPixmap picture;
    QTimer::singleShot(200, [&picture] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            picture = box->grab();
            box->close();
        }
    });
    MainWindowServices services;
    ReportPendingUpdate(Folders().dataFolder);

    auto* label = new QLabel;
    label->setPixmap(picture);
    label->resize(picture.size());
    label->show();
    return label;
}
