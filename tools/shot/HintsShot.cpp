// The hints panel on the main window's results page "Podpowiedzi": --page img (a picture
// drawn for the shot), color ("#f80") or css (a td.cena block over the web engine).

#include "app/Glowny.h"
#include "app/SideFolding.h"
#include "document/DocumentHost.h"
#include "document/TfPodpowiedzi.h"
#include "platform/AppFolders.h"
#include "platform/WebView.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Paints a 320 by 200 sunset and returns the path it is saved under. The file name is appended
// directly to the temp folder, and the folders must be set up first.
QString DrawnPicture()
{
    const QString path = Folders().tempFolder + QStringLiteral("zachód słońca.png");
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(40, 60, 140));
    sky.setColorAt(1, QColor(250, 150, 60));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 90));
    p.drawEllipse(QPointF(160, 150), 40, 40);
    p.setBrush(QColor(30, 40, 60));
    // Covers the lower half of the sun: the circle spans y 110 to 190, and the ground starts at
    // 150.
    p.drawRect(0, 150, 320, 50);
    p.end();
    image.save(path);
    return path;
}

}  // namespace

QWidget* HintsShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1100, 760);
    window->show();
    window->panelWynikow->show();
    // Lets the queued show and layout events run, so that the docks have real sizes before they
    // are resized.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    window->resizeDocks({window->panelWynikow}, {380}, Qt::Vertical);
    QTabBar* tabs = window->PCWyniki->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Pomoc"))
            window->PCWyniki->setCurrentIndex(i);
    // Runs after the "Pomoc" loop, so this page ends up in front; if no tab has this caption, the
    // earlier choice stays.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Podpowiedzi"))
            window->PCWyniki->setCurrentIndex(i);
    TfPodpowiedzi* panel = window->Documents().fPodpowiedzi();
    if (!panel)
        return window;
    const QString page = ShotOption(QStringLiteral("page"));
    // Any other value, or none, leaves the panel as the window set it up.
    if (page == u"img") {
        panel->ShowImage(nullptr, DrawnPicture());
    } else if (page == u"color") {
        panel->ShowColor(nullptr, QStringLiteral("#f80"));
    } else if (page == u"css") {
        const bool shown = panel->ShowCSS(nullptr,
                                          QStringLiteral("{ background: #fff3e0; color: #a03c00; font: bold 18px "
                                                         "sans-serif; border: 2px solid #f80; padding: 8px 16px; }"),
                                          QStringLiteral("td.cena"));
        // With nothing shown or no web view there is no load to wait for.
        if (!shown || !panel->IECSS)
            return window;
        // The engine loads in its own process: the picture waits for the page, within reason.
        QEventLoop loop;
        // The load or the 20 second limit ends the wait, whichever comes first. Both are tied to
        // the loop object, so neither can call it after it is gone.
        QObject::connect(panel->IECSS, &WebView::LoadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        // Half a second more of running events gives the loaded page time to be painted.
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return window;
}
