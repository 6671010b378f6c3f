// "Ustawienia" over a settings file, a registry file and XDG folders of its own, with two
// document windows (one per tab set) and the recording host for the main window. What the
// store holds is read back with the sqlite3 program, not through the store under test.

#include "document/Okno.h"
#include "document/testing/FakeDocumentHost.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppFolders.h"
#include "platform/Registry.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/ScriptedFolderPrompt.h"
#include "storage/database/LumConfig.h"
#include "workspace/AssociationsPage.h"
#include "workspace/PathEdit.h"
#include "workspace/TfUstawienia.h"
#include "workspace/testing/FakeWorkspaceHost.h"
#include "workspace/testing/XdgFolders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each stored control with its row and the value an empty store gives, in the order "&OK"
// writes them.
struct StoredRow {
    // The control's object name; Shown() looks it up with findChild, so it has to match exactly.
    const char* control;
    const char* row;  // section/name as the store keeps them (lower case)
    // In the store's own text form: "1" or "0" for a box, the number for a spin box, the index for
    // a list, where -1 means nothing is chosen.
    const char* absent;
};
// The order is part of the test: the stored rows are compared with this table by position, so a
// new setting belongs where "&OK" writes it. Settings kept outside the store, such as the single
// instance and the autostart, are not listed, and the two bar rows are added by the test itself.
const StoredRow kEmptyStoreRows[] = {
    {"mnOpcMDI", "windows/opcmdi", "1"},
    {"mnOpcMinimalizujPrzyZamykaniu", "windows/minimizeonclose", "0"},
    {"mnOpcPobierajWWW", "windows/downloadbyweb", "1"},
    {"mnOpcPobierajWWWBeta", "windows/downloadbywebbeta", "0"},
    {"mnOpcAlwaysCenter", "windows/alwayscenter", "0"},
    {"mnOpcAlwaysOnTop", "windows/alwaysontop", "0"},
    {"mnOpcMinimizeToTray", "windows/minimizetotray", "0"},
    {"mnShowStartForm", "windows/showstartform", "1"},
    {"mnOpcOpenNotClosedFiles", "program/opennotclosedfiles", "1"},
    {"cbKodowanie", "program/defaultencoding", "-1"},
    {"cbFormatPliku", "program/defaultformat", "-1"},
    {"cbStronaKodowa", "program/defaultcodepage", "Domyślnie"},
    {"cbShowOneTab", "program/showonetab", "1"},
    {"cbShowCloseTab", "program/showclosetab", "1"},
    {"cbOpcAnimation", "program/showanimations", "1"},
    {"cbShowToolPanel", "program/showtoolpanel", "0"},
    {"opcMaxMRU", "program/maxmru", "15"},
    {"opcFileSaveAdd", "program/filesaveadd", "1"},
    {"opcFileSaveBackup", "program/filesavebackup", "1"},
    {"opcFileSaveBackupAuto", "program/filesavebackupauto", "1"},
    {"opcFileSaveBackupCount", "program/filesavebackupcount", "30"},
    {"opcFileSaveBackupFolder", "program/filesavebackupfolder", ""},
    {"opcNumerowanie", "editor/linenumbers", "1"},
    {"opcPodswietlanie", "editor/lightcurrentline", "0"},
    {"opcNoTrimWhite", "editor/notrimwhite", "0"},
    {"opcWordWrap", "editor/wordwrap", "0"},
    {"opcFold", "editor/fold", "1"},
    {"opcCaret", "editor/caret", "0"},
    {"opcVariableHorBar", "editor/variablehorzscrollbar", "1"},
    {"opcVariableHorBar10", "editor/variablehorbar10", "1"},
    {"opcScrollLastLine", "editor/scrolllastline", "0"},
    {"opcAutoSelect", "editor/autoselect", "1"},
    {"opcAutoSelectN", "editor/autoselectn", "0"},
    {"opcUndoAfterSave", "editor/undoaftersave", "0"},
    {"opcGroupUndo", "editor/groupundo", "1"},
    {"cbFormatCSSLine", "functions/formatcssline", "0"},
    {"cbAutoCloseBrackets", "automat/autoclosebrackets", "1"},
    {"cbAutoCloseTags", "automat/autoclosetags", "1"},
    {"cbShowAutoComplete", "automat/showautocomplete", "1"},
    {"cbShowAutoHints", "automat/showautohints", "1"},
    {"cbShowAutoCompleteValue", "automat/showautocompletevalue", "1000"},
    {"cbShowAutoHintsValue", "automat/showautohintsvalue", "1000"},
    {"cbPHPShowStandardFunctions", "automat/phpshowstandardfunctions", "1"},
    {"cbPHPDynamicSyntax", "automat/phpdynamicsyntax", "1"},
    {"cbDynHTML", "automat/dynsyntaxhtml", "1"},
    {"cbDynXML", "automat/dynsyntaxxml", "1"},
    {"cbDynPHP", "automat/dynsyntaxphp", "1"},
    {"cbDynPAS", "automat/dynsyntaxpas", "1"},
};

