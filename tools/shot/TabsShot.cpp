// The main window with three documents: two in the first tab set (as MDI children, or docked
// on their tabs in tab mode) and one in the second tab set on the right. In MDI mode --tile
// lays the children side by side; in tab mode --tab-menu opens the tab pop-up menu over the
// first tab.

#include "app/Glowny.h"
#include "platform/Action.h"
#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The window with Menu drawn where it pops up at At (window coordinates).
QWidget* MenuOver(QWidget* window, QMenu* menu, QPoint at)
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    QPixmap picture = window->grab();
    menu->adjustSize();
    const QPixmap items = menu->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(at, items);
    }
    auto* shown = new QLabel;
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->setPixmap(picture);
    shown->resize(picture.size());
    window->hide();
    shown->show();
    return shown;
}

QString WriteSample(const QString& name, const QByteArray& text)
{
    const QString path = QDir(Folders().tempFolder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

QWidget* TabsShot(bool tabMode)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = tabMode;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    window->resize(1280, 800);
    window->show();

    const QString notes = WriteSample(QStringLiteral("notatki.txt"),
                                      "Zażółć gęślą jaźń.\nLista zadań na dziś:\n- przejrzeć zakładki\n");
    const QString page = WriteSample(QStringLiteral("strona.html"),
                                     "<html>\n<body>\n<p>Witaj, świecie!</p>\n</body>\n</html>\n");
    QFile sample(QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php"));
    const QString shop =
        WriteSample(QStringLiteral("sklep.php"), sample.open(QIODevice::ReadOnly) ? sample.readAll() : QByteArray());
    window->OtworzPliki({notes, page});
    window->lastOkno = window->OtworzPlik(shop, -1, 1);
    window->ActivateLastWindow();
    // --tile: the MDI children side by side in their frames (the first tab set then hides).
    if (!tabMode && ShotSwitch(QStringLiteral("tile")))
        if (auto* area = window->findChild<QMdiArea*>(QStringLiteral("MDIArea"))) {
            area->tileSubWindows();
            window->UpdateTabSetsVisibility();
        }
    AwaitDocumentAnalyses(window);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    if (tabMode && ShotSwitch(QStringLiteral("tab-menu")))
        if (auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("MDITabSet"))) {
            // A right click on the first tab: that document becomes current, then the menu.
            QTabBar* bar = tabs->tabBar();
            tabs->setCurrentIndex(0);
            window->popupZakladkaLeftPopup(tabs);
            window->ActionList->UpdateActions();
            const QPoint at = bar->mapTo(window, bar->tabRect(0).center());
            return MenuOver(window, window->popupZakladkaLeft, at);
        }
    return window;
}

}  // namespace

QWidget* TabsMdiShot(const QString&) { return TabsShot(false); }

QWidget* TabsTabModeShot(const QString&) { return TabsShot(true); }
