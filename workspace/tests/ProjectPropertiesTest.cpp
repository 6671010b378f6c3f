// The project properties window over real project files, read back with SQLite itself:
// what it shows, what it writes and in which form, the home file and its compile flag,
// paths chosen inside the project, the password kept in the secret store, and the trial
// connection answered by the recording host.

#include "engine/ecSupport.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeSecretStore.h"
#include "platform/testing/ScriptedFolderPrompt.h"
#include "storage/database/LumConfig.h"
#include "storage/testing/SqliteProbe.h"
#include "workspace/ProjectFile.h"
#include "workspace/TfWlasciwosciProjektu.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using SqliteProbe::Sql;

// Asks the database file itself instead of the open project, so a value kept just in memory would
// not pass. The name is lowered because the table holds lower-case names: "compileHome" finds the
// row compilehome. The arguments are pasted into the SQL text, so they must not contain a quote.
QString Row(const QString& file, const char* section, const char* name)
{
    return Sql(file, QStringLiteral("SELECT value FROM tx_config WHERE section='%1' AND name='%2'")
                         .arg(QString::fromLatin1(section), QString::fromLatin1(name).toLower()));
}

// Raw bytes, so text left in a part of the file that no query returns is found too. A file that
// cannot be opened gives an empty array, just like an empty file.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A new project in a temporary folder for each test. Members are destroyed in reverse order, so
// the project goes before the folder that holds its file.
struct ProjectProperties : ::testing::Test {
    QTemporaryDir dir;
    FakeAppServices services;
    FakeSecretStore secrets;
    FakeWorkspaceHost host;
    std::unique_ptr<TProjectFile> project;
    QString file;
    QString folder;  // the project folder with its trailing "/"

    void SetUp() override
    {
        // The space and the Polish letter take non-ASCII paths through every test. The closing "/"
        // matters: file names are appended directly, and the tests compare whole paths with this
        // string.
        folder = dir.path() + QStringLiteral("/Sklep z herbatą/");
        ASSERT_TRUE(QDir().mkpath(folder));
        file = folder + QStringLiteral("sklep.tx3");
        QString error;
        // Nothing has created the file yet, so opening a missing path has to make it. A null
        // project fails the assertion, and gtest then skips the test body.
        project = TProjectFile::Open(file, error);
        ASSERT_TRUE(project) << error.toStdString();
        // As the wizard leaves a project made from a template without folders or files.
        project->SetValue(ProjectKey::Name, QStringLiteral("Sklep z herbatą"));
        project->SetIntValue(ProjectKey::Type, 1);
        // The host gets a plain pointer; the fixture stays the owner.
        host.project = project.get();
    }

    // A window shown on the project, the store's answer for the password already in.
    std::unique_ptr<TfWlasciwosciProjektu> Shown()
    {
        // The event loop is turned by hand because the password arrives through it; reading lHaslo
        // straight after show() could be too early.
        auto window = std::make_unique<TfWlasciwosciProjektu>();
        window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return window;
    }

