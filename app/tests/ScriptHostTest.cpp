// The main window as the host of its Pascal interpreter: the global names with fitting and
// unfitting argument counts, fixture scripts with their expected output (buffers, text
// helpers, units, registry reads, published properties), the active editor of an embedded
// editor, a run stopped by Escape or the wait window, a second run refused, a held
// document closed during a run, and the console's wait.

#include "app/Glowny.h"
#include "app/tests/TemporaryFolders.h"
#include "document/Okno.h"
#include "document/run/LumConsole.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/AppFolders.h"
#include "platform/Registry.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeClipboard.h"
#include "platform/testing/FakeWebView.h"
#include "platform/testing/ScriptedPrompt.h"
#include "document/PreviewDocument.h"
#include "platform/Action.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptUnits.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "workspace/TfCzekac.h"
#include "workspace/TfMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kScripts = QStringLiteral(TALDRIX_SOURCE_DIR "/app/tests/data/scripts/");

struct ScriptHost : ::testing::Test {
    QTemporaryDir dir;
    AppFolders saved = Folders();
    FakeAppServices services;
    FakeClipboard clipboard;
    std::unique_ptr<TfGlowny> window;
    QList<int> waits;                       // what the scripts waited for, in ms
    QStringList dialogs;                    // the dialogs shown: class ":" text
    std::function<int(QDialog&)> answer;    // how a test answers them
    TfGlowny::DialogRunner previousRunner;

    void SetUp() override
    {
        // As at the program's start: the program's own units before the window's interpreter.
        InitProgramScriptAdapter();
        UseTemporaryFolders(dir);
        AppFolders f = Folders();
        f.configFolder = dir.filePath(QStringLiteral("config/"));
        f.tempFolder = dir.filePath(QStringLiteral("temp/"));
        QDir().mkpath(f.configFolder);
        QDir().mkpath(f.tempFolder);
        SetFolders(f);
        previousRunner = TfGlowny::SetDialogRunner([this](QDialog& d) {
            QString text;
            if (auto* box = qobject_cast<QMessageBox*>(&d))
                text = box->text();
            else if (auto* own = qobject_cast<TfMessageBox*>(&d))
                text = own->PlainText();
            dialogs << QString::fromLatin1(d.metaObject()->className()) + u':' + text;
            return answer ? answer(d) : int(QDialog::Rejected);
        });
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
        window->ScriptWait = [this](int ms) { waits << ms; };
        window->resize(900, 600);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TfGlowny::SetDialogRunner(previousRunner);
        SetFolders(saved);
    }

    // Runs a script text and gives its result, or "error: " + the message.
    QString Run(const QString& source)
    {
        try {
            window->PAS->SetSource(source);
            return window->PAS->Run().ToString();
        } catch (const Exception& e) {
            return QStringLiteral("error: ") + e.Message();
        }
    }
    QString Snippet(const QString& body)
    {
        return Run(QStringLiteral("unit snippet;\nfunction main: string;\nbegin\n") + body + QStringLiteral("\nend;\nend."));
    }
    // Answers a name as the interpreter asks it.
    std::optional<PascalValue> Ask(const QString& name, std::vector<PascalValue> values)
    {
        PascalArgs args;
        for (PascalValue& v : values)
            args.Add(std::move(v));
        PascalValue value;
        bool done = false;
        window->PASGetValue(name, args, value, done);
        return done ? std::optional<PascalValue>(value) : std::nullopt;
    }
    TfOkno* OpenDocument(const QString& name, const QString& text = QStringLiteral("tekst"))
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        return window->OtworzPlik(file.fileName());
    }
    void Focus(QWidget* w)
    {
        QApplication::setActiveWindow(window.get());
        w->setFocus();
        QApplication::processEvents();
    }
};

PascalValue S(const char* s) { return PascalValue::String(QString::fromUtf8(s)); }
PascalValue I(qint64 v) { return PascalValue::Integer(v); }

