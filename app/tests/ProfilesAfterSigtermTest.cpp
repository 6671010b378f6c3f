// A run that ends on a termination request with the FTP page in front: the next starts make
// that page while the main window is being made, and its saved profiles must be listed and
// usable there, as the settings file holds them.

#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "app/TerminationRequest.h"
#include "app/tests/TemporaryFolders.h"
#include "platform/testing/FakeSecretStore.h"
#include "remote/mFTP.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

int ftpPage(const TfGlowny& window)
{
    for (int i = 0; i < window.PCKatalogi->count(); ++i)
        if (window.PCKatalogi->widget(i)->objectName() == QLatin1String("pgFTP"))
            return i;
    return -1;
}

// The window made as the program's start makes it.
std::unique_ptr<TfGlowny> start(MainWindowServices& services)
{
    auto window = std::make_unique<TfGlowny>(nullptr, &services);
    window->SetLockKeyReader([] { return std::nullopt; });
    return window;
}

TEST(ProfilesAfterSigterm, SavedProfilesAreListedOnTheNextStarts)
{
    QTemporaryDir dir;
    const AppFolders saved = Folders();
    UseTemporaryFolders(dir);
    FakeSecretStore secrets;
    {
        MainWindowServices services;
        auto window = start(services);
        window->show();
        const int page = ftpPage(*window);
        ASSERT_GE(page, 0);
        window->panelKatalogow->show();
        window->PCKatalogi->setCurrentIndex(page);
        TfFTP* ftp = window->fFTP;
        ASSERT_TRUE(ftp);
        ASSERT_TRUE(ftp->btnZapiszProfil->isEnabled());
        ftp->lAdres->setText(QStringLiteral("127.0.0.1"));
        ftp->lUzytkownik->setText(QStringLiteral("jan"));
        ftp->lHaslo->setText(QStringLiteral("tajne"));
        ftp->fName = QStringLiteral("Serwer firmy");
        ftp->btnZapiszProfil->click();
        ASSERT_EQ(ftp->sProfile->count(), 1);
        // What a SIGTERM does to the running program.
        EndOnTerminationRequest(*window, [] {});
        window.reset();
    }
    {
        TLumConfig stored(Folders().dataFolder + QStringLiteral("config.db"), false);
        ASSERT_TRUE(stored.LumDB());
        EXPECT_EQ(stored.LumDB()->CountSQL(QStringLiteral("SELECT count(*) FROM tx_ftpprofiles")), 1);
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        MainWindowServices services;
        auto window = start(services);
        // The run ended with the FTP page in front: it is made while the window is.
        ASSERT_EQ(window->PCKatalogi->currentIndex(), ftpPage(*window));
        TfFTP* ftp = window->fFTP;
        ASSERT_TRUE(ftp);
        ASSERT_EQ(ftp->sProfile->count(), 1);
        EXPECT_EQ(ftp->sProfile->item(0)->text(), QStringLiteral("Serwer firmy"));
        for (QWidget* w : std::initializer_list<QWidget*>{ftp->sProfile, ftp->btnZapiszProfil, ftp->btnNowy})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        // The profile fills the form, the password from the store.
        ftp->sProfile->setCurrentRow(0);
        ftp->sProfilClick();
        QApplication::processEvents();
        EXPECT_EQ(ftp->lAdres->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(ftp->lHaslo->text(), QStringLiteral("tajne"));
        window->SetExitMode(run == 2 ? TfGlowny::ExitForInstaller : 0);
    }
    SetFolders(saved);
}

}  // namespace