// What a control shows, in the form the store keeps it.
QString Shown(TfUstawienia& w, const char* name)
{
    // A name that matches no control gives a null pointer. Each cast below then fails as well, and
    // "<brak>" is returned, so a wrong name shows up as a failed comparison and not as a crash.
    QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* box = qobject_cast<QSpinBox*>(control))
        return QString::number(box->value());
    // The code page is stored by its caption, the other lists by their index.
    if (auto* box = qobject_cast<QComboBox*>(control))
        return name == QLatin1String("cbStronaKodowa") ? box->currentText() : QString::number(box->currentIndex());
    if (auto* box = qobject_cast<TPathEdit*>(control))
        return box->text();
    return QStringLiteral("<brak>");
}

// The folders are shared by the whole process, so saved takes them before SetUp puts its own in
// place, and TearDown gives them back. The store, the registry file and the XDG folders are thus
// private to each test.
struct SettingsWindow : ::testing::Test {
    QTemporaryDir dir;
    XdgFolders xdg;
    AppFolders saved = Folders();
    FakeAppServices app;
    FakeWorkspaceHost host;
    ScriptedFolderPrompt folders;
    FakeDocumentHost documentHost;
    std::unique_ptr<TLumConfig> config;
    // Null until SetUp gets that far. When its first ASSERT fails, the test body is skipped but
    // TearDown still runs, and deleting a null pointer does nothing.
    TfOkno* first = nullptr;
    TfOkno* second = nullptr;
    QString program;

    void SetUp() override
    {
        // Without the program every read of the store would come back empty.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            << "the sqlite3 program is missing: package sqlite3 (scripts/deps/workspace-tests.txt)";
        AppFolders f = saved;
        f.configFolder = dir.filePath(QStringLiteral("config/"));
        f.dataFolder = dir.filePath(QStringLiteral("user/"));
        // The registry file lies in this folder, and one test writes that file itself, so the
        // folder has to exist beforehand.
        QDir().mkpath(f.configFolder);
        SetFolders(f);
        xdg.Put("bin/taldrix", "#!/bin/sh\n");
        // This path is handed to each settings window and comes back in the Exec line of the
        // autostart entry.
        program = xdg.Path("bin/taldrix");
        config = std::make_unique<TLumConfig>(dbPath(), false);
        app.config = config.get();
        first = new TfOkno(documentHost, &documentHost.Window, false, TfOkno::TypOsadzony);
        second = new TfOkno(documentHost, &documentHost.Window, false, TfOkno::TypOsadzony);
        // One document in each of the two tab sets, so that a setting applied to just one set is
        // noticed.
        host.documents[0] = {first};
        host.documents[1] = {second};
    }
    void TearDown() override
    {
        // The documents go first, while the store, the folders and their host still exist.
        // app.config is cleared before the store is destroyed, so it never points to a store that
        // is gone.
        delete first;
        delete second;
        app.config = nullptr;
        config.reset();
        SetFolders(saved);
    }

    QString dbPath() const { return dir.filePath(QStringLiteral("config.db")); }
    QString registryPath() const { return dir.filePath(QStringLiteral("config/registry.ini")); }

