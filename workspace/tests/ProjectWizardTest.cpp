// The new-project wizard on a small template store: the folder field following the template,
// the name and the browsed folder; the category descriptions and the create button; creating
// by a double click, with the default folder remembered; the hand-over to the Android dialog;
// and the inputs that must stop before anything is made.

#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/MemorySettings.h"
#include "platform/testing/ScriptedFolderPrompt.h"
#include "platform/testing/Unprivileged.h"
#include "platform/SettingsStore.h"
#include "workspace/AndroidProjectDialog.h"
#include "workspace/TemplateBrowser.h"
#include "workspace/TfProjekt.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Each test gets its own template store, settings and fakes. The window is built with just a
// parent and the store's path, so what it did is read back from app, host, settings and the disk.
// dir comes first among the members and is therefore destroyed last.
struct ProjectWizard : ::testing::Test {
    QTemporaryDir dir;
    FakeAppServices app;
    FakeWorkspaceHost host;
    MemorySettings settings;
    ScriptedFolderPrompt folders;

    void SetUp() override
    {
        app.config = &settings;
        // The caption in the list comes from Name and the proposed project name from ProjectName.
        // The double-click test needs the last two sections: css must come back as a folder, and
        // index.html with its %%PROJECT_NAME%% replaced by the project's name.
        const QByteArray site = "[Global]\nName=Strona\nIcon=1\nDesc=Prosta strona.\nProjectName=Strona\nType=1\n"
                                "[Directories]\ncss:css\n[Files]\nhg:index.html:index.html\n";
        writeBytes(store(QStringLiteral("WWW/strona.ini")), site);
        writeBytes(store(QStringLiteral("WWW/index.html")), "<title>%%PROJECT_NAME%%</title>\n");
        writeBytes(store(QStringLiteral("WWW/info.txt")), "<b>Serwisy</b> WWW – strony");
        // Here Name and ProjectName differ: choose() finds the template as "Aplikacja", while the
        // window proposes "Apka". There is no Desc, so the description label falls back to "Brak
        // opisu". The [Run] step is what leads to the Android dialog.
        writeBytes(store(QStringLiteral("Android/app.ini")),
                   "[Global]\nName=Aplikacja\nProjectName=Apka\n[Run]\n%BuildAndroidCreator%\n");
        // Code page 1250 bytes: not UTF-8.
        writeBytes(store(QStringLiteral("Android/info.txt")), "Aplikacje na \xb9\xe6 telefony");
        // A category with neither a template nor an info.txt, for the case where nothing can be
        // created.
        QDir().mkpath(store(QStringLiteral("Pusta")));
    }
    // settings is declared after app and so is destroyed before it; without this reset app would
    // briefly hold a pointer to a dead object.
    void TearDown() override { app.config = nullptr; }

    // With no name this is the store's root and ends in "/"; with "WWW/strona.ini" it is the path
    // of that file inside it.
    QString store(const QString& name = {}) const { return dir.filePath(QStringLiteral("projects/") + name); }
    // Projects go beside the store, never into it. An empty name gives the work folder with its
    // final "/", so tests can append a project folder directly.
    QString place(const QString& name) const { return dir.filePath(QStringLiteral("work/") + name); }

