// Opening and creating documents through the main window: the same document brought forward
// by its exact name, the questions before big files, names that open nothing, the tab set a
// new document goes to, new empty files, the bulk open of dropped files and folders.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/testing/Unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QFileDialog>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using OpenDocuments = DocumentAreaRig;

TEST_F(OpenDocuments, TheSameNameBringsItsDocumentForwardAndOnlyTheExactName)
{
    window->TrybZakladkowy = true;
    const QString a = file(QStringLiteral("a.txt"));
    const QString upper = file(QStringLiteral("A.txt"));
    const QString polish = file(QStringLiteral("żółw.txt"));
    const QString polishUpper = file(QStringLiteral("Żółw.txt"));
    TfOkno* lower = window->OtworzPlik(a);
    ASSERT_NE(lower, nullptr);
    TfOkno* other = window->OtworzPlik(upper);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, lower);
    EXPECT_EQ(window->OtworzPlik(a), lower);
    EXPECT_EQ(window->lastOkno, lower);
    EXPECT_EQ(window->OtworzPlik(polish), window->OtworzPlik(polish));
    EXPECT_NE(window->OtworzPlik(polishUpper), window->OtworzPlik(polish));
    EXPECT_EQ(lower->Edytor->Core()->Lines()->Text(), QStringLiteral("xxxx"));
    // Bringing a document forward enters nothing in the recent files.
    EXPECT_EQ(recent, (QStringList{a, upper, polish, polishUpper}));
    EXPECT_EQ(first()->count(), 4);
    EXPECT_TRUE(asked.empty());
}

TEST_F(OpenDocuments, BigFilesAreOpenedOnlyAfterAQuestion)
{
    window->TrybZakladkowy = true;
    struct Case {
        qint64 size;
        const char* ending;  // null: no question
    };
    const Case cases[] = {
        {5242880, nullptr},
        {5242881, ". Czy na pewno chcesz go otworzyć?"},
        {52428801, "wyłączona zostanie funkcja kolorowania składni i tworzenia automatycznych kopii bezpieczeństwa)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        asked.clear();
        const QString name = dir.filePath(QStringLiteral("big%1<b>.txt").arg(c.size));
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (c.ending) {
            // The answer is No: a sparse file of the size is enough.
            ASSERT_TRUE(f.resize(c.size));
            f.close();
            EXPECT_EQ(window->OtworzPlik(name), nullptr);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].heading, QStringLiteral("Duży plik"));
            EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Plik big%1<b>.txt zajmuje ").arg(c.size)))
                << qPrintable(asked[0].text);
            EXPECT_TRUE(asked[0].text.endsWith(QString::fromUtf8(c.ending))) << qPrintable(asked[0].text);
        } else {
            f.close();
            const QString path = file(QFileInfo(name).fileName(), c.size);
            EXPECT_NE(window->OtworzPlik(path), nullptr);
            EXPECT_TRUE(asked.empty());
        }
    }
    EXPECT_EQ(first()->count(), 1);
}

TEST_F(OpenDocuments, NamesThatAreNoDocumentOpenNothing)
{
    window->TrybZakladkowy = true;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const QString project = file(QStringLiteral("projekt.TX3"));
    // A pipe is never read: reading it would wait for a writer that never comes.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_EQ(window->OtworzPlik(dir.filePath(QStringLiteral("missing.txt"))), nullptr);
    EXPECT_EQ(window->OtworzPlik(dir.filePath(QStringLiteral("folder"))), nullptr);
    EXPECT_TRUE(asked.empty());
    // "/" and "\" stay what they are: a backslash is a character of a name.
    EXPECT_EQ(window->OtworzPlik(dir.path() + QStringLiteral("\\a.txt")), nullptr);
    // A project file opens a project, not a document; this one is no project and says so.
    EXPECT_EQ(window->OtworzPlik(project), nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("Nie udało się otworzyć pliku projektu."))) << qPrintable(asked[0].text);
    EXPECT_FALSE(window->ProjectOpen());
    asked.clear();

    EXPECT_EQ(window->OtworzPlik(fifo), nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("nie jest zwykłym plikiem"))) << qPrintable(asked[0].text);

    asked.clear();
    // Creating a remote document goes through an FTP window already there and does not make
    // one; the empty copy does not stay.
    AppFolders folders = Folders();
    folders.tempFolder = dir.filePath(QStringLiteral("tmp/"));
    QDir().mkpath(folders.tempFolder);
    SetFolders(folders);
    EXPECT_EQ(window->UtworzDokument(QStringLiteral("ftp://jan:tajne@127.0.0.1:1/b.txt")), nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Utracono dostęp do klienta FTP!"));
    EXPECT_TRUE(window->fFTP.isNull());
    EXPECT_TRUE(QDir(folders.tempFolder).entryList({QStringLiteral("*~b.txt")}, QDir::Files).isEmpty());
    // A remote document opens only once downloaded: nothing is there when the call returns.
    asked.clear();
    EXPECT_EQ(window->OtworzPlik(QStringLiteral("FTP://jan:tajne@127.0.0.1:1/a.txt"), 10), nullptr);
    EXPECT_EQ(first()->count(), 0);
    EXPECT_TRUE(recent.isEmpty());
}

