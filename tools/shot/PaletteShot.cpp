// The colour palette on the shipped web-safe palette, one swatch selected and another under
// the mouse.

#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"
#include "workspace/TfPaletaKolorow.h"

#include <QApplication>
#include <QFileInfo>

QWidget* PaletteShot(const QString&)
{
    // The program folder is the one whose data/pallets holds the shipped files.
    AppFolders folders = PrepareFolders(QCoreApplication::applicationDirPath());
    const QString first = QFileInfo(ShippedDataFile(QStringLiteral("pallets/pal1.pal"))).absoluteFilePath();
    folders.programFolder = first.left(first.size() - QStringLiteral("data/pallets/pal1.pal").size());
    SetFolders(folders);
    TfPaletaKolorow* palette = TfPaletaKolorow::ShowShared(nullptr);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    palette->WybierzKolor(QStringLiteral("#3399cc"));
    palette->UstawKolory(-1, 0x3366FF);  // the swatch under the mouse: #ff6633
    return palette;
}
