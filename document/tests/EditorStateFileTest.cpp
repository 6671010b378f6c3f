// The editor state of a document kept in its side folder: what comes back when the file is
// opened again, the setting that turns the side data off, and files in its place that are
// not a state file the program wrote for this text.

#include "document/Okno.h"
#include "document/testing/TestTextView.h"
#include "document/tests/DocumentFileRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecUserRanges.h"
#include "platform/IniFile.h"
#include "platform/testing/FileBytes.h"

#include <QPointer>

#include <functional>

namespace {

// Each test opens a document in a window, changes its view or plants something at the place of
// style.ecstl, then saves or reopens it and reads the result from the editor core or from disk.
// The fixture's helpers do the window work and gather the messages shown on the way. Every
// document holds kText, so the offsets below count in it: its lines start at 0, 9, 21, 29 and 37,
// and an empty last line, number 5, stands at 56.
const QByteArray kText = "pierwsza\ndruga linia\ntrzecia\nczwarta\npiąta linia tekstu\n";

class EditorStateFile : public DocumentFileRig {
protected:
    TfOkno* open(const QString& path)
    {
        TfOkno* okno = newWindow();
        okno->OpenFile(path);
        return okno;
    }
    // Closes the window as the user does: the side data is written once more.
    void close(TfOkno* okno)
    {
        // The guarded pointer turns null once the window is destroyed. The test body runs no event
        // loop, so a deletion that the close put off is carried out by sending the deferred
        // deletes by hand; okno must not be used after this call.
        const QPointer<TfOkno> alive(okno);
        okno->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(alive.isNull());
    }
    QStringList errors() const
    {
        QStringList list;
        for (const auto& m : app.messages)
            list << m.body;
        return list;
    }
    // Joined without a separator, so fBackupPath has to end with one. With the value "@" the
    // result is "@style.ecstl", relative to the working folder.
    static QString stateFile(TfOkno* okno) { return okno->fBackupPath + QStringLiteral("style.ecstl"); }
};

TEST_F(EditorStateFile, CaretBookmarksAndAFoldComeBackAfterClosingAndReopening)
{
    const QString path = file(QStringLiteral("widok.txt"), kText);
    TfOkno* okno = open(path);
    TSyntMemoCore* core = okno->Edytor->Core();
    core->SetCaretPos(TCaretPos{3, 2});
    core->SetBookmark(1, 9);
    core->SetBookmark(4, 30);
    core->UserRanges()->AddRange(TextPos(9), TextPos(29), true, QString(), {});
    close(okno);

    okno = open(path);
    core = okno->Edytor->Core();
    EXPECT_EQ(core->CaretPos().X, 3);
    EXPECT_EQ(core->CaretPos().Y, 2);
    EXPECT_EQ(core->GetBookmark(1), 9);
    EXPECT_EQ(core->GetBookmark(4), 30);
    EXPECT_EQ(core->GetBookmark(0), -1);
    ASSERT_EQ(core->UserRanges()->Count(), 1);
    const TUserRange* fold = core->UserRanges()->Items(0);
    EXPECT_EQ(fold->StartPos().Value(), 9);
    EXPECT_EQ(fold->EndPos().Value(), 29);
    EXPECT_TRUE(fold->Collapsable());

    // A save writes the view as it is at the time.
    core->SetCaretPos(TCaretPos{1, 4});
    ASSERT_TRUE(okno->SaveFile());
    // The default of -1 makes a missing file or key fail here instead of passing for a position.
    EXPECT_EQ(TMemIniFile(stateFile(okno)).ReadInteger(QStringLiteral("Editor"), QStringLiteral("CaretPosY"), -1), 4);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
    delete okno;
}

TEST_F(EditorStateFile, NothingIsWrittenOrRemovedWithTheSideDataOff)
{
    const QString path = file(QStringLiteral("bez.txt"), kText);
    TfOkno* okno = open(path);
    const QString side = okno->fBackupPath;
    file(QStringLiteral("user/backups/") + md5(path.toUtf8()) + QStringLiteral("/style.ecstl"),
         "[Editor]\nCaretPosX=2\nCaretPosY=1\n");
    file(QStringLiteral("user/backups/") + md5(path.toUtf8()) + QStringLiteral("/format.ecfrm"), "dawne");
    config->SetValueBool(QStringLiteral("Program"), QStringLiteral("FileSaveAdd"), false);
    okno->Edytor->Core()->SetCaretPos(TCaretPos{0, 3});
    okno->Edytor->Core()->InsertText(QStringLiteral("x"));
    ASSERT_TRUE(okno->SaveFile());
    close(okno);
    EXPECT_EQ(bytesOf(side + QStringLiteral("style.ecstl")), QByteArray("[Editor]\nCaretPosX=2\nCaretPosY=1\n"));
    EXPECT_EQ(bytesOf(side + QStringLiteral("format.ecfrm")), QByteArray("dawne"));
    EXPECT_TRUE(QFileInfo::exists(side + QStringLiteral("config.ini")));

    // The state that is there is still read.
    okno = open(path);
    EXPECT_EQ(okno->Edytor->Core()->CaretPos().Y, 1);
    EXPECT_EQ(okno->Edytor->Core()->CaretPos().X, 2);
    delete okno;
}

TEST_F(EditorStateFile, WhatIsNoStateOfThisTextLeavesTheDocumentOpeningNormally)
{
    const QString elsewhere = file(QStringLiteral("gdzie-indziej.ini"), "[Editor]\nCaretPosX=4\nCaretPosY=3\n");
    const struct {
        const char* name;
        std::function<void(const QString& state)> plant;
        int caretY;
        int caretX;
    } cases[] = {
        {"folder", [](const QString& s) { QDir().mkpath(s + QStringLiteral("/x")); }, 0, 0},
        // A link is not followed, whatever it points to.
        {"link", [&elsewhere](const QString& s) { QFile::link(elsewhere, s); }, 0, 0},
        {"dangling link", [](const QString& s) { QFile::link(s + QStringLiteral(".none"), s); }, 0, 0},
        {"two megabytes",
         [](const QString& s) {
             QFile f(s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[Editor]\nCaretPosX=4\nCaretPosY=3\n");
             f.write(QByteArray(2 * 1024 * 1024, ' '));
         },
         0, 0},
        {"garbage",
         [](const QString& s) {
             static const char bytes[] = "\xff\xfe[Ed\0itor]\n=\n[[\nCaretPosY=zz\n\x80\x81";
             QFile f(s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The bytes hold a zero in the middle, so the length comes from the array, less its
             // closing zero. A length found by searching for a zero would cut the data short.
             f.write(bytes, sizeof bytes - 1);
         },
         0, 0},
        // Written for a longer text, before the file was changed by another program: every
        // position is brought inside the text or dropped.
        {"older text",
         [](const QString& s) {
             QFile f(s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[Editor]\nCaretPosX=70\nCaretPosY=900\nSelStart=5000\nSelLength=9\n"
                     "[Bookmarks]\nBookmark0=9000\nBookmark1=3\n"
                     "[USER_RANGES]\n0=100;9000;4;\"\";0;0\n1=0;4;4;\"\";0;0\n");
         },
         5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.messages.clear();
        const QString path = file(QStringLiteral("%1.txt").arg(QString::fromLatin1(c.name).replace(u' ', u'-')), kText);
        {
            // Opened to learn where the state belongs, then deleted rather than closed, since
            // closing writes the side data and would go over what was planted.
            TfOkno* probe = open(path);
            c.plant(stateFile(probe));
            delete probe;
        }
        TfOkno* okno = open(path);
        TSyntMemoCore* core = okno->Edytor->Core();
        EXPECT_EQ(okno->Edytor->Text(), QString::fromUtf8(kText));
        EXPECT_EQ(core->CaretPos().Y, c.caretY);
        EXPECT_EQ(core->CaretPos().X, c.caretX);
        EXPECT_LE(core->SelStart() + core->SelLength(), core->TextLength());
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
        if (QString::fromLatin1(c.name) == QStringLiteral("older text")) {
            EXPECT_EQ(core->GetBookmark(0), -1);
            EXPECT_EQ(core->GetBookmark(1), 3);
            ASSERT_EQ(core->UserRanges()->Count(), 1);
            EXPECT_EQ(core->UserRanges()->Items(0)->EndPos().Value(), 4);
        }
        delete okno;
    }
    EXPECT_EQ(bytesOf(elsewhere), QByteArray("[Editor]\nCaretPosX=4\nCaretPosY=3\n"));
}

TEST_F(EditorStateFile, SavingOverWhatIsNoStateFile)
{
    const QString elsewhere = file(QStringLiteral("cel.ini"), "[Inne]\nA=1\n");
    const QString path = file(QStringLiteral("zapis.txt"), kText);
    TfOkno* okno = open(path);
    const QString state = stateFile(okno);

    // A link in its place is replaced by the file; what it pointed to stays as it was.
    ASSERT_TRUE(QFile::link(elsewhere, state));
    okno->Edytor->Core()->SetCaretPos(TCaretPos{2, 1});
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_FALSE(QFileInfo(state).isSymLink());
    EXPECT_EQ(TMemIniFile(state).ReadInteger(QStringLiteral("Editor"), QStringLiteral("CaretPosY"), -1), 1);
    EXPECT_EQ(bytesOf(elsewhere), QByteArray("[Inne]\nA=1\n"));

    // A folder in its place: the text is saved, and the user hears that its view was not.
    QFile::remove(state);
    // The inner folder keeps the state path from being removed as an empty folder.
    QDir().mkpath(state + QStringLiteral("/x"));
    okno->Edytor->Core()->InsertText(QStringLiteral("z"));
    // The save counts as done once the text is on disk: it returns true and the document is no
    // longer modified. The state that could not be written shows only in the one message.
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_FALSE(okno->Modified());
    EXPECT_TRUE(bytesOf(path).contains('z'));
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().at(0).startsWith(QStringLiteral("Dokument został zapisany"))) << errors().at(0).toStdString();
    EXPECT_TRUE(QFileInfo(state).isDir());
    delete okno;
}

TEST_F(EditorStateFile, ADocumentWithoutSideFolderKeepsNoState)
{
    // A copy in the temporary folder has no side folder ("@").
    const QString path = Folders().tempFolder + QStringLiteral("kopia.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kText);
    }
    TfOkno* okno = open(path);
    ASSERT_EQ(okno->fBackupPath, QStringLiteral("@"));
    okno->Edytor->Core()->SetCaretPos(TCaretPos{1, 1});
    close(okno);
    // The two places where a name glued to "@" or to the document's own folder would have landed.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("@style.ecstl")));
    EXPECT_FALSE(QFileInfo::exists(Folders().tempFolder + QStringLiteral("style.ecstl")));
    okno = open(path);
    EXPECT_EQ(okno->Edytor->Core()->CaretPos().Y, 0);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
    delete okno;
}

}  // namespace