    // Saves and waits for the window to close (the secret store answers through the loop).
    void Save(TfWlasciwosciProjektu& window)
    {
        window.btnZapisz->click();
        // Returns as soon as the window is hidden and gives up after 2000 ms. The result is
        // checked as well, since a cancelled window would also be hidden. A test that expects the
        // save to fail can't use this helper.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
};

// The host's flag is set before each window is made, so both rounds see a freshly built window on
// the same unsaved project.
TEST_F(ProjectProperties, AMinimalProjectShowsTheDefaultsAndTheFtpPageOnlyWithTheFtpPanel)
{
    for (const bool ftpPanel : {false, true}) {
        SCOPED_TRACE(ftpPanel);
        host.ftpPanelShown = ftpPanel;
        auto window = Shown();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Projekt"));
        EXPECT_EQ(window->PageControl->currentIndex(), 0);
        // The page is looked up by its widget, so the check does not depend on the order of the
        // tabs.
        EXPECT_EQ(window->PageControl->isTabVisible(window->PageControl->indexOf(window->tsFTP)), ftpPanel);
        EXPECT_EQ(window->Path, folder);
        EXPECT_EQ(window->eNazwa->text(), QStringLiteral("Sklep z herbatą"));
        EXPECT_EQ(window->eTyp->currentText(), QStringLiteral("Serwis WWW"));
        EXPECT_EQ(window->lPort->text(), QStringLiteral("21"));
        EXPECT_FALSE(window->lPassive->isChecked());
        // Ticked although there is no home file. Saving in this state stores 0, as the row
        // compiler|compilehome|0 in the read-back test shows.
        EXPECT_TRUE(window->opcKompilujHome->isChecked());
        EXPECT_TRUE(window->eHomeFile->text().isEmpty());
        EXPECT_TRUE(window->lHaslo->text().isEmpty());
        EXPECT_EQ(window->lHaslo->echoMode(), QLineEdit::Password);
    }
}

// The list position is what gets stored, so a number without an entry does not survive a save: 7
// selects nothing, index -1, and the row becomes "-1". 0 and 3 have entries and come back
// unchanged.
TEST_F(ProjectProperties, ATypeOutsideTheListShowsNoTypeAndIsSavedAsMinusOne)
{
    struct Case {
        int stored;
        int shown;
        const char* saved;
    };
    for (const Case c : {Case{7, -1, "-1"}, Case{9, -1, "-1"}, Case{-5, -1, "-1"}, Case{0, 0, "0"}, Case{3, 3, "3"}}) {
        SCOPED_TRACE(c.stored);
        // Has to come before Shown(), as the window takes its values from the project when it
        // opens.
        project->SetIntValue(ProjectKey::Type, c.stored);
        auto window = Shown();
        EXPECT_EQ(window->eTyp->currentIndex(), c.shown);
        Save(*window);
        EXPECT_EQ(Row(file, "home", "type"), QString::fromLatin1(c.saved));
    }
}

// Fills the window, saves, compares the stored rows as one text, then opens a second window to
// check the way back. The two directions differ on purpose in places: line breaks are stored as CR
// LF and shown as LF.
TEST_F(ProjectProperties, SavedValuesReadBackUnchangedAndNoPasswordIsInTheFile)
{
    // A file from before the secret store, its password still in a row of its own.
    project->Config().SetValue(QStringLiteral("ftp"), QStringLiteral("password"), QStringLiteral("stare-haslo"));
    auto window = Shown();
    EXPECT_EQ(window->lHaslo->text(), QStringLiteral("stare-haslo")) << "the old row is still shown";

    // A line break, typographic quotes, Polish letters and 5000 more characters, so a length
    // limit, a lost encoding or a changed line break would show in the comparison.
    const QString principal = QStringLiteral("Herbaciarnia „Zażółć” sp. z o.o.\n") + QString(5000, u'x');
    // Spaces around the name are kept, while those around the FTP host, port, user, password and
    // folder below are removed on saving.
    window->eNazwa->setText(QStringLiteral("  Sklep 2  "));
    window->eTyp->setCurrentIndex(3);
    window->eOpis->setPlainText(QStringLiteral("pierwsza linia\ndruga linia"));
    window->eDane->setPlainText(principal);
    window->eUwagi->setPlainText(QStringLiteral("pilne"));
    window->eDataZ->setText(QStringLiteral("2026-12-16"));
    // The field has an input mask, so clearing it leaves the mask's blanks and dashes. The stored
    // value is "    -  -  ", not an empty string.
    window->eTermin->clear();
    // Typed key by key so the field's filtering takes part: from "12a,5.50" the letter and the
    // comma drop out, leaving 125.50.
    QTest::keyClicks(window->eWartosc, QStringLiteral("12a,5.50"));
    window->lAdres->setText(QStringLiteral(" ftp.example.com "));
    window->lPort->setText(QStringLiteral(" 2121 "));
    window->lUzytkownik->setText(QStringLiteral(" anna "));
    window->lHaslo->setText(QStringLiteral(" tajne hasło "));
    // QLineEdit::setText clears the modified flag; setting it again makes the password look edited
    // by hand.
    window->lHaslo->setModified(true);
    window->lKatalog->setText(QStringLiteral(" www/zażółć gęślą "));
    window->lPassive->setChecked(true);
    EXPECT_EQ(window->lTls->currentText(), QStringLiteral("FTP przez TLS, jeśli serwer pozwala"));
    // Picked by its text, so the test does not rely on the entry's position. The row ftp|tls then
    // holds 1.
    window->lTls->setCurrentIndex(window->lTls->findText(QStringLiteral("FTP przez TLS (wymagane)")));
    window->eDirCSS->setText(QStringLiteral("css"));
    window->eDirIMG->setText(QStringLiteral("/srv/obrazy"));
    Save(*window);

    // Leaves out just the section 'global'. The rest must match exactly, so a key the window
    // starts to write needs a line here, and a leftover ftp|password row would fail too.
    const QString rows = Sql(file, QStringLiteral("SELECT section, name, value FROM tx_config WHERE section<>'global' "
                                                  "ORDER BY section, name"));
    EXPECT_EQ(rows, QStringLiteral("compiler|compilehome|0\n"
                                   "dirs|css|css\n"
                                   "dirs|doc|\n"
                                   "dirs|img|/srv/obrazy\n"
                                   "dirs|js|\n"
                                   "dirs|zip|\n"
                                   "files|home|\n"
                                   "ftp|dir|www/zażółć gęślą\n"
                                   "ftp|host|ftp.example.com\n"
                                   "ftp|passive|1\n"
                                   "ftp|port|2121\n"
                                   "ftp|tls|1\n"
                                   "ftp|username|anna\n"
                                   "home|comments|pilne\n"
                                   "home|description|pierwsza linia\r\ndruga linia\n"
                                   "home|name|  Sklep 2  \n"
                                   "home|principal|") +
                          QString(principal).replace(u'\n', QLatin1String("\r\n")) +
                          QStringLiteral("\n"
                                         "home|type|3\n"
                                         "home|z_date|2026-12-16\n"
                                         "home|z_term|    -  -  \n"
                                         "home|z_value|125.50"));
    // Searches the bytes, not the rows: deleting a row in SQLite can leave its text in unused
    // space, and that would count as a failure here.
    EXPECT_FALSE(Bytes(file).contains("tajne")) << "the password stays out of the project file";
    EXPECT_FALSE(Bytes(file).contains("stare-haslo")) << "the old row is gone once the store has the password";
    // The key is made from the trimmed user, host and port: " anna " and " 2121 " give anna and
    // 2121. The password loses its outer spaces and keeps the inner one.
    EXPECT_EQ(secrets.secrets[QStringLiteral("ftp://anna@ftp.example.com:2121")], QStringLiteral("tajne hasło"));

    // Shown again, every field holds what was saved.
    auto again = Shown();
    EXPECT_EQ(again->eNazwa->text(), QStringLiteral("  Sklep 2  "));
    EXPECT_EQ(again->eTyp->currentText(), QStringLiteral("Program"));
    EXPECT_EQ(again->eOpis->toPlainText(), QStringLiteral("pierwsza linia\ndruga linia"));
    EXPECT_EQ(again->eDane->toPlainText(), principal);
    EXPECT_EQ(again->eDataZ->displayText(), QStringLiteral("2026-12-16"));
    EXPECT_EQ(again->eTermin->displayText(), QStringLiteral("    -  -  "));
    EXPECT_EQ(again->eWartosc->text(), QStringLiteral("125.50"));
    EXPECT_EQ(again->lPort->text(), QStringLiteral("2121"));
    // The old row is gone by now, so this text can only have come from the secret store.
    EXPECT_EQ(again->lHaslo->text(), QStringLiteral("tajne hasło"));
    EXPECT_EQ(again->lKatalog->text(), QStringLiteral("www/zażółć gęślą"));
    EXPECT_TRUE(again->lPassive->isChecked());
    EXPECT_EQ(again->lTls->currentText(), QStringLiteral("FTP przez TLS (wymagane)"));
}

// Both ways out are tried on one project, and the file is compared just once at the end, so a
// write in either round is caught.
TEST_F(ProjectProperties, CancelAndEscapeWriteNothing)
{
    const QByteArray before = Bytes(file);
    for (const bool escape : {false, true}) {
        auto window = Shown();
        window->eNazwa->setText(QStringLiteral("Inna nazwa"));
        window->lHaslo->setText(QStringLiteral("nowe"));
        if (escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            window->btnAnuluj->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);
    }
    // Lets work still queued after closing run first, so a late write to the file or the store
    // would be seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(Bytes(file), before);
    EXPECT_TRUE(secrets.secrets.empty());
}

TEST_F(ProjectProperties, HomeFileInsideTheProjectIsRelativeAndDecidesTheCompileFlag)
{
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The compile flag depends on the file being there.
    QFile(folder + QStringLiteral("index.html")).open(QIODevice::WriteOnly);
    // Shares its beginning with the project folder. Comparing without the closing "/" would take
    // it for a file inside and cut the path to "-stary/index.html".
    const QString outside = dir.path() + QStringLiteral("/Sklep z herbatą-stary/index.html");
    QDir().mkpath(dir.path() + QStringLiteral("/Sklep z herbatą-stary"));
    QFile(outside).open(QIODevice::WriteOnly);

    // The field text is also what the row files/home must hold, while inMemory is the full path:
    // "index.html" in the file, folder + "index.html" in the open project.
    struct Case {
        QString chosen;     // what the file dialog gives; empty: cancelled
        QString field;      // the field afterwards
        bool ticked;        // the compile box when saving
        QString stored;     // compiler/compileHome
        QString inMemory;   // the open project's home file
    };
    const Case cases[] = {
        {folder + QStringLiteral("index.html"), QStringLiteral("index.html"), true, QStringLiteral("1"),
         folder + QStringLiteral("index.html")},
        // A folder that only begins like the project's is another folder.
        {outside, outside, true, QStringLiteral("1"), outside},
        {folder + QStringLiteral("index.html"), QStringLiteral("index.html"), false, QStringLiteral("0"),
         folder + QStringLiteral("index.html")},
        // Ticked, but the file is not there: the flag is stored clear.
        {folder + QStringLiteral("brak.html"), QStringLiteral("brak.html"), true, QStringLiteral("0"),
         folder + QStringLiteral("brak.html")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        auto window = Shown();
        QString start;
        // Stands in for running the dialog: it receives the prepared dialog, notes its start
        // folder and returns the scripted choice. absolutePath() has no closing slash, so one is
        // added to match folder.
        window->RunFileDialog = [&](QFileDialog& dialog) {
            start = dialog.directory().absolutePath() + u'/';
            return c.chosen;
        };
        window->BrowseHomeFile();
        // Also holds in the third round, where the home file saved before lies outside the
        // project.
        EXPECT_EQ(start, folder) << "the file dialog starts in the project folder";
        EXPECT_EQ(window->eHomeFile->text(), c.field);
        window->opcKompilujHome->setChecked(c.ticked);
        Save(*window);
        EXPECT_EQ(Row(file, "files", "home"), c.field);
        EXPECT_EQ(Row(file, "compiler", "compileHome"), c.stored);
        // Saving must update the open project too, not just its file, so these are read without
        // opening it again.
        EXPECT_EQ(project->Config().Value1(), c.inMemory);
        EXPECT_EQ(project->Config().Check1(), c.stored == u"1");
    }

    // No home file at all: the ticked box is stored clear and shows clear next time.
    auto window = Shown();
    window->eHomeFile->clear();
    window->opcKompilujHome->setChecked(true);
    Save(*window);
    EXPECT_EQ(Row(file, "compiler", "compileHome"), QStringLiteral("0"));
    // Unlike a new project, which shows the box ticked, a stored 0 is respected.
    EXPECT_FALSE(Shown()->opcKompilujHome->isChecked());
}

TEST_F(ProjectProperties, FoldersChosenInsideTheProjectLoseItsFolder)
{
    ScriptedFolderPrompt prompt;
    auto window = Shown();
    // Answers are used in the order of the calls below, and nullopt stands for a cancelled dialog.
    prompt.answers = {folder + QStringLiteral("img"), QStringLiteral("/srv/css"), std::nullopt};
    window->BrowseFolder(window->eDirIMG);
    EXPECT_EQ(window->eDirIMG->text(), QStringLiteral("img"));
    window->BrowseFolder(window->eDirCSS);
    EXPECT_EQ(window->eDirCSS->text(), QStringLiteral("/srv/css"));
    // Cancelled: the field keeps its text; the dialog started at the folder it names.
    window->BrowseFolder(window->eDirIMG);
    EXPECT_EQ(window->eDirIMG->text(), QStringLiteral("img"));
    // Fatal, because the lines below index the recorded questions.
    ASSERT_EQ(prompt.questions.size(), 3u);
    EXPECT_EQ(prompt.questions[0].start, folder) << "an empty field starts in the project folder";
    EXPECT_EQ(prompt.questions[0].title, QStringLiteral("Katalog IMG"));
    EXPECT_EQ(prompt.questions[1].start, folder);
    // The relative "img" is resolved against the project folder. That folder does not exist on
    // disk, so the start path comes from the text alone.
    EXPECT_EQ(prompt.questions[2].start, folder + QStringLiteral("img"));
}

// One window serves all the cases. A click records a trial with the host, the test inspects its
// settings and then gives the answer itself, so no network is used.
TEST_F(ProjectProperties, TrialConnectionTakesThePortAsANumberAndWritesNothing)
{
    host.ftpPanelShown = true;
    struct Case {
        QString port;
        int tried;
    };
    // Empty, non-numeric and too large ports (70000 is above 65535) fall back to 21. Spaces are
    // trimmed before the number is read.
    const Case cases[] = {{QString(), 21}, {QStringLiteral("abc"), 21}, {QStringLiteral("70000"), 21},
                          {QStringLiteral(" 21 "), 21}, {QStringLiteral("2121"), 2121}};
    const QByteArray before = Bytes(file);
    auto window = Shown();
    window->lAdres->setText(QStringLiteral(" 127.0.0.1 "));
    window->lUzytkownik->setText(QStringLiteral(" anna "));
    window->lHaslo->setText(QStringLiteral(" tajne "));
    // Its spaces reach the trial untouched, although saving trims the same field.
    window->lKatalog->setText(QStringLiteral(" www/zażółć "));
    window->lPassive->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        window->lPort->setText(c.port);
        window->btnPolacz->click();
        ASSERT_FALSE(host.trials.empty());
        // Taken anew in each round, since every click adds a trial.
        const FtpTrialSettings& s = host.trials.back().settings;
        EXPECT_EQ(s.port, c.tried);
        EXPECT_EQ(s.host, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(s.user, QStringLiteral("anna"));
        EXPECT_EQ(s.password, QStringLiteral("tajne"));
        EXPECT_EQ(s.folder, QStringLiteral(" www/zażółć ")) << "the folder goes as typed";
        EXPECT_TRUE(s.passive);
        // Disabled under the wait cursor until the answer.
        EXPECT_FALSE(window->btnPolacz->isEnabled());
        // The count must return to 0 after the answer; an unmatched start would leave the wait
        // cursor on and show up in the next round as 2.
        EXPECT_EQ(WaitCursorNesting(), 1);
        host.trials.back().Answer(true);
        EXPECT_TRUE(window->btnPolacz->isEnabled());
        EXPECT_EQ(WaitCursorNesting(), 0);
    }
    ASSERT_FALSE(services.messages.empty());
    EXPECT_EQ(services.messages.back().kind, QStringLiteral("show"));
    EXPECT_EQ(services.messages.back().body, QStringLiteral("Udało się pomyślnie nawiązać połączenie z serwerem FTP."));
    EXPECT_EQ(services.messages.back().flags, int(MB_ICONINFORMATION));

    // A failed trial shows the server's text unchanged as an error, where success has a fixed
    // message of its own.
    window->btnPolacz->click();
    host.trials.back().Answer(false, QStringLiteral("530 Login incorrect."));
    EXPECT_EQ(services.messages.back().kind, QStringLiteral("error"));
    EXPECT_EQ(services.messages.back().body, QStringLiteral("530 Login incorrect."));
    EXPECT_TRUE(window->isVisible()) << "the window stays open with its values";
    EXPECT_EQ(window->lAdres->text(), QStringLiteral(" 127.0.0.1 "));
    QCoreApplication::processEvents();
    EXPECT_EQ(Bytes(file), before);
}

TEST_F(ProjectProperties, ThePortFieldTakesOnlyDigitsTypedButKeepsPastedTextAsTyped)
{
    auto window = Shown();
    window->lPort->clear();
    // The letter, the dash and the space are dropped as they are typed, leaving 2, 1, 2, 1.
    QTest::keyClicks(window->lPort, QStringLiteral("2a1-2 1"));
    EXPECT_EQ(window->lPort->text(), QStringLiteral("2121"));
    // Pasted text is taken as it is; the trial reads it as 21, the file keeps it trimmed.
    window->lPort->selectAll();
    // Replaces the selection without key events, as pasting does, so the filter for typed keys
    // does not apply.
    window->lPort->insert(QStringLiteral(" abc "));
    window->btnPolacz->click();
    ASSERT_EQ(host.trials.size(), 1u);
    EXPECT_EQ(host.trials.back().settings.port, 21);
    // Ends the trial before saving, so none is running when the window closes.
    host.trials.back().Answer(true);
    Save(*window);
    // The fallback to 21 belongs to the trial; saving stores the trimmed text even when it is no
    // number.
    EXPECT_EQ(Row(file, "ftp", "port"), QStringLiteral("abc"));
}

TEST_F(ProjectProperties, ClosingDuringATrialCancelsIt)
{
    auto window = Shown();
    window->btnPolacz->click();
    ASSERT_EQ(host.trials.size(), 1u);
    EXPECT_TRUE(window->TrialRunning());
    window->btnAnuluj->click();
    EXPECT_FALSE(window->TrialRunning());
    // The window object still exists here, so the receiver is a separate object that must be freed
    // on closing, not with the window.
    EXPECT_FALSE(host.trials.back().receiver) << "the trial's receiver is freed, which cancels it";
    EXPECT_EQ(WaitCursorNesting(), 0);
    // A late answer has to be harmless: with no receiver left it must not open a message.
    host.trials.back().Answer(true);
    EXPECT_TRUE(services.messages.empty()) << "no answer after the window closed";
}

// The closing may come through the event loop, hence the wait. Rejected lets a caller treat it
// like a cancelled window.
TEST_F(ProjectProperties, WithoutAProjectTheWindowClosesAtOnce)
{
    host.project = nullptr;
    TfWlasciwosciProjektu window;
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 1000));
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Saving has two stages: the project's rows are written first, then the store is asked for the
// password. A refusal in the second stage leaves the first in place and the window open for
// another try.
TEST_F(ProjectProperties, APasswordTheStoreRefusesKeepsTheWindowOpen)
{
    auto window = Shown();
    window->lAdres->setText(QStringLiteral("ftp.example.com"));
    window->lUzytkownik->setText(QStringLiteral("anna"));
    window->lHaslo->setText(QStringLiteral("tajne"));
    // Set after the window is shown, so it is the save that fails, not the reading of the password
    // on opening.
    secrets.failure = QStringLiteral("Magazyn haseł jest zablokowany.");
    window->btnZapisz->click();
    // Waits for the message instead of using Save(), which expects the window to close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !services.messages.empty(); }, 2000));
    EXPECT_EQ(services.messages.back().body, QStringLiteral("Magazyn haseł jest zablokowany."));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->btnZapisz->isEnabled());
    // A refused password must not end up in the project file instead.
    EXPECT_FALSE(Bytes(file).contains("tajne"));
    // The other properties are written already.
    EXPECT_EQ(Row(file, "ftp", "host"), QStringLiteral("ftp.example.com"));
}

}  // namespace