// Each name takes the counts it lists and no other: a misfit is left to the interpreter.
TEST_F(ScriptHost, EveryNameAnswersFittingArgumentCountsOnly)
{
    TStringList names, values, list;
    const PascalValue N = GlobalScriptAdapter().WrapObject(&names, PascalObject::Owner::Program);
    const PascalValue V = GlobalScriptAdapter().WrapObject(&values, PascalObject::Owner::Program);
    const PascalValue L = GlobalScriptAdapter().WrapObject(&list, PascalObject::Owner::Program);
    const PascalValue M = GlobalScriptAdapter().WrapObject(window.get(), PascalObject::Owner::Program);
    const PascalValue F = PascalValue::Boolean(false);
    QFile doc(dir.filePath(QStringLiteral("open.txt")));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    const PascalValue P = PascalValue::String(doc.fileName());
    const PascalValue R = S("HKCU\\x");

    struct Row {
        const char* name;
        int min, max;  // max -1: no upper bound
        std::vector<PascalValue> args;  // enough for the fitting counts tried
    };
    const std::vector<Row> table = {
        {"MainForm", 0, -1, {}},
        {"ActiveForm", 0, -1, {}},
        {"ActiveEditor", 0, -1, {}},
        {"ActiveWindowEditor", 0, -1, {}},
        {"ActiveHomeEditor", 0, -1, {}},
        {"SetBuffer", 1, -1, {S("t"), I(3)}},
        {"GetBuffer", 0, -1, {I(3), I(1)}},
        {"Sleep", 1, 1, {I(5), I(5)}},
        {"ProcessMessages", 1, 1, {I(25), I(5)}},
        {"MyMessageBox", 3, -1, {S("t"), S("T"), I(4), S("H")}},
        {"ExplodeString", 4, 4, {L, S("a;b"), S(";"), F, F}},
        {"ExplodeStringParams", 5, 5, {N, V, S("a=1"), S(";"), F, F}},
        {"GetStringParam", 4, 4, {N, V, S("a"), S("d"), F}},
        {"ShowWait", 0, -1, {}},
        {"HideWait", 0, -1, {}},
        {"ShowMessageError", 1, -1, {S("e"), S("T")}},
        {"ShowWaitInfo", 1, 1, {S("i"), S("i")}},
        {"DateTimeToUnix", 1, 1, {PascalValue::DateTime(25569), I(1)}},
        {"UnixToDateTime", 1, 1, {I(0), I(1)}},
        {"ReplaceString", 3, 3, {S("a"), S("a"), S("b"), S("c")}},
        {"Clipboard", 0, -1, {S("c")}},
        {"ShowIEWindow", 1, -1, {S("u"), I(1)}},
        {"LumDB", 0, -1, {}},
        {"Config", 0, -1, {}},
        {"_SELFFILE", 0, 0, {S("x")}},
        {"_PATH", 0, 0, {S("x")}},
        {"_TEMP", 0, 0, {S("x")}},
        {"_PATH_DB", 0, 0, {S("x")}},
        {"OpenFile", 1, -1, {P, P}},
        {"ActiveSyntaxLocal", 0, 0, {S("x")}},
        {"ActiveSyntax", 0, 0, {S("x")}},
        {"ConsoleRun", 1, -1, {S(""), I(0), F, F, S("")}},
        {"SelectFile", 2, -1, {S("t"), S("Pascal|*.pas"), PascalValue::String(dir.path())}},
        {"ReadValueFromRegistry", 0, -1, {R, S("v"), S("d")}},
        {"ReadValuesFromRegistry", 0, -1, {R, S("v")}},
        {"ReadKeysFromRegistry", 0, -1, {R, S("v")}},
        {"GetPropValue", 2, 2, {M, S("windowTitle"), S("x")}},
        {"IsPublishedProp", 2, 2, {M, S("windowTitle"), S("x")}},
        {"SetPropValue", 3, 3, {M, S("windowTitle"), S("T"), S("x")}},
    };
    QStringList listed;
    for (const Row& row : table) {
        listed << QString::fromLatin1(row.name);
        const int top = row.max >= 0 ? row.max + 1 : int(row.args.size());
        for (int count = 0; count <= top; ++count) {
            std::vector<PascalValue> args(row.args.begin(), row.args.begin() + std::min<size_t>(count, row.args.size()));
            while (int(args.size()) < count)
                args.push_back(S(""));
            const bool fits = count >= row.min && (row.max < 0 || count <= row.max);
            // Names compare without case.
            QString name = QString::fromLatin1(row.name);
            if (count % 2)
                name = name.toUpper();
            bool answered = false;
            try {
                answered = Ask(name, args).has_value();
            } catch (const PascalException& e) {
                ADD_FAILURE() << row.name << " with " << count << " arguments raised " << e.Object->Message.toStdString();
                continue;
            }
            EXPECT_EQ(answered, fits) << row.name << " with " << count << " arguments";
        }
    }
    EXPECT_EQ(window->ScriptNames.Names(), listed);
    EXPECT_FALSE(Ask(QStringLiteral("NoSuchName"), {}).has_value());
}

