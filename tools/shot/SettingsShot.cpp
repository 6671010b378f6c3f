// The program's settings window over a settings file of its own with a user's choices: a
// code page, a smaller recent list, word wrap on, the PHP check off, a backup folder; --page N
// shows page N (0 to 5).

#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"
#include "tools/shot/Shots.h"
#include "workspace/DesktopIntegration.h"
#include "workspace/TfUstawienia.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTemporaryDir>

QWidget* SettingsShot(const QString&)
{
    // Desktop files of the picture's own, so the real associations are neither shown nor changed.
    static QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS"})
        qputenv(name, (home.path() + u'/' + QString::fromLatin1(name)).toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
    const QString program = QCoreApplication::applicationFilePath();
    DesktopIntegration(program).Apply({QStringLiteral("php"), QStringLiteral("css")}, {});

    const AppFolders folders = PrepareFolders(QCoreApplication::applicationDirPath());
    SetFolders(folders);
    static FakeAppServices app;
    static FakeWorkspaceHost host;
    static TLumConfig config(folders.dataFolder + QStringLiteral("settings.db"), false);
    app.config = &config;
    const QString program_ = QStringLiteral("Program");
    config.SetValue(program_, QStringLiteral("DefaultCodePage"), QStringLiteral("Europa Środkowa (ISO)"));
    config.SetValueInt(program_, QStringLiteral("DefaultEncoding"), 3);
    config.SetValueInt(program_, QStringLiteral("DefaultFormat"), 2);
    config.SetValue(program_, QStringLiteral("MaxMRU"), QStringLiteral("20"));
    config.SetValue(program_, QStringLiteral("FileSaveBackupFolder"), QStringLiteral("/home/ala/.local/share/Taldrix/kopie/"));
    config.SetValueBool(QStringLiteral("Editor"), QStringLiteral("WordWrap"), true);
    config.SetValueBool(QStringLiteral("Automat"), QStringLiteral("PHPDynamicSyntax"), false);

    auto* window = new TfUstawienia(nullptr, program);
    window->PageControl->setCurrentIndex(ShotOption(QStringLiteral("page")).toInt());
    window->show();
    return window;
}
