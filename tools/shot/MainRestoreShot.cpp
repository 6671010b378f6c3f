#include "app/Glowny.h"
#include "storage/database/SavedSet.h"
#include "platform/AppFolders.h"
#include "storage/database/LumConfig.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

QString fixture(const QString& folder, const char* name, const char* text)
{
    const QString path = folder + QString::fromUtf8(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

}  // namespace

QWidget* MainRestoreShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    const QString folder = Folders().dataFolder + QStringLiteral("projekty/");
    QDir().mkpath(folder);
    const QString index = fixture(folder, "index.php", "<?php\n// Strona główna\necho 'Zażółć gęślą jaźń';\n");
    const QString style = fixture(folder, "style.css", "body {\n  color: #333;\n}\n");
    const QString notes = fixture(folder, "notatki.txt", "Żółta łódź – lista zadań\n");

    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    // What an earlier run left: the three documents, and files opened before them.
    SavedSet::Write(*window->Config()->LumDB(), {{notes, 0}, {style, 0}, {index, 0}});
    for (const QString& name : {folder + QStringLiteral("stary & nowy.html"),
                                QStringLiteral("ftp://jan:tajne@serwer.pl/www/kontakt.php"), notes, style, index})
        window->MRU1Add(name);
    window->resize(1280, 800);
    window->show();
    window->TimerStartTimer();
    window->TimerStartTimer();
    AwaitDocumentAnalyses(window);
    settle();

    // Menus are windows of their own: the picture puts the recent files (the drop-down of
    // the open button) over the document where it would open, the tabs left in view.
    const QPoint menuAt(420, 120);
    window->popupOstatnio->popup(window->mapToGlobal(menuAt));
    settle();
    QPixmap picture = window->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(menuAt, window->popupOstatnio->grab());
    }
    window->popupOstatnio->hide();
    auto* label = new QLabel;
    label->setPixmap(picture);
    label->resize(picture.size());
    label->show();
    // The label owns nothing of the window; the window goes with the label.
    QObject::connect(label, &QObject::destroyed, [window] { delete window; });
    return label;
}
