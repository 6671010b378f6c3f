// The main window's auto-replace: the list read from the user's data/Data.ari at start and
// written back at exit, the samples without a file, the word test, and the add-on following
// the active document.

#include "app/Glowny.h"
#include "app/tests/TemporaryFolders.h"
#include "app/tests/MainWindowRig.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editing/search/ecAutoReplace.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives "<missing>" rather than an empty array, so a failed
// comparison tells an absent file from an empty one.
QByteArray ReadBytes(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the folder first, as QFile does not. The file is closed when f goes out of scope, so a
// window made afterwards finds all the bytes. ASSERT_TRUE needs a void function and leaves only
// this helper: the calling test runs on.
void WriteBytes(const QString& Name, const QByteArray& Bytes)
{
    QDir().mkpath(QFileInfo(Name).path());
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

// The UTF-8 byte order mark.
const QByteArray kMark("\xEF\xBB\xBF");

struct AutoReplaceWiring : ::testing::Test {
    // Declared before program and data, whose initializers take their paths from it.
    QTemporaryDir dir;
    // Taken while the fixture is constructed, before SetUp switches the folders, so TearDown can
    // put the real ones back for the tests that follow.
    AppFolders saved = Folders();
    QString program = dir.filePath(QStringLiteral("prog/"));
    QString data = dir.filePath(QStringLiteral("user/"));
    FakeAppServices services;

    void SetUp() override { UseTemporaryFolders(dir, {"update", "skins", "backups"}); }
    void TearDown() override { SetFolders(saved); }

    QString userList() const { return data + QStringLiteral("data/Data.ari"); }
    static TSyntAutoReplace* AddOn(const TfGlowny& W)
    {
        // Gives null if the window has no add-on or one of another type. The pointer is good only
        // while the window lives.
        return qobject_cast<TSyntAutoReplace*>(W.SyntAutoReplace.data());
    }
    // Bodies of all messages since the test began. Nothing clears them between two windows in one
    // test, so the expected counts add up.
    QStringList errors() const
    {
        QStringList list;
        for (const auto& m : services.messages)
            list << m.body;
        return list;
    }
};

}  // namespace

TEST_F(AutoReplaceWiring, ShippedListIsCopiedLoadedAndWrittenBackAtExit)
{
    // An ANSI list (code page 1250: ó is F3) stays in its code page while it can.
    WriteBytes(program + QStringLiteral("data/Data.ari"), "wog\xF3le\tw og\xF3le\r\nretrun\treturn\r\n");
    {
        // The inner block is the program's run: leaving it destroys the window, and that is the
        // exit at which the list is written.
        TfGlowny w;
        TSyntAutoReplace* a = AddOn(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Separator(), QChar(u'\t'));
        EXPECT_EQ(a->ActivateExpression(), QStringLiteral("[\\s\\(\\;]"));
        EXPECT_FALSE(a->CaseConsistancy());
        EXPECT_EQ(a->Items(), (QStringList{QStringLiteral("wogóle\tw ogóle"), QStringLiteral("retrun\treturn")}));
        // The added entry is plain ASCII, so the whole list still fits code page 1250 and ó has to
        // come back as the single byte F3. The program folder's own copy must not gain the entry.
        a->SetItems(QStringList(a->Items()) << QStringLiteral("gte\tget"));
    }
    EXPECT_TRUE(errors().isEmpty()) << qPrintable(errors().join(u'\n'));
    EXPECT_EQ(ReadBytes(userList()), QByteArray("wog\xF3le\tw og\xF3le\r\nretrun\treturn\r\ngte\tget\r\n"));
    EXPECT_EQ(ReadBytes(program + QStringLiteral("data/Data.ari")),
              QByteArray("wog\xF3le\tw og\xF3le\r\nretrun\treturn\r\n"));
}

// Neither folder holds a list here, so there is no code page to keep: the three samples are
// written with the UTF-8 mark and CR LF line ends.
TEST_F(AutoReplaceWiring, WithoutAFileTheSamplesServeAndAreWrittenAsUtf8)
{
    {
        TfGlowny w;
        EXPECT_EQ(AddOn(w)->Items(),
                  (QStringList{QStringLiteral("ad\tadd"), QStringLiteral("thsi\tthis"), QStringLiteral("gte\tget")}));
    }
    EXPECT_EQ(ReadBytes(userList()), kMark + "ad\tadd\r\nthsi\tthis\r\ngte\tget\r\n");
}

TEST_F(AutoReplaceWiring, ListsThatCannotBeReadAreReportedAndKept)
{
    // The mark declares UTF-8, but the byte FF cannot occur in UTF-8, so the second line has no
    // faithful reading.
    const QByteArray lossy = kMark + "ok\tfine\r\nbad\t\xFF\r\n";
    WriteBytes(userList(), lossy);
    {
        TfGlowny w;
        ASSERT_EQ(errors().size(), 1) << qPrintable(errors().join(u'\n'));
        EXPECT_TRUE(errors()[0].contains(QStringLiteral("Data.ari")));
        // Even a changed list must not be written after a failed read, or the line that could not
        // be decoded would be lost for good.
        AddOn(w)->SetItems({QStringLiteral("new\tentry")});
    }
    EXPECT_EQ(ReadBytes(userList()), lossy);

    // A folder in the file's place: the samples stay, nothing is written over it.
    QFile::remove(userList());
    // Makes Data.ari itself a folder with x inside it, so opening it as a file fails.
    ASSERT_TRUE(QDir().mkpath(userList() + QStringLiteral("/x")));
    {
        TfGlowny w;
        // One message from the first window and one from this one. The count is checked again
        // after the exit, when an attempted write would have added a third.
        EXPECT_EQ(errors().size(), 2);
        EXPECT_EQ(AddOn(w)->Items().size(), 3);
    }
    EXPECT_EQ(errors().size(), 2) << "no failed write at exit";
    EXPECT_TRUE(QFileInfo(userList()).isDir());
}

TEST_F(AutoReplaceWiring, ExitForAnInstallerWritesNoList)
{
    {
        TfGlowny w;
        // The samples are loaded as usual; only the exit mode set here keeps the list from being
        // written when the window goes.
        w.SetExitMode(TfGlowny::ExitForInstaller);
    }
    EXPECT_FALSE(QFile::exists(userList()));
}

TEST(AutoReplaceWiringCheckChar, ParenthesesAndEqualsJoinWords)
{
    const struct {
        char16_t c;
        bool before;
        bool after;
    } cases[] = {{u'(', false, true}, {u')', false, true}, {u'=', false, true}, {u';', false, false},
                 {u' ', false, false}, {u'a', true, true}};
    for (const auto& c : cases) {
        // The flag goes in with the editor's own verdict and comes out with the final one: "("
        // turns false into true, while ";" stays false and "a" stays true.
        bool isWord = c.before;
        TfGlowny::SyntAutoReplaceCheckChar(nullptr, c.c, isWord);
        EXPECT_EQ(isWord, c.after) << char(c.c);
    }
}

using AutoReplaceWiringDocuments = MainWindowRig;

TEST_F(AutoReplaceWiringDocuments, FollowsTheActiveDocumentAndCorrectsTyping)
{
    window->TrybZakladkowy = true;
    auto* a = qobject_cast<TSyntAutoReplace*>(window->SyntAutoReplace.data());
    ASSERT_NE(a, nullptr);
    TfOkno* first = open();
    TfOkno* second = open();
    QTabWidget* tabs = window->Documents().MDITabSet();
    // Tab 1 is the second document and tab 0 the first. Going to 1 and back shows the add-on
    // moving both ways, not just staying with the last one opened.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(a->SyntMemo(), second->Edytor->Core());
    tabs->setCurrentIndex(0);
    ASSERT_EQ(a->SyntMemo(), first->Edytor->Core());

    TSyntMemoCore* core = first->Edytor->Core();
    // Characters go in one at a time, because a word is corrected when the character that ends it
    // is typed: the blank turns "thsi" into "this" and ";" turns "gte" into "get".
    for (QChar c : QStringLiteral("thsi gte;ad(x"))
        core->ExecCommand(341, &c);
    // A blank and ";" end words; "(" joins "ad(" into one word, which is not listed.
    EXPECT_EQ(core->Lines()->GetTextStr(), QStringLiteral("this get;ad(x"));
}
