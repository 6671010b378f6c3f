// The new-from-template window: its button follows the selection, creating hands the
// template's file to the main window as an unnamed document, a template whose file is
// missing or lies outside its folder says so and keeps the window, and every shipped
// template names a file of its own folder.

#include "document/testing/FakeDocuments.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FileBytes.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/TfSzablon.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Templates live under "ext" inside the temporary folder, one level down, so a test can put a file
// beside the store and outside it. Each window is given documents, which records in made what it
// is asked to open.
struct FileTemplates : ::testing::Test {
    QTemporaryDir dir;
    FakeAppServices services;
    FakeDocuments documents;

    QString path(const QString& name) const { return dir.filePath(QStringLiteral("ext/") + name); }
    QString root() const { return dir.filePath(QStringLiteral("ext")); }

    // Selects the template captioned Caption in Category of a shown window.
    static void select(TfSzablon& window, const QString& category, const QString& caption)
    {
        // The category is chosen by its full folder path, not by its caption. A failed assertion
        // here returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(window.Browser->ChooseCategory(category));
        // Exactly one row may carry the caption; with two, the test would not know which template
        // it selected.
        const auto found = window.Browser->lvSzablony->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(caption);
        window.Browser->lvSzablony->setCurrentItem(found.first());
    }
};

TEST_F(FileTemplates, TheWindowShowsItsTextsAndTheStoreUnderItsRootCaption)
{
    writeBytes(path(QStringLiteral("WWW/a.ini")), "[Global]\n");
    TfSzablon window(documents, nullptr, root());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Nowy z szablonu"));
    EXPECT_EQ(window.lNaglowek->text(), QStringLiteral("Nowy dokument z szablonu"));
    EXPECT_EQ(window.lPodtytul->text(), QStringLiteral("Utwórz nowy dokument na podstawie gotowego szablonu."));
    EXPECT_EQ(window.btnUtworz->text(), QStringLiteral("&Utwórz z szablonu"));
    EXPECT_EQ(window.btnZamknij->text(), QStringLiteral("&Zamknij"));
    // The top row of the tree shows a fixed caption instead of the folder's own name, "ext".
    EXPECT_EQ(window.Browser->tvKategorie->model()->index(0, 0).data().toString(), QStringLiteral("Szablony"));
    EXPECT_FALSE(window.btnUtworz->isEnabled());

    // Escape leaves without creating anything.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(documents.made.empty());
}

TEST_F(FileTemplates, TheButtonIsEnabledOnlyWhileATemplateIsSelected)
{
    writeBytes(path(QStringLiteral("WWW/a.ini")), "[Global]\nNazwa=A\nOpis=Strona A\nPlik=a.html\n");
    writeBytes(path(QStringLiteral("WWW/a.html")), "<p>a</p>\n");
    // An empty folder still has to be choosable as a category; the second half of the test depends
    // on it.
    QDir().mkpath(path(QStringLiteral("Pusta")));
    TfSzablon window(documents, nullptr, root());
    window.show();
    EXPECT_FALSE(window.btnUtworz->isEnabled());

    select(window, path(QStringLiteral("WWW")), QStringLiteral("A"));
    EXPECT_TRUE(window.btnUtworz->isEnabled());
    EXPECT_EQ(window.Browser->lOpis->text(), QStringLiteral("Strona A"));
    window.Browser->lvSzablony->clearSelection();
    EXPECT_FALSE(window.btnUtworz->isEnabled());

    // Selected once more because clearSelection() has just disabled the button; without this the
    // change of category below would prove nothing.
    select(window, path(QStringLiteral("WWW")), QStringLiteral("A"));
    // Another category, here one without templates, takes the choice away.
    ASSERT_TRUE(window.Browser->ChooseCategory(path(QStringLiteral("Pusta"))));
    EXPECT_FALSE(window.btnUtworz->isEnabled());
    EXPECT_EQ(window.Browser->lvSzablony->count(), 0);
    EXPECT_TRUE(window.Browser->lOpis->text().isEmpty());
    // Pressed without a template (a keyboard user may get there): nothing happens.
    window.btnUtworzClick();
    // The slot was called directly, since a disabled button takes no click. It has to return
    // quietly: no document, no message, and the window still open.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(documents.made.empty());
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(FileTemplates, CreatingOpensTheTemplateFileAsAnUnnamedDocumentAndClosesTheWindow)
{
    // Plik holds pliki\a.txt with a backslash, while the path expected below is Kat/pliki/a.txt,
    // so the separator has to be converted. A subfolder of the template's own folder is accepted.
    writeBytes(path(QStringLiteral("Kat/a.ini")), "[Global]\nNazwa=A\nPlik=pliki\\a.txt\n");
    writeBytes(path(QStringLiteral("Kat/pliki/a.txt")), "tekst\n");
    // The button and a double click must lead to the same result. Each turn builds a new window,
    // because creating closes it, and empties made so that made[0] belongs to this turn.
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick);
        documents.made.clear();
        TfSzablon window(documents, nullptr, root());
        window.show();
        select(window, path(QStringLiteral("Kat")), QStringLiteral("A"));
        if (doubleClick) {
            QListWidget* list = window.Browser->lvSzablony;
            // visualItemRect() answers in viewport coordinates, so the clicks go to the viewport
            // and not to the list widget around it.
            const QRect at = list->visualItemRect(list->currentItem());
            // The view takes a double click only on the item the first click pressed.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
        } else {
            QTest::mouseClick(window.btnUtworz, Qt::LeftButton);
        }
        ASSERT_EQ(documents.made.size(), 1u);
        const FakeDocuments::Made& d = documents.made[0];
        EXPECT_EQ(d.fileName, path(QStringLiteral("Kat/pliki/a.txt")));
        // An unnamed document: marked as a template, with no name to show and no linked tab,
        // although fileName says where its text comes from.
        EXPECT_FALSE(d.linkedTab);
        EXPECT_TRUE(d.showName.isEmpty());
        EXPECT_TRUE(d.isTemplate);
        EXPECT_EQ(d.place, 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
}

TEST_F(FileTemplates, ATemplateWithoutAFileOfItsOwnFolderSaysSoAndTheWindowStays)
{
    // This file really exists beside "ext". From ext/Kat the name ../../x leads to it, so a
    // refusal cannot be explained by a missing file.
    writeBytes(dir.filePath(QStringLiteral("x")), "obcy\n");
    writeBytes(path(QStringLiteral("Kat/obok.txt")), "obok\n");
    QDir().mkpath(path(QStringLiteral("Kat/folder")));
    // The link's name looks harmless and lies in Kat, but its target is the file outside the
    // store; checking the name alone would let it through.
    QFile::link(dir.filePath(QStringLiteral("x")), path(QStringLiteral("Kat/link.txt")));
    // Relative and absolute ways out, an empty name, missing files, one of them with markup
    // characters, a folder instead of a file, the link, and the way out written with backslashes.
    const char* names[] = {"../../x", "/etc/passwd", "", "brak.txt", "<b>brak</b>&.txt", "folder", "link.txt",
                           "..\\..\\x"};
    // n numbers the files from 0 and the captions from 1: t0.ini is captioned T1 and t7.ini is T8.
    // After the loop n is 8.
    int n = 0;
    for (const char* name : names) {
        writeBytes(path(QStringLiteral("Kat/t%1.ini").arg(n)),
              QByteArray("[Global]\nNazwa=T") + QByteArray::number(n + 1) + "\nPlik=" + name + "\n");
        ++n;
    }
    // Here the Plik key is absent altogether, which must read the same as an empty name.
    writeBytes(path(QStringLiteral("Kat/brak_klucza.ini")), "[Global]\nNazwa=Bez pliku\n");

    TfSzablon window(documents, nullptr, root());
    window.show();
    // The loop runs one step past the names: at i equal to n it takes the template without a key,
    // whose message ends right after the colon and space. One window serves all the attempts, so a
    // failure must leave it usable.
    for (int i = 0; i <= n; ++i) {
        const QString caption = i < n ? QStringLiteral("T%1").arg(i + 1) : QStringLiteral("Bez pliku");
        const QString name = i < n ? QString::fromUtf8(names[i]) : QString();
        SCOPED_TRACE(qPrintable(caption + QLatin1Char(' ') + name));
        services.messages.clear();
        select(window, path(QStringLiteral("Kat")), caption);
        QTest::mouseClick(window.btnUtworz, Qt::LeftButton);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].kind, QStringLiteral("error"));
        // Shown as plain text: the name exactly as the file gives it.
        EXPECT_EQ(services.messages[0].body, QStringLiteral("Nie odnaleziono pliku szablonu: ") + name);
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(documents.made.empty());
}