    // The folder is stored before the window is built, because the window fills its folder field
    // from that setting. Each call overwrites the setting, so a test with two windows has to pass
    // the folder again.
    std::unique_ptr<TfProjekt> shown(const QString& folder)
    {
        settings.SetValue(QStringLiteral("Program"), QStringLiteral("DefaultProjectsDir"), folder);
        auto window = std::make_unique<TfProjekt>(nullptr, store());
        window->show();
        // Focus moves only inside the active window; entering the name field counts.
        QApplication::setActiveWindow(window.get());
        return window;
    }
    // An ASSERT that fails in here ends this helper and not the test that called it. The failure
    // is recorded, but the test goes on with whatever was selected before.
    static void choose(TfProjekt& window, const QString& category, const QString& caption)
    {
        ASSERT_TRUE(window.Browser->ChooseCategory(category));
        const auto found = window.Lista2->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(caption);
        window.Lista2->setCurrentItem(found.first());
    }
    // Enters the name field and types Text, over its old text when Replace.
    static void typeName(TfProjekt& window, const QString& text, bool replace = false)
    {
        // A field that already has the focus gets no new focus-in event. A test that edits the
        // folder by hand therefore focuses eKatalog first, so that this call really enters the
        // name field.
        window.eNazwa->setFocus();
        // Without replace the text goes in at the cursor, which stands at the end after a template
        // was chosen: "Strona" and then "2" give "Strona2".
        if (replace)
            window.eNazwa->selectAll();
        // Key by key with its text: Polish letters have no key code of their own.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, window.eNazwa, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Returns the bodies of all messages in the order they came, without looking at their kind; a
    // test that cares about the kind reads app.messages itself.
    std::vector<QString> errors() const
    {
        std::vector<QString> out;
        for (const auto& m : app.messages)
            out.push_back(m.body);
        return out;
    }
};

TEST_F(ProjectWizard, TheFolderFieldFollowsTheTemplateTheNameAndTheBrowsedFolder)
{
    const QString base = place(QStringLiteral("Projekty/"));
    auto window = shown(base);
    // Until a template is chosen the field shows the stored folder unchanged, and no base has been
    // split off from it yet.
    EXPECT_EQ(window->eKatalog->text(), base);
    EXPECT_TRUE(window->BaseFolder().isEmpty());

    choose(*window, store(QStringLiteral("WWW")), QStringLiteral("Strona"));
    EXPECT_EQ(window->eNazwa->text(), QStringLiteral("Strona"));
    EXPECT_EQ(window->eKatalog->text(), base + QStringLiteral("Strona"));

    typeName(*window, QStringLiteral("2"));
    EXPECT_EQ(window->eKatalog->text(), base + QStringLiteral("Strona2"));
    // The name's form for the file system: "ó" becomes "o", each space becomes "_" and the dot is
    // dropped, so "Mój projekt 1.0" ends as "Moj_projekt_10". The name field itself keeps the
    // typed text.
    typeName(*window, QStringLiteral("Mój projekt 1.0"), true);
    EXPECT_EQ(window->eKatalog->text(), base + QStringLiteral("Moj_projekt_10"));

    // Typed in the folder field: entering the name takes the folder before the project's
    // part as the base, and "\" stays a character of the name.
    window->eKatalog->setFocus();
    // The last part equals the current name's folder form, so it is cut off and "/srv/www\stare/"
    // remains as the base. If "\" counted as a separator, the base would come out differently.
    window->eKatalog->setText(QStringLiteral("/srv/www\\stare/Moj_projekt_10"));
    typeName(*window, QStringLiteral("Blog"), true);
    EXPECT_EQ(window->BaseFolder(), QStringLiteral("/srv/www\\stare/"));
    EXPECT_EQ(window->eKatalog->text(), QStringLiteral("/srv/www\\stare/Blog"));

    // A folder without the project's part gains its separator.
    window->eKatalog->setFocus();
    // "/srv/inne" does not end in "Blog", so the whole of it becomes the base and "/" is added.
    // The typed "i" then turns the name into "Blogi".
    window->eKatalog->setText(QStringLiteral("/srv/inne"));
    typeName(*window, QStringLiteral("i"));
    EXPECT_EQ(window->eKatalog->text(), QStringLiteral("/srv/inne/Blogi"));

    // The first click gets a folder, the second a cancelled prompt (nullopt). A chosen folder
    // replaces the base and keeps the project's part; a cancelled one must leave the field as it
    // stands.
    folders.answers = {QStringLiteral("/home/ala/Strony"), std::nullopt};
    window->btnKatalog->click();
    EXPECT_EQ(window->eKatalog->text(), QStringLiteral("/home/ala/Strony/Blogi"));
    window->eKatalog->setText(QStringLiteral("/zmieniony"));
    window->btnKatalog->click();
    EXPECT_EQ(window->eKatalog->text(), QStringLiteral("/zmieniony"));
    // Checked with ASSERT because the next line reads the second question. That prompt has to
    // start from the text in the field at the time of the click, not from the last folder chosen.
    ASSERT_EQ(folders.questions.size(), 2u);
    EXPECT_EQ(folders.questions[1].start, QStringLiteral("/zmieniony"));

    // Choosing a template again proposes its name in the base folder kept so far.
    window->Lista2->clearSelection();
    choose(*window, store(QStringLiteral("WWW")), QStringLiteral("Strona"));
    // "/zmieniony" was set without entering the name field afterwards, so it never became the
    // base. The browsed "/home/ala/Strony/" still is, and "Strona" is put after it.
    EXPECT_EQ(window->eKatalog->text(), QStringLiteral("/home/ala/Strony/Strona"));
}

TEST_F(ProjectWizard, AnEmptyFolderFieldStaysEmptyAsBaseAndTheDocumentsFolderIsTheDefault)
{
    auto window = shown(QString());
    choose(*window, store(QStringLiteral("WWW")), QStringLiteral("Strona"));
    // No separator is put before the name here: "/Strona" would point into the root of the file
    // system.
    EXPECT_EQ(window->eKatalog->text(), QStringLiteral("Strona"));

    // A setting stored as empty and one that is absent are different cases. The window above had
    // an empty value and kept an empty field; with no value at all the documents folder is
    // proposed. This window is never shown, so its constructor alone must fill the field.
    settings.values.clear();
    TfProjekt fresh(nullptr, store());
    EXPECT_EQ(fresh.eKatalog->text(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

TEST_F(ProjectWizard, CategoriesDescribeThemselvesAndTheButtonFollowsTheSelection)
{
    auto window = shown(place(QString()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Nowy projekt"));
    EXPECT_EQ(window->btnUtworz->text(), QStringLiteral("&Utwórz projekt"));
    EXPECT_EQ(window->btnZamknij->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(window->cbDefault->text(),
              QStringLiteral("Zapamiętaj wybrany folder (bez nazwy projektu) jako domyślny katalog projektów"));
    EXPECT_EQ(window->WyborKatalogow2->model()->index(0, 0).data().toString(), QStringLiteral("Projekty"));
    // The root holds no description of its own.
    EXPECT_EQ(window->lOpis->text(), QStringLiteral("Brak informacji"));
    EXPECT_EQ(window->lOpis2->text(), QStringLiteral("Brak opisu"));
    EXPECT_FALSE(window->btnUtworz->isEnabled());

    choose(*window, store(QStringLiteral("WWW")), QStringLiteral("Strona"));
    EXPECT_EQ(window->lOpis->text(), QStringLiteral("<b>Serwisy</b> WWW – strony"));
    EXPECT_EQ(window->lOpis2->text(), QStringLiteral("Prosta strona."));
    EXPECT_TRUE(window->btnUtworz->isEnabled());
    // clearSelection leaves the list's current item in place, so this checks that the button and
    // the description follow the selection and not the current item.
    window->Lista2->clearSelection();
    EXPECT_FALSE(window->btnUtworz->isEnabled());
    EXPECT_EQ(window->lOpis2->text(), QStringLiteral("Brak opisu"));

    // A description that is not UTF-8 is shown as far as it reads.
    choose(*window, store(QStringLiteral("Android")), QStringLiteral("Aplikacja"));
    // Bytes b9 and e6 do not form valid UTF-8 at this place, so the test fixes just the readable
    // beginning and leaves open what is shown for them.
    EXPECT_TRUE(window->lOpis->text().startsWith(QStringLiteral("Aplikacje na "))) << qPrintable(window->lOpis->text());
    EXPECT_EQ(window->lOpis2->text(), QStringLiteral("Brak opisu"));

    // A category without templates (and without a description) leaves nothing to create.
    ASSERT_TRUE(window->Browser->ChooseCategory(store(QStringLiteral("Pusta"))));
    EXPECT_EQ(window->Lista2->count(), 0);
    EXPECT_FALSE(window->btnUtworz->isEnabled());
    EXPECT_EQ(window->lOpis->text(), QStringLiteral("Brak informacji"));
    // Qt ignores click() on a disabled button, so this line alone would not reach the handler. The
    // direct call after it checks that the handler itself stops when no template is selected.
    window->btnUtworz->click();
    window->btnUtworzClick();
    EXPECT_TRUE(host.openedFiles.isEmpty());
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProjectWizard, ADoubleClickCreatesTheProjectHandsItOverAndRemembersTheFolder)
{
    const QString base = place(QStringLiteral("Projekty/"));
    auto window = shown(base);
    // choose() would select the template itself. Here just the category is set, so that the mouse
    // does the selecting.
    ASSERT_TRUE(window->Browser->ChooseCategory(store(QStringLiteral("WWW"))));
    window->cbDefault->setChecked(true);
    QListWidget* list = window->Lista2;
    // visualItemRect gives viewport coordinates, which is why both mouse calls go to the viewport
    // and not to the list.
    const QRect at = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    ASSERT_EQ(window->eKatalog->text(), base + QStringLiteral("Strona"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());

    const QString project = base + QStringLiteral("Strona/Strona.tx3");
    // The text after << is built only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << qPrintable(errors().front());
    EXPECT_EQ(host.openedFiles, QStringList{project});
    EXPECT_EQ(bytesOf(base + QStringLiteral("Strona/index.html")), "<title>Strona</title>\n");
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("Strona/css")).isDir());
    // With the box ticked the setting ends as the base folder without "Strona", so the next window
    // proposes the place where projects are kept and not this project.
    EXPECT_EQ(settings.GetValue(QStringLiteral("Program"), QStringLiteral("DefaultProjectsDir"), {}), base);
    EXPECT_FALSE(host.waitShown);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(ProjectWizard, TheAndroidDialogGetsTheNameAndFolderAsTypedAfterTheWaitWindow)
{
    // waitShown is copied at the moment of the call, because by the end of the test the host would
    // show only the final state.
    struct Call {
        QString name, folder;
        bool waitShown;
    };
    std::vector<Call> calls;
    RegisterAndroidProjectDialog(
        [&](const QString& name, const QString& folder) { calls.push_back({name, folder, host.waitShown}); });
    // The registration outlives the test body while its lambda refers to calls and host. This
    // guard clears it on each way out, a failed ASSERT included, and being declared after calls it
    // runs before calls is destroyed.
    struct Unregister {
        ~Unregister() { RegisterAndroidProjectDialog({}); }
    } unregister;

    const QString base = place(QString());
    auto window = shown(base);
    choose(*window, store(QStringLiteral("Android")), QStringLiteral("Aplikacja"));
    // The folder is set after the name, since a change of the name can rewrite the folder field.
    // Both carry outer spaces on purpose: the dialog gets them as typed, while the project is made
    // as "apka/Moja_apka.tx3".
    window->eNazwa->setText(QStringLiteral(" Moja apka "));
    window->eKatalog->setText(base + QStringLiteral("apka "));
    window->btnUtworz->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, QStringLiteral(" Moja apka "));
    EXPECT_EQ(calls[0].folder, base + QStringLiteral("apka "));
    EXPECT_FALSE(calls[0].waitShown);
    EXPECT_EQ(host.openedFiles, QStringList{base + QStringLiteral("apka/Moja_apka.tx3")});

    // Without a registered dialog the step is skipped and the project still opens.
    RegisterAndroidProjectDialog({});
    auto second = shown(base);
    choose(*second, store(QStringLiteral("Android")), QStringLiteral("Aplikacja"));
    second->btnUtworz->click();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(host.openedFiles.size(), 2);
    EXPECT_EQ(host.openedFiles.last(), base + QStringLiteral("Apka/Apka.tx3"));
    EXPECT_FALSE(host.waitShown);
}

TEST_F(ProjectWizard, BadFoldersAndNamesStopBeforeAnythingIsMade)
{
    const QString base = place(QString());
    // Serves the last case, where the proposed folder already holds a project file of the same
    // name. It is also the one entry the final check allows in the work folder.
    writeBytes(base + QStringLiteral("Jest/Jest.tx3"), "x");
    struct Case {
        const char* label;
        QString name;
        QString folder;  // empty: the one the window proposes
        QString message;
    };
    // Each message is compared by its beginning, so more text may follow it. The 300 letters
    // exceed the 255-byte limit for one name on common file systems, so that case passes the name
    // checks and fails when the folder is made.
    const Case cases[] = {
        {"empty folder", QStringLiteral("Strona"), QStringLiteral("   "),
         QStringLiteral("Katalog projektu nie może być pusty!")},
        {"the root folder", QStringLiteral("Strona"), QStringLiteral("/"),
         QStringLiteral("Projektu nie można utworzyć w katalogu głównym!")},
        {"blank name", QStringLiteral("   "), {}, QStringLiteral("Z nazwy projektu nie da się utworzyć nazwy pliku projektu!")},
        {"300 characters", QString(300, u'a'), {}, QStringLiteral("Nie można utworzyć katalogu projektu")},
        {"existing project", QStringLiteral("Jest"), {}, QStringLiteral("Wybranym katalogu znajduje się już plik projektu!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        app.messages.clear();
        auto window = shown(base);
        choose(*window, store(QStringLiteral("WWW")), QStringLiteral("Strona"));
        typeName(*window, c.name, true);
        // Set after the name was typed, because typing rewrites the folder field and would undo
        // it.
        if (!c.folder.isEmpty())
            window->eKatalog->setText(c.folder);
        window->btnUtworz->click();
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
        EXPECT_TRUE(app.messages[0].body.startsWith(c.message)) << qPrintable(app.messages[0].body);
        EXPECT_TRUE(host.openedFiles.isEmpty());
        EXPECT_FALSE(host.waitShown);
        EXPECT_TRUE(window->isVisible());
    }
    // The case with "/" must not have left a project file in the root, where the check of the work
    // folder below would not see it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Strona.tx3")));
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Jest")});
}

TEST_F(ProjectWizard, AFolderTheUserMayNotWriteIsReportedAndNothingIsMade)
{
    // The superuser is not held back by permission bits, so the locked folder would accept the
    // project and the test would prove nothing.
    TALDRIX_UNPRIVILEGED_ONLY();
    const QString locked = place(QStringLiteral("zamkniety"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    auto window = shown(locked);
    choose(*window, store(QStringLiteral("WWW")), QStringLiteral("Strona"));
    window->btnUtworz->click();
    // Writing is allowed again before the ASSERT, which may leave the test early, so that the
    // temporary folder can be removed with whatever is in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_TRUE(app.messages[0].body.startsWith(QStringLiteral("Nie można utworzyć katalogu projektu")));
    EXPECT_TRUE(host.openedFiles.isEmpty());
    EXPECT_FALSE(host.waitShown);
    EXPECT_TRUE(QDir(locked).isEmpty());
}

}  // namespace
