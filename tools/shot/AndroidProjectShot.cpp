// The Android project dialog after listing the platforms of the tests' stand-in SDK tool,
// as the new-project wizard shows it for a freshly written project.

#include "platform/testing/FakeAppServices.h"
#include "platform/testing/MemorySettings.h"
#include "tools/shot/Shots.h"
#include "workspace/TfAndroidProjekt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

QWidget* AndroidProjectShot(const QString&)
{
    // All of it lives as long as the program.
    static QTemporaryDir dir;
    static FakeAppServices app;
    static MemorySettings settings;
    app.config = &settings;
    const QString tools = dir.filePath(QStringLiteral("android-sdk/tools"));
    const QString project = dir.filePath(QStringLiteral("Projekty/Moja_aplikacja"));
    QDir().mkpath(tools);
    QDir().mkpath(project);
    QFile::copy(QStringLiteral(TALDRIX_FAKE_ANDROID), tools + QStringLiteral("/android"));
    QFile::setPermissions(tools + QStringLiteral("/android"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    settings.SetValue(QStringLiteral("Android"), QStringLiteral("Tools"), tools);

    auto* window = new TfAndroidProjekt;
    window->NM = QStringLiteral("Moja aplikacja");
    window->PT = project;
    window->show();
    window->TimerTimer();
    const QDeadlineTimer deadline(20000);
    while (window->Busy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window->ePlatforma->setCurrentIndex(1);
    return window;
}
