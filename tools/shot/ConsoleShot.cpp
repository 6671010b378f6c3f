/*
 * Shows the main window with a short session in its console: two calculations, a change of folder
 * and a listing, with one more expression left in the input field and not run. Lines go through
 * Type one at a time, because the listing depends on the folder change before it having ended.
 */
#include "app/Glowny.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Runs one line as the Enter key does and lets it end.
void Type(TfGlowny* window, const QString& line)
{
    window->eKonsolaKomenda->setText(line);
    window->fConsoleHistory << line;
    // One past the newest entry: after the first line in an empty history the position is 1 and
    // that line is at index 0.
    window->fConsoleHistoryPos = int(window->fConsoleHistory.size());
    window->eKonsolaKomenda->clear();
    window->KonsolaWykonajKomende(line);
    const QDeadlineTimer deadline(20000);
    while (window->KonsolaZajeta() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
}

}  // namespace

QWidget* ConsoleShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    // A small project to list, in the temporary user folders.
    const QString project = Folders().dataFolder + QStringLiteral("projekty/sklep-internetowy/źródła");
    QDir().mkpath(project + QStringLiteral("/szablony"));
    for (const char* name : {"index.php", "koszyk.php", "zamówienia.php", "style.css"}) {
        QFile file(project + u'/' + QString::fromUtf8(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(512, 'x'));
    }
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    window->resize(1280, 800);
    window->show();
    window->panelWynikow->hide();
    window->resizeDocks({window->panelNarzedzi}, {430}, Qt::Vertical);
    window->PCNarzedzia->setCurrentWidget(window->pgKonsola);
    // The session starts one level down, so "cd .." leads to the project folder, where the listing
    // finds the four 512-byte files and szablony.
    window->KonsolaFolder = project + QStringLiteral("/szablony");
    window->KonsolaUstawFolder();
    Type(window, QStringLiteral("(3+4i)/(1-2i)"));
    Type(window, QStringLiteral("[[1,2],[3,4]]^2"));
    Type(window, QStringLiteral("cd .."));
    Type(window, QStringLiteral("ls -l --time-style=+%Y-%m-%d"));
    window->eKonsolaKomenda->setText(QStringLiteral("sqrt(2)*pi"));
    window->eKonsolaKomenda->setFocus();
    return window;
}
