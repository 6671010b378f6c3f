// The file browser on the folders panel's page "Katalog" in the real main window: opened from
// the View menu, its toolbar, the double click on its list and drags from it, over small
// folders made for each test.

#include "app/FileBrowserPage.h"
#include "app/FileBrowserPanel.h"
#include "app/tests/MainWindowRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/DragSource.h"
#include "platform/testing/ScriptedPrompt.h"
#include "workspace/TfMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest/QTest>

#include <sys/stat.h>

namespace {

// Makes small folder trees under a temporary home and works the file browser over them through
// menu, toolbar, mouse and drag events. The rig redirects the home and configuration folders
// before the base set-up runs, answers dialogs itself while noting message texts, and undoes both
// afterwards. A test calls openPage() before anything else on the page, since it fills in the
// browser and panel pointers that the helpers use. The folder model reads in the background, so a
// row is looked up by waiting for it. Results are read from the active document, the current
// folder, the status bar and the noted messages.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
}

struct FileBrowserRig : MainWindowRig {
    // Both values are read while the fixture is constructed, before SetUp changes them. qgetenv
    // gives a null array for a variable that is not set.
    QByteArray savedHome = qgetenv("HOME");
    QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    QString home;
    QString site;  // the folder the tests browse
    // A test puts its replies into textAnswers and finds the questions that were asked in
    // textQuestions.
    ScriptedPrompt prompt;
    QStringList boxes;
    TfGlowny::DialogRunner savedRunner;
    // Both pointers are null until openPage() has found the page; the rig does not own what they
    // point to.
    FileBrowserPanel* panel = nullptr;
    FileBrowserPage* browser = nullptr;