TEST_F(ScriptHost, BuffersWaitsAndLookupsAnswerAsTheyShould)
{
    // Outside 0..10 nothing is stored, 0 still comes back, and the read leaves the value unset.
    EXPECT_EQ(Ask(QStringLiteral("SetBuffer"), {S("x"), I(11)})->ToInt64(), 0);
    EXPECT_EQ(Ask(QStringLiteral("SetBuffer"), {S("y"), I(-1)})->ToInt64(), 0);
    EXPECT_TRUE(Ask(QStringLiteral("GetBuffer"), {I(11)})->IsEmpty());
    for (const QString& b : window->BufTemp)
        EXPECT_TRUE(b.isEmpty());

    // ProcessMessages 25 waits two steps of 10 ms; Sleep waits what it is given.
    waits.clear();
    EXPECT_EQ(Snippet(QStringLiteral("ProcessMessages(25); Sleep(7); Result := 'ok';")), QStringLiteral("ok"));
    EXPECT_EQ(waits, (QList<int>{10, 10, 7}));

    // Folders and the script file last used.
    window->SelfPasFile = QStringLiteral("/p/plugin.pas");
    EXPECT_EQ(Snippet(QStringLiteral("Result := _SELFFILE + '|' + _path + '|' + _TEMP + '|' + _PATH_DB;")),
              QStringLiteral("/p/plugin.pas|") + Folders().programFolder + u'|' + Folders().tempFolder + u'|' +
                  Folders().dataFolder);
    // A misfit count is an unknown name for the script.
    EXPECT_EQ(Snippet(QStringLiteral("Result := _PATH(1);")).left(28), QStringLiteral("error: Undeclared identifier"));

    // The clipboard: set, then read back.
    EXPECT_EQ(Snippet(QStringLiteral("Clipboard('schowek'); Result := Clipboard;")), QStringLiteral("schowek"));
    // The settings store and its database.
    EXPECT_EQ(Snippet(QStringLiteral("if Config <> nil then Result := 'config';")), QStringLiteral("config"));
    EXPECT_EQ(Snippet(QStringLiteral("if Config.LumDB <> nil then Result := 'db';")), QStringLiteral("db"));
}

TEST_F(ScriptHost, FixtureScriptsGiveTheirOutput)
{
    // Units are looked for in the program folder, then in its data/ folder.
    const QString prog = Folders().programFolder;
    for (const char* unit : {"Helper.pas", "Hidden.oms", "CycleA.pas", "CycleB.pas"})
        ASSERT_TRUE(QFile::copy(kScripts + QStringLiteral("units/") + QLatin1String(unit),
                                prog + QStringLiteral("data/") + QLatin1String(unit)));
    Registry& reg = Registry::User();
    ASSERT_TRUE(reg.WriteString(QStringLiteral("HKEY_CURRENT_USER\\Software\\T\\x"), QStringLiteral("v"), QStringLiteral("user")));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("HKEY_CURRENT_USER\\Software\\T\\x"), QStringLiteral("n"), 5));
    ASSERT_TRUE(reg.CreateKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\T\\y")));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\T\\x"), QStringLiteral("v"), QStringLiteral("machine")));
    ASSERT_TRUE(reg.WriteString(QStringLiteral("HKEY_CURRENT_USER\\x"), QStringLiteral("v"), QStringLiteral("plain x")));

    const QStringList scripts = QDir(kScripts).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        QFile expected(kScripts + QFileInfo(name).completeBaseName() + QStringLiteral(".out"));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QString source = window->LoadScript(name, kScripts);
        ASSERT_FALSE(source.isEmpty()) << qPrintable(name);
        EXPECT_EQ(Run(source).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  QString::fromUtf8(expected.readAll()))
            << qPrintable(name);
    }

    // A unit cycle is a compile error, not a hang.
    EXPECT_TRUE(Run(QStringLiteral("unit c;\nuses CycleA;\nfunction main: string;\nbegin\nend;\nend.")).startsWith(u"error: "));
    // Names are kept as written: "helper" is another file than "Helper.pas".
    EXPECT_TRUE(Run(QStringLiteral("unit c;\nuses helper;\nfunction main: string;\nbegin\nend;\nend.")).startsWith(u"error: "));
    // A ".oms" name is never read as a script.
    EXPECT_EQ(window->LoadScript(QStringLiteral("Hidden.oms"), prog + QStringLiteral("data/")), QString());
    EXPECT_EQ(window->LoadScript(QStringLiteral("Hidden.pas"), prog + QStringLiteral("data/")), QString());
    QString form;
    bool done = true;
    window->PASGetDfmFileName(QStringLiteral("Helper"), form, done);
    EXPECT_FALSE(done);
    QFile dfm(prog + QStringLiteral("Helper.dfm"));
    ASSERT_TRUE(dfm.open(QIODevice::WriteOnly));
    dfm.close();
    window->PASGetDfmFileName(QStringLiteral("Helper"), form, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(form, dfm.fileName());
}

