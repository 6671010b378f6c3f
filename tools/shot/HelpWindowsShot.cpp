// The preview window and the help panel, each showing a local manual page with its styles;
// with --chm FILE the help panel shows that compiled help file's start page instead.

#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "platform/WebView.h"
#include "tools/shot/Shots.h"
#include "workspace/CompiledHelpAddress.h"
#include "workspace/TfPodglad.h"
#include "workspace/TfPomoc.h"

#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kPage = QStringLiteral(TALDRIX_SHOT_DATA "/pomoc/index.html");

// The engine loads in its own process: the picture waits for the page, within reason.
void WaitForPage(WebView* view, const std::function<void()>& start)
{
    QEventLoop loop;
    QObject::connect(view, &WebView::LoadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

QWidget* PreviewWindowShot(const QString&)
{
    auto* window = new TfPodglad(nullptr);
    window->resize(760, 420);
    if (window->Podglad)
        WaitForPage(window->Podglad, [&] { window->ShowPage(QUrl::fromLocalFile(kPage), kPage, kPage); });
    return window;
}

QWidget* HelpPanelShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1100, 760);
    window->show();
    window->panelWynikow->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    window->resizeDocks({window->panelWynikow}, {380}, Qt::Vertical);
    QTabBar* tabs = window->PCWyniki->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Pomoc"))
            window->PCWyniki->setCurrentIndex(i);
    if (TfPomoc* pomoc = window->fPomoc; pomoc && pomoc->Podglad) {
        const QString chm = ShotOption(QStringLiteral("chm"));
        pomoc->URL = chm.isEmpty() ? kPage : CompiledHelpAddress(QFileInfo(chm).absoluteFilePath(), QString());
        WaitForPage(pomoc->Podglad, [&] { pomoc->btnPoczatek->click(); });
    }
    return window;
}