TEST_F(OpenDocuments, AFileThatCannotBeReadOpensNoEmptyDocument)
{
    TALDRIX_UNPRIVILEGED_ONLY();
    window->TrybZakladkowy = true;
    const QString locked = file(QStringLiteral("locked.txt"), 6000000);
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    // Its size cannot be read either: no question about it.
    EXPECT_EQ(window->OtworzPlik(locked), nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].heading, QStringLiteral("Duży plik"));
    EXPECT_EQ(first()->count(), 0);
    EXPECT_TRUE(recent.isEmpty());
}

TEST_F(OpenDocuments, ANewDocumentFollowsTheLastOneIntoTheSecondTabSet)
{
    for (const bool tabMode : {true, false}) {
        SCOPED_TRACE(tabMode);
        window->TrybZakladkowy = tabMode;
        const QString tag = QString::number(tabMode);
        TfOkno* right = window->OtworzPlik(file(QStringLiteral("r%1.txt").arg(tag)), -1, 1);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(second()->indexOf(right->fPage), second()->count() - 1);
        // Docked in its page in both modes, no MDI child.
        EXPECT_EQ(right->parentWidget(), right->fPage.data());
        EXPECT_TRUE(second()->tabToolTip(second()->indexOf(right->fPage)).isEmpty());

        window->lastOkno = right;
        TfOkno* next = window->OtworzPlik(file(QStringLiteral("n%1.txt").arg(tag)));
        ASSERT_NE(next, nullptr);
        EXPECT_GE(second()->indexOf(next->fPage), 0);
        // So does an untitled one.
        window->lastOkno = right;
        TfOkno* untitled = window->OtworzDokument(QString());
        ASSERT_NE(untitled, nullptr);
        EXPECT_GE(second()->indexOf(untitled->fPage), 0);
        window->lastOkno = right;
        TfOkno* restored = window->OtworzPlik(file(QStringLiteral("s%1.txt").arg(tag)), -1, 10);
        ASSERT_NE(restored, nullptr);
        EXPECT_GE(first()->indexOf(restored->fPage), 0);
        if (!tabMode) {
            auto* sub = qobject_cast<QMdiSubWindow*>(restored->parentWidget());
            ASSERT_NE(sub, nullptr);
            EXPECT_TRUE(mdi()->subWindowList().contains(sub));
        }
    }
}

TEST_F(OpenDocuments, MdiWindowsOpenMaximizedAsTheFirstChildIs)
{
    window->TrybZakladkowy = false;
    window->OtworzPliki({file(QStringLiteral("1.txt")), file(QStringLiteral("2.txt"))});
    ASSERT_EQ(mdi()->subWindowList().size(), 2);
    EXPECT_TRUE(mdi()->subWindowList().at(0)->isMaximized());
    mdi()->subWindowList().at(0)->showNormal();
    mdi()->subWindowList().at(1)->showNormal();
    window->OtworzPliki({file(QStringLiteral("3.txt"))});
    ASSERT_EQ(mdi()->subWindowList().size(), 3);
    EXPECT_FALSE(mdi()->subWindowList().at(2)->isMaximized());
    EXPECT_EQ(window->LockAll, false);
    EXPECT_EQ(window->LockItems, 0);
}

