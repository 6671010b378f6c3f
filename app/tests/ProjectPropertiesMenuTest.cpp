// The project properties window from the real main window's Projekt menu, on an open
// project: it shows that project, and the FTP login and server saved there bring the
// project page's FTP buttons.

#include "app/ProjectFtp.h"
#include "app/tests/MainWindowRig.h"
#include "platform/Action.h"
#include "platform/testing/FakeSecretStore.h"
#include "workspace/ProjectFile.h"
#include "workspace/TfWlasciwosciProjektu.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// FTP support on, and nothing sent anywhere.
struct QuietFtp final : ProjectFtp {
    bool Enabled() const override { return true; }
    // The answer comes before the call returns, with an empty path, so nothing stays pending after
    // a test.
    void Download(const QString&, std::function<void(const QString&)> Done) override { Done({}); }
    void Exists(const QString&, std::function<void(bool)> Done) override { Done(false); }
    void Upload(const QString&, const QString&, std::function<void(bool)> Done) override { Done(false); }
    void Connect(const QString&) override {}
    void Synchronize(const QString&, const QString&, const QString&) override {}
};

struct ProjectPropertiesMenu : MainWindowRig {
    FakeSecretStore secrets;
    // Filled when the test installs its own runner, and handed back in TearDown.
    TfGlowny::DialogRunner previousRunner;

    void SetUp() override
    {
        MainWindowRig::SetUp();
        // The start timer must not reopen anything while the test drives the window by hand.
        window->TimerStart->stop();
        window->SetProjectFtp(std::make_unique<QuietFtp>());
        window->resize(1000, 700);
        window->show();
    }
    void TearDown() override
    {
        // The runner is set through the class and not through the window, and the test's lambda
        // refers to locals of the test body, so it has to be replaced before anything else can run
        // a dialog.
        TfGlowny::SetDialogRunner(previousRunner);
        MainWindowRig::TearDown();
    }
};

TEST_F(ProjectPropertiesMenu, OpensOnTheOpenProjectAndItsFtpSettingsShowTheProjectsFtpButtons)
{
    const QString folder = dir.filePath(QStringLiteral("Sklep z herbatą"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/sklep.tx3");
    {
        // The block closes the project file before the window opens it, so that the name is read
        // back from the file.
        QString error;
        std::unique_ptr<TProjectFile> project = TProjectFile::Open(path, error);
        ASSERT_TRUE(project) << error.toStdString();
        project->SetValue(ProjectKey::Name, QStringLiteral("Sklep z herbatą"));
    }
    QAction* item = nullptr;
    // The item is found by its action and not by its caption; if the menu lacks it, the check
    // below stops the test.
    for (QAction* a : window->mnProjekt->actions())
        if (a == window->acWlasciwosciProjektu->Action())
            item = a;
    ASSERT_TRUE(item);
    window->ActionList->UpdateActions();
    EXPECT_FALSE(item->isEnabled()) << "no project open";

    window->OtworzProjekt(path);
    ASSERT_TRUE(window->ProjektFile());
    window->ActionList->UpdateActions();
    ASSERT_TRUE(item->isEnabled());
    EXPECT_FALSE(window->mnPFTP->isVisible());

    QStringList seen;
    int shown = 0;
    previousRunner = TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        auto* properties = qobject_cast<TfWlasciwosciProjektu*>(&dialog);
        // Other dialogs are answered with OK without being shown.
        if (!properties)
            return int(mrOk);
        ++shown;
        // exec() blocks, so the work on the window is queued first and runs once its event loop
        // does. With the window as context, the call is dropped if the window goes earlier.
        QTimer::singleShot(0, properties, [&, properties] {
            seen << properties->eNazwa->text() << properties->Path;
            QTabWidget* pages = properties->PageControl;
            EXPECT_TRUE(pages->isTabVisible(pages->indexOf(properties->tsFTP)));
            properties->lUzytkownik->setText(QStringLiteral("anna"));
            properties->lAdres->setText(QStringLiteral("ftp.example.com"));
            // The runner returns only when this click ends exec(); without that the trigger below
            // would hang.
            properties->btnZapisz->click();
        });
        return properties->exec();
    });
    item->trigger();
    EXPECT_EQ(shown, 1);
    // Path is the project's folder with a closing slash, not the path of sklep.tx3.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Sklep z herbatą"), folder + u'/'}));
    EXPECT_EQ(window->ProjektFile()->Value(ProjectKey::FtpHost), QStringLiteral("ftp.example.com"));
    EXPECT_TRUE(window->mnPFTP->isVisible());
    EXPECT_TRUE(window->mnPSynchronizacja->isVisible());
}

}  // namespace
