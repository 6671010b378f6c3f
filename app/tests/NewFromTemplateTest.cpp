// "Plik → Nowy → Z szablonu" in the real main window: the menu opens the window, and a
// template gives an untitled document holding its file's text that a save asks a name for,
// leaving the template's file as it was.

#include "app/MainWindowServices.h"
#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "platform/IniFile.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/TfSzablon.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

// Paths in the source tree. The window sees the same files through a link, under a different path,
// so the two cannot be compared as strings.
const QString kShipped = QStringLiteral(TALDRIX_SOURCE_DIR "/data/templates/ext");

// An unreadable file gives a marker instead of an empty array, so it can't pass for a document
// that is empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Line breaks aside: the document keeps its own.
QString lines(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Runs the real services and answers the template window according to `choose`. Any other dialog
// is noted in `asked` and answered No, so an empty `asked` proves that no further dialog went
// through the runner.
struct NewFromTemplate : DocumentAreaRig {
    std::unique_ptr<MainWindowServices> real;
    // The template the runner chooses in the window, by its file; empty: close it.
    QString choose;
    int shown = 0;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        // Puts the shipped templates where the program looks for its data. They are the real
        // files, not copies, so a test must not write to them.
        ASSERT_TRUE(QFile::link(QStringLiteral(TALDRIX_SOURCE_DIR "/data/templates"),
                                Folders().programFolder + QStringLiteral("data/templates")));
        real = std::make_unique<MainWindowServices>();
        real->SetWindow(window.get());
        window->TrybZakladkowy = true;
        TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            auto* templates = qobject_cast<TfSzablon*>(&dialog);
            if (!templates) {
                asked.push_back({dialog.windowTitle(), QString()});
                return int(mrNo);
            }
            ++shown;
            dialog.show();
            if (choose.isEmpty()) {
                templates->btnZamknij->click();
            } else {
                // The window reads the store through the program folder's data link.
                const QString wanted = templates->Browser->Root() + QLatin1Char('/') + QDir(kShipped).relativeFilePath(choose);
                // The category is the template's folder and has to be chosen before the list is
                // searched.
                EXPECT_TRUE(templates->Browser->ChooseCategory(QFileInfo(wanted).absolutePath()));
                QListWidget* list = templates->Browser->lvSzablony;
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->data(TemplateBrowser::PathRole).toString() == wanted)
                        list->setCurrentRow(i);
                templates->btnUtworz->click();
            }
            return dialog.result();
        });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the services were given a raw pointer to the window, so they go
        // before the base class tears down.
        real.reset();
        DocumentAreaRig::TearDown();
    }

    // The document of the last tab: a new document takes the end of the tab set.
    TfOkno* newest()
    {
        // Null when there are no tabs. The document is found by comparing its fPage with the last
        // page.
        QWidget* page = first()->count() ? first()->widget(first()->count() - 1) : nullptr;
        for (TfOkno* okno : window->findChildren<TfOkno*>())
            if (page && okno->fPage == page)
                return okno;
        return nullptr;
    }

    QAction* menuItem() const
    {
        auto* nowy = window->findChild<QMenu*>(QStringLiteral("mnNowy"));
        if (!nowy)
            return nullptr;
        for (QAction* a : nowy->actions())
            if (a->text() == QStringLiteral("Z szablonu"))
                return a;
        return nullptr;
    }
};

TEST_F(NewFromTemplate, TheFileMenuOpensTheWindowAndThePhpTemplateGivesAnUntitledDocument)
{
    QAction* item = menuItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // `choose` is still empty, so the runner closes the window and no document may appear.
    item->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(first()->count(), 0);

    const QString php = kShipped + QStringLiteral("/WWW/strona.php");
    const QByteArray before = readAll(php);
    // The template's own file open for editing is left alone: the template gives a new document.
    TfOkno* edited = window->OtworzPlik(php);
    ASSERT_NE(edited, nullptr);
    // Opening the file above may have been recorded; clearing the list lets the later check show
    // that a template adds nothing to it.
    recent.clear();

    // The .ini only describes the template. Its text comes from strona.php, which is why the new
    // document is compared with `before`.
    choose = kShipped + QStringLiteral("/WWW/php.ini");
    item->trigger();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(first()->count(), 2);
    TfOkno* okno = newest();
    ASSERT_NE(okno, nullptr);
    ASSERT_NE(okno, edited);
    EXPECT_EQ(lines(okno->Edytor->Core()->Lines()->Text()), QString::fromUtf8(before));
    EXPECT_TRUE(okno->fFileName.startsWith(QStringLiteral("Bez nazwy"))) << qPrintable(okno->fFileName);
    EXPECT_NE(okno->fShowName, php);
    EXPECT_TRUE(recent.isEmpty());

    okno->Edytor->Core()->InsertText(QStringLiteral("<!-- nowa -->"));
    QStringList asks;
    // An empty name stands for a cancelled dialog. The save must have asked once, and the next
    // save, given a path, must ask again and take it.
    okno->RunSaveDialog = [&](QFileDialog& dialog) {
        asks << dialog.windowTitle();
        return QString();
    };
    okno->SaveFile();
    EXPECT_EQ(asks.size(), 1);
    const QString chosen = dir.filePath(QStringLiteral("moja.php"));
    okno->RunSaveDialog = [&](QFileDialog&) { return chosen; };
    okno->SaveFile();
    EXPECT_EQ(okno->fFileName, chosen);
    EXPECT_TRUE(readAll(chosen).contains("<!-- nowa -->"));
    // Saving went to the chosen path and left the template's file untouched.
    EXPECT_EQ(readAll(php), before);
    EXPECT_TRUE(asked.empty());
}

TEST_F(NewFromTemplate, EveryShippedTemplateOpensWithItsTextAndNoFileName)
{
    QStringList templates;
    // Each .ini file in the tree stands for one template.
    QDirIterator it(kShipped, {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        templates << it.next();
    ASSERT_FALSE(templates.isEmpty());
    int count = 0;
    for (const QString& ini : templates) {
        SCOPED_TRACE(qPrintable(ini));
        choose = ini;
        window->acNowyZSzablonuExecute();
        // Documents are not closed between rounds, so each template must add exactly one tab.
        ASSERT_EQ(first()->count(), ++count);
        TfOkno* okno = newest();
        ASSERT_NE(okno, nullptr);
        // Plik in the [Global] section names the text file relative to the folder of the .ini.
        const QString file = QFileInfo(ini).absolutePath() + QLatin1Char('/') +
                             TMemIniFile(ini).ReadString(QStringLiteral("Global"), QStringLiteral("Plik"), QString());
        EXPECT_EQ(lines(okno->Edytor->Core()->Lines()->Text()), QString::fromUtf8(readAll(file)));
        EXPECT_TRUE(okno->fFileName.startsWith(QStringLiteral("Bez nazwy"))) << qPrintable(okno->fFileName);
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(recent.isEmpty());
}

}  // namespace