    // Runs in a process of its own, so it sees just what the store has committed to the file.
    // Standard output and error are joined, which puts a complaint from sqlite3 into the returned
    // text. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QString sqlite(const QString& statement) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {dbPath(), statement});
        const bool ran = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        const QString output = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(ran) << "sqlite3 " << qPrintable(statement) << ": " << qPrintable(p.errorString()) << "\n"
                         << qPrintable(output);
        return output;
    }
    // Every row of the store in the order it was first written: "section/name=value".
    QStringList rows() const
    {
        // Each row takes one line, so the stored values must not contain line breaks. The output
        // ends with one, and the empty string it leaves after the split is removed below.
        QStringList lines =
            sqlite(QStringLiteral("SELECT section || '/' || name || '=' || value FROM tx_config ORDER BY id")).split(u'\n');
        lines.removeAll(QString());
        return lines;
    }
    // The "=" belongs to the comparison: without it "editor/autoselect" would also match the row
    // "editor/autoselectn". The value starts after the first "=", so it may contain others. A
    // missing row gives "<brak>", which keeps it apart from a row with an empty value.
    QString row(const char* sectionName) const
    {
        for (const QString& line : rows())
            if (line.startsWith(QString::fromLatin1(sectionName) + u'='))
                return line.mid(line.indexOf(u'=') + 1);
        return QStringLiteral("<brak>");
    }
    // Each call builds a new window that reads the settings as they are at that moment. It is not
    // shown, so a test that asks about visibility has to call show() itself. Used as open()->...,
    // the window lives until the end of that statement.
    std::unique_ptr<TfUstawienia> open() { return std::make_unique<TfUstawienia>(nullptr, program); }
    QStringList errors() const
    {
        QStringList bodies;
        for (const auto& m : app.messages)
            if (m.kind == QStringLiteral("error"))
                bodies << m.body;
        return bodies;
    }
};

TEST_F(SettingsWindow, PagesInTheirOrderWithTheBoxesThatCannotWorkHereDisabled)
{
    auto w = open();
    QStringList tabs;
    for (int i = 0; i < w->PageControl->count(); ++i)
        tabs << w->PageControl->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"&Podstawowe", "&Wygląd", "&Edytor", "A&utomatyzacje", "&Integracja z systemem",
                                 "&Backup"}));
    EXPECT_EQ(w->PageControl->currentIndex(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ustawienia"));
    for (QWidget* off : std::initializer_list<QWidget*>{w->cbOpcSkorki, w->listSkins, w->cbOpcExtBorders,
                                                        w->cbOpcDrawNonClientArea, w->mnOpcMagnet})
        EXPECT_FALSE(off->isEnabled()) << qPrintable(off->objectName());
    // Whether there is a tray depends on the desktop the tests run on, so the box is compared with
    // Qt's answer and not with a fixed value.
    EXPECT_EQ(w->mnOpcMinimizeToTray->isEnabled(), QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_EQ(w->cbDynPHP->text(), QStringLiteral("PHP (php)"));
    // These limits decide what happens to stored values outside them: a recent list of 2 is shown
    // as 3 and one of 500 as 100, while 500 backup copies are still within range.
    EXPECT_EQ(w->opcMaxMRU->minimum(), 3);
    EXPECT_EQ(w->opcMaxMRU->maximum(), 100);
    EXPECT_EQ(w->cbShowAutoHintsValue->maximum(), 10000);
    EXPECT_EQ(w->opcFileSaveBackupCount->maximum(), 500);
    EXPECT_EQ(w->cbStronaKodowa->itemText(0), QStringLiteral("Domyślnie"));
    EXPECT_EQ(w->cbStronaKodowa->itemText(1), QStringLiteral("Europa Środkowa (Windows)"));
    EXPECT_EQ(w->cbStronaKodowa->findText(QStringLiteral("-")), -1) << "no separators";
}

TEST_F(SettingsWindow, OkOnAnEmptyStoreWritesEveryRowWithItsDefaultInOrder)
{
    auto w = open();
    // Name and value are joined and compared as whole lists, so a failure shows which controls
    // differ. This runs before the click and covers reading; the comparison of the rows further
    // down covers writing.
    QStringList shown, expected;
    for (const StoredRow& r : kEmptyStoreRows) {
        shown << QString::fromLatin1(r.control) + u'=' + Shown(*w, r.control);
        expected << QString::fromLatin1(r.control) + u'=' + QString::fromUtf8(r.absent);
    }
    EXPECT_EQ(shown, expected);
    // These two boxes have no row in the store: the first is kept in the registry file, the second
    // in the autostart entry.
    EXPECT_TRUE(w->mnOpcOnlyOneInstance->isChecked());
    EXPECT_FALSE(w->cbOpcAutoStart->isChecked());

    w->btnOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(errors().isEmpty()) << qPrintable(errors().join(u'\n'));
    QStringList stored;
    for (const StoredRow& r : kEmptyStoreRows)
        stored << QString::fromLatin1(r.row) + u'=' + QString::fromUtf8(r.absent);
    // The bars as chosen, so that applying the settings keeps them.
    stored << QStringLiteral("windows/showstatus=1") << QStringLiteral("windows/showmainmenu=1");
    // Full equality also proves that no other row was written and that the order holds.
    EXPECT_EQ(rows(), stored);
    EXPECT_EQ(host.loadConfigs, QList<bool>{false});
    Registry registry(registryPath());
    // The default passed here is false, so a true answer can only come from the file.
    EXPECT_TRUE(registry.ReadBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), false));
    EXPECT_TRUE(registry.ReadBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), false));
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("config/autostart/taldrix.desktop")));
}