TEST_F(OpenDocuments, NewFilesAreMadeOnlyWhereNoneIs)
{
    window->TrybZakladkowy = true;
    const QString made = dir.filePath(QStringLiteral("nowy.txt"));
    TfOkno* okno = window->UtworzDokument(made);
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(QFileInfo(made).size(), 0);
    EXPECT_EQ(okno->fFileName, made);

    const QString kept = dir.filePath(QStringLiteral("stary.txt"));
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("treść");
    f.close();
    EXPECT_EQ(window->UtworzDokument(kept), nullptr);
    EXPECT_EQ(QFileInfo(kept).size(), qint64(QByteArray("treść").size()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Nie udało się utworzyć pliku \"") + kept +
                                 QStringLiteral("\". Komunikat: Plik o tej nazwie już istnieje."));
    EXPECT_EQ(window->UtworzDokument(dir.filePath(QStringLiteral("brak/x.txt"))), nullptr);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(first()->count(), 1);
}

TEST_F(OpenDocuments, DroppedFoldersOpenEverythingInsideOnceEvenThroughLinkLoops)
{
    window->TrybZakladkowy = true;
    QDir root(dir.path());
    root.mkpath(QStringLiteral("drop/sub"));
    const QString one = file(QStringLiteral("drop/1.txt"));
    const QString two = file(QStringLiteral("drop/sub/2.txt"));
    const QString lines = file(QStringLiteral("drop/z\nline.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("drop")), dir.filePath(QStringLiteral("drop/sub/loop"))));
    const QString alone = file(QStringLiteral("alone.txt"));
    window->DropFilesDropFiles({alone, dir.filePath(QStringLiteral("drop")), dir.filePath(QStringLiteral("none"))});
    QStringList opened;
    for (int i = 0; i < first()->count(); ++i)
        opened << qobject_cast<TfOkno*>(window->FormOfPage(first()->widget(i)))->fShowName;
    // The link back to a folder already entered is not followed.
    EXPECT_EQ(opened, (QStringList{alone, one, two, lines}));
    EXPECT_EQ(window->lastOkno, window->FormOfPage(first()->widget(first()->count() - 1)));
    EXPECT_FALSE(window->LockAll);
    EXPECT_EQ(window->LockItems, 0);
    EXPECT_TRUE(window->updatesEnabled());

    // Ten thousand names that are no files: none opens and nothing is asked.
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many << dir.filePath(QStringLiteral("missing%1").arg(i));
    window->DropFilesDropFiles(many);
    EXPECT_EQ(first()->count(), 4);
    EXPECT_TRUE(asked.empty());
}

TEST_F(OpenDocuments, AUriListDroppedOnTheWindowOpensItsLocalFiles)
{
    window->TrybZakladkowy = true;
    EXPECT_TRUE(window->acceptDrops());
    const QString a = file(QStringLiteral("a b.txt"));
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/x.txt")), QUrl::fromLocalFile(a)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(first()->count(), 1);
    EXPECT_EQ(window->lastOkno, window->FormOfPage(first()->widget(0)));
    EXPECT_EQ(qobject_cast<TfOkno*>(window->lastOkno.data())->fFileName, a);
}

TEST_F(OpenDocuments, TheOpenCommandIsCtrlOAndStartsInTheDocumentsFolder)
{
    window->TrybZakladkowy = true;
    ASSERT_NE(window->acOtworzPlik, nullptr);
    EXPECT_EQ(ShortCutToText(window->acOtworzPlik->ShortCut()), QStringLiteral("Ctrl+O"));
    EXPECT_TRUE(window->mnPlik->actions().contains(window->acOtworzPlik->Action()));
    QDir(dir.path()).mkdir(QStringLiteral("docs"));
    window->OtworzPlik(file(QStringLiteral("docs/a.txt")));
    QString folder;
    QStringList filters;
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        folder = files.directory().absolutePath();
        filters = files.nameFilters();
        EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFiles);
        return int(QDialog::Rejected);
    });
    window->acOtworzPlikExecute();
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("docs")));
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.first().startsWith(QStringLiteral("Obsługiwane pliki (* ")));
    EXPECT_EQ(filters.last(), QStringLiteral("Wszystkie pliki (*)"));
}

}  // namespace
