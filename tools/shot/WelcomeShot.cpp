// The welcome wizard of the first run and the tips window, over the shipped tips.

#include "app/Glowny.h"
#include "app/TfCzyWieszZe.h"
#include "app/TfPowitanie.h"
#include "platform/AppFolders.h"
#include "storage/database/LumConfig.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

TfGlowny* hiddenMainWindow()
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    return window;
}

}  // namespace

QWidget* WelcomeShot(const QString&)
{
    TfGlowny* window = hiddenMainWindow();
    auto* wizard = new TfPowitanie(nullptr, *window);
    QObject::connect(wizard, &QObject::destroyed, [window] { delete window; });
    wizard->show();
    return wizard;
}

QWidget* TipsShot(const QString&)
{
    TfGlowny* window = hiddenMainWindow();
    // The same tip on every run.
    static QRandomGenerator random(4);
    auto* tips = new TfCzyWieszZe(nullptr, window->Config(), Folders().languageFolder + QStringLiteral("tipsy.txt"), &random);
    QObject::connect(tips, &QObject::destroyed, [window] { delete window; });
    tips->show();
    return tips;
}
