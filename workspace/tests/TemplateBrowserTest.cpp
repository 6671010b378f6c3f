// The template browser: the category tree under its captioned root, the templates of a
// category with their captions, pictures and descriptions, and template files that are
// odd or broken.

#include "platform/testing/FileBytes.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/TemplateIcons.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStandardItemModel>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Checks a template browser widget over a temporary folder tree: which categories its tree offers,
// which files its list shows, and what picture and description each gets. A test writes its files
// under ext first, then calls show(), which passes that folder to SetRoot and makes the widget
// visible, and only then picks a category and compares. path() builds both the files on disk and
// the paths the browser should report, so the two agree by construction. Icons are compared as
// pixels of one fixed size and format, since QIcon has no equality of its own.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(kTemplateIconSize, kTemplateIconSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct TemplateBrowserRig : ::testing::Test {
    // Declared before the browser, so it is destroyed after it and the folder still exists while
    // the widget is torn down.
    QTemporaryDir dir;
    // The three strings are the keys that the test files use for caption, picture and description,
    // in that order.
    TemplateBrowser browser{{QStringLiteral("Nazwa"), QStringLiteral("Ikona"), QStringLiteral("Opis")}};

    QString path(const QString& name) const { return dir.filePath(QStringLiteral("ext/") + name); }
    void show()
    {
        browser.SetRoot(dir.filePath(QStringLiteral("ext")), QStringLiteral("Szablony"));
        browser.show();
    }
    QStringList captions() const
    {
        QStringList list;
        for (int i = 0; i < browser.lvSzablony->count(); ++i)
            list << browser.lvSzablony->item(i)->text();
        return list;
    }
    // Gives null when no row has exactly this caption. The tests use the result without a check,
    // so pass only captions the list is known to hold.
    QListWidgetItem* item(const QString& caption) const
    {
        const auto found = browser.lvSzablony->findItems(caption, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
};

using TemplateBrowserTest = TemplateBrowserRig;

TEST_F(TemplateBrowserTest, TreeShowsOnlyTheFoldersUnderTheCaptionedRootAllExpanded)
{
    QDir().mkpath(path(QStringLiteral("WWW/Stare")));
    QDir().mkpath(path(QStringLiteral("Inne")));
    writeBytes(path(QStringLiteral("plik.ini")), "[Global]\n");
    // A template one level down must appear neither in the tree nor in the root's list, which is
    // expected to hold plik.ini alone.
    writeBytes(path(QStringLiteral("WWW/a.ini")), "[Global]\n");
    // A link out of the store is no category.
    QFile::link(QDir::tempPath(), path(QStringLiteral("Obce")));
    show();

    auto* model = qobject_cast<QStandardItemModel*>(browser.tvKategorie->model());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 1);
    QStandardItem* root = model->item(0);
    EXPECT_EQ(root->text(), QStringLiteral("Szablony"));
    ASSERT_EQ(root->rowCount(), 2);
    EXPECT_EQ(root->child(0)->text(), QStringLiteral("Inne"));
    EXPECT_EQ(root->child(1)->text(), QStringLiteral("WWW"));
    ASSERT_EQ(root->child(1)->rowCount(), 1);
    EXPECT_EQ(root->child(1)->child(0)->text(), QStringLiteral("Stare"));
    EXPECT_TRUE(browser.tvKategorie->isExpanded(root->index()));
    EXPECT_TRUE(browser.tvKategorie->isExpanded(root->child(1)->index()));

    // Showing lists the root category.
    EXPECT_EQ(browser.CurrentFolder(), QDir::cleanPath(dir.filePath(QStringLiteral("ext"))));
    EXPECT_EQ(captions(), QStringList{QStringLiteral("plik.ini")});

    // Moving the tree's current index is enough to change the category. Stare has no files, so
    // both the list and the description must come out empty.
    browser.tvKategorie->setCurrentIndex(root->child(1)->child(0)->index());
    EXPECT_EQ(browser.CurrentFolder(), path(QStringLiteral("WWW/Stare")));
    EXPECT_TRUE(captions().isEmpty());
    EXPECT_TRUE(browser.lOpis->text().isEmpty());
}