// A document's script or notes editor stands for the document in "ActiveEditor"; the
// embedded editor itself is "ActiveHomeEditor".
TEST_F(ScriptHost, ActiveEditorOfAnEmbeddedEditorIsItsDocuments)
{
    EXPECT_EQ(Snippet(QStringLiteral("if (ActiveEditor = nil) and (ActiveHomeEditor = nil) and (ActiveWindowEditor = nil) then Result := 'none' + ActiveSyntax;")),
              QStringLiteral("none"));
    TfOkno* doc = OpenDocument(QStringLiteral("a.txt"));
    ASSERT_TRUE(doc);
    QWidget* page = doc->PC->widget(2);
    doc->panelPC->show();
    doc->PC->setCurrentWidget(page);
    auto* script = new TfOkno(window->Documents(), page, false, TfOkno::TypOsadzony);
    script->fParent = doc;
    script->fSyntax = QStringLiteral("pascal");
    (new QVBoxLayout(page))->addWidget(script);
    script->show();
    Focus(script->Edytor);
    ASSERT_TRUE(script->Edytor->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == script->Edytor)
        << QApplication::focusWidget()->metaObject()->className() << " " << script->isVisible() << page->isVisible();

    const auto same = [&](const char* name, QObject* expected) {
        const auto value = Ask(QString::fromLatin1(name), {});
        ASSERT_TRUE(value && value->IsObject()) << name;
        ASSERT_FALSE(value->IsNil()) << name;
        EXPECT_EQ(value->RawObject()->Identity(), static_cast<const void*>(expected)) << name;
    };
    same("ActiveEditor", doc->Edytor);
    same("ActiveHomeEditor", script->Edytor);
    same("ActiveWindowEditor", script);
    EXPECT_EQ(Ask(QStringLiteral("ActiveSyntax"), {})->ToString(), QStringLiteral("pascal"));

    // Back in the document: all three are the document's.
    Focus(doc->Edytor);
    same("ActiveEditor", doc->Edytor);
    same("ActiveHomeEditor", doc->Edytor);
    same("ActiveWindowEditor", doc);
}

// Escape in the main window and "Anuluj" of the wait window stop an endless loop at its
// next statement: the run ends before the loop turns again, well inside the 10 ms between
// two looks at the window's events.
TEST_F(ScriptHost, EscapeOrTheWaitWindowStopsAnEndlessLoop)
{
    const QString endless = QStringLiteral("unit endless;\nfunction main: string;\nbegin\n  ShowWait;\n  while True do ;\nend;\nend.");
    for (int way = 0; way < 2; ++way) {
        qint64 statementsAfter = -1;
        QTimer::singleShot(0, window.get(), [&] {
            ASSERT_TRUE(window->ScriptRunning());
            if (way == 0) {
                QTest::keyClick(window.get(), Qt::Key_Escape);
            } else {
                ASSERT_TRUE(window->fCzekac);
                window->fCzekac->btnAnuluj->setVisible(true);
                window->fCzekac->btnAnuluj->setEnabled(true);
                window->fCzekac->btnAnuluj->click();
            }
            statementsAfter = 0;
        });
        window->PAS->OnStatement = [&, host = window->PAS->OnStatement](PascalStatementEvent& e) {
            if (statementsAfter >= 0)
                ++statementsAfter;
            host(e);
        };
        EXPECT_EQ(Run(endless).left(7), QStringLiteral("error: ")) << way;
        EXPECT_LE(statementsAfter, 1) << way;
        EXPECT_FALSE(window->ScriptRunning());
        window->OknoCzekaj(false);
    }
    // The next run is not stopped by the cancel before it.
    EXPECT_EQ(Snippet(QStringLiteral("Result := 'again';")), QStringLiteral("again"));
}

