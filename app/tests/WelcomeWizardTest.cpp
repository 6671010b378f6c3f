// The welcome wizard: what it shows, what it writes, and when it comes.

#include "app/StartSplash.h"
#include "app/TfPowitanie.h"
#include "app/tests/StartRig.h"
#include "platform/Action.h"
#include "platform/Registry.h"
#include "storage/database/LumConfig.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Runs the welcome dialog against the main window that the base fixture supplies and checks what
// it leaves in the window's settings and in the registry. The fixture reads both stores directly,
// so a value that was never written can be told from one written as false. The tests mostly build
// the dialog on the stack, change its boxes, click a button and compare the stores with expected
// lists. The last test goes through the main window instead, with a dialog runner that records the
// dialog and does not show it.
struct WelcomeWizard : StartRig {
    Registry& registry() { return Registry::User(); }
    bool setting(const char* section, const char* name, bool def)
    {
        return window->Config()->GetValueBool(QString::fromLatin1(section), QString::fromLatin1(name), def);
    }
    // The four settings and the two registry values the wizard writes, as "name=0/1".
    QStringList written()
    {
        QStringList out;
        const auto add = [&](const char* name, std::optional<bool> value) {
            // An absent value reads "name=-", a stored one "name=1" or "name=0", so one string
            // comparison covers both presence and value.
            out << QString::fromLatin1(name) + u'=' + (value ? QString::number(*value) : QStringLiteral("-"));
        };
        const auto stored = [&](const char* section, const char* name) -> std::optional<bool> {
            // The text is read first with an empty default, because a bool read would hand back
            // its default for a missing entry and hide the absence. An entry stored as empty text
            // counts as absent too.
            const QString text = window->Config()->GetValue(QString::fromLatin1(section), QString::fromLatin1(name), QString());
            if (text.isEmpty())
                return std::nullopt;
            return setting(section, name, false);
        };
        const auto reg = [&](const char* name) -> std::optional<bool> {
            if (!registry().ValueExists(kTaldrixRegistryKey, QString::fromLatin1(name)))
                return std::nullopt;
            return registry().ReadBool(kTaldrixRegistryKey, QString::fromLatin1(name), false);
        };
        // This order is part of the result, since the tests compare the whole list. ShowStartForm
        // comes twice, once from the settings and once from the registry, hence the "reg" prefix.
        add("Windows/ShowStartForm", stored("Windows", "ShowStartForm"));
        add("OpenNotClosedFiles", stored("Program", "OpenNotClosedFiles"));
        add("ShowAnimations", stored("Program", "ShowAnimations"));
        add("ShowToolPanel", stored("Program", "ShowToolPanel"));
        add("reg OnlyOneInstance", reg("OnlyOneInstance"));
        add("reg ShowStartForm", reg("ShowStartForm"));
        return out;
    }
};

}  // namespace

TEST_F(WelcomeWizard, ShowsItsTextsWithHintsThatStayAndHidesTheSkins)
{
    // The main window is the parent here, yet the dialog may live on the stack: it is destroyed at
    // the end of the test body, before the fixture's window could delete it as a child.
    TfPowitanie w(window.get(), *window);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Taldrix 2014 - Powitanie"));
    EXPECT_TRUE(w.lb0->text().startsWith(QStringLiteral("To jest Twoje pierwsze uruchomienie programu Taldrix 2014. ")));
    // A percent sign left over would be a placeholder that never got its value.
    EXPECT_FALSE(w.lb0->text().contains(u'%'));
    // The dialog is never shown, so isVisible() would be false for every widget. isHidden() on
    // these children is true only when they were hidden explicitly.
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.cbOpcSkorki, w.listSkins, w.cbOpcExtBorders,
                                                           w.cbOpcDrawNonClientArea})
        EXPECT_TRUE(hidden->isHidden()) << qPrintable(hidden->objectName());
    for (QWidget* option : std::initializer_list<QWidget*>{w.mnShowStartForm, w.cbShowToolPanel, w.mnOpcOnlyOneInstance,
                                                           w.mnOpcOpenNotClosedFiles, w.cbOpcAnimation, w.R1, w.R2}) {
        EXPECT_FALSE(option->toolTip().isEmpty()) << qPrintable(option->objectName());
        // Qt counts this in milliseconds, so the hint stays for 14 seconds.
        EXPECT_EQ(option->toolTipDuration(), 14000) << qPrintable(option->objectName());
    }
    EXPECT_TRUE(w.R2->isChecked());
    // The form's states where nothing is stored.
    EXPECT_TRUE(w.mnShowStartForm->isChecked());
    EXPECT_FALSE(w.cbShowToolPanel->isChecked());
    EXPECT_TRUE(w.mnOpcOnlyOneInstance->isChecked());
    EXPECT_TRUE(w.mnOpcOpenNotClosedFiles->isChecked());
    EXPECT_TRUE(w.cbOpcAnimation->isChecked());
}

