// The Android project dialog: the "list targets" parser and the "create project" arguments
// as tables; the dialog against a stand-in tool (tests/data/fake-android) that records its
// arguments and ends as told: listing, creating with hostile values, a failing and a hanging
// tool, refused values and missing tools; and the shipped Android template handing over to
// the dialog through CreateProject.

#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/MemorySettings.h"
#include "document/run/LumConsole.h"
#include "workspace/AndroidTool.h"
#include "workspace/ProjectTemplates.h"
#include "workspace/TfAndroidProjekt.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The whole body of the message, compared in full by the missing-tool test. The other refusals in
// these tests are compared by their first words.
const QString kToolMissing = QStringLiteral(
    "Nie odnaleziono pliku android. Ustaw poprawną konfigurację w \"Ustawieniach dodatkowych narzędzi\"");

// A line starting with "id:" gives a target when a positive number follows, and the line after it,
// trimmed, becomes the name whatever it says. With no line after it the target stays, with an
// empty name.
TEST(AndroidProjectTool, ParsesTheTargetsOfTheListing)
{
    struct Case {
        const char* label;
        QStringList lines;
        std::vector<AndroidTarget> expected;
    };
    // The last but one case pins how far the parser steps: after "id: 2" the line "id: 3" serves
    // as the name of target 2 and is still read as an id line itself, giving target 3 with "Name:
    // three". A parser that skipped the line it took as a name would lose target 3.
    const Case cases[] = {
        {"recorded entry",
         {QStringLiteral("Available Android targets:"), QStringLiteral("----------"),
          QStringLiteral("id: 1 or \"android-19\""), QStringLiteral("     Name: Android 4.4.2"),
          QStringLiteral("     Type: Platform")},
         {{1, QStringLiteral("Name: Android 4.4.2")}}},
        {"no id lines", {QStringLiteral("Available Android targets:"), QStringLiteral("Name: x")}, {}},
        {"zero, not a number, negative, empty",
         {QStringLiteral("id: 0 or \"a\""), QStringLiteral("Name: zero"), QStringLiteral("id: x or \"b\""),
          QStringLiteral("Name: x"), QStringLiteral("id: -2"), QStringLiteral("Name: minus"), QStringLiteral("id:"),
          QStringLiteral("Name: empty")},
         {}},
        {"id line last", {QStringLiteral("Name: before"), QStringLiteral("id: 7 or \"android-23\"")}, {{7, {}}}},
        {"indented, no blank after the colon",
         {QStringLiteral("   id:12 or \"x\""), QStringLiteral("\tName: Twelve\t")}, {{12, QStringLiteral("Name: Twelve")}}},
        {"an id line follows an id line",
         {QStringLiteral("id: 2"), QStringLiteral("id: 3"), QStringLiteral("Name: three")},
         {{2, QStringLiteral("id: 3")}, {3, QStringLiteral("Name: three")}}},
        {"not at the line's start", {QStringLiteral("Name: id: 4"), QStringLiteral("x")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ParseAndroidTargets(c.lines), c.expected);
    }

    // A long listing of 1000 lines, two per target, so that a limit on the count or a slip in the
    // stepping shows up in the size or in the last entry.
    QStringList many;
    for (int i = 1; i <= 500; ++i)
        many << QStringLiteral("id: %1 or \"android-%1\"").arg(i) << QStringLiteral("  Name: Android %1").arg(i);
    const std::vector<AndroidTarget> targets = ParseAndroidTargets(many);
    // Must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(targets.size(), 500u);
    EXPECT_EQ(targets.back(), (AndroidTarget{500, QStringLiteral("Name: Android 500")}));
}

// The name and the path carry blanks, a semicolon, "$(id)" and "&", which a shell would split or
// run. The expected list holds them unchanged as single elements, each right after its option, so
// no quoting is needed or wanted.
TEST(AndroidProjectTool, EveryValueIsOneArgumentAsTyped)
{
    AndroidProjectRequest request;
    request.target = 21;
    request.name = QStringLiteral("Mój projekt 1.0; rm -rf ~");
    request.path = QStringLiteral("/home/ala/Projekty/$(id) & x");
    request.activity = QStringLiteral("MainActivity");
    request.package = QStringLiteral("pl.firma.projekt");
    EXPECT_EQ(AndroidCreateArguments(request),
              QStringList({"create", "project", "--target", "21", "--name", "Mój projekt 1.0; rm -rf ~", "--path",
                           "/home/ala/Projekty/$(id) & x", "--activity", "MainActivity", "--package",
                           "pl.firma.projekt"}));
}

// An activity is one ASCII identifier that does not begin with a digit; a package is at least two
// such parts joined by single dots. Hence "pl" passes as an activity but not as a package, and
// "a.b" the other way round.
TEST(AndroidProjectTool, JudgesActivitiesPackagesAndTypedCharacters)
{
    struct Name {
        const char* text;
        bool activity;
        bool package;
    };
    // "pl.x\n" is there because "$" in a regular expression also matches just before a final
    // newline, so a pattern ending in it would let this name through. "Aktywność" rules out
    // letters that are letters only in Unicode.
    const Name names[] = {
        {"MainActivity", true, false}, {"_Main2", true, false},      {"pl.firma.projekt", false, true},
        {"a.b", false, true},          {"_a._1b", false, true},      {"pl..x", false, false},
        {"1pl.x", false, false},       {"pl.1x", false, false},      {"pl.", false, false},
        {".pl.x", false, false},       {"pl", true, false},          {"Main Activity", false, false},
        {"pl.x;rm", false, false},     {"pl.x\n", false, false},     {"Aktywność", false, false},
        {"", false, false},            {"pl.firma-x", false, false}, {"Main$1", false, false},
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.text);
        EXPECT_EQ(IsAndroidActivityName(QString::fromUtf8(n.text)), n.activity);
        EXPECT_EQ(IsAndroidPackageName(QString::fromUtf8(n.text)), n.package);
    }
    // The filter works on typed characters, and the control characters of Backspace, Enter and
    // Delete count as allowed: refusing them would take those keys away from the field.
    for (const QChar c : QStringLiteral("azAZ09_\b\r\x7f"))
        EXPECT_TRUE(AndroidNameCharAllowed(c)) << int(c.unicode());
    // The dot is refused although a package name needs it, so the dots in the package field come
    // from its preset text and not from the keyboard.
    for (const QChar c : QStringLiteral(".- ;$/ąÓ~"))
        EXPECT_FALSE(AndroidNameCharAllowed(c)) << int(c.unicode());
}