TEST_F(ScriptHost, ASecondRunWhileOneRunsIsRefused)
{
    bool second = true;
    QTimer::singleShot(0, window.get(), [&] {
        second = window->RunScript(QStringLiteral("unit b;\nfunction main: string;\nbegin\nend;\nend."));
        window->CancelScript();
    });
    EXPECT_TRUE(window->RunScript(QStringLiteral("unit a;\nfunction main: string;\nbegin\n  while True do ;\nend;\nend.")) ==
                false);  // ended by the cancel, which shows as an error
    EXPECT_FALSE(second);
    ASSERT_GE(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first(), QStringLiteral("QMessageBox:Skrypt jest uruchomiony."));
}

}  // namespace

namespace {

// Closing a document the script was given stops the run before the window goes; the
// document closes and nothing of it is reached afterwards.
TEST_F(ScriptHost, ClosingAHeldDocumentStopsTheRunFirst)
{
    QPointer<TfOkno> doc = OpenDocument(QStringLiteral("held.txt"));
    ASSERT_TRUE(doc);
    Focus(doc->Edytor);
    bool runningAtClose = false;
    QTimer::singleShot(0, window.get(), [&] {
        runningAtClose = window->ScriptRunning();
        doc->close();
    });
    const QString ran = Run(QStringLiteral("unit held;\nvar E: TObject; X: Integer;\nfunction main: string;\nbegin\n"
                                           "  E := ActiveEditor;\n  while E <> nil do X := X + 1;\nend;\nend."));
    EXPECT_TRUE(runningAtClose);
    EXPECT_EQ(ran, QStringLiteral("error: Skrypt został przerwany"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(doc);
    // The document is gone: the names answer nil again.
    EXPECT_TRUE(Ask(QStringLiteral("ActiveWindowEditor"), {})->IsNil());
}

// The console: a timeout that is no number stops the call before anything runs; a timeout
// of 2 waits at most 200 steps of 10 ms, fewer when the command ends first.
TEST_F(ScriptHost, ConsoleRunWaitsWhileTheCommandRuns)
{
    window->KonsolaFolder = dir.path();
    window->KonsolaUstawFolder();
    EXPECT_TRUE(Snippet(QStringLiteral("Result := ConsoleRun('echo nie', 'abc');")).startsWith(u"error: "));
    EXPECT_FALSE(window->KonsolaZajeta());

    waits.clear();
    EXPECT_EQ(Snippet(QStringLiteral("Result := ConsoleRun('sleep 30', 2);")), QString());
    EXPECT_EQ(waits.size(), 200);
    EXPECT_TRUE(window->Konsola->Active());
    window->Konsola->Terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->KonsolaZajeta(); }, 10000));

    waits.clear();
    window->ScriptWait = [this](int ms) {
        waits << ms;
        QThread::msleep(ms);
    };
    EXPECT_TRUE(Snippet(QStringLiteral("Result := ConsoleRun('echo tak', 2);")).startsWith(QStringLiteral("tak\r\n")));
    EXPECT_LT(waits.size(), 200);
    EXPECT_GT(waits.size(), 0);
}

