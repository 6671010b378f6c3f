#include "tools/shot/Shots.h"
#include "workspace/AssociationsPage.h"
#include "workspace/DesktopIntegration.h"
#include "workspace/TfUstawienia.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTemporaryDir>

QWidget* AssociationsShot(const QString&)
{
    // The desktop files of a user who associated PHP and HTML files, in folders of the
    // picture's own so the real associations are neither shown nor changed.
    static QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CONFIG_DIRS"})
        qputenv(name, (home.path() + u'/' + QString::fromLatin1(name)).toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
    const QString program = QCoreApplication::applicationFilePath();
    DesktopIntegration(program).Apply({QStringLiteral("php"), QStringLiteral("html")}, {});

    auto* window = new TfUstawienia(nullptr, program);
    window->PageControl->setCurrentIndex(4);
    window->show();
    return window;
}