TEST_F(SettingsWindow, StoredValuesOutsideTheControlsShowAndStoreTheNearestSoundValue)
{
    // 5 characters and 995 more make 1000, and as each "ź" takes two bytes in UTF-8 the path is
    // 1995 bytes long. It has to be shown and stored uncut.
    const QString longFolder = QStringLiteral("/dom/") + QString(995, u'ź');
    struct Case {
        const char* section;
        const char* name;
        QString stored;
        const char* control;
        QString shownAndStored;
        const char* row;
    } cases[] = {
        {"Program", "DefaultCodePage", QStringLiteral("Nieznana"), "cbStronaKodowa", QStringLiteral("Domyślnie"),
         "program/defaultcodepage"},
        {"Program", "DefaultEncoding", QStringLiteral("9"), "cbKodowanie", QStringLiteral("-1"), "program/defaultencoding"},
        {"Program", "DefaultFormat", QStringLiteral("x"), "cbFormatPliku", QStringLiteral("-1"), "program/defaultformat"},
        {"Program", "MaxMRU", QStringLiteral("2"), "opcMaxMRU", QStringLiteral("3"), "program/maxmru"},
        {"Program", "FileSaveBackupCount", QStringLiteral("500"), "opcFileSaveBackupCount", QStringLiteral("500"),
         "program/filesavebackupcount"},
        {"Automat", "ShowAutoHintsValue", QStringLiteral("0"), "cbShowAutoHintsValue", QStringLiteral("100"),
         "automat/showautohintsvalue"},
        {"Program", "FileSaveBackupFolder", longFolder, "opcFileSaveBackupFolder", longFolder,
         "program/filesavebackupfolder"},
    };
    // The values go straight into the store, past the window's own limits. The window is then
    // expected to correct them: an unknown code page gives "Domyślnie", index 9 and the text "x"
    // give -1, and a hint delay of 0 gives 100.
    for (const Case& c : cases)
        config->SetValue(QString::fromLatin1(c.section), QString::fromLatin1(c.name), c.stored);
    {
        auto w = open();
        for (const Case& c : cases)
            EXPECT_EQ(Shown(*w, c.control), c.shownAndStored) << c.control;
        w->btnOK->click();
    }
    // The corrected values must replace the stored ones, so the next reader of the store gets them
    // within range.
    for (const Case& c : cases)
        EXPECT_EQ(row(c.row), c.shownAndStored) << c.row;

    // 500 is past the recent list's range; a code page stored in another case is found.
    config->SetValue(QStringLiteral("Program"), QStringLiteral("MaxMRU"), QStringLiteral("500"));
    config->SetValue(QStringLiteral("Program"), QStringLiteral("DefaultCodePage"),
                     QStringLiteral("EUROPA ŚRODKOWA (WINDOWS)"));
    config->SetValue(QStringLiteral("Program"), QStringLiteral("DefaultEncoding"), QStringLiteral("3"));
    auto w = open();
    EXPECT_EQ(w->opcMaxMRU->value(), 100);
    EXPECT_EQ(w->cbStronaKodowa->currentText(), QStringLiteral("Europa Środkowa (Windows)"));
    EXPECT_EQ(w->cbKodowanie->currentText(), QStringLiteral("UTF-8"));
    // The setting is matched against the captions of the list. This is a name for the same code
    // page but no caption, so the first entry, "Domyślnie", is chosen.
    config->SetValue(QStringLiteral("Program"), QStringLiteral("DefaultCodePage"), QStringLiteral("windows-1250"));
    EXPECT_EQ(open()->cbStronaKodowa->currentIndex(), 0) << "not a caption of the menu";
}

