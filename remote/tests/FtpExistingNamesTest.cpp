// Names the server already has, against a scripted server: "Nowy plik" refuses them, an
// upload asks before it replaces a listed file, and a rename in the list asks before it
// lands on an existing name. What the user declines leaves the server's files as they were.

#include "FtpWindowRig.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/ScriptedPrompt.h"
#include "remote/testing/ScriptedFtpServer.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTemporaryDir>

namespace {

const QByteArray kPage(5000, 'p');

class ExistingNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.AddFolder("/", {"drwxr-xr-x 2 anna www 4096 Mar  3 2023 pub",
                               "-rw-r--r-- 1 anna www 5000 Mar  3 2023 index.html",
                               "-rw-r--r-- 1 anna www 5 Mar  3 2023 a.txt",
                               "-rw-r--r-- 1 anna www 5 Mar  3 2023 b.txt",
                               "-rw-r--r-- 1 anna www 46 Mar  3 2023 notatka.txt"});
        server.SetFile("/index.html", kPage);
        server.SetFile("/a.txt", "old a");
        server.SetFile("/b.txt", "old b");
        server.SetFile("/notatka.txt", "note");
        // On the server, but not in the list the window shows.
        server.SetFile("/late.txt", "came after the listing");
        rig.Settings(server.Port());
        ASSERT_EQ(rig.Connect(), 0);
        ASSERT_TRUE(Idle());
    }
    bool Idle() { return QTest::qWaitFor([&] { return !rig.window->FTP[0].Busy && !rig.window->FTP[0].Lock(); }, 20000); }

    ScriptedFtpServer server;
    FtpWindowRig rig;
    ScriptedPrompt prompt;
};

TEST_F(ExistingNames, NewFileExistsRefusesNamesTheServerHas)
{
    struct Case {
        const char* name;
        bool created;
    };
    const Case cases[] = {{"index.html", false}, {"pub", false}, {"late.txt", false}, {"nowy.txt", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.app.messages.clear();
        const QString name = QString::fromUtf8(c.name);
        rig.window->UtworzPlik(0, name);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(server.Count("STOR") > 0, c.created);
        if (c.created) {
            EXPECT_EQ(server.File("/" + QByteArray(c.name)), QByteArray());
            EXPECT_TRUE(rig.Errors().isEmpty()) << rig.Errors().join(u'\n').toStdString();
        } else {
            ASSERT_EQ(rig.Errors().size(), 1);
            EXPECT_TRUE(rig.Errors()[0].contains(QStringLiteral("już istnieje"))) << rig.Errors()[0].toStdString();
        }
    }
    EXPECT_EQ(server.File("/index.html"), kPage);
    EXPECT_EQ(server.File("/late.txt"), QByteArray("came after the listing"));
}

// Each listed file is asked about once, until "Tak dla wszystkich"; "Nie" skips that file,
// "Anuluj" sends nothing at all. Files the list does not show are sent without a question.
TEST_F(ExistingNames, NewFileExistsUploadAsksBeforeReplacing)
{
    struct Case {
        const char* name;
        std::deque<int> answers;
        int questions;
        bool aReplaced, bReplaced, cSent;
    };
    const Case cases[] = {
        {"yes then no", {mrYes, mrNo}, 2, true, false, true},
        {"yes to all", {mrAll}, 1, true, true, true},
        {"cancel", {mrNo, mrCancel}, 2, false, false, false},
    };
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        files << dir.filePath(QString::fromLatin1(name));
        writeBytes(files.last(), "new");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetFile("/a.txt", "old a");
        server.SetFile("/b.txt", "old b");
        server.SetFile("/c.txt", {});
        prompt.questions.clear();
        prompt.answers = c.answers;
        rig.window->WyslijWybranePliki(0, files);
        ASSERT_TRUE(Idle());
        ASSERT_EQ(int(prompt.questions.size()), c.questions);
        EXPECT_TRUE(prompt.questions[0].message.contains(QStringLiteral("a.txt")));
        EXPECT_EQ(prompt.questions[0].buttons, mbYes | mbYesToAll | mbNo | mbCancel);
        EXPECT_EQ(server.File("/a.txt"), c.aReplaced ? QByteArray("new") : QByteArray("old a"));
        EXPECT_EQ(server.File("/b.txt"), c.bReplaced ? QByteArray("new") : QByteArray("old b"));
        EXPECT_EQ(server.File("/c.txt"), c.cSent ? QByteArray("new") : QByteArray());
    }
}

// F2 on "notatka.txt", a name the server has, Enter: the question comes first; "Nie" sends
// no rename and shows the old caption, "Tak" renames. The server is asked about names the
// list does not show.
TEST_F(ExistingNames, RenameExistingAsksFirst)
{
    rig.window->show();
    TFtpFileList* list = rig.window->FTP[0].Lista;
    const int row = int(rig.Names(0).indexOf(QStringLiteral("notatka.txt")));
    ASSERT_GE(row, 0);
    auto rename = [&](const QString& name) {
        QAbstractItemView* view = list->View();
        view->setFocus();
        view->setCurrentIndex(list->Model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(name);
        const QPointer<QLineEdit> open(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 20000));
        ASSERT_TRUE(Idle());
    };
    auto caption = [&] { return list->Model()->data(list->Model()->index(row, 0), Qt::DisplayRole).toString(); };

    for (const char* target : {"index.html", "late.txt"}) {
        SCOPED_TRACE(target);
        rig.app.messages.clear();
        rig.app.answers = {mrNo};
        rename(QString::fromLatin1(target));
        ASSERT_EQ(rig.app.messages.size(), 1u);
        EXPECT_TRUE(rig.app.messages[0].body.contains(QString::fromLatin1(target)));
        EXPECT_EQ(server.Count("RNFR"), 0);
        EXPECT_EQ(caption(), QStringLiteral("notatka.txt"));
    }
    EXPECT_EQ(server.File("/index.html"), kPage);
    EXPECT_EQ(server.File("/notatka.txt"), QByteArray("note"));

    rig.app.answers = {mrYes};
    rename(QStringLiteral("index.html"));
    EXPECT_EQ(server.Count("RNTO", "index.html"), 1);
    EXPECT_EQ(server.File("/index.html"), QByteArray("note"));
}

}  // namespace
