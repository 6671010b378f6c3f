// The splash while the program starts, and the About box and the start window opened from
// the main window's Help menu.

#include "app/FileVersion.h"
#include "app/Glowny.h"
#include "app/StartWindows.h"
#include "app/Startup.h"
#include "app/tests/QuietStart.h"
#include "app/tests/TemporaryFolders.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"
#include "platform/Registry.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/start/StartLink.h"
#include "workspace/start/TfAbout.h"
#include "workspace/start/TfStartForum.h"
#include "workspace/start/TfWizytowka.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct StartWindowsRig : ::testing::Test {
    QTemporaryDir dir;
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<TfGlowny> window;

    void make()
    {
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
        window->SetLockKeyReader([] { return std::nullopt; });
        // The windows keep their settings in the window's store, as in the program.
        services.config = window->Config();
    }
    void SetUp() override { UseTemporaryFolders(dir); }
    void TearDown() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetFolders(saved);
    }
    QAction* helpItem(const QString& caption) const
    {
        for (QAction* a : window->mnPomoc->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(Folders().programFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

using SplashAtStart = StartWindowsRig;
using HelpMenuWindows = StartWindowsRig;

}  // namespace

TEST_F(SplashAtStart, ShownWhenAskedAndGoneAfterTheStartTimersTicks)
{
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        Registry registry(dir.filePath(QStringLiteral("registry%1.ini").arg(show)));
        registry.WriteBool(kTaldrixRegistryKey, QStringLiteral("ShowStartForm"), show);
        const QPointer<TfWizytowka> splash = ShowStartSplash(ReadStartupSwitches(registry));
        EXPECT_EQ(fWizytowka(), splash.data());
        if (!show) {
            EXPECT_EQ(splash, nullptr);
            continue;
        }
        ASSERT_TRUE(splash);
        splash->Timer1->stop();  // the test drives the ticks
        EXPECT_TRUE(splash->isVisible());
        EXPECT_TRUE(splash->AlphaBlend);
        EXPECT_TRUE(splash->Opis->isHidden());
        EXPECT_TRUE(splash->Shape->isHidden());

        make();
        QuietStart(*window);
        window->show();
        StartSplashMainWindowShown();
        EXPECT_TRUE(splash->TimerZapas->isActive());
        EXPECT_EQ(splash->Tag, 1);
        window->TimerStartTimer();
        EXPECT_EQ(splash->Tag, 2);
        for (int i = 0; i < 50 && splash && splash->isVisible(); ++i) {
            window->TimerStartTimer();
            splash->Timer1Timer();
        }
        EXPECT_EQ(fWizytowka(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull());
        window.reset();
    }
}

TEST_F(SplashAtStart, TheWelcomeWizardOfAFirstRunTakesItsPlace)
{
    const QPointer<TfWizytowka> splash = ShowStartSplash(StartupSwitches{});
    ASSERT_TRUE(splash);
    CloseStartSplash();
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(fWizytowka(), nullptr);
    CloseStartSplash();  // none left: nothing happens
}

TEST_F(HelpMenuWindows, AboutOpensFromTheHelpMenuWithTheProgramsLicence)
{
    write(QStringLiteral("data/Licencja.txt"), "Licencja programu\n");
    make();
    window->ActionList->UpdateActions();
    QAction* about = helpItem(QStringLiteral("O programie"));
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isEnabled());
    QStringList opened;
    const auto previous = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        opened << dialog.metaObject()->className();
        if (auto* box = qobject_cast<TfAbout*>(&dialog)) {
            EXPECT_EQ(box->PageControl1->count(), 3);
            EXPECT_EQ(box->Label2->text(), VersionText(false));
            EXPECT_EQ(box->parentWidget(), window.get());
        }
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        return dialog.exec();
    });
    about->trigger();
    TfGlowny::SetDialogRunner(previous);
    EXPECT_EQ(opened, QStringList{QStringLiteral("TfAbout")});
}

TEST_F(HelpMenuWindows, StartWindowOpensFromTheHelpMenuWithTheWindowsFilesAndTemplates)
{
    QDir().mkpath(Folders().programFolder + QStringLiteral("data/templates"));
    for (const char* name : {"01-html5.xml", "02-php.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALDRIX_SOURCE_DIR "/data/templates/") + QString::fromLatin1(name),
                                Folders().programFolder + QStringLiteral("data/templates/") + QString::fromLatin1(name)));
    make();
    const QString recent = dir.filePath(QStringLiteral("ostatni.php"));
    QFile(recent).open(QIODevice::WriteOnly);
    window->MRU1Add(recent);
    window->MRU1Add(dir.filePath(QStringLiteral("usuniety.php")));
    window->ActionList->UpdateActions();
    QAction* start = helpItem(QStringLiteral("Pokaż okno powitalne"));
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->isEnabled());

    int runs = 0;
    const auto previous = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        auto* w = qobject_cast<TfStartForum*>(&dialog);
        EXPECT_TRUE(w);
        if (!w)
            return 0;
        ++runs;
        EXPECT_EQ(w->parentWidget(), window.get());
        const QList<StartLink*> files = w->Links(w->ps1);
        // The deleted file is left out; "Otwórz plik" runs the window's own action.
        EXPECT_EQ(files.size(), 2);
        EXPECT_EQ(files.value(0) ? files[0]->Hint() : QString(), recent);
        EXPECT_TRUE(files.value(1) && files[1]->isEnabled());
        const QList<StartLink*> other = w->Links(w->ps3);
        EXPECT_TRUE(other.value(1) && other[1]->isEnabled());  // the template window
        const QList<StartLink*> kinds = w->Links(w->ps2);
        EXPECT_EQ(kinds.size(), 2);
        // The first template's link opens its new document in the window; the dialog's
        // own run ends with it.
        QTimer::singleShot(0, w, [w, kinds] {
            if (!kinds.isEmpty())
                w->LinkClick(kinds[0]);
            else
                w->reject();
        });
        return w->exec();
    });
    start->trigger();
    TfGlowny::SetDialogRunner(previous);
    EXPECT_EQ(runs, 1);
    const QList<TfOkno*> documents = window->WorkspaceServices().DocumentWindows(0);
    ASSERT_EQ(documents.size(), 1);
    EXPECT_FALSE(documents[0]->Edytor->Text().isEmpty());
    // Closing stored the check box.
    EXPECT_TRUE(window->Config()->GetValueBool(QStringLiteral("Program"), QStringLiteral("StartForm"), false));
}