TEST_F(SettingsWindow, TheSyntaxSwitchDisablesTheDocumentKindsButKeepsTheirStates)
{
    config->SetValueBool(QStringLiteral("Automat"), QStringLiteral("DynSyntaxXML"), false);
    auto w = open();
    // Unticking the switch must lock the four boxes without touching their ticks. XML was stored
    // as off and the others start on, so a reset in either direction would be seen.
    w->cbPHPDynamicSyntax->setChecked(false);
    for (QCheckBox* box : {w->cbDynHTML, w->cbDynXML, w->cbDynPHP, w->cbDynPAS})
        EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(w->cbDynXML->isChecked());
    // Disabled boxes are stored too: HTML stays 1 and XML stays 0, and turning the switch on later
    // finds the earlier choice.
    w->btnOK->click();
    EXPECT_EQ(row("automat/phpdynamicsyntax"), QStringLiteral("0"));
    EXPECT_EQ(row("automat/dynsyntaxhtml"), QStringLiteral("1"));
    EXPECT_EQ(row("automat/dynsyntaxxml"), QStringLiteral("0"));
    config->SetValueBool(QStringLiteral("Automat"), QStringLiteral("PHPDynamicSyntax"), false);
    // A box that is already unticked sends no toggled signal when it is set to off, so the window
    // cannot count on that signal to lock the boxes when it opens.
    EXPECT_FALSE(open()->cbDynPAS->isEnabled()) << "disabled already when the window opens";
}

TEST_F(SettingsWindow, TheRegistryWinsOverTheStoreAndOkWritesOneStateToBoth)
{
    config->SetValueBool(QStringLiteral("Windows"), QStringLiteral("ShowStartForm"), false);
    EXPECT_FALSE(open()->mnShowStartForm->isChecked()) << "no registry key: the store's value";

    Registry registry(registryPath());
    // Each registry value is the opposite of what the window would show without it: the store says
    // false for the start form, and the single instance is ticked by default. The boxes therefore
    // tell which source was used.
    ASSERT_TRUE(registry.WriteBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), true));
    ASSERT_TRUE(registry.WriteBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), false));
    auto w = open();
    EXPECT_TRUE(w->mnShowStartForm->isChecked());
    EXPECT_FALSE(w->mnOpcOnlyOneInstance->isChecked());
    w->mnShowStartForm->setChecked(false);
    w->btnOK->click();
    EXPECT_EQ(row("windows/showstartform"), QStringLiteral("0"));
    // A new Registry object reads the file again, and the default true makes sure that the false
    // answer was really written.
    EXPECT_FALSE(Registry(registryPath()).ReadBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), true));
    EXPECT_FALSE(Registry(registryPath()).ReadBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), true));
}

