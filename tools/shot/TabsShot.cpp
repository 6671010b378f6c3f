// The main window with three documents: two in the first tab set (as MDI children, or docked
// on their tabs in tab mode) and one in the second tab set on the right. In MDI mode --tile
// lays the children side by side.

#include "app/Glowny.h"
#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>

namespace {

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
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return window;
}

}  // namespace

QWidget* TabsMdiShot(const QString&) { return TabsShot(false); }

QWidget* TabsTabModeShot(const QString&) { return TabsShot(true); }