// No settings object and a missing entry both give an empty path, which callers can tell from a
// real file. The folder may be stored with or without its last slash; both forms lead to the same
// path, without a doubled slash.
TEST(AndroidProjectTool, TheToolLivesInTheConfiguredFolder)
{
    MemorySettings settings;
    EXPECT_EQ(AndroidToolFile(nullptr), QString());
    EXPECT_EQ(AndroidToolFile(&settings), QString());
    settings.SetValue(QStringLiteral("Android"), QStringLiteral("Tools"), QStringLiteral("/opt/sdk/tools/"));
    EXPECT_EQ(AndroidToolFile(&settings), QStringLiteral("/opt/sdk/tools/android"));
    settings.SetValue(QStringLiteral("Android"), QStringLiteral("Tools"), QStringLiteral("/opt/sdk/tools"));
    EXPECT_EQ(AndroidToolFile(&settings), QStringLiteral("/opt/sdk/tools/android"));
}

// The dialog against the stand-in tool in a folder whose name has a blank.
struct AndroidProjectWindow : ::testing::Test {
    // Holds the tool, its answer files and the project folders, and is removed with the fixture.
    QTemporaryDir dir;
    FakeAppServices app;
    // Declared after app and so destroyed before it; TearDown takes the pointer out of app first.
    MemorySettings settings;
    QString tools;
    QString project;