TEST_F(WelcomeWizard, StartsFromTheStoredChoices)
{
    // Each value stored here is the opposite of what the previous test expects from empty stores,
    // so a dialog that ignored one of them would fail its line below.
    window->Config()->SetValueBool(QStringLiteral("Program"), QStringLiteral("ShowToolPanel"), true);
    window->Config()->SetValueBool(QStringLiteral("Program"), QStringLiteral("ShowAnimations"), false);
    window->Config()->SetValueBool(QStringLiteral("Program"), QStringLiteral("OpenNotClosedFiles"), false);
    ASSERT_TRUE(registry().WriteBool(kTaldrixRegistryKey, QStringLiteral("OnlyOneInstance"), false));
    // Only the registry copy is set, not Windows/ShowStartForm, so the unchecked box below shows
    // that the registry decides its state.
    ASSERT_TRUE(registry().WriteBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), false));
    TfPowitanie w(nullptr, *window);
    EXPECT_TRUE(w.cbShowToolPanel->isChecked());
    EXPECT_FALSE(w.cbOpcAnimation->isChecked());
    EXPECT_FALSE(w.mnOpcOpenNotClosedFiles->isChecked());
    EXPECT_FALSE(w.mnOpcOnlyOneInstance->isChecked());
    EXPECT_FALSE(w.mnShowStartForm->isChecked());
}

