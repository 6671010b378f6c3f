/*
 * Clicks through the page that associates file types with the program and compares the resulting
 * files byte for byte. XdgFolders redirects the user's configuration to a temporary folder, so the
 * page works on real files without touching the desktop's own. The buttons lead from a selection
 * in the list to mimeapps.list and a desktop entry, and "Pokaż aktualne" leads back from those
 * files to the selection. Messages end up in FakeAppServices, where an empty list means that
 * nothing went wrong.
 */
#include "platform/testing/FakeAppServices.h"
#include "workspace/AssociationsPage.h"
#include "workspace/testing/XdgFolders.h"
#include "platform/testing/FileBytes.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// The member order matters: program is computed from xdg and has to be declared after it. The page
// is made in each test, since it reads the current associations when it opens.
class AssociationsPageUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        xdg.Put("bin/taldrix", "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList selected(const AssociationsPage& page) const { return page.SelectedExtensions(); }
    // Takes extensions without "*." and expects them to be in the list: value(0) gives null for an
    // unknown one, and the call on it would crash.
    void select(AssociationsPage& page, const QStringList& exts)
    {
        page.listExt->clearSelection();
        for (const QString& ext : exts)
            page.listExt->findItems(QStringLiteral("*.") + ext, Qt::MatchExactly).value(0)->setSelected(true);
    }
    QByteArray mimeapps() const { return bytesOf(xdg.Path("config/mimeapps.list")); }

    XdgFolders xdg;
    FakeAppServices app;
    const QString program = xdg.Path("bin/taldrix");
};

TEST_F(AssociationsPageUse, TheListAndItsButtons)
{
    AssociationsPage page(program);
    EXPECT_EQ(page.title(), QStringLiteral(" Skojarzenie plików z Taldrix "));
    QStringList items;
    for (int i = 0; i < page.listExt->count(); ++i)
        items << page.listExt->item(i)->text();
    EXPECT_EQ(items, QStringList({"*.asm", "*.cpp", "*.css", "*.htm", "*.html", "*.js", "*.php", "*.php3", "*.sql",
                                  "*.tex", "*.tpl", "*.tx3", "*.wml", "*.xml", "*.xsl"}));
    EXPECT_TRUE(selected(page).isEmpty()) << "nothing is associated yet";

    page.btnZaznacz->click();
    EXPECT_EQ(selected(page).size(), 15);
    page.ExtClick(page.listExt);  // not a button: nothing happens
    EXPECT_EQ(selected(page).size(), 15);
    page.btnOdznacz->click();
    EXPECT_TRUE(selected(page).isEmpty());

    // One file type is one choice.
    select(page, {QStringLiteral("htm")});
    // Both extensions belong to one MIME type, and associations are stored per type, so one can't
    // be chosen without the other. Clearing "*.html" further down takes "*.htm" away too.
    EXPECT_EQ(selected(page), QStringList({"htm", "html"}));
    page.listExt->findItems(QStringLiteral("*.php3"), Qt::MatchExactly).value(0)->setSelected(true);
    EXPECT_EQ(selected(page), QStringList({"htm", "html", "php", "php3"}));
    page.listExt->findItems(QStringLiteral("*.html"), Qt::MatchExactly).value(0)->setSelected(false);
    EXPECT_EQ(selected(page), QStringList({"php", "php3"}));
}

TEST_F(AssociationsPageUse, AssociatingShowingAndRemoving)
{
    // Another program's choices, which every step leaves as they are.
    const QByteArray others = "[Default Applications]\ntext/css=gedit.desktop;\n";
    xdg.Put("config/mimeapps.list", others);

    AssociationsPage page(program);
    select(page, {QStringLiteral("php")});
    page.btnSkojarz->click();
    EXPECT_TRUE(app.messages.empty()) << qPrintable(app.messages.front().body);
    // The new line joins the group that was already there, below the other program's choice, and
    // the missing group is added at the end. Two extensions give a single line because they share
    // application/x-php.
    EXPECT_EQ(mimeapps(), others + "application/x-php=taldrix.desktop;\n"
                                   "[Added Associations]\napplication/x-php=taldrix.desktop;\n");
    EXPECT_TRUE(bytesOf(xdg.Path("data/applications/taldrix.desktop")).contains("MimeType=text/plain;application/x-php;"));

    // "Pokaż aktualne" reads back exactly what "Skojarz pliki" wrote.
    page.btnOdznacz->click();
    page.btnPokaz->click();
    EXPECT_EQ(selected(page), QStringList({"php", "php3"}));
    EXPECT_EQ(selected(AssociationsPage(program)), QStringList({"php", "php3"})) << "shown when the page opens";

    // Taking ".php" off again removes our id from both groups and nothing else.
    page.listExt->findItems(QStringLiteral("*.php"), Qt::MatchExactly).value(0)->setSelected(false);
    // Deselecting "*.php" took "*.php3" with it.
    ASSERT_TRUE(selected(page).isEmpty());
    page.btnSkojarz->click();
    EXPECT_TRUE(app.messages.empty());
    // The group added earlier has to go as well, header included, for the bytes to be equal again.
    EXPECT_EQ(mimeapps(), others);
    page.btnPokaz->click();
    EXPECT_TRUE(selected(page).isEmpty());
}

TEST_F(AssociationsPageUse, NothingSelectedTouchesOnlyWhatIsOurs)
{
    // The comment, the CRLF line ends and the missing last newline would not survive a parse and
    // rewrite, so equality shows that the file was left alone.
    const QByteArray others = "# mine\r\n[Default Applications]\r\ntext/css=gedit.desktop;";
    xdg.Put("config/mimeapps.list", others);
    AssociationsPage page(program);
    page.btnSkojarz->click();
    EXPECT_TRUE(app.messages.empty());
    EXPECT_EQ(mimeapps(), others);
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("data/applications/taldrix.desktop"))) << "no entry made for nothing";
}

TEST_F(AssociationsPageUse, AFailureIsShownOnce)
{
    xdg.Put("blocked", "a file where a folder should be\n");
    // Making a folder below a regular file fails whatever the user's rights, so this works for
    // root too. XdgFolders puts the variable back when it goes.
    qputenv("XDG_CONFIG_HOME", xdg.Path("blocked/config").toUtf8());
    AssociationsPage page(program);
    // Two types are chosen so that a message per type would show up as a count of two.
    select(page, {QStringLiteral("php"), QStringLiteral("css")});
    page.btnSkojarz->click();
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(app.messages[0].body.startsWith(QStringLiteral("Nie udało się skojarzyć plików z Taldrix.")));
    EXPECT_TRUE(app.messages[0].body.contains(QStringLiteral("Nie można utworzyć folderu"))) << qPrintable(app.messages[0].body);
}

}  // namespace