TEST_F(SettingsWindow, ARegistryThatCannotBeWrittenIsToldAndTheRowsStay)
{
    // A damaged file opens with the boxes' own defaults.
    {
        QFile f(registryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data starts with a zero byte, which would end a C string
        // at once. The 15 bytes are the two unreadable ones, "[[[garbage", a line break, "=" and
        // another line break.
        f.write("\x00\xff[[[garbage\n=\n", 15);
    }
    EXPECT_TRUE(open()->mnOpcOnlyOneInstance->isChecked());

    // A folder where the file should be: nothing can be written there.
    QFile::remove(registryPath());
    // The damaged file had to be removed first, since a folder cannot be made where a file of that
    // name exists.
    ASSERT_TRUE(QDir().mkpath(registryPath()));
    auto w = open();
    w->opcWordWrap->setChecked(true);
    w->btnOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Two values go to the registry, the single instance and the start form, yet the user gets one
    // message. The window still closes, unlike after a refusal by the store.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Nie można zapisać ustawień uruchamiania programu"))) << qPrintable(errors()[0]);
    EXPECT_EQ(row("editor/wordwrap"), QStringLiteral("1"));
    EXPECT_EQ(host.loadConfigs, QList<bool>{false}) << "the stored settings are still applied";
}

TEST_F(SettingsWindow, AStoreThatRefusesARowKeepsEveryRowAsItWas)
{
    // These rows exist before the trigger does. The OK below would turn both to 1, the first
    // before the refused row and the second after it.
    config->SetValueBool(QStringLiteral("Windows"), QStringLiteral("OpcMDI"), false);
    config->SetValueBool(QStringLiteral("Editor"), QStringLiteral("WordWrap"), false);
    // A row the store refuses half-way through, as a full disk would.
    ASSERT_EQ(sqlite(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tx_config WHEN NEW.name = 'maxmru' "
                                    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;")),
              QString());
    const QStringList before = rows();
    auto w = open();
    w->show();
    w->mnOpcMDI->setChecked(true);
    w->opcWordWrap->setChecked(true);
    w->btnOK->click();
    // If the rows written before the refusal had been kept, "windows/opcmdi" would now be 1 and
    // new rows would follow it.
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Nie udało się zapisać ustawień programu."))) << qPrintable(errors()[0]);
    EXPECT_TRUE(errors()[0].contains(QStringLiteral("database or disk is full")));
    EXPECT_TRUE(w->isVisible()) << "the window stays open with what was chosen";
    // The rows are stored first, and nothing else follows when that fails: neither applying the
    // settings nor writing the registry file.
    EXPECT_TRUE(host.loadConfigs.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(registryPath()));

    // The store still works afterwards.
    config->SetValue(QStringLiteral("Program"), QStringLiteral("LastPath"), QStringLiteral("/tmp"));
    EXPECT_EQ(row("program/lastpath"), QStringLiteral("/tmp"));
}

TEST_F(SettingsWindow, CancelStoresAndAppliesNothing)
{
    auto w = open();
    // One change for each place that OK would reach: a row in the store, a bar of the main window
    // and the autostart entry.
    w->opcWordWrap->setChecked(true);
    w->mnOpcShowStatus->setChecked(false);
    w->cbOpcAutoStart->setChecked(true);
    w->btnAnuluj->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // An empty store also proves that opening the window writes nothing by itself.
    EXPECT_EQ(rows(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(registryPath()));
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("config/autostart/taldrix.desktop")));
    EXPECT_TRUE(host.statusBarShown);
    EXPECT_TRUE(host.loadConfigs.isEmpty());
}

TEST_F(SettingsWindow, AStoreThatIsNotOpenShowsTheDefaultsAndStillWorks)
{
    // A folder at the path of the database file keeps the store from opening; the ASSERT below
    // makes sure of that before the window relies on it.
    QDir().mkpath(dir.filePath(QStringLiteral("folder.db")));
    TLumConfig closed(dir.filePath(QStringLiteral("folder.db")), false, TLumConfig::Names::NoAlternatives);
    ASSERT_EQ(closed.LumDB(), nullptr);
    app.config = &closed;
    auto w = open();
    EXPECT_EQ(w->opcMaxMRU->value(), 15);
    EXPECT_TRUE(w->opcFold->isChecked());
    w->mnOpcShowMainMenu->setChecked(false);
    w->btnOK->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // There is nowhere to store the rows, yet no error is told, and the bars are applied all the
    // same.
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_FALSE(host.mainMenuAttached);
    // closed ends with this test, so app.config goes back to the fixture's store. The window was
    // declared after closed and is destroyed before it.
    app.config = config.get();
}

TEST_F(SettingsWindow, OkAppliesTheBarsAndTheEditorSettingsToBothTabSets)
{
    // Both values are the opposite of what an empty store gives, so the boxes can show them only
    // if the window asks the host for the present state.
    host.statusBarShown = false;
    host.trayAutoHide = true;
    // The second document chose its own word wrap: off.
    second->mnZawijanieLinii->setData(1);
    second->mnZawijanieLinii->setChecked(false);
    // Both documents start with a remembered search match; applying the settings must clear it, as
    // the count at the end shows.
    first->MultiSelection().MemSearchSel.push_back({0, 3});
    second->MultiSelection().MemSearchSel.push_back({2, 4});

    auto w = open();
    EXPECT_FALSE(w->mnOpcShowStatus->isChecked()) << "the bar as it is now";
    EXPECT_TRUE(w->mnOpcMinimizeToTray->isChecked()) << "the tray option as it is now";
    w->mnOpcShowStatus->setChecked(true);
    w->mnOpcShowMainMenu->setChecked(false);
    w->mnOpcMinimizeToTray->setChecked(false);
    w->opcWordWrap->setChecked(true);
    w->opcNumerowanie->setChecked(false);
    w->opcPodswietlanie->setChecked(true);
    w->btnOK->click();

    EXPECT_TRUE(host.statusBarShown);
    EXPECT_FALSE(host.mainMenuAttached);
    EXPECT_FALSE(host.trayAutoHide);
    // The first document follows the setting. The second has its own choice marked in the action's
    // data, so just its word wrap stays off, while the line numbers and the current line change in
    // both.
    EXPECT_TRUE(first->Edytor->WordWrap());
    EXPECT_FALSE(second->Edytor->WordWrap()) << "the document's own choice is kept";
    for (TfOkno* okno : {first, second}) {
        EXPECT_FALSE(okno->Edytor->Core()->LineNumbers()->Visible());
        EXPECT_TRUE(okno->Edytor->Core()->DefaultStyles()->CurrentLine()->Enabled());
        EXPECT_EQ(okno->SearchSelCount(), 0);
    }
}

TEST_F(SettingsWindow, AutostartFollowsTheBoxAndAFailureIsTold)
{
    {
        auto w = open();
        w->cbOpcAutoStart->setChecked(true);
        w->btnOK->click();
    }
    // The line breaks on both sides make this the whole line: the program's path with nothing
    // after it.
    EXPECT_TRUE(bytesOf(xdg.Path("config/autostart/taldrix.desktop")).contains("\nExec=" + program.toUtf8() + "\n"));
    EXPECT_TRUE(open()->cbOpcAutoStart->isChecked());

    xdg.Put("blocked", "a file where a folder should be\n");
    // The configuration folder would lie below a regular file, so it cannot be created. The window
    // is opened after this change, and without an entry to read, ticking the box asks for a new
    // one.
    qputenv("XDG_CONFIG_HOME", xdg.Path("blocked/config").toUtf8());
    auto w = open();
    w->cbOpcAutoStart->setChecked(true);
    w->btnOK->click();
    // Just the autostart is reported. The rows are stored despite its failure, so the other
    // choices are not lost.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith(QStringLiteral("Nie udało się zmienić uruchamiania wraz z systemem.")));
    EXPECT_EQ(row("editor/fold"), QStringLiteral("1")) << "the rows stay stored";
}

TEST_F(SettingsWindow, TheIntegrationPageOpensTheOtherSettingsWindows)
{
    QStringList opened;
    // The openers are registered under the names of the windows, and each records its own name.
    // The lambdas refer to the local list opened, so the buttons must be clicked before this test
    // ends.
    for (const char* name : {"TfUstawieniaWarianty", "TfUstawieniaNarzedzi"})
        host.RegisterWindowOpener(QString::fromLatin1(name), [&opened, name](QWidget*) { opened << QString::fromLatin1(name); });
    auto w = open();
    EXPECT_EQ(w->Skojarzenia->listExt->count(), 15);
    w->btnKonfiguracjaPlikow->click();
    w->btnKonfiguracjaNarzedzi->click();
    EXPECT_EQ(opened, (QStringList{"TfUstawieniaWarianty", "TfUstawieniaNarzedzi"}));
    w->opcFileSaveBackupFolder->setText(QStringLiteral("/stare"));
    // The scripted answer has to be in place before Browse(), which takes it and puts it over the
    // old "/stare".
    folders.answers.push_back(QStringLiteral("/nowe/kopie"));
    w->opcFileSaveBackupFolder->Browse();
    EXPECT_EQ(w->opcFileSaveBackupFolder->text(), QStringLiteral("/nowe/kopie"));
}

}  // namespace
