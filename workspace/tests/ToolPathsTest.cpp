// "Ustawienia dodatkowych narzędzi" over a settings file of its own, read back by another
// store on the same file.

#include "platform/Exception.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/ScriptedFolderPrompt.h"
#include "storage/database/LumConfig.h"
#include "workspace/PathEdit.h"
#include "workspace/TfUstawieniaNarzedzi.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the settings window for four tool locations: what it loads when shown, what OK writes,
// what Cancel drops and how Browse fills a box. The fixture opens a config store on a temporary
// file and publishes it through app.config, where the window finds it. Stored() reads the same
// file through a second store, so a check sees what was really written. kKeys and Boxes() follow
// one order, which lets Stored() and Texts() be compared as plain lists.
struct Key {
    const char* section;
    const char* name;
};
// A key added here needs its box at the same place in Boxes(), or the compared lists no longer
// line up.
const Key kKeys[] = {{"MySQL", "ClientPath"}, {"Android", "Tools"}, {"Android", "PTools"}, {"Android", "PhoneGap"}};

struct ToolPaths : ::testing::Test {
    QTemporaryDir dir;
    FakeAppServices app;
    // Comes after dir, so the store is closed before the temporary folder is removed.
    std::unique_ptr<TLumConfig> config = std::make_unique<TLumConfig>(dir.filePath(QStringLiteral("config.db")), false);

    void SetUp() override { app.config = config.get(); }
    // The pointer must not outlive its store: config is destroyed before app, and one test points
    // it at a store that lives only in the test body.
    void TearDown() override { app.config = nullptr; }

    // A missing key reads as "<brak>" and a key stored with empty text reads as an empty string,
    // so the two can be told apart.
    QStringList Stored() const
    {
        TLumConfig other(dir.filePath(QStringLiteral("config.db")), false);
        QStringList values;
        for (const Key& k : kKeys)
            values << other.GetValue(QString::fromLatin1(k.section), QString::fromLatin1(k.name), QStringLiteral("<brak>"));
        return values;
    }
    static QList<TPathEdit*> Boxes(TfUstawieniaNarzedzi& w)
    {
        return {w.eMySQLClient, w.eAndroidTools, w.eAndroidPTools, w.eAndroidPhoneGap};
    }
    static QStringList Texts(TfUstawieniaNarzedzi& w)
    {
        QStringList texts;
        for (TPathEdit* box : Boxes(w))
            texts << box->text();
        return texts;
    }
};

// A store whose writes fail after the first, as a full disk makes them.
class RefusingStore : public SettingsStore {
public:
    QStringList written;
    QString GetValue(const QString&, const QString&, const QString& D) override { return D; }
    int GetValueInt(const QString&, const QString&, int D) override { return D; }
    bool GetValueBool(const QString&, const QString&, bool D) override { return D; }
    void SetValue(const QString& S, const QString& N, const QString& V) override
    {
        // The first write is recorded and the second throws, so a save of four values breaks off
        // partway and not at the start.
        if (!written.isEmpty())
            throw Exception(QStringLiteral("database or disk is full"));
        written << S + u'/' + N + u'=' + V;
    }
    void SetValueInt(const QString&, const QString&, int) override {}
    void SetValueBool(const QString&, const QString&, bool) override {}
    const QString& FileName() const override { return FName; }

private:
    QString FName;
};

TEST_F(ToolPaths, ShowsTheStoredLocationsAndAMissingKeyAsAnEmptyBox)
{
    config->SetValue(QStringLiteral("MySQL"), QStringLiteral("ClientPath"), QStringLiteral("/usr/bin/mariadb"));
    config->SetValue(QStringLiteral("Android"), QStringLiteral("PTools"), QStringLiteral("/opt/sdk/platform-tools"));
    TfUstawieniaNarzedzi w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ustawienia dodatkowych narzędzi"));
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
    EXPECT_EQ(w.PageControl->tabText(0), QStringLiteral("&Bazy danych"));
    EXPECT_EQ(w.PageControl->tabText(1), QStringLiteral("Mobilne"));
    EXPECT_EQ(Texts(w), (QStringList{QStringLiteral("/usr/bin/mariadb"), QString(), QStringLiteral("/opt/sdk/platform-tools"),
                                     QString()}));
}