TEST_F(TemplateBrowserTest, EveryIniFileNotStartingWithADotIsATemplateThatKeepsItsPath)
{
    // The blanks around the equals sign are dropped, so the caption is "Druga <b>". The tags in
    // both values show whether a text is taken as markup.
    writeBytes(path(QStringLiteral("Kat/b.ini")),
          "[Global]\nNazwa = Druga <b>\nOpis=Opis <i>drugiej</i> & reszta\n");
    // Without a Nazwa key the caption falls back to the file name, and without Opis the label says
    // "Brak opisu".
    writeBytes(path(QStringLiteral("Kat/a.ini")), "[Global]\n");
    writeBytes(path(QStringLiteral("Kat/.ukryty.ini")), "[Global]\nNazwa=Ukryty\n");
    writeBytes(path(QStringLiteral("Kat/notatka.txt")), "[Global]\nNazwa=Tekst\n");
    // A folder can carry the .ini ending too; only files count as templates.
    QDir().mkpath(path(QStringLiteral("Kat/folder.ini")));
    show();
    ASSERT_TRUE(browser.ChooseCategory(path(QStringLiteral("Kat"))));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("a.ini"), QStringLiteral("Druga <b>")}));

    QStringList chosen;
    // Keeps each signal's argument in order. The first is the path of b.ini, and clearing the
    // selection sends an empty string, which the checks on first() and last() rely on.
    QObject::connect(&browser, &TemplateBrowser::TemplateChosen, [&](const QString& t) { chosen << t; });
    item(QStringLiteral("Druga <b>"))->setSelected(true);
    EXPECT_EQ(browser.SelectedTemplate(), path(QStringLiteral("Kat/b.ini")));
    // Plain text, shown as written.
    EXPECT_EQ(browser.lOpis->textFormat(), Qt::PlainText);
    EXPECT_EQ(browser.lOpis->text(), QStringLiteral("Opis <i>drugiej</i> & reszta"));
    browser.lvSzablony->setCurrentItem(item(QStringLiteral("a.ini")));
    EXPECT_EQ(browser.lOpis->text(), QStringLiteral("Brak opisu"));
    browser.lvSzablony->clearSelection();
    EXPECT_TRUE(browser.lOpis->text().isEmpty());
    EXPECT_EQ(chosen.last(), QString());
    EXPECT_EQ(chosen.first(), path(QStringLiteral("Kat/b.ini")));

    // Choosing the category again starts over: nothing selected, no description.
    browser.lvSzablony->setCurrentItem(item(QStringLiteral("a.ini")));
    ASSERT_TRUE(browser.ChooseCategory(dir.filePath(QStringLiteral("ext"))));
    ASSERT_TRUE(browser.ChooseCategory(path(QStringLiteral("Kat"))));
    EXPECT_TRUE(browser.SelectedTemplate().isEmpty());
    EXPECT_TRUE(browser.lOpis->text().isEmpty());
    EXPECT_EQ(chosen.last(), QString());
}