    // Builds the whole scene from nothing: folders, the tool's copy and the setting. The
    // missing-tool test calls it again for its cases, so whatever a test may damage has to be
    // restored here.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        app.config = &settings;
        tools = dir.filePath(QStringLiteral("sdk tools"));
        project = dir.filePath(QStringLiteral("Projekty/Mój projekt"));
        ASSERT_TRUE(QDir().mkpath(tools));
        ASSERT_TRUE(QDir().mkpath(project));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_ANDROID), tool()));
        // The owner needs the execute bit to start the copy and the write bit because some tests
        // overwrite it.
        ASSERT_TRUE(QFile::setPermissions(tool(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        settings.SetValue(QStringLiteral("Android"), QStringLiteral("Tools"), tools);
    }
    void TearDown() override { app.config = nullptr; }

    QString tool() const { return tools + QStringLiteral("/android"); }
    // Puts a file beside the tool to steer its next run: "targets" holds the listing to print,
    // "exit" the exit code, and "hang" keeps it running. The name "android" replaces the tool
    // itself.
    void answer(const char* file, const QByteArray& bytes) const { writeBytes(tools + u'/' + file, bytes); }
    // What the tool was last started with; empty when it never ran.
    QStringList arguments() const
    {
        QFile f(tools + QStringLiteral("/arguments"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        // The file ends each argument with a NUL, so blanks and newlines inside a value survive.
        // "list\0targets\0" splits into "list", "targets" and an empty piece, which is dropped
        // below.
        for (const QByteArray& a : f.readAll().split('\0'))
            out << QString::fromUtf8(a);
        out.removeLast();  // after the last NUL
        return out;
    }
    QStringList log(const TfAndroidProjekt& d) const { return d.Logi->toPlainText().split(u'\n'); }
    // NM and PT are set before the window is shown, as a caller of the dialog would do. The
    // listing has not begun yet: the test either calls TimerTimer() itself or uses listed().
    std::unique_ptr<TfAndroidProjekt> shown()
    {
        auto d = std::make_unique<TfAndroidProjekt>();
        d->NM = QStringLiteral("Mój projekt 1.0; rm -rf ~");
        d->PT = project;
        d->show();
        return d;
    }
    static bool settle(const TfAndroidProjekt& d)
    {
        // Keeps the event loop turning, which the process's output and end need in order to
        // arrive. False means the tool was still busy after 20 seconds.
        return QTest::qWaitFor([&] { return !d.Busy(); }, 20000);
    }
    // Shown and listed: the timer's tick driven, the listing run to its end.
    std::unique_ptr<TfAndroidProjekt> listed()
    {
        auto d = shown();
        EXPECT_TRUE(d->Timer->isActive());
        EXPECT_EQ(d->Timer->interval(), 100);
        // Called directly instead of waiting 100 ms for the timer. The tick has to stop the timer,
        // or the event loop in settle() would fire it again and start a second listing.
        d->TimerTimer();
        EXPECT_FALSE(d->Timer->isActive());
        EXPECT_TRUE(settle(*d));
        return d;
    }
    // The four controls are switched together: off while the tool runs, on again when it has ended
    // or could not be started.
    static void expectEnabled(const TfAndroidProjekt& d, bool enabled)
    {
        EXPECT_EQ(d.ePlatforma->isEnabled(), enabled);
        EXPECT_EQ(d.eAktywnosc->isEnabled(), enabled);
        EXPECT_EQ(d.ePakiet->isEnabled(), enabled);
        EXPECT_EQ(d.btnOK->isEnabled(), enabled);
    }
};

TEST_F(AndroidProjectWindow, ListsThePlatformsWithTheControlsDisabledMeanwhile)
{
    auto d = shown();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Projekt aplikacji dla Androida"));
    EXPECT_EQ(d->lNaglowek->text(), QStringLiteral("Tworzenie projektu aplikacji dla Androida"));
    EXPECT_EQ(d->lOpisNaglowka->text(), QStringLiteral("Utwórz nowy projekt aplikacji dla systemu Android."));
    EXPECT_EQ(d->eAktywnosc->text(), QStringLiteral("MainActivity"));
    EXPECT_EQ(d->ePakiet->text(), QStringLiteral("pl.firma.projekt"));
    EXPECT_EQ(d->btnOK->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(d->Logi->isReadOnly());
    EXPECT_EQ(d->Logi->lineWrapMode(), QPlainTextEdit::NoWrap);

    // The listing runs beside the event loop, and nothing turns that loop before the next two
    // checks. Even a tool that ends at once is therefore still seen as busy here.
    d->TimerTimer();
    EXPECT_TRUE(d->Busy());
    expectEnabled(*d, false);
    ASSERT_TRUE(settle(*d));
    expectEnabled(*d, true);
    EXPECT_EQ(arguments(), QStringList({"list", "targets"}));
    ASSERT_EQ(d->ePlatforma->count(), 3);
    EXPECT_EQ(d->ePlatforma->currentIndex(), 0);
    // The selected platform is the target's id, not its row: row 0 carries id 1. In the model
    // column 0 holds the id and column 1 the name.
    EXPECT_EQ(d->SelectedPlatform(), 1);
    EXPECT_EQ(d->ePlatforma->model()->index(0, 1).data().toString(), QStringLiteral("Name: Android 4.4.2"));
    EXPECT_EQ(d->ePlatforma->model()->index(2, 0).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(d->ePlatforma->model()->index(2, 1).data().toString(), QStringLiteral("Name: Google APIs"));
    const QStringList lines = log(*d);
    EXPECT_EQ(lines.first(), QStringLiteral("Pobieranie listy platform..."));
    EXPECT_EQ(lines.at(1), QStringLiteral("Available Android targets:"));
    EXPECT_EQ(d->L.first(), QStringLiteral("Available Android targets:"));
    // L keeps the tool's output alone, while the log also begins with the dialog's own "Pobieranie
    // listy platform..." line, hence one line fewer.
    EXPECT_EQ(d->L.size(), lines.size() - 1);
}

TEST_F(AndroidProjectWindow, CreatesWithEachValueOneArgumentAndClosesWhenTheToolSucceeds)
{
    auto d = listed();
    // Row 1 holds the target with id 2, so "--target 2" below shows that the id is passed and not
    // the row number.
    d->ePlatforma->setCurrentIndex(1);
    d->btnOK->click();
    EXPECT_TRUE(d->Busy());
    expectEnabled(*d, false);
    // Waits for the window to close, not just for the tool to end, since closing is what a
    // successful run must lead to. The result 1 equals QDialog::Accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->isVisible(); }, 20000));
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(arguments(), QStringList({"create", "project", "--target", "2", "--name", "Mój projekt 1.0; rm -rf ~",
                                        "--path", project, "--activity", "MainActivity", "--package",
                                        "pl.firma.projekt"}));
    EXPECT_TRUE(log(*d).contains(QStringLiteral("Created project directory: ") + project));
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(AndroidProjectWindow, AFailedCreationKeepsTheDialogWithTheToolsCode)
{
    auto d = listed();
    // Written after the listing has finished, so that run ends normally and the code 3 meets the
    // creation.
    answer("exit", "3");
    d->btnOK->click();
    ASSERT_TRUE(settle(*d));
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), 1);
    EXPECT_EQ(log(*d).last(), QStringLiteral("Narzędzie zakończyło pracę z kodem 3."));
    expectEnabled(*d, true);
    // Shows that the creation really ran and failed, as opposed to being refused before the start.
    EXPECT_EQ(arguments().first(), QStringLiteral("create"));

    // Gone between the listing and the creation: nothing starts and the dialog says so.
    QFile::remove(tools + QStringLiteral("/exit"));
    // A "#!" line still makes the file pass as a script, so the dialog gets as far as starting it.
    // The start then fails because the interpreter does not exist, which gives a different message
    // from the one for a missing tool.
    answer("android", "#!/nonexistent/interpreter\n");
    d->btnOK->click();
    ASSERT_TRUE(settle(*d));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(log(*d).last(), QStringLiteral("Nie udało się uruchomić narzędzia."));
}

TEST_F(AndroidProjectWindow, AHangingToolKeepsTheControlsDisabledUntilEscapeEndsIt)
{
    // Has to be in place before the tick, as that is what starts the tool.
    answer("hang", "");
    auto d = shown();
    d->TimerTimer();
    // Two waits: the arguments file proves that the tool has started, and the log line proves that
    // its output has reached the dialog while it is still running. Ending it before that would
    // test less.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arguments().isEmpty(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log(*d).contains(QStringLiteral("     Name: Android 5.0.1")); }, 20000));
    // Read while the process lives; it is needed after Escape, when the console is no longer
    // active.
    const qint64 pid = d->Konsola->ProcessId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(d->Busy());
    expectEnabled(*d, false);
    // click() on a disabled button does nothing, so the dialog stays and no second run begins.
    d->btnOK->click();
    EXPECT_TRUE(d->isVisible());

    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->Konsola->Active());
    EXPECT_FALSE(d->Busy());
    // The tool itself is ended, not only forgotten.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
    // Linux shows a process's state in this file right after its name in parentheses. "Z" is a
    // process that has ended but was not yet collected by its parent, and a file that cannot be
    // opened means it is gone entirely. Either counts as ended.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(stat);
            return !f.open(QIODevice::ReadOnly) || f.readAll().contains(") Z ");
        },
        20000));
}