TEST_F(WelcomeWizard, OkAndNextWriteTheChoicesOtherWaysOutWriteNothing)
{
    const QStringList nothing = written();
    // All six entries must be absent at the start. The blocks below share the stores and depend on
    // their order: the two that write nothing come first, and the last builds on what OK wrote.
    ASSERT_EQ(nothing.filter(QStringLiteral("=-")).size(), 6) << qPrintable(nothing.join(u','));
    {
        TfPowitanie w(nullptr, *window);
        w.close();
        EXPECT_EQ(written(), nothing) << "closed by its close box";
    }
    {
        QStringList settingsOpened;
        // The opener only notes that it was called. The button needs one to be enabled, as the
        // next test shows.
        window->WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfUstawienia"),
                                                         [&](QWidget*) { settingsOpened << QStringLiteral("TfUstawienia"); });
        TfPowitanie w(nullptr, *window);
        ASSERT_TRUE(w.btnKonfiguracja->isEnabled());
        w.btnKonfiguracja->click();
        EXPECT_EQ(settingsOpened, QStringList{"TfUstawienia"});
        EXPECT_EQ(w.result(), int(QDialog::Rejected));
        EXPECT_EQ(written(), nothing) << "the full settings in its place";
    }
    {
        TfPowitanie w(nullptr, *window);
        w.mnOpcOnlyOneInstance->setChecked(false);
        w.cbShowToolPanel->setChecked(true);
        w.btnOK->click();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        // Two boxes were changed, but OK writes all six values, the untouched defaults included.
        // The start form box goes to both stores.
        EXPECT_EQ(written(), (QStringList{"Windows/ShowStartForm=1", "OpenNotClosedFiles=1", "ShowAnimations=1",
                                          "ShowToolPanel=1", "reg OnlyOneInstance=0", "reg ShowStartForm=1"}));
    }
    {
        TfPowitanie w(nullptr, *window);
        w.mnShowStartForm->setChecked(false);
        w.cbOpcAnimation->setChecked(false);
        w.btnDalej->click();
        // This dialog started from what OK had stored, so the tool panel stays 1 and
        // OnlyOneInstance stays 0 without being touched. Only the start form, in both stores, and
        // the animations change to 0.
        EXPECT_EQ(written(), (QStringList{"Windows/ShowStartForm=0", "OpenNotClosedFiles=1", "ShowAnimations=0",
                                          "ShowToolPanel=1", "reg OnlyOneInstance=0", "reg ShowStartForm=0"}));
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(WelcomeWizard, FullSettingsWaitForTheirWindow)
{
    // An empty function under the name counts as no opener and replaces one registered earlier.
    window->WorkspaceServices().RegisterWindowOpener(QStringLiteral("TfUstawienia"), {});
    TfPowitanie w(nullptr, *window);
    EXPECT_FALSE(w.btnKonfiguracja->isEnabled());
}

TEST_F(WelcomeWizard, ARegistryThatCannotBeWrittenIsToldAndTheSettingsStillWritten)
{
    // The registry's folder is a file: nothing can be written under it.
    write(dir.filePath(QStringLiteral("blocked")), "x");
    AppFolders f = Folders();
    // A path below a plain file cannot be created by any user, while permission bits alone would
    // not stop root.
    f.configFolder = dir.filePath(QStringLiteral("blocked/config/"));
    SetFolders(f);
    TfPowitanie w(nullptr, *window);
    w.cbShowToolPanel->setChecked(true);
    w.btnOK->click();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(setting("Program", "ShowToolPanel", false));
    // OK writes two registry values, but the user gets a single message.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("Nie można zapisać ustawień uruchamiania programu")))
        << qPrintable(asked[0].text);
}

TEST_F(WelcomeWizard, ComesOnTheFirstRunOnlyAndFromTheHelpMenu)
{
    QStringList shown;
    // The runner takes the place of running the dialog, so nothing blocks the test. It is set on
    // the class, not on one window, and so serves the second window below as well.
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        shown << QString::fromLatin1(dialog.metaObject()->className()) +
                     (dialog.parentWidget() ? QStringLiteral(" owned") : QStringLiteral(" alone"));
        return int(QDialog::Rejected);
    });
    int freed = 0;
    // Of the three callbacks only the last matters here: it counts how often the start window is
    // freed.
    RegisterStartSplash({[] { return 0; }, [](int) {}, [&] { ++freed; }});
    ASSERT_TRUE(window->firstRun);
    window->ShowWelcomeOnFirstRun();
    EXPECT_EQ(shown, QStringList{"TfPowitanie alone"});
    EXPECT_EQ(freed, 1) << "the start window goes first";

    // The settings database is there now: a later start is no first run.
    window.reset();
    // The rig did not make this window, so its exit mode and key reader are set by hand.
    window = std::make_unique<TfGlowny>();
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->SetLockKeyReader([] { return std::nullopt; });
    ASSERT_FALSE(window->firstRun);
    shown.clear();
    window->ShowWelcomeOnFirstRun();
    EXPECT_TRUE(shown.isEmpty());

    QAction* item = nullptr;
    for (QAction* a : window->mnPomoc->actions())
        if (a->text() == QStringLiteral("Pokaż kreator powitalny"))
            item = a;
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    // The menu's dialog has a parent, while the first run's had none. The menu item works although
    // this is no first run.
    EXPECT_EQ(shown, QStringList{"TfPowitanie owned"});
    // The callbacks hold a reference to the local counter, so they must be replaced before the
    // test returns.
    RegisterStartSplash({});
}