TEST_F(FileTemplates, EveryShippedTemplateNamesANonEmptyFileOfItsOwnFolder)
{
    // The macro has to expand to a string literal, as it is joined with the literal after it at
    // compile time.
    const QString shipped = QStringLiteral(TALDRIX_SOURCE_DIR "/data/templates/ext");
    QStringList templates;
    QDirIterator it(shipped, {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        templates << it.next();
    // QDirIterator promises no order; sorting makes the runs repeatable.
    templates.sort();
    // If the folder were missing the list would be empty and the loop below would pass without
    // checking anything.
    ASSERT_GE(templates.size(), 13);
    for (const QString& ini : templates) {
        SCOPED_TRACE(qPrintable(ini));
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(3) == "\xEF\xBB\xBF") << "UTF-8 with a mark";
        documents.made.clear();
        TfSzablon window(documents, nullptr, shipped);
        window.show();
        ASSERT_TRUE(window.Browser->ChooseCategory(QFileInfo(ini).absolutePath()));
        QListWidget* list = window.Browser->lvSzablony;
        // The row is found by the path stored with it, because captions need not be unique across
        // templates.
        for (int i = 0; i < list->count(); ++i)
            if (window.Browser->lvSzablony->item(i)->data(TemplateBrowser::PathRole).toString() == ini)
                list->setCurrentRow(i);
        // Stops before the click if no row matched, so that another template's document is not
        // judged in its place.
        ASSERT_EQ(window.Browser->SelectedTemplate(), ini);
        // A shipped template must show a description of its own and a caption other than the name
        // of its .ini file.
        EXPECT_NE(window.Browser->lOpis->text(), QStringLiteral("Brak opisu"));
        EXPECT_NE(list->currentItem()->text(), QFileInfo(ini).fileName());
        QTest::mouseClick(window.btnUtworz, Qt::LeftButton);
        ASSERT_EQ(documents.made.size(), 1u);
        EXPECT_TRUE(services.messages.empty());
        const QFileInfo document(documents.made[0].fileName);
        // Stricter than for templates in general: the document lies directly beside the .ini file,
        // not in a subfolder.
        EXPECT_EQ(document.absolutePath(), QFileInfo(ini).absolutePath());
        // QFileInfo reports size 0 for a file that does not exist, so this catches a missing
        // document as well as an empty one.
        EXPECT_GT(document.size(), 0);
        EXPECT_TRUE(documents.made[0].isTemplate);
    }
}

}  // namespace
