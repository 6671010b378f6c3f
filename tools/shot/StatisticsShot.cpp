#include "app/Glowny.h"
#include "document/Okno.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/Shots.h"
#include "workspace/TfWlasciwosci.h"

#include <QApplication>
#include <QFileInfo>
#include <QTabWidget>
#include <QTextStream>

QWidget* StatisticsShot(const QString& file)
{
    // The file opened as the program opens it (its coding detected), so the window measures
    // and digests the file itself.
    TfGlowny* window = NewDocumentShotWindow(QSize(900, 600));
    TfOkno* okno = file.isEmpty() ? nullptr : window->OtworzPlik(QFileInfo(file).absoluteFilePath());
    if (!file.isEmpty() && !okno) {
        QTextStream(stderr) << "taldrix-shot: " << file << " was not opened\n";
        return nullptr;
    }
    if (okno) {
        window->lastOkno = okno;
        window->ActivateLastWindow();
    }
    auto* statistics = new TfWlasciwosci(window);
    const QString page = ShotOption(QStringLiteral("page"));
    statistics->PageControl->setCurrentIndex(page.isEmpty() ? 2 : page.toInt());
    statistics->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return statistics;
}
