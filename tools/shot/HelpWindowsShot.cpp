// The preview window and the help panel, each showing a local manual page with its styles;
// with --chm FILE the help panel shows that compiled help file's start page instead. "help-f1"
// is the main window after F1, the program's own help on its help panel.

#include "app/Glowny.h"
#include "platform/Action.h"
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
#include <QShortcutEvent>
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
    // The steps after start-up (the welcome window among them) are no part of this picture:
    // the wait for the page would run them, and the welcome window waits for an answer.
    window->TimerStart->stop();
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

// The main window with the shipped data after F1 with no document: the program's help on the
// page "Pomoc".
QWidget* HelpF1Shot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1100, 760);
    window->show();
    // The steps after start-up (the welcome window among them) are no part of this picture:
    // the wait for the page would run them, and the welcome window waits for an answer.
    window->TimerStart->stop();
    window->panelWynikow->show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    window->resizeDocks({window->panelWynikow}, {430}, Qt::Vertical);
    // The key reaches the help action as the shortcut map hands it over.
    auto* help = window->ActionList->findChild<TAction*>(QStringLiteral("acPomoc"));
    if (!help)
        return window;
    QShortcutEvent f1(QKeySequence(Qt::Key_F1), false);
    QCoreApplication::sendEvent(help->Action(), &f1);
    if (TfPomoc* pomoc = window->fPomoc; pomoc && pomoc->Podglad) {
        QEventLoop loop;
        QObject::connect(pomoc->Podglad, &WebView::LoadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (pomoc->Podglad->Url().isEmpty() || pomoc->Podglad->Title().isEmpty())
            loop.exec();
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return window;
}