TEST_F(AndroidProjectWindow, RefusedValuesKeepTheDialogAndRunNothing)
{
    struct Case {
        const char* label;
        QString activity;
        QString package;
        QString folder;
        QString message;
    };
    const QString badActivity = QStringLiteral("Nazwa aktywności głównej");
    const QString badPackage = QStringLiteral("Nazwa pakietu");
    const QString noFolder = QStringLiteral("Nie odnaleziono katalogu projektu");
    const Case cases[] = {
        {"double dot", QStringLiteral("MainActivity"), QStringLiteral("pl..x"), project, badPackage},
        {"digit first", QStringLiteral("MainActivity"), QStringLiteral("1pl.x"), project, badPackage},
        {"one part", QStringLiteral("MainActivity"), QStringLiteral("projekt"), project, badPackage},
        {"command in the package", QStringLiteral("MainActivity"), QStringLiteral("pl.x;rm"), project, badPackage},
        {"blank in the activity", QStringLiteral("Main Activity"), QStringLiteral("pl.x"), project, badActivity},
        {"missing folder", QStringLiteral("MainActivity"), QStringLiteral("pl.x"), dir.filePath(QStringLiteral("brak")),
         noFolder},
        {"a file as the folder", QStringLiteral("MainActivity"), QStringLiteral("pl.x"), tool(), noFolder},
    };
    // One dialog serves all the cases, because a refusal leaves it open and idle. It is listed
    // first so that a platform is selected; without one OK would simply close.
    auto d = listed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptied for each case so that the count of one below speaks for this case alone.
        app.messages.clear();
        d->eAktywnosc->setText(c.activity);
        d->ePakiet->setText(c.package);
        d->PT = c.folder;
        d->btnOK->click();
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
        EXPECT_TRUE(app.messages[0].body.startsWith(c.message)) << qPrintable(app.messages[0].body);
        EXPECT_FALSE(d->Busy());
        EXPECT_TRUE(d->isVisible());
        // The tool records its arguments on each run, so finding those of the listing still there
        // proves that no creation was started.
        EXPECT_EQ(arguments(), QStringList({"list", "targets"}));
    }
}

