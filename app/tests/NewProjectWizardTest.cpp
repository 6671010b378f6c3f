// "Projekt → Nowy projekt" in the real main window over the shipped project templates: the
// menu opens the wizard, a project made from the web site template opens as the project with
// its home file, and a second project made while one is open is refused by the main window
// without leaving the wait window behind; the Android template hands over to the Android
// project dialog.

#include "app/MainWindowServices.h"
#include "app/tests/DocumentAreaRig.h"
#include "workspace/ProjectFile.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/TfAndroidProjekt.h"
#include "workspace/TfProjekt.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

struct NewProjectWizard : DocumentAreaRig {
    std::unique_ptr<MainWindowServices> real;
    // What the runner types into the wizard; an empty name closes it untouched.
    QString name;
    QString folder;
    QString category = QStringLiteral("Serwis WWW");
    QString caption = QStringLiteral("Strona HTML5");
    int shown = 0;
    // The answer to every question the creation asks.
    int answer = mrNo;
    // The Android project dialogs shown: the name and folder each was given.
    std::vector<std::pair<QString, QString>> android;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(TALDRIX_SOURCE_DIR "/data/projects"),
                                Folders().programFolder + QStringLiteral("data/projects")));
        real = std::make_unique<MainWindowServices>();
        real->SetWindow(window.get());
        window->TrybZakladkowy = true;
        TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            if (auto* androidDialog = qobject_cast<TfAndroidProjekt*>(&dialog)) {
                android.emplace_back(androidDialog->NM, androidDialog->PT);
                androidDialog->done(1);
                return dialog.result();
            }
            auto* wizard = qobject_cast<TfProjekt*>(&dialog);
            if (!wizard) {
                if (auto* box = qobject_cast<TfMessageBox*>(&dialog))
                    asked.push_back({box->lTytul->text(), box->PlainText()});
                else if (auto* plain = qobject_cast<QMessageBox*>(&dialog))
                    asked.push_back({plain->windowTitle(), plain->text()});
                else
                    asked.push_back({dialog.windowTitle(), QString()});
                return answer;
            }
            ++shown;
            dialog.show();
            if (name.isEmpty()) {
                wizard->btnZamknij->click();
                return dialog.result();
            }
            EXPECT_TRUE(wizard->Browser->ChooseCategory(wizard->Browser->Root() + u'/' + category));
            const auto found = wizard->Lista2->findItems(caption, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            if (!found.isEmpty())
                wizard->Lista2->setCurrentItem(found.first());
            wizard->eNazwa->setText(name);
            wizard->eKatalog->setText(folder);
            wizard->btnUtworz->click();
            return dialog.result();
        });
    }
    void TearDown() override
    {
        if (window->ProjektFile())
            window->acZamknijProjektExecute(nullptr);
        real.reset();
        DocumentAreaRig::TearDown();
    }

    QAction* menuItem() const
    {
        for (QAction* a : window->mnProjekt->actions())
            if (a->text() == QStringLiteral("Nowy projekt"))
                return a;
        return nullptr;
    }
    QStringList Pages()
    {
        QStringList names;
        for (int i = 0; i < first()->count(); ++i)
            if (auto* okno = qobject_cast<TfOkno*>(window->FormOfPage(first()->widget(i))))
                names << okno->fFileName;
        return names;
    }
};

TEST_F(NewProjectWizard, TheMenuOpensTheWizardAndTheWebSiteOpensAsTheProjectWithItsHome)
{
    QAction* item = menuItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(window->ProjektFile(), nullptr);

    name = QStringLiteral("Mój serwis");
    folder = dir.filePath(QStringLiteral("projekty/serwis"));
    item->trigger();
    EXPECT_EQ(shown, 2);
    const QString project = folder + QStringLiteral("/Moj_serwis.tx3");
    ASSERT_NE(window->ProjektFile(), nullptr);
    EXPECT_EQ(window->ProjektFile()->FileName(), project);
    EXPECT_EQ(window->ProjektFile()->Value(ProjectKey::Name), name);
    // The home file, and the documents the template lists for opening.
    QStringList pages = Pages();
    pages.sort();
    EXPECT_EQ(pages, QStringList({folder + QStringLiteral("/css/style.css"), folder + QStringLiteral("/index.html")}));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/img")).isDir());
    EXPECT_TRUE(window->fCzekac.isNull());
    EXPECT_TRUE(asked.empty()) << qPrintable(asked.front().text);
}

TEST_F(NewProjectWizard, ASecondProjectWhileOneIsOpenIsRefusedWithoutAWaitWindow)
{
    name = QStringLiteral("Pierwszy");
    folder = dir.filePath(QStringLiteral("pierwszy"));
    window->acNowyProjektExecute();
    ASSERT_NE(window->ProjektFile(), nullptr);
    const QString open = window->ProjektFile()->FileName();

    name = QStringLiteral("Drugi");
    folder = dir.filePath(QStringLiteral("drugi"));
    window->acNowyProjektExecute();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("W tej chwili otwarty jest inny projekt."))) << qPrintable(asked[0].heading + u'|' + asked[0].text);
    EXPECT_EQ(window->ProjektFile()->FileName(), open);
    EXPECT_TRUE(window->fCzekac.isNull());
    // What was made stays for the user to open later.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Drugi.tx3")).isFile());
}

// A folder holding files of the user's: the template's files are added only after "Tak";
// "Nie" leaves the folder as it was and opens nothing.
TEST_F(NewProjectWizard, NewProjectIntoANonEmptyFolderAsksBeforeAddingTheTemplate)
{
    name = QStringLiteral("Strona");
    folder = dir.filePath(QStringLiteral("moje"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile notes(folder + QStringLiteral("/notatki.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("moje notatki\n");
    notes.close();
    const auto entries = [this] {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    };

    menuItem()->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Folder projektu %1 nie jest pusty. Czy dodać do niego pliki szablonu?").arg(folder))
        << qPrintable(asked[0].text);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("notatki.txt")});
    EXPECT_EQ(window->ProjektFile(), nullptr);
    EXPECT_TRUE(window->fCzekac.isNull());

    answer = mrYes;
    menuItem()->trigger();
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_NE(window->ProjektFile(), nullptr);
    EXPECT_EQ(window->ProjektFile()->FileName(), folder + QStringLiteral("/Strona.tx3"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/index.html")).isFile());
    QFile kept(folder + QStringLiteral("/notatki.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("moje notatki\n"));
}

TEST_F(NewProjectWizard, TheAndroidTemplateShowsTheAndroidDialogWithTheTypedNameAndFolder)
{
    category = QStringLiteral("Android");
    caption = QStringLiteral("Aplikacja dla Androida");
    name = QStringLiteral("Moja apka");
    folder = dir.filePath(QStringLiteral("apka"));
    menuItem()->trigger();
    ASSERT_EQ(android.size(), 1u);
    EXPECT_EQ(android[0].first, name);
    EXPECT_EQ(android[0].second, folder);
    ASSERT_NE(window->ProjektFile(), nullptr);
    EXPECT_EQ(window->ProjektFile()->FileName(), folder + QStringLiteral("/Moja_apka.tx3"));
    EXPECT_TRUE(window->fCzekac.isNull());
    EXPECT_TRUE(asked.empty()) << qPrintable(asked.front().text);
}

}  // namespace
