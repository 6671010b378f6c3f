// The symbol table opened from an HTML document's context menu ("Wstaw › Symbol"), over the
// main window, with the cell of Omega chosen; and the font list with a family chosen.

#include "app/Glowny.h"
#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/Shots.h"
#include "workspace/TfCzcionka.h"
#include "workspace/TfWstawSymbol.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QTableWidget>

namespace {

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

}  // namespace

QWidget* SymbolsShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = NewDocumentShotWindow(QSize(900, 560));
    QFile fixture(QStringLiteral(TALDRIX_SHOT_DATA "/galeria.html"));
    const QByteArray bytes = fixture.open(QIODevice::ReadOnly) ? fixture.readAll() : QByteArray();
    TfOkno* okno = OpenShotDocument(window, QStringLiteral("galeria.html"), bytes);
    if (!okno)
        return window;
    Settle();
    if (auto* item = okno->findChild<QAction*>(QStringLiteral("mnWstawSymbol")))
        item->trigger();
    Settle();
    TfWstawSymbol* symbols = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TfWstawSymbol*>(w); s && s->isVisible())
            symbols = s;
    if (!symbols)
        return window;
    symbols->Lista->setCurrentCell(1, 8);
    Settle();

    // The tool window is a window of its own: the picture lays it, with a title band, over
    // the editor where it would float.
    const QPixmap under = window->grab();
    const QPixmap grid = symbols->grab();
    QPixmap picture(under.size());
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, under);
        const QPoint at(under.width() - grid.width() - 40, 140);
        const QRect band(at.x(), at.y() - 22, grid.width(), 22);
        p.fillRect(band.adjusted(-1, -1, 1, 1), QColor(0x40, 0x40, 0x40));
        p.fillRect(band, QColor(0xE8, 0xE8, 0xE8));
        p.setPen(Qt::black);
        p.drawText(band.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, symbols->windowTitle());
        p.setOpacity(symbols->windowOpacity());
        p.drawPixmap(at, grid);
        p.setOpacity(1);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(QRect(at, grid.size()).adjusted(-1, -1, 0, 0));
    }
    symbols->close();
    return PictureInPlaceOf(window, picture);
}

QWidget* FontsShot(const QString&)
{
    auto* list = new TfCzcionka;
    list->resize(300, 420);
    list->show();
    Settle();
    list->ListBox->setCurrentRow(std::min(3, list->ListBox->count() - 1));
    Settle();
    return list;
}