TEST_F(AndroidProjectWindow, WithoutARunnableToolItSaysSoAndOkOnlyCloses)
{
    struct Case {
        const char* label;
        // Spoils the freshly built scene in one way, before the dialog is made.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no setting", [&] { settings.values.clear(); }},
        {"no file", [&] { QFile::remove(tool()); }},
        {"a folder", [&] { QFile::remove(tool()); QDir().mkpath(tool()); }},
        {"not executable", [&] { QFile::setPermissions(tool(), QFile::ReadOwner | QFile::WriteOwner); }},
        // Executable, yet neither a program nor a script: the desktop would open it.
        {"a document", [&] { answer("android", "list targets\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The folder has to go before SetUp() runs again, since QFile::copy refuses to overwrite a
        // file and the "not executable" case leaves one behind. SetUp() makes the temporary folder
        // anew through mkpath.
        QDir(dir.path()).removeRecursively();
        SetUp();
        c.arrange();
        app.messages.clear();
        auto d = shown();
        d->TimerTimer();
        // The tool is judged before anything is started, so the answer is there at once and no
        // waiting is needed.
        EXPECT_FALSE(d->Busy());
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_EQ(app.messages[0].body, kToolMissing);
        expectEnabled(*d, true);
        EXPECT_EQ(d->ePlatforma->count(), 0);
        d->btnOK->click();
        EXPECT_FALSE(d->isVisible());
        // The result is 1 although nothing was created: a missing tool does not count as
        // cancelling.
        EXPECT_EQ(d->result(), 1);
        EXPECT_TRUE(arguments().isEmpty());
    }
}

TEST_F(AndroidProjectWindow, OutputWithoutTargetsOrNotInUtf8LeavesWhatCanBeRead)
{
    // Neither id is a positive number, so the run succeeds and still yields no platform.
    answer("targets", "Error: Ignoring add-on 'x'\nid: 0 or \"a\"\nid: x\n");
    auto d = listed();
    EXPECT_EQ(d->ePlatforma->count(), 0);
    // Zero can stand for "none" because the parser accepts positive ids only.
    EXPECT_EQ(d->SelectedPlatform(), 0);
    // OK without a platform goes on without the skeleton.
    d->btnOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(arguments(), QStringList({"list", "targets"}));

    // "\xff\xfe" can't occur in UTF-8, and "\xc3" needs a continuation byte that "\x28" is not.
    // Only the readable beginning of the name is compared below, not what replaces the bad bytes.
    answer("targets", "id: 4 or \"android-\xff\xfe\"\n  Name: Andr\xc3\x28oid\n");
    // The listing itself now ends with code 1. The targets it printed are kept all the same, and
    // the code is reported as the last line of the log.
    answer("exit", "1");
    d = listed();
    ASSERT_EQ(d->ePlatforma->count(), 1);
    EXPECT_EQ(d->SelectedPlatform(), 4);
    EXPECT_TRUE(d->ePlatforma->model()->index(0, 1).data().toString().startsWith(QStringLiteral("Name: Andr")));
    EXPECT_EQ(log(*d).last(), QStringLiteral("Narzędzie zakończyło pracę z kodem 1."));
}

TEST_F(AndroidProjectWindow, TypedDotsDashesAndBlanksAreDroppedAndTheDotsThereStay)
{
    auto d = shown();
    // Of the seven characters the dot, the dash and the blank are dropped, leaving "ab_1" at the
    // end of the preset name.
    QTest::keyClicks(d->ePakiet, QStringLiteral(".-a b_1"));
    EXPECT_EQ(d->ePakiet->text(), QStringLiteral("pl.firma.projektab_1"));
    // Position 3 is just before "firma". The "x" goes in and the dot is dropped, Delete then takes
    // the "f" and Backspace the "x", leaving "pl.irma". Both editing keys thus get past the
    // filter.
    d->ePakiet->setCursorPosition(3);
    QTest::keyClicks(d->ePakiet, QStringLiteral("x."));
    QTest::keyClick(d->ePakiet, Qt::Key_Delete);
    QTest::keyClick(d->ePakiet, Qt::Key_Backspace);
    EXPECT_EQ(d->ePakiet->text(), QStringLiteral("pl.irma.projektab_1"));
    d->eAktywnosc->setCursorPosition(4);
    // Key by key with its text: Polish letters have no key code of their own.
    for (const QChar c : QStringLiteral("ą -2"))
        QTest::sendKeyEvent(QTest::Click, d->eAktywnosc, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // The cursor stood after "Main"; of the four characters typed there just the "2" was accepted.
    EXPECT_EQ(d->eAktywnosc->text(), QStringLiteral("Main2Activity"));
}

TEST_F(AndroidProjectWindow, TheShippedTemplateHandsTheTypedNameAndFolderToTheDialog)
{
    // Registers itself as the workspace host while it lives, so the file opened by CreateProject
    // is recorded here instead of reaching a main window.
    FakeWorkspaceHost host;
    // The outer blanks matter: the tool and README.txt get the name exactly as typed, while the
    // project file is named without them and with an underscore inside, "Moja_apka.tx3".
    const QString typedName = QStringLiteral(" Moja apka ");
    const QString typedFolder = dir.filePath(QStringLiteral("Projekty/apka/"));
    int shownDialogs = 0;
    // Stands where the program would show the dialog, and returns after it has closed. An ASSERT
    // in here leaves the lambda alone, so the checks after CreateProject still run.
    const AndroidProjectHandler handler = [&](const QString& name, const QString& folder) {
        ++shownDialogs;
        // The wait sign must be down before a dialog asks the user for something.
        EXPECT_FALSE(host.waitShown);
        TfAndroidProjekt d;
        d.NM = name;
        d.PT = folder;
        d.show();
        d.TimerTimer();
        ASSERT_TRUE(settle(d));
        d.btnOK->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 20000));
        EXPECT_EQ(d.result(), 1);
    };
    const QString templateFile = QStringLiteral(TALDRIX_SOURCE_DIR "/data/projects/Android/android.ini");
    ASSERT_TRUE(CreateProject(templateFile, typedName, typedFolder, handler));
    // Without this count a template that skipped the dialog would leave the handler's checks unrun
    // and unnoticed.
    EXPECT_EQ(shownDialogs, 1);
    EXPECT_TRUE(app.messages.empty()) << qPrintable(app.messages.front().body);
    // The same folder as typedFolder without its last slash, which is the form that the tool and
    // the opened file's path are expected to carry.
    const QString created = dir.filePath(QStringLiteral("Projekty/apka"));
    EXPECT_EQ(arguments(), QStringList({"create", "project", "--target", "1", "--name", typedName, "--path", created,
                                        "--activity", "MainActivity", "--package", "pl.firma.projekt"}));
    EXPECT_EQ(host.openedFiles.last(), created + QStringLiteral("/Moja_apka.tx3"));
    EXPECT_TRUE(bytesOf(created + QStringLiteral("/README.txt")).contains(typedName.toUtf8()));
}

}  // namespace