    void SetUp() override
    {
        // The documents folder is the one of a home made for the test.
        home = dir.filePath(QStringLiteral("dom"));
        QDir().mkpath(home + QStringLiteral("/Documents"));
        QDir().mkpath(home + QStringLiteral("/.config"));
        // Set before the base set-up, so that the window already sees the made-up home. The
        // configuration folder moves too, because a user-dirs.dirs in the real one could name
        // another Documents folder.
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        site = home + QStringLiteral("/Documents/sklep");
        QDir().mkpath(site + QStringLiteral("/szablony"));
        writeFile(site + QStringLiteral("/a-zamówienia.txt"), "Zamówienia\n");
        // A hidden file, there to show that the list leaves it out.
        writeFile(site + QStringLiteral("/.ukryty"), "x");
        MainWindowRig::SetUp();
        // Every dialog is accepted without being shown, so no test hangs on a modal window. Only
        // message boxes leave their text behind; other dialogs pass unnoted.
        savedRunner = TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            if (auto* box = qobject_cast<TfMessageBox*>(&dialog))
                boxes << box->PlainText();
            else if (auto* plain = qobject_cast<QMessageBox*>(&dialog))
                boxes << plain->text();
            return int(QDialog::Accepted);
        });
        // The folders panel has to be able to appear, as openPage() insists that it is visible.
        window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, false);
        window->resize(1100, 700);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The runner installed by SetUp points to this fixture, so it is replaced before the
        // fixture goes away.
        TfGlowny::SetDialogRunner(savedRunner);
        MainWindowRig::TearDown();
        qputenv("HOME", savedHome);
        // Unset and empty are different states for this variable, so one that was not set is
        // removed again and not given an empty value.
        if (savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    // As a user reaches the page: View → "Panel: Katalogi", then its tab "Katalog".
    void openPage()
    {
        // Hidden first, so that the panel's being visible further down is the menu item's doing,
        // whatever state the window started in.
        window->panelKatalogow->hide();
        QApplication::processEvents();
        QAction* item = window->mnWidok->findChild<QAction*>(QStringLiteral("mnpanelKatalogow"));
        ASSERT_TRUE(item);
        window->mnWidok->popup(window->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->mnWidok));
        // Making the item active and pressing Return triggers it through the open menu, as a
        // keyboard user would.
        window->mnWidok->setActiveAction(item);
        QTest::keyClick(window->mnWidok, Qt::Key_Return);
        ASSERT_TRUE(window->panelKatalogow->isVisible());
        QTabWidget* tabs = window->PCKatalogi;
        QWidget* page = tabs->findChild<QWidget*>(QStringLiteral("pgKatalog"));
        ASSERT_TRUE(page);
        // The tab is found from its page, so the order of the tabs does not matter.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
        ASSERT_EQ(tabs->currentWidget(), page);
        browser = FileBrowserPage::Of(*window);
        ASSERT_TRUE(browser);
        panel = browser->fKatalog;
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->parentWidget(), page);
    }

    // The row of Name in the list once the model has read the current folder; invalid when
    // it is not listed.
    QModelIndex listed(const QString& name)
    {
        // Polls for up to five seconds, because the model fills its rows in the background. The
        // root is read anew on each try, and a timeout shows only as an invalid index. Use the
        // result at once: a model index is not kept up to date when the model changes.
        QModelIndex found;
        (void)QTest::qWaitFor([&] {
            const QModelIndex root = browser->ListaPlikow->rootIndex();
            QFileSystemModel* model = panel->Model();
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == name)
                    found = model->index(row, 0, root);
            return found.isValid();
        }, 5000);
        return found;
    }
    QStringList names()
    {
        // A snapshot of the rows present now, without waiting; a caller that needs the full list
        // has to poll.
        const QModelIndex root = browser->ListaPlikow->rootIndex();
        QStringList all;
        for (int row = 0; row < panel->Model()->rowCount(root); ++row)
            all << panel->Model()->index(row, 0, root).data().toString();
        return all;
    }
    void select(const QModelIndex& index)
    {
        // Current item and selection are set together, so code that reads either of them finds the
        // same row.
        browser->ListaPlikow->setCurrentIndex(index);
        browser->ListaPlikow->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }
    void doubleClick(const QString& name)
    {
        const QModelIndex index = listed(name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        // The row has to be scrolled into view first, or the point worked out below could lie
        // outside the visible part.
        browser->ListaPlikow->scrollTo(index);
        const QPoint at = browser->ListaPlikow->visualRect(index).center();
        // A real double click begins with a plain press and release, which makes the row current.
        // The events go to the viewport because visualRect() is in its coordinates.
        QTest::mouseClick(browser->ListaPlikow->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(browser->ListaPlikow->viewport(), Qt::LeftButton, {}, at);
    }
    QString activeFile()
    {
        // Without an active document the result is an empty string, so tests can compare it
        // without a null check.
        auto* okno = qobject_cast<TfOkno*>(window->ActiveOkno());
        return okno ? okno->fFileName : QString();
    }
    QString statusText() { return window->StatusPanels[TfGlowny::PanelMessage]->text(); }
    void click(QAction* action)
    {
        // Clicks the button itself and does not trigger the action, so the action must really be
        // on the toolbar: widgetForAction() gives null for one that is not.
        auto* button = qobject_cast<QToolButton*>(panel->ToolBar()->widgetForAction(action));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

using FileBrowser = FileBrowserRig;

TEST_F(FileBrowser, OpensFromTheViewMenuInTheDocumentsFolderAndFollowsTheTree)
{
    openPage();
    EXPECT_EQ(panel->Folder(), home + QStringLiteral("/Documents"));
    EXPECT_EQ(browser->ListaKatalogow->objectName(), QStringLiteral("ListaKatalogow"));
    EXPECT_EQ(browser->ListaPlikow->objectName(), QStringLiteral("ListaPlikow"));
    EXPECT_EQ(panel->FolderTree()->model()->data(panel->FolderTree()->currentIndex()).toString(),
              QStringLiteral("Documents"));

    // Choosing a folder in the tree lists it: folders first, hidden files out of sight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->FolderTree()->model()->rowCount(panel->FolderTree()->currentIndex()) == 1; }, 5000));
    // Documents holds a single folder, sklep, so row 0 is the site.
    panel->FolderTree()->setCurrentIndex(panel->FolderTree()->model()->index(0, 0, panel->FolderTree()->currentIndex()));
    EXPECT_EQ(panel->Folder(), site);
    ASSERT_TRUE(listed(QStringLiteral("a-zamówienia.txt")).isValid());
    // By name alone a-zamówienia.txt would come before szablony, so this order shows that folders
    // are put first. The missing .ukryty shows that hidden files are left out.
    const QStringList expected{QStringLiteral("szablony"), QStringLiteral("a-zamówienia.txt")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return names() == expected; }, 5000)) << names().join(u'|').toStdString();
    // The tree holds folders only.
    const QModelIndex inTree = panel->FolderTree()->currentIndex();
    // One row, although the site also holds two files.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->FolderTree()->model()->rowCount(inTree) == 1; }, 5000));
    EXPECT_EQ(panel->FolderTree()->model()->index(0, 0, inTree).data().toString(), QStringLiteral("szablony"));

    // A folder deleted while listed: going up from it still lands in a folder that is there.
    panel->SetFolder(site + QStringLiteral("/szablony"));
    QDir(site + QStringLiteral("/szablony")).removeRecursively();
    // The current folder is gone from the disk, but its parent still exists and must be reached.
    click(browser->btnOtworzFolderNadrzedny);
    EXPECT_EQ(panel->Folder(), site);
    // Neither nie-ma nor ani-tego exists. The panel has to end in sklep, which is the nearest
    // existing folder above them and also the one shown before.
    panel->SetFolder(site + QStringLiteral("/nie-ma/ani-tego"));
    EXPECT_EQ(panel->Folder(), site);
}

// The table sets names, permissions and contents against each other. An executable script and a
// file with a program's first bytes but no execute permission open as documents; an executable
// with such bytes and a file named .EXE are refused with a status message.
TEST_F(FileBrowser, DoubleClickEntersFoldersOpensDocumentsAndNeverStartsPrograms)
{
    writeFile(site + QStringLiteral("/skrypt.sh"), "#!/bin/sh\necho zażółć\n", true);
    // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be
    // taken into the escape. The explicit length fixes how many bytes are taken before the zeros.
    writeFile(site + QStringLiteral("/program"), QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0'), true);
    writeFile(site + QStringLiteral("/INSTALUJ.EXE"), "MZ\x90", false);
    writeFile(site + QStringLiteral("/dane.bin"), QByteArray("\x7f" "ELF", 4), false);
    // A named pipe: opening one for reading normally blocks until somebody writes, so it must end
    // in a message and not in a wait.
    ASSERT_EQ(mkfifo(QFile::encodeName(site + QStringLiteral("/kolejka")).constData(), 0600), 0);
    // A link that points to itself, so it can never be resolved to a file.
    QFile::link(site + QStringLiteral("/petla"), site + QStringLiteral("/petla"));
    // A line break is legal in a Linux file name, and the file has to open under its whole name.
    writeFile(site + QStringLiteral("/dwie\nlinie.txt"), "druga\n");
    openPage();
    panel->SetFolder(site);

    struct Case {
        const char* name;
        const char* opened;  // the active document's file afterwards, relative to the site; "" none
        const char* status;  // a part of the status bar's message; "" any
        int boxes;           // messages shown
    };
    // The rows share one window and run in this order. After dwie\nlinie.txt has opened, the four
    // rows below it expect that document to stay active.
    const Case cases[] = {
        {"a-zamówienia.txt", "a-zamówienia.txt", "", 0},
        {"skrypt.sh", "skrypt.sh", "", 0},
        {"dane.bin", "dane.bin", "", 0},
        {"dwie\nlinie.txt", "dwie\nlinie.txt", "", 0},
        {"program", "", "Pliki programów nie są uruchamiane z listy plików.", 0},
        {"INSTALUJ.EXE", "", "Pliki programów nie są uruchamiane z listy plików.", 0},
        {"kolejka", "", "", 1},
        {"petla", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Taken before the click, since a row that opens nothing must leave this document active.
        const QString before = activeFile();
        boxes.clear();
        doubleClick(name);
        EXPECT_EQ(activeFile(), *c.opened ? site + u'/' + QString::fromUtf8(c.opened) : before);
        if (*c.status) {
            EXPECT_EQ(statusText(), QString::fromUtf8(c.status));
        }
        EXPECT_EQ(boxes.size(), c.boxes) << boxes.join(u'|').toStdString();
        EXPECT_EQ(panel->Folder(), site);
    }
    // The table includes refusals and a failure, so this covers those ways out as well as the
    // successful openings.
    EXPECT_EQ(window->LockItems, 0) << "the redraw lock is let go";

    // A folder is entered, and nothing opens.
    doubleClick(QStringLiteral("szablony"));
    EXPECT_EQ(panel->Folder(), site + QStringLiteral("/szablony"));
    // Nothing selected: nothing happens.
    browser->ListaPlikow->clearSelection();
    // Called directly, because a mouse double click would select a row first.
    browser->ListaPlikowDblClick();
    EXPECT_EQ(panel->Folder(), site + QStringLiteral("/szablony"));
}

using FolderToolbar = FileBrowserRig;

TEST_F(FolderToolbar, EachButtonActsOnTheList)
{
    // This file is not needed by the table; the step with the active document's folder opens it
    // further down.
    writeFile(site + QStringLiteral("/szablony/strona.html"), "<p>Zażółć</p>\n");
    openPage();
    EXPECT_EQ(browser->btnOtworzFolderNadrzedny->text(), QStringLiteral("Folder nadrzędny"));
    EXPECT_EQ(browser->btnOdswiezFolder->text(), QStringLiteral("Odśwież"));
    EXPECT_EQ(browser->btnUtworzFolder->text(), QStringLiteral("Utwórz folder"));
    EXPECT_EQ(browser->btnFolderAktywnegoDokumentu->text(), QStringLiteral("Ustaw folder aktywnego dokumentu"));

    struct Case {
        const char* what;
        QString from;
        QAction* button;
        // The reply is queued for every row, also for buttons that ask nothing; those rows leave
        // it empty.
        std::optional<QString> name;  // answer to "Podaj nazwę:"; nullopt cancels
        QString folder;               // the list's folder afterwards
        QString made;                 // a folder that must exist afterwards; "" none
        int boxes;
    };
    // The root has no parent, so going up from it must stay there.
    const QString root = QStringLiteral("/");
    const Case cases[] = {
        {"parent", site + QStringLiteral("/szablony"), browser->btnOtworzFolderNadrzedny, {}, site, {}, 0},
        {"parent of the root", root, browser->btnOtworzFolderNadrzedny, {}, root, {}, 0},
        {"refresh", site, browser->btnOdswiezFolder, {}, site, {}, 0},
        {"new folder", site, browser->btnUtworzFolder, QStringLiteral("zamówienia 2024"), site,
         site + QStringLiteral("/zamówienia 2024"), 0},
        {"new folder cancelled", site, browser->btnUtworzFolder, std::nullopt, site, {}, 0},
        {"existing folder", site, browser->btnUtworzFolder, QStringLiteral("szablony"), site, {}, 1},
        {"name climbing out", site, browser->btnUtworzFolder, QStringLiteral("../x"), site, {}, 1},
        {"name with a slash", site, browser->btnUtworzFolder, QStringLiteral("a/b"), site, {}, 1},
        {"dot", site, browser->btnUtworzFolder, QStringLiteral("."), site, {}, 1},
        {"dot dot", site, browser->btnUtworzFolder, QStringLiteral(".."), site, {}, 1},
        {"no active document", site, browser->btnFolderAktywnegoDokumentu, {}, site, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SetFolder(c.from);
        boxes.clear();
        prompt.textQuestions.clear();
        // Replaces the whole queue, so a reply that one row did not use cannot answer the next.
        prompt.textAnswers = {c.name};
        click(c.button);
        EXPECT_EQ(panel->Folder(), c.folder);
        if (c.button == browser->btnUtworzFolder) {
            // Exactly one question, also for the refused names: after a refusal the user gets a
            // message and is not asked again.
            ASSERT_EQ(prompt.textQuestions.size(), 1u);
            EXPECT_EQ(prompt.textQuestions[0].caption, QStringLiteral("Nowy folder"));
            EXPECT_EQ(prompt.textQuestions[0].prompt, QStringLiteral("Podaj nazwę:"));
            EXPECT_EQ(prompt.textQuestions[0].proposal, QString());
        }
        if (!c.made.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.made).isDir());
            // The new folder has to show up without a press of the refresh button.
            EXPECT_TRUE(listed(QFileInfo(c.made).fileName()).isValid()) << "listed at once";
        }
        // Fatal on a mismatch, because boxes[0] is read just below.
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes[0], QStringLiteral("Nie udało się utworzyć folderu."));
        }
    }
    // Nothing was made beside or inside the browsed folder by the refused names.
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Documents/x")));
    // Taken as paths from sklep, "../x" would have made Documents/x and "a/b" would have needed a
    // folder a in the site.
    EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("/a")));

    // Refresh lists what came meanwhile.
    writeFile(site + QStringLiteral("/nowy.txt"), "x");
    click(browser->btnOdswiezFolder);
    EXPECT_TRUE(listed(QStringLiteral("nowy.txt")).isValid());

    // The active document's folder.
    TfOkno* okno = window->OtworzPlik(site + QStringLiteral("/szablony/strona.html"));
    ASSERT_TRUE(okno);
    // The button goes by the active document, so the opened one is brought to the front
    // explicitly.
    window->lastOkno = okno;
    window->ActivateLastWindow();
    // Moved away first, so that arriving in szablony can only come from the button.
    panel->SetFolder(root);
    click(browser->btnFolderAktywnegoDokumentu);
    EXPECT_EQ(panel->Folder(), site + QStringLiteral("/szablony"));

    // Another sender reaches nothing.
    QAction stranger;
    // The action carries a number but is none of the page's own, so a number alone must not choose
    // a command. A null sender has to be ignored as well.
    stranger.setData(1);
    browser->FolderOptionsClick(&stranger);
    browser->FolderOptionsClick(nullptr);
    EXPECT_EQ(panel->Folder(), site + QStringLiteral("/szablony"));
}