TEST_F(ToolPaths, OkStoresTheFourTextsAsTheyAreAnEmptiedBoxToo)
{
    // Gives the key a value beforehand, so the emptied box has to overwrite it. Skipping empty
    // texts on save would leave /opt/stare/tools behind.
    config->SetValue(QStringLiteral("Android"), QStringLiteral("Tools"), QStringLiteral("/opt/stare/tools"));
    // No length cap: a deep path is kept whole.
    const QString deep = QStringLiteral("/home/użytkownik/Programy z odstępami/") + QString(300, u'k') + QStringLiteral("/sdk");
    TfUstawieniaNarzedzi w;
    w.show();
    // The outer blanks are expected back in the stored value: nothing is trimmed.
    w.eMySQLClient->setText(QStringLiteral("  /usr/bin/mysql  "));
    w.eAndroidTools->clear();
    w.eAndroidPTools->setText(deep);
    w.eAndroidPhoneGap->setText(QStringLiteral("/opt/phonegap"));
    w.btnOK->click();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("  /usr/bin/mysql  "), QString(), deep, QStringLiteral("/opt/phonegap")}));
    EXPECT_TRUE(app.messages.empty());

    TfUstawieniaNarzedzi again;
    again.show();
    EXPECT_EQ(Texts(again), Stored());
}

TEST_F(ToolPaths, CancelStoresNothingAndShowingAgainShowsTheStoredValues)
{
    config->SetValue(QStringLiteral("Android"), QStringLiteral("PhoneGap"), QStringLiteral("/opt/phonegap"));
    // Three of these values are "<brak>", so the comparison after Cancel also catches keys newly
    // created with empty text.
    const QStringList before = Stored();
    TfUstawieniaNarzedzi w;
    w.show();
    for (TPathEdit* box : Boxes(w))
        box->setText(QStringLiteral("/wpisane"));
    w.btnAnuluj->click();
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
    EXPECT_EQ(Stored(), before);
    // The same window object is shown again and must reload from the store; the "/wpisane" texts
    // typed before Cancel may not survive.
    w.show();
    EXPECT_EQ(Texts(w), (QStringList{QString(), QString(), QString(), QStringLiteral("/opt/phonegap")}));
}

TEST_F(ToolPaths, AStoreThatRefusesIsToldAndTheWindowKeepsTheTexts)
{
    RefusingStore store;
    // Replaces the fixture's store before the window is built, so loading and saving both go to
    // the refusing one.
    app.config = &store;
    TfUstawieniaNarzedzi w;
    w.show();
    w.eMySQLClient->setText(QStringLiteral("/usr/bin/mysql"));
    w.eAndroidTools->setText(QStringLiteral("/opt/sdk/tools"));
    w.btnOK->click();
    // One failed save gives one message, however many values were still waiting to be written.
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(app.messages[0].body.contains(QStringLiteral("database or disk is full")));
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.eAndroidTools->text(), QStringLiteral("/opt/sdk/tools"));
}

TEST_F(ToolPaths, BoxesBrowseForTheirKindOfPath)
{
    ScriptedFolderPrompt folders;
    TfUstawieniaNarzedzi w;
    w.show();
    // The answers are taken in order: the path goes to the Tools box, and the nullopt, a cancelled
    // choice, to the PhoneGap box.
    folders.answers = {QStringLiteral("/opt/sdk/tools"), std::nullopt};
    w.eAndroidTools->Browse();
    EXPECT_EQ(w.eAndroidTools->text(), QStringLiteral("/opt/sdk/tools"));
    // A cancelled choice leaves the box as it was.
    w.eAndroidPhoneGap->setText(QStringLiteral("/opt/phonegap"));
    w.eAndroidPhoneGap->Browse();
    EXPECT_EQ(w.eAndroidPhoneGap->text(), QStringLiteral("/opt/phonegap"));
    ASSERT_EQ(folders.questions.size(), 2u);
    EXPECT_EQ(folders.questions[0].title, QStringLiteral("Wskaż katalog tools SDK Androida:"));
    // The Tools box was empty at the time, so browsing starts from the home folder.
    EXPECT_EQ(folders.questions[0].start, QDir::homePath());

    QStringList offered;
    // Stands in for running the dialog: it notes the filters that were set up and returns a path
    // as if the user had chosen it, so nothing blocks the test.
    w.eMySQLClient->RunFileDialog = [&](QFileDialog& dialog) {
        offered = dialog.nameFilters();
        return QStringLiteral("/usr/bin/mariadb");
    };
    w.eMySQLClient->Browse();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Klient MySQL (mysql mariadb)"), QStringLiteral("Wszystkie pliki (*)")}));
    EXPECT_EQ(w.eMySQLClient->text(), QStringLiteral("/usr/bin/mariadb"));
}

}  // namespace
