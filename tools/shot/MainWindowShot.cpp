#include "app/Glowny.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"
#include "workspace/mLumListView.h"
#include "tools/shot/ShotAnalysis.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {

// A PHP page opened as the program opens it, with a word selected and one edit made, so the
// editing commands show the states a user at work sees.
void OpenSample(TfGlowny* window)
{
    const QString folder = Folders().dataFolder + QStringLiteral("dokumenty/");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("sklep.php");
    QFile::copy(QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php"), path);
    TfOkno* okno = window->OtworzPlik(path);
    if (!okno)
        return;
    window->lastOkno = okno;
    window->ActivateLastWindow();
    TSyntMemoCore* core = okno->Edytor->Core();
    core->SetCaretStrPos(0);
    core->InsertText(QStringLiteral("<?php // zamówienia ?>\n"));
    core->SetSelection(6, 2, false);
    AwaitAnalysis(core);
    window->ActionList->UpdateActions();
}

// A project opened from its copy in the user's folder, with the folder of the same name
// beside it (its files), so the picture never changes the file it was given.
void OpenProject(TfGlowny* window, const QString& file)
{
    const QFileInfo source(file);
    const QString target = Folders().dataFolder + QStringLiteral("projekty/");
    QDir().mkpath(target);
    QFile::copy(source.absoluteFilePath(), target + source.fileName());
    const QString files = source.absolutePath() + u'/' + source.completeBaseName();
    QDirIterator it(files, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = target + source.completeBaseName() + path.mid(files.size());
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(path, copy);
    }
    window->OtworzPlik(target + source.fileName());
    AwaitDocumentAnalyses(window);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    window->resizeDocks({window->panelKatalogow}, {300}, Qt::Horizontal);
    if (auto* tree = window->pgProjekt->findChild<TfLumListView*>(QStringLiteral("ProjektTree"))) {
        QTreeWidgetItem* place = tree->Lista->topLevelItem(0);
        if (place)
            place->setExpanded(true);
        for (int i = 0; place && i < place->childCount(); ++i)
            place->child(i)->setExpanded(true);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
}

}  // namespace

// With --browser: the folders panel on its page "Katalog" (BrowserShot.cpp).
QWidget* BrowserShot(const QString& file);

QWidget* MainWindowShot(const QString& file)
{
    if (ShotSwitch(QStringLiteral("restore")))
        return MainRestoreShot(file);
    if (ShotSwitch(QStringLiteral("variants")))
        return MainVariantsShot(file);
    if (ShotSwitch(QStringLiteral("plugins")))
        return MainPluginsShot(file);
    if (ShotSwitch(QStringLiteral("browser")))
        return BrowserShot(file);
    if (ShotSwitch(QStringLiteral("templates")))
        return MainTemplatesShot(file);
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    // A slot with text, as a user who has worked with the program has them.
    window->Schowki.SetText(0, QStringLiteral("Zażółć gęślą jaźń"));
    window->OdswiezSchowki();
    // A first start keeps the panels' sides folded; the picture shows them opened.
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, false);
    // Nothing of the picture is written back, not even into the temporary folders.
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->resize(1280, 800);
    window->show();
    // A document opened as the user opens one: its notices show in the status bar.
    if (const QString open = ShotOption(QStringLiteral("open")); !open.isEmpty()) {
        window->OtworzPlik(open);
        AwaitDocumentAnalyses(window);
    }
    if (const QString project = ShotOption(QStringLiteral("project")); !project.isEmpty())
        OpenProject(window, project);
    const QString caption = ShotOption(QStringLiteral("menu"));
    if (caption.isEmpty())
        return window;
    OpenSample(window);
    for (QAction* item : window->menuBar()->actions())
        if (item->menu() && QString(item->text()).remove(u'&') == caption)
            return BesideMenu(window, item->menu());
    return window;
}