TEST_F(TemplateBrowserTest, IconsAreBuiltInPicturesByNumberOrFilesOfTheTemplateFolder)
{
    const std::vector<QImage> builtIn = BuiltInTemplateIcons();
    // The table below reads builtIn[13], so fewer than 14 pictures would index past the end.
    ASSERT_GE(builtIn.size(), 14u);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QDir().mkpath(path(QStringLiteral("Kat")));
    ASSERT_TRUE(red.save(path(QStringLiteral("Kat/html.ico")), "ICO"));
    writeBytes(path(QStringLiteral("Kat/zepsuty.ico")), "to nie jest obrazek");
    // A valid picture one level above Kat. The "../obok.png" case therefore tests that the folder
    // is not left, and not merely that a file is absent.
    ASSERT_TRUE(red.save(path(QStringLiteral("obok.png")), "PNG"));

    // A number with no built-in picture gives an empty icon, unlike an unusable file name, which
    // gives picture 0.
    const QImage blank = [] {
        QImage b(kTemplateIconSize, kTemplateIconSize, QImage::Format_ARGB32);
        b.fill(Qt::transparent);
        return b;
    }();
    QImage loaded = red.scaled(kTemplateIconSize, kTemplateIconSize);
    struct Case {
        const char* ikona;  // null: no key
        QImage expected;
    };
    const Case cases[] = {
        {"3", builtIn[3]},
        {"html.ico", loaded},
        {nullptr, builtIn[0]},
        {"", builtIn[0]},
        {"brak.ico", builtIn[0]},
        {"zepsuty.ico", builtIn[0]},
        {"../obok.png", builtIn[0]},
        {"-1", blank},
        {"999", blank},
        {"13", builtIn[13]},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A null ikona writes no key at all, while "" writes "Ikona=" with no value. Both expect
        // picture 0.
        const QByteArray key = c.ikona ? QByteArray("Ikona=") + c.ikona + "\n" : QByteArray();
        // Two-digit numbers, t00.ini to t09.ini, make the file order equal the case order. The
        // captions are not sorted, so matching row i to case i needs a list ordered by file name.
        writeBytes(path(QStringLiteral("Kat/t%1.ini").arg(n++, 2, 10, QLatin1Char('0'))),
              "[Global]\nNazwa=" + QByteArray(c.ikona ? c.ikona : "(brak)") + "\n" + key);
    }
    show();
    ASSERT_TRUE(browser.ChooseCategory(path(QStringLiteral("Kat"))));
    ASSERT_EQ(browser.lvSzablony->count(), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].ikona ? cases[i].ikona : "(brak)");
        EXPECT_EQ(pictureOf(browser.lvSzablony->item(i)->icon()),
                  cases[i].expected.convertToFormat(QImage::Format_ARGB32));
    }
    // One loaded file joined the built-in pictures; another category drops it again.
    EXPECT_EQ(browser.ImageCount(), int(builtIn.size()) + 1);
    ASSERT_TRUE(browser.ChooseCategory(dir.filePath(QStringLiteral("ext"))));
    EXPECT_EQ(browser.ImageCount(), int(builtIn.size()));
}

TEST_F(TemplateBrowserTest, TemplateFilesInOtherCodingsOrWithoutTheirSectionStillList)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń");
    QStringEncoder cp1250("windows-1250");
    // Not every Qt build has a converter for this code page; without it the test stops here
    // instead of writing wrong bytes.
    ASSERT_TRUE(cp1250.isValid());
    QStringEncoder utf16("UTF-16LE", QStringEncoder::Flag::WriteBom);
    // These bytes carry no byte order mark and are not valid UTF-8, so the reader has to fall back
    // to the Polish code page to get the caption right.
    writeBytes(path(QStringLiteral("Kat/a_cp1250.ini")), cp1250.encode(QStringLiteral("[Global]\nNazwa=") + polish + "\n"));
    writeBytes(path(QStringLiteral("Kat/b_utf16.ini")),
          utf16.encode(QStringLiteral("[Global]\r\nNazwa=") + polish + QStringLiteral(" 16\r\nOpis=ąę\r\n")));
    // Neither Nazwa counts: one stands before any section and the other in [Inna]. Only [Global]
    // is read, so the caption is the file name.
    writeBytes(path(QStringLiteral("Kat/c_bez.ini")), "Nazwa=Bez sekcji\n[Inna]\nNazwa=Inna\n");
    writeBytes(path(QStringLiteral("Kat/d_pusty.ini")), "");
    show();
    ASSERT_TRUE(browser.ChooseCategory(path(QStringLiteral("Kat"))));
    EXPECT_EQ(captions(), (QStringList{polish, polish + QStringLiteral(" 16"), QStringLiteral("c_bez.ini"),
                                       QStringLiteral("d_pusty.ini")}));
    browser.lvSzablony->setCurrentRow(1);
    EXPECT_EQ(browser.lOpis->text(), QStringLiteral("ąę"));
}

}  // namespace