using FileListDrop = FileBrowserRig;

// What a drag of the list's selected item carries.
std::unique_ptr<QMimeData> dragOf(QListView* list, DragSource source)
{
    // Asks the list's own model for the data, so it carries what a real drag would. The model
    // hands over ownership, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(list->model()->mimeData(list->selectionModel()->selectedIndexes()));
    // The mark is what tells a drag from the program's own lists apart from one that comes from
    // elsewhere.
    MarkDragSource(*data, source);
    return data;
}

// Enter, move and drop, as the system delivers a drag; true when the drop was accepted.
bool dropOn(QWidget* target, const QMimeData& data)
{
    // The events below keep only a pointer to the data, so the caller's object has to outlive the
    // call.
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the enter event is sent no move or drop, so the drag ends here.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Lets work that the drop has queued finish before the caller looks at the result.
    QApplication::processEvents();
    return drop.isAccepted();
}

TEST_F(FileListDrop, FromTheListActsAsADoubleClickOnTheWindowAndOnAnEditor)
{
    // The only file in szablony, so opening that folder's files must make it the active document.
    writeFile(site + QStringLiteral("/szablony/strona.html"), "<p>Zażółć</p>\n");
    writeFile(site + QStringLiteral("/b-koszyk.php"), "<?php\n");
    openPage();
    panel->SetFolder(site);

    // Onto the window: the file opens.
    select(listed(QStringLiteral("a-zamówienia.txt")));
    // The temporary made by dragOf() lives until the end of the full expression, so the drop is
    // finished before the data is freed.
    EXPECT_TRUE(dropOn(window.get(), *dragOf(browser->ListaPlikow, DragSource::FileList)));
    EXPECT_EQ(activeFile(), site + QStringLiteral("/a-zamówienia.txt"));
    auto* first = qobject_cast<TfOkno*>(window->ActiveOkno());
    ASSERT_TRUE(first);

    // Onto a document's editor: the file opens, and no path lands in the editor's text.
    const QString before = first->Edytor->Core()->Text();
    select(listed(QStringLiteral("b-koszyk.php")));
    // Sent to the viewport, the widget that lies under the mouse in a scrolling editor.
    EXPECT_TRUE(dropOn(first->Edytor->viewport(), *dragOf(browser->ListaPlikow, DragSource::FileList)));
    EXPECT_EQ(activeFile(), site + QStringLiteral("/b-koszyk.php"));
    EXPECT_EQ(first->Edytor->Core()->Text(), before);

    // A folder from the list is entered, where the same folder from another program has
    // its files opened.
    select(listed(QStringLiteral("szablony")));
    EXPECT_TRUE(dropOn(window.get(), *dragOf(browser->ListaPlikow, DragSource::FileList)));
    EXPECT_EQ(panel->Folder(), site + QStringLiteral("/szablony"));
    // Entering the folder opened nothing: the document from the previous drop is still active.
    EXPECT_EQ(activeFile(), site + QStringLiteral("/b-koszyk.php"));
    // No mark on this one, so it counts as coming from another program, and the file inside the
    // folder is opened.
    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile(site + QStringLiteral("/szablony"))});
    EXPECT_TRUE(dropOn(window.get(), outside));
    EXPECT_EQ(activeFile(), site + QStringLiteral("/szablony/strona.html"));

    // Ten thousand paths claimed from the list still open only the list's own selection.
    select(listed(QStringLiteral("strona.html")));
    // None of these brak files exists. strona.html is already active and is also the selected row,
    // so the empty message list is what shows that the claimed paths were not tried.
    QMimeData many;
    QList<QUrl> urls;
    for (int i = 0; i < 10000; ++i)
        urls << QUrl::fromLocalFile(site + QStringLiteral("/brak%1.txt").arg(i));
    many.setUrls(urls);
    MarkDragSource(many, DragSource::FileList);
    boxes.clear();
    EXPECT_TRUE(dropOn(window.get(), many));
    EXPECT_EQ(activeFile(), site + QStringLiteral("/szablony/strona.html"));
    EXPECT_TRUE(boxes.isEmpty());
}

// The drop is accepted and answered with a message, but it opens nothing.
TEST_F(FileListDrop, FromThePlacesListIsNotSupported)
{
    openPage();
    panel->SetFolder(site);
    select(listed(QStringLiteral("a-zamówienia.txt")));
    // The same item as in an ordinary drag from the file list; only the mark differs, so the mark
    // alone decides the outcome.
    const std::unique_ptr<QMimeData> data = dragOf(browser->ListaPlikow, DragSource::PlacesList);
    EXPECT_TRUE(dropOn(window.get(), *data));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Not supported")});
    EXPECT_EQ(activeFile(), QString());

    // An editor leaves it to the window.
    TfOkno* okno = window->OtworzPlik(site + QStringLiteral("/a-zamówienia.txt"));
    ASSERT_TRUE(okno);
    boxes.clear();
    const QString before = okno->Edytor->Core()->Text();
    // The return value is not used here. What counts is that the editor's text stays as it was and
    // that the message appears.
    dropOn(okno->Edytor->viewport(), *data);
    EXPECT_EQ(okno->Edytor->Core()->Text(), before);
    // One entry exactly: the drop must not be answered by the editor and then again by the window.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Not supported")});
}

}  // namespace