// Dialogs: the file dialog with the script's title, filter and folder; the message box
// after the wait window has gone; the error box with its default title.
TEST_F(ScriptHost, DialogsShowWhatTheScriptGives)
{
    const QString chosen = dir.filePath(QStringLiteral("wybrany.pas"));
    QFile(chosen).open(QIODevice::WriteOnly);
    QString title, folder;
    QStringList filters;
    answer = [&](QDialog& d) {
        if (auto* files = qobject_cast<QFileDialog*>(&d)) {
            title = files->windowTitle();
            filters = files->nameFilters();
            folder = files->directory().absolutePath();
            files->selectFile(chosen);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(Snippet(QStringLiteral("Result := SelectFile('Wybierz skrypt', 'Pliki Pascala|*.pas|Wszystkie pliki|*.*', '") +
                      dir.path() + QStringLiteral("');")),
              chosen);
    EXPECT_EQ(title, QStringLiteral("Wybierz skrypt"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Pliki Pascala (*.pas)"), QStringLiteral("Wszystkie pliki (*)")}));
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    answer = nullptr;
    EXPECT_EQ(Snippet(QStringLiteral("Result := SelectFile('Wybierz', '*.pas');")), QString());

    bool waitShownAtBox = true;
    answer = [&](QDialog&) {
        waitShownAtBox = window->fCzekac && window->fCzekac->isVisible();
        return int(mrYes);
    };
    dialogs.clear();
    EXPECT_EQ(Snippet(QStringLiteral("ShowWait; ShowWaitInfo('krok 1'); Result := IntToStr(MyMessageBox('Dalej?', 'Pytanie', 4));")),
              QStringLiteral("6"));
    EXPECT_FALSE(waitShownAtBox);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], QStringLiteral("TfMessageBox:Dalej?"));

    QString errorTitle;
    answer = [&](QDialog& d) {
        errorTitle = d.windowTitle();
        return int(QDialog::Accepted);
    };
    Snippet(QStringLiteral("ShowMessageError('Błąd zapisu');"));
    EXPECT_EQ(errorTitle, QStringLiteral("Uwaga!"));
}

}  // namespace

namespace {

// The script page of a document: its template run in the shared interpreter reads the
// document's text, and an endless loop started from the page stops when cancelled.
TEST_F(ScriptHost, DocumentScriptPageRunsInTheSharedInterpreter)
{
    TfOkno* doc = OpenDocument(QStringLiteral("notatka.txt"), QStringLiteral("Zażółć gęślą jaźń"));
    ASSERT_TRUE(doc);
    doc->mnSkrypt->trigger();
    ASSERT_TRUE(doc->fSkrypt);
    doc->findChild<QAction*>(QStringLiteral("mnSzablonSkryptu"))->trigger();
    QAction* run = doc->findChild<QAction*>(QStringLiteral("ToolButton4"));
    ASSERT_TRUE(run);
    ScriptedPrompt prompt;
    run->trigger();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u'|').toStdString();
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0].message, QStringLiteral("Zażółć gęślą jaźń"));

    doc->fSkrypt->Edytor->SetText(QStringLiteral("unit petla;\nprocedure Main;\nbegin\n  while True do ;\nend;\nend."));
    bool runningInside = false;
    QTimer::singleShot(0, window.get(), [&] {
        runningInside = doc->RunningLocalScript && window->ScriptRunning();
        window->CancelScript();
    });
    run->trigger();
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(doc->RunningLocalScript);
    EXPECT_FALSE(window->ScriptRunning());
    // The error is shown by its message alone.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], QStringLiteral("QMessageBox:Skrypt został przerwany"));
}

// "Dokument/Podgląd" turns the active HTML document to its preview page and back; for a
// document without a preview page it does nothing.
TEST_F(ScriptHost, DocumentMenuSwitchesBetweenTextAndPreview)
{
    FakeWebView::Register();
    window->SyntaxManager->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
    TfOkno* plain = OpenDocument(QStringLiteral("zwykly.txt"));
    ASSERT_TRUE(plain);
    TAction* toggle = window->acPrzelaczDokPod;
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(window->mnDokument->actions().contains(toggle->Action()));
    Focus(plain->Edytor);
    toggle->Action()->trigger();
    EXPECT_EQ(plain->PCD->currentWidget(), plain->pgDokument);
    EXPECT_FALSE(plain->PreviewDocument);
    EXPECT_FALSE(FakeWebView::Last());

    TfOkno* page = OpenDocument(QStringLiteral("strona.html"), QStringLiteral("<p>strona</p>"));
    ASSERT_TRUE(page);
    Focus(page->Edytor);
    toggle->Action()->trigger();
    EXPECT_EQ(page->PCD->currentWidget(), page->pgPodglad);
    ASSERT_TRUE(FakeWebView::Last());
    EXPECT_EQ(FakeWebView::Last()->Calls.value(0),
              QStringLiteral("Navigate ") + QUrl::fromLocalFile(page->fFileName).toString());
    toggle->Action()->trigger();
    EXPECT_EQ(page->PCD->currentWidget(), page->pgDokument);
    RegisterWebViewMaker({});
}

}  // namespace
