// Saving a document window: codings and line breaks written back byte for byte, writes that
// fail half-way, the permission questions, the save dialog and its extension rule, remote
// documents, temporary copies, the side folder's config.ini, and the backup copies with
// their store and the "Kopie" list.

#include "document/Backups.h"
#include "document/FtpUpload.h"
#include "document/Okno.h"
#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "document/testing/FakeDocumentHost.h"
#include "document/testing/TestTextView.h"
#include "document/tests/DocumentFileRig.h"
#include "editor/ecEmbObj.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppFolders.h"
#include "platform/FileStamp.h"
#include "platform/IniFile.h"
#include "platform/testing/FailingStream.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FileBytes.h"
#include "storage/database/LumConfig.h"
#include "storage/database/LumDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An FTP window that records the uploads; the test answers them, as a server would later.
class FakeFtp : public QObject, public FtpUpload {
public:
    void PutFile(const QString& Url, const QString& LocalFile, QObject* receiver, std::function<void(bool)> done) override
    {
        Uploads << Url + QStringLiteral(" <- ") + bytesOf(LocalFile);
        // The callback outlives this call, so it is copied, and the receiver is held through a
        // QPointer: once the receiver is deleted the pointer reads null and a late answer is
        // dropped instead of reaching a dead object. There is one slot, so a second upload before
        // the answer would replace the first.
        Waiting = [receiver = QPointer<QObject>(receiver), done](bool ok) {
            if (receiver)
                done(ok);
        };
    }
    void Answer(bool ok)
    {
        // The slot is emptied before the callback runs, so a callback that starts another upload
        // can store its own answer without having it cleared afterwards. Answering with no upload
        // waiting fails the assertion below, which leaves this helper but not the calling test.
        auto answer = std::exchange(Waiting, {});
        ASSERT_TRUE(answer);
        answer(ok);
    }
    // A refusal is answered at once, before the call returns. Otherwise the base class decides,
    // and it gets an empty address and no receiver, so its answer here cannot depend on either.
    void MayReplace(const QString&, QObject*, std::function<void(bool)> done) override
    {
        if (KeepServerCopy)
            done(false);
        else
            FtpUpload::MayReplace({}, nullptr, done);
    }
    // The one pending answer; empty while nothing is being sent.
    std::function<void(bool)> Waiting;
    QStringList Uploads;
    bool KeepServerCopy = false;  // the user answers "Nie" to a server file changed meanwhile
};

// Fixture of the tests below. A window returned by open belongs to the test, which deletes it
// before ending; the exceptions are the tests in which closing the window deletes it.
class SaveDocument : public DocumentFileRig {
protected:
    // With no path the window stays untitled; with one, the file must already exist with its bytes
    // written, so tests call file() first.
    TfOkno* open(const QString& path = {})
    {
        TfOkno* okno = newWindow();
        if (!path.isEmpty())
            okno->OpenFile(path);
        return okno;
    }

    // Picks the bodies of the error messages out of everything the fake services recorded, so
    // questions put to the user do not count. The record grows until a test clears app.messages,
    // hence a size of 1 means one error since the last clearing, not since the last save.
    QStringList errors() const
    {
        QStringList list;
        for (const auto& m : app.messages)
            if (m.kind == QStringLiteral("error"))
                list << m.body;
        return list;
    }
};

// The text, its undo list and its modified mark, to compare before and after a failed save.
struct DocumentState {
    // Takes copies, so a state stays as it was while the window goes on changing. Of the undo list
    // only the number of steps is kept: a save that adds or drops a step shows up, one that
    // rewrote a step in place would not.
    explicit DocumentState(TfOkno* okno)
        : text(okno->Edytor->Text()), undo(okno->TextSource->Lines()->UndoList().size()), modified(okno->Modified())
    {
    }
    bool operator==(const DocumentState&) const = default;
    QString text;
    qsizetype undo;
    bool modified;
};

// Five codings times three break formats give 15 files, each loaded, marked as changed, saved and
// compared with the bytes it started from.
TEST_F(SaveDocument, WritesEveryCodingAndBreakFormatBackByteForByte)
{
    const QString text = QStringLiteral("Zażółć gęślą\nJaźń\n\nkoniec");
    // The same text as above with one byte per character, written out by hand, so the expected
    // bytes do not come from the converters the save uses. In "Zażółć" the last four letters are
    // BF F3 B3 E6.
    const QByteArray ansi("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9\nJa\x9f\xf1\n\nkoniec");
    auto utf16 = [](QStringConverter::Encoding e, const QString& t) {
        QStringEncoder enc(e, QStringConverter::Flag::WriteBom);
        return QByteArray(enc.encode(t));
    };
    for (const char* coding : {"ansi", "utf16le", "utf16be", "utf8", "utf8bom"})
        for (const char* brk : {"\r\n", "\r", "\n"}) {
            const QString name = QString::fromLatin1(coding);
            // The UTF-16 and UTF-8 variants get their breaks in the text before encoding, because
            // in UTF-16 a break takes two bytes per character. The ANSI bytes can have theirs
            // replaced directly.
            const QString withBreaks = QString(text).replace(u'\n', QString::fromLatin1(brk));
            QByteArray bytes;
            if (name == QStringLiteral("ansi"))
                bytes = QByteArray(ansi).replace("\n", brk);
            else if (name == QStringLiteral("utf16le"))
                bytes = utf16(QStringConverter::Utf16LE, withBreaks);
            else if (name == QStringLiteral("utf16be"))
                bytes = utf16(QStringConverter::Utf16BE, withBreaks);
            else
                bytes = (name == QStringLiteral("utf8bom") ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                        withBreaks.toUtf8();
            // The trace holds the length of the break and the code of its first character: "\r\n"
            // gives ansi213 and "\r" gives ansi113. The file name below has the first character
            // alone, so both use rt/ansi13.txt and the second pass writes its own bytes over the
            // first one's.
            SCOPED_TRACE((name + QString::number(qstrlen(brk)) + QString::number(brk[0])).toStdString());
            const QString path = file(QStringLiteral("rt/") + name + QString::number(brk[0]) + QStringLiteral(".txt"), bytes);
            TfOkno* okno = open(path);
            // Marks the document as changed without touching its text. The bytes can then still be
            // compared one for one, and the check after the save that the mark is gone has
            // something to prove.
            okno->Edytor->Core()->SetModified(true);
            ASSERT_TRUE(okno->SaveFile());
            EXPECT_EQ(bytesOf(path), bytes);
            EXPECT_FALSE(okno->Modified());
            delete okno;
        }

    // The shipped fixture in the system's code page, and a text whose breaks are mixed.
    const QString fixture = QStringLiteral(TALDRIX_DOCUMENT_TESTS "/data/polish-1250.txt");
    const QByteArray original = bytesOf(fixture);
    const QString copy = file(QStringLiteral("rt/polish-1250.txt"), original);
    const QString mixed = file(QStringLiteral("rt/mixed.txt"), "a\r\nb\nc\rd");
    // These two are saved without any edit. The mixed text has "\r\n", "\n" and "\r" in turn, so
    // each line has to remember its own break; writing one format for the whole file would change
    // the bytes.
    for (const QString& path : {copy, mixed}) {
        const QByteArray before = bytesOf(path);
        TfOkno* okno = open(path);
        ASSERT_TRUE(okno->SaveFile());
        EXPECT_EQ(bytesOf(path), before) << path.toStdString();
        delete okno;
    }
}

TEST_F(SaveDocument, WriteFailingHalfWayKeepsFileTextUndoAndModifiedMark)
{
    const QByteArray old("stara treść\n");
    const QString path = file(QStringLiteral("full.txt"), old);
    TfOkno* okno = open(path);
    // Long enough to run far past the limit of 100 bytes set below, so the save breaks off after
    // part of the text.
    okno->Edytor->Core()->InsertText(QString(4096, u'x'));
    // Taken after the edit. The two assertions make sure the later comparison means something:
    // there is a modified mark and at least one undo step that a failed save could lose.
    const DocumentState before(okno);
    ASSERT_TRUE(before.modified);
    ASSERT_GT(before.undo, 0);

    // A disk that fills up: the process may write no more than 100 bytes into any file.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // By default SIGXFSZ ends the process. With the signal ignored, a write beyond the limit
    // returns the error EFBIG instead, which the saving code sees much as it would a full disk.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit goes down. The hard limit keeps its value, which lets an ordinary
    // process raise the soft one again afterwards.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool result = okno->SaveFile();
    // Both settings belong to the whole process, so they are put back before the first
    // expectation: a failing check or a later test must not write under the 100-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result);
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(DocumentState(okno), before);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().at(0).startsWith(QStringLiteral("Nie udało się zapisać pliku <b>") + path.toHtmlEscaped() +
                                          QStringLiteral("</b>")))
        << errors().at(0).toStdString();
    EXPECT_TRUE(errors().at(0).contains(QStringLiteral("Plik na dysku pozostał bez zmian.")));
    // Nothing after the write: no recent file, no backup copy.
    EXPECT_TRUE(host->Calls(QStringLiteral("MRU1Add")).isEmpty());
    // The store of the backup copies is created by the first copy, so its absence shows that the
    // failed save did not get as far as making one.
    EXPECT_FALSE(QFileInfo::exists(okno->fBackupPath + QStringLiteral("databases.db")));
    // No temporary file is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("full*")}, QDir::Files), QStringList{QStringLiteral("full.txt")});

    // The same through a stream that breaks.
    TFailingStream stream;
    stream.FailWriteAt = 10;
    // Here the core writes straight into the stream and the failure reaches the caller as an
    // exception. SaveFile, above, turns a failed write into a message and the result false.
    EXPECT_THROW(okno->Edytor->Core()->SaveToStream(stream), EWriteError);
    EXPECT_EQ(DocumentState(okno), before);
    delete okno;
}

TEST_F(SaveDocument, TargetReplacedByAFolderIsReported)
{
    const QString path = file(QStringLiteral("doc.txt"), "a");
    TfOkno* okno = open(path);
    okno->Edytor->Core()->InsertText(QStringLiteral("b"));
    QFile::remove(path);
    // Creates a folder with the document's own name and another folder inside it. As it is not
    // empty, neither renaming a file over it nor a plain removal of the folder could put the
    // document in its place.
    QDir().mkpath(path + QStringLiteral("/inside"));
    const DocumentState before(okno);
    EXPECT_FALSE(okno->SaveFile());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(DocumentState(okno), before);
    EXPECT_EQ(errors().size(), 1);
    delete okno;
}

TEST_F(SaveDocument, SuccessfulSaveUpdatesNamesRecentFilesAndStatus)
{
    const QString path = file(QStringLiteral("a/doc.txt"), "a");
    TfOkno* okno = open(path);
    okno->Edytor->Core()->InsertText(QStringLiteral("zmiana "));
    // Opening a file may log calls as well; after clearing, the exact lists expected below contain
    // what the save alone caused.
    host->Log.clear();
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_EQ(bytesOf(path), QByteArray("zmiana a"));
    EXPECT_EQ(host->Calls(QStringLiteral("MRU1Add")), QStringList{QStringLiteral("MRU1Add(") + path + u')'});
    // Two calls in this order: the progress text, then an empty message that takes it off the
    // status bar again. Without the second the text would stay after the save is done.
    EXPECT_EQ(host->Calls(QStringLiteral("ShowStatusMessage")),
              (QStringList{QStringLiteral("ShowStatusMessage(Zapisywanie dokumentu...)"),
                           QStringLiteral("ShowStatusMessage()")}));
    // The window has to hold the time of the file just written, not that of the file it loaded, so
    // it is compared with the disk after the save.
    EXPECT_EQ(okno->DataModyfikacji, QFileInfo(path).lastModified());
    EXPECT_TRUE(errors().isEmpty());
    delete okno;
}

TEST_F(SaveDocument, UntitledDocumentGoesThroughTheSaveDialog)
{
    TfOkno* okno = open();
    const QString untitled = okno->fFileName;
    ASSERT_TRUE(untitled.startsWith(QStringLiteral("Bez nazwy")));
    okno->Edytor->Core()->InsertText(QStringLiteral("nowy"));

    // The callback takes the place of running the dialog and returns the chosen path. An empty
    // string is a cancelled dialog: the save reports false, and name and modified mark stay.
    okno->RunSaveDialog = [](QFileDialog&) { return QString(); };
    EXPECT_FALSE(okno->SaveFile());
    EXPECT_EQ(okno->fFileName, untitled);
    EXPECT_TRUE(okno->Modified());

    const QString chosen = dir.filePath(QStringLiteral("nowy.txt"));
    okno->RunSaveDialog = [&](QFileDialog&) { return chosen; };
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_EQ(bytesOf(chosen), QByteArray("nowy"));
    EXPECT_EQ(okno->fFileName, chosen);
    EXPECT_EQ(okno->fShowName, chosen);
    // The side folder belongs to a path, so the first real name moves the document to another
    // folder. Settings and the backup store must land there, and the checks below make sure that
    // none of them was written under the untitled name.
    EXPECT_EQ(okno->fBackupPath, sideFolder(chosen));
    EXPECT_TRUE(QFileInfo::exists(sideFolder(chosen) + QStringLiteral("config.ini")));
    // One copy, not two: no file existed under the chosen name, so there is no earlier content to
    // keep besides the saved text.
    EXPECT_EQ(DocumentBackups(sideFolder(chosen)).List().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(sideFolder(untitled) + QStringLiteral("databases.db")));
    EXPECT_FALSE(QFileInfo::exists(sideFolder(untitled) + QStringLiteral("config.ini")));
    EXPECT_EQ(okno->KonsolaFolder, dir.path());
    delete okno;
}

// Renaming moves the file to the new name; a name that reaches the same file (a link to
// it, another hard link) takes it over, and nothing that holds the text is ever removed.
TEST_F(SaveDocument, SaveAsRenameKeepsTheTextWhateverTheNewNameIs)
{
    const QByteArray text("tekst\r\n");
    const struct {
        const char* what;
        const char* target;
        // Puts whatever should already stand at the new name in place, before the document is
        // opened. An assertion failing in one of these functions leaves that function only, not
        // the loop.
        std::function<void(const QString& old, const QString& target)> prepare;
    } cases[] = {
        {"new name", "nowy.txt", [](const QString&, const QString&) {}},
        {"only the letter case", "STARY.TXT", [](const QString&, const QString&) {}},
        {"a link to the document", "link.txt",
         [](const QString& old, const QString& target) { ASSERT_TRUE(QFile::link(old, target)); }},
        {"a second hard link", "twardy.txt",
         [](const QString& old, const QString& target) {
             ASSERT_EQ(::link(QFile::encodeName(old).constData(), QFile::encodeName(target).constData()), 0);
         }},
        {"another file, overwritten", "inny.txt",
         [](const QString&, const QString& target) {
             QFile f(target);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("inny plik");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder named after it, such as a_second_hard_link/, so links and
        // leftovers of one case cannot meet the stary.txt of the next.
        const QString folder = dir.filePath(QString::fromLatin1(c.what).replace(u' ', u'_')) + u'/';
        QDir().mkpath(folder);
        const QString old = folder + QStringLiteral("stary.txt");
        // file() takes a path relative to the test folder, so the folder and the slash after it
        // are cut off: with the folder /tmp/t, /tmp/t/new_name/stary.txt becomes
        // new_name/stary.txt.
        file(old.mid(dir.path().size() + 1), text);
        const QString target = folder + QString::fromLatin1(c.target);
        c.prepare(old, target);
        TfOkno* okno = open(old);
        okno->Edytor->Core()->InsertText(QStringLiteral("nowy "));
        okno->RunSaveDialog = [&](QFileDialog&) { return target; };
        ASSERT_TRUE(okno->SaveAsFile(true));
        EXPECT_EQ(bytesOf(target), QByteArray("nowy tekst\r\n"));
        // isFile follows links. Had the link case kept link.txt as a link and then removed the old
        // file, the link would point at nothing and this would be false.
        EXPECT_TRUE(QFileInfo(target).isFile());
        // exists() also follows links and is false for a dangling one, so the link test is needed
        // to show that nothing at all is left under the old name.
        EXPECT_FALSE(QFileInfo(old).exists() || QFileInfo(old).isSymLink());
        EXPECT_EQ(okno->fFileName, target);
        EXPECT_FALSE(okno->Modified());
        delete okno;
    }

    // The same name is nothing to rename.
    const QString same = file(QStringLiteral("same/a.txt"), text);
    TfOkno* okno = open(same);
    okno->RunSaveDialog = [&](QFileDialog&) { return same; };
    EXPECT_FALSE(okno->SaveAsFile(true));
    EXPECT_EQ(bytesOf(same), text);
    delete okno;

    // A save that fails under the new name leaves the old file where and as it was.
    const QString old = file(QStringLiteral("fails/a.txt"), text);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    okno = open(old);
    okno->Edytor->Core()->InsertText(QStringLiteral("nowy "));
    // The folder can still be listed and entered, but no file can be created in it. This holds for
    // an ordinary user; a process running as root is not stopped by these permissions.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    okno->RunSaveDialog = [&](QFileDialog&) { return locked + QStringLiteral("/b.txt"); };
    EXPECT_FALSE(okno->SaveAsFile(true));
    // Given back before the checks, so that the temporary folder can be cleaned up even if one of
    // them fails.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(bytesOf(old), text);
    EXPECT_FALSE(QFileInfo::exists(locked + QStringLiteral("/b.txt")));
    EXPECT_EQ(okno->fFileName, old);
    EXPECT_EQ(okno->fShowName, old);
    EXPECT_TRUE(okno->Modified());
    delete okno;
}

TEST_F(SaveDocument, LexerFilterEntryGivesTheLexersExtension)
{
    TSyntaxManager& lexers = ShippedLexers();
    TSyntAnalyzer* html = nullptr;
    // Takes the first lexer whose extension list begins with "htm" and stops there. The list comes
    // from the shipped library, so the position is looked up and not fixed in the test.
    for (int i = 0; i < lexers.AnalyzerCount() && !html; ++i)
        if (lexers.Items(i)->Extentions().trimmed().startsWith(QStringLiteral("htm")))
            html = lexers.Items(i);
    ASSERT_NE(html, nullptr);
    // The test counts on filter indexes starting at 1 and on no lexer getting the index after the
    // last offered one. If null gives 41, there are 40 lexer entries; behind the two general
    // filters they take the places 2 to 41, so a lexer with index 1 stands at filters.at(2).
    const int offered = lexers.GetFilterIndex(nullptr) - 1;

    const struct {
        const char* text;
        const char* typed;
        // True leaves the dialog on the lexer's entry it opened with; false switches to the entry
        // for every file, where a name without extension is kept as typed. The field after it is
        // the name expected on disk.
        bool lexerEntry;
        const char* saved;
    } cases[] = {
        {"<?php echo 1; ?>", "strona", true, "strona.php"},
        {"<p>a</p>", "strona2", true, "strona2.htm"},
        {"<p>a</p>", "strona3.txt", true, "strona3.txt"},
        {"<p>a</p>", "strona4", false, "strona4"},
    };
    // With the lexer's entry a bare name gets an extension: strona2 becomes strona2.htm, while a
    // text starting with <?php turns strona into strona.php although the lexer is the HTML one. An
    // extension the user typed wins over both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TfOkno* okno = open();
        okno->TextSource->SetSyntaxAnalyzer(html);
        okno->Edytor->Core()->InsertText(QString::fromLatin1(c.text));
        QStringList filters{QStringLiteral("Wszystkie pliki (*)"), QStringLiteral("Tekst (*.txt)")};
        // The entries carry made-up extensions such as *.l3. A file saved as .htm therefore got
        // its extension from the lexer itself and not from the text of the selected filter.
        for (int i = 0; i < offered; ++i)
            filters << QStringLiteral("Lekser %1 (*.l%1)").arg(i);
        filters << QStringLiteral("Inne (*.a)") << QStringLiteral("Inne (*.b)");
        host->Saving()->setNameFilters(filters);
        QString proposed;
        okno->RunSaveDialog = [&](QFileDialog& dialog) {
            // Read before the selection may be changed below, so it holds the entry the program
            // proposed and not the one the user picked.
            proposed = dialog.selectedNameFilter();
            if (!c.lexerEntry)
                dialog.selectNameFilter(filters.at(0));
            return dir.filePath(QString::fromLatin1(c.typed));
        };
        EXPECT_TRUE(okno->SaveAsFile(false));
        // The dialog opened on the document's own lexer entry.
        EXPECT_EQ(proposed, filters.at(lexers.GetFilterIndex(html) + 1));
        EXPECT_EQ(okno->fFileName, dir.filePath(QString::fromLatin1(c.saved)));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.saved))));
        delete okno;
    }

    // Without a lexer of its own the dialog opens on every file, not on the projects' entry
    // after the lexers, and a name typed without extension is kept as typed.
    TfOkno* plain = open();
    plain->TextSource->SetSyntaxAnalyzer(nullptr);
    plain->Edytor->Core()->InsertText(QStringLiteral("notatka"));
    QStringList filters{QStringLiteral("Wszystkie pliki (*)"), QStringLiteral("Tekst (*.txt)")};
    for (int i = 0; i < offered; ++i)
        filters << QStringLiteral("Lekser %1 (*.l%1)").arg(i);
    // The entry right after the lexers, which the index for no lexer would point to, is now the
    // one for projects; the entry for every file is last. The two differ, so the check on the
    // proposed filter can tell them apart.
    filters << QStringLiteral("Projekty (*.tx3)") << QStringLiteral("Wszystkie pliki (*.*)");
    host->Saving()->setNameFilters(filters);
    QString proposed;
    plain->RunSaveDialog = [&](QFileDialog& dialog) {
        proposed = dialog.selectedNameFilter();
        return dir.filePath(QStringLiteral("notatka"));
    };
    EXPECT_TRUE(plain->SaveAsFile(false));
    EXPECT_EQ(proposed, filters.last());
    EXPECT_EQ(plain->fFileName, dir.filePath(QStringLiteral("notatka")));
    delete plain;
}

TEST_F(SaveDocument, ReadOnlyFileAsksAndFolderWithoutWriteIsRefused)
{
    const QString path = file(QStringLiteral("ro/tylko.txt"), "stare");
    TfOkno* okno = open(path);
    okno->Edytor->Core()->InsertText(QStringLiteral("nowe "));
    // The write permission goes after the file was opened and edited, so the save has to look at
    // the file as it is now and cannot rely on what was known at loading.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);

    // The prepared answers are used up by the questions in order. Refusing must leave three things
    // alone: the bytes on disk, the modified mark and, as checked next, the count of one single
    // question.
    app.answers = {mrNo};
    EXPECT_FALSE(okno->SaveFile());
    EXPECT_EQ(bytesOf(path), QByteArray("stare"));
    EXPECT_TRUE(okno->Modified());
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].body,
              QStringLiteral("Próbujesz nadpisać plik z atrybutem Tylko do odczytu. Na pewno chcesz kontynuować?"));
    EXPECT_EQ(app.messages[0].title, QStringLiteral("Uwaga"));

    app.answers = {mrYes};
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_EQ(bytesOf(path), QByteArray("nowe stare"));
    // Let past for this save only: the file stays as protected as the user made it.
    EXPECT_FALSE(QFileInfo(path).permissions().testFlag(QFile::WriteOwner));
    // Together with the check above: the owner's write permission is still missing and the group's
    // read permission is still there, so the new content took over the permissions of the old file
    // and not those of a newly created one.
    EXPECT_TRUE(QFileInfo(path).permissions().testFlag(QFile::ReadGroup));

    // A folder the user may not write to cannot take the new file beside the old one.
    const QString folder = QFileInfo(path).absolutePath();
    okno->Edytor->Core()->InsertText(QStringLiteral("znowu "));
    // The user agrees to overwrite the read-only file, but the folder now refuses new entries. The
    // save writes a new file beside the old one, so the agreement cannot help and the error names
    // the folder as the cause.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // errors() looks at all recorded messages, and the questions of the first two saves are still
    // among them.
    app.messages.clear();
    app.answers = {mrYes};
    EXPECT_FALSE(okno->SaveFile());
    // Permissions come back before the checks, for the same reason as in the rename test: a failed
    // check must not leave a folder that cannot be cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Nie udało się zapisać pliku <b>%1</b>: brak uprawnień do zapisu w "
                                                   "folderze <b>%2</b>. Plik na dysku pozostał bez zmian. Tekst "
                                                   "dokumentu jest nadal w edytorze.")
                                        .arg(path.toHtmlEscaped(), folder.toHtmlEscaped())});
    EXPECT_EQ(bytesOf(path), QByteArray("nowe stare"));
    EXPECT_TRUE(okno->Modified());
    delete okno;
}

TEST_F(SaveDocument, CharactersTheCodingCannotHoldAskForUtf8)
{
    const QString path = file(QStringLiteral("ansi.txt"), "Za\xbf\xf3\xb3\xe6");
    TfOkno* okno = open(path);
    // The bytes are no valid UTF-8, since BF directly after a plain letter cannot start a
    // character. The rest of the test needs the ANSI coding, hence an assertion and not an
    // expectation.
    ASSERT_EQ(okno->Lines().TextCoding, tcAnsi);
    // Three characters are inserted, but the blank fits the coding. That is why the question below
    // speaks of 2 characters.
    okno->Edytor->Core()->InsertText(QStringLiteral("日本 "));
    const DocumentState before(okno);

    app.answers = {mrNo};
    EXPECT_FALSE(okno->SaveFile());
    EXPECT_EQ(bytesOf(path), QByteArray("Za\xbf\xf3\xb3\xe6"));
    EXPECT_EQ(DocumentState(okno), before);
    EXPECT_EQ(okno->Lines().TextCoding, tcAnsi);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].body, QStringLiteral("Dokument zawiera znaki, których nie da się zapisać w wybranym "
                                                   "kodowaniu (2). Zapisać go w UTF-8?"));

    app.answers = {mrYes};
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_EQ(bytesOf(path), QStringLiteral("日本 Zażółć").toUtf8());
    // Agreeing changes the coding of the document itself, not just of this one write, so later
    // saves are UTF-8 as well. The bytes compared above carry no byte order mark.
    EXPECT_EQ(okno->Lines().TextCoding, tcUTF8);
    EXPECT_FALSE(okno->Modified());
    delete okno;
}

TEST_F(SaveDocument, RemoteDocumentIsSavedOnlyOnceUploaded)
{
    const QString local = file(QStringLiteral("tmp/ftp/strona.html"), "a");
    const QString url = QStringLiteral("ftp://serwer.example/www/strona.html");
    TfOkno* okno = open();
    // The document is read from the local copy while its address is the remote one. A save
    // therefore has two steps: write the local file, then send it.
    okno->OpenFile(local, url);
    okno->Edytor->Core()->InsertText(QStringLiteral("b"));

    // No FTP window: the local copy is written, the document stays modified, the save fails.
    EXPECT_FALSE(okno->SaveFile());
    EXPECT_EQ(bytesOf(local), QByteArray("ba"));
    EXPECT_TRUE(okno->Modified());
    EXPECT_EQ(errors(),
              (QStringList{QStringLiteral("Utracono dostęp do klienta FTP!"),
                           QStringLiteral("Nie udało się nawiązać połączenia z serwerem FTP. Dokument nie został zapisany!")}));

    FakeFtp ftp;
    // The host keeps a plain pointer to an object on this test's stack and outlives it, so the
    // pointer has to be set back to null before the test ends.
    host->Ftp = &ftp;
    app.messages.clear();
    // Until the server answers the document stays modified and takes no input; a second
    // save meanwhile writes nothing over the copy being sent.
    EXPECT_FALSE(okno->SaveFile());
    EXPECT_TRUE(okno->Modified());
    EXPECT_TRUE(okno->Uploading());
    EXPECT_FALSE(okno->Edytor->isEnabled());
    EXPECT_FALSE(okno->SaveFile());
    // Two saves but one entry: the second returned false before sending anything. The entry shows
    // the text with the edit, read from the local copy.
    EXPECT_EQ(ftp.Uploads, QStringList{url + QStringLiteral(" <- ba")});
    ftp.Answer(false);
    EXPECT_TRUE(okno->Modified());
    EXPECT_TRUE(okno->Edytor->isEnabled());
    EXPECT_EQ(errors(), QStringList{QStringLiteral("Nie udało się nawiązać połączenia z serwerem FTP. Dokument nie został zapisany!")});
    // False again, although nothing has failed: the result of a save that has to wait for the
    // server cannot be true yet. The modified mark goes when the answer arrives, in the next step.
    EXPECT_FALSE(okno->SaveFile());
    ftp.Answer(true);
    EXPECT_FALSE(okno->Modified());
    EXPECT_EQ(ftp.Uploads.size(), 2);
    // The copy is named after the address.
    const QList<BackupCopy> copies = DocumentBackups(okno->fBackupPath).List();
    ASSERT_FALSE(copies.isEmpty());
    EXPECT_TRUE(copies.first().FileName.startsWith(QStringLiteral("strona.html~")));
    host->Ftp = nullptr;
    delete okno;
}

// The server's file changed since the document was read and the user keeps it: nothing is
// sent, the document stays modified, and no failure is claimed.
TEST_F(SaveDocument, RemoteOutsideChangeKeptSendsNothing)
{
    const QString local = file(QStringLiteral("tmp/ftp/strona.html"), "a");
    TfOkno* okno = open();
    okno->OpenFile(local, QStringLiteral("ftp://serwer.example/www/strona.html"));
    okno->Edytor->Core()->InsertText(QStringLiteral("b"));
    FakeFtp ftp;
    // The refusal comes back before any file is handed over, so the save ends within the call: no
    // upload is pending, the editor accepts input, and no error is recorded.
    ftp.KeepServerCopy = true;
    host->Ftp = &ftp;
    EXPECT_FALSE(okno->SaveFile());
    EXPECT_TRUE(ftp.Uploads.isEmpty());
    EXPECT_TRUE(okno->Modified());
    EXPECT_FALSE(okno->Uploading());
    EXPECT_TRUE(okno->Edytor->isEnabled());
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    host->Ftp = nullptr;
    delete okno;
}

// A close that meets an upload, or starts one through its question, waits for the answer:
// it goes on after a success and stops after a failure, the text still there.
TEST_F(SaveDocument, CloseWaitsForTheUpload)
{
    const QString local = file(QStringLiteral("tmp/ftp/a.txt"), "a");
    FakeFtp ftp;
    host->Ftp = &ftp;
    // The failing pass has to come first. The local file is written once, before the loop, with
    // "a", and a save writes it before uploading, so the second pass opens what the first one
    // left. The text "xa" expected after a failure fits the first pass only.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // A QPointer turns null when the window is deleted, which is how the test can see whether
        // a close went through without touching a dead window.
        QPointer<TfOkno> okno = open();
        okno->OpenFile(local, QStringLiteral("ftp://jan@serwer.example/a.txt"));
        okno->Edytor->Core()->InsertText(QStringLiteral("x"));
        // Answers the question about saving that closing a modified document asks. That answer
        // starts the upload, and the close is then held back until the server replies.
        app.answers.push_back(mrYes);
        okno->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(okno);
        EXPECT_TRUE(okno->Uploading());
        // Closed again meanwhile: still waiting.
        okno->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(okno);
        ftp.Answer(ok);
        // Closing goes on through the event loop after the answer, so a few rounds are allowed.
        // The loop ends as soon as the window is gone.
        for (int i = 0; i < 5 && okno; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(okno.isNull(), ok);
        if (okno) {
            EXPECT_TRUE(okno->Modified());
            // After a failed upload the edit must still be in the editor, as the window is the
            // only place the user can save it from again.
            EXPECT_EQ(okno->Lines().Text(), QStringLiteral("xa"));
            delete okno.data();
        }
    }
    host->Ftp = nullptr;
}

TEST_F(SaveDocument, TemporaryCopyLeavesTheDocumentAlone)
{
    // The name has no extension, so the copy takes the one passed in, .htm. The PHP document
    // further down has its own, and its copy ends in .php although .htm is passed there too.
    const QString path = file(QStringLiteral("x"), "tekst");
    TfOkno* okno = open(path);
    okno->Edytor->Core()->InsertText(QStringLiteral("zmiana "));
    const DocumentState before(okno);
    const QString temp = okno->SaveAsTemp(QStringLiteral(".htm"));
    EXPECT_TRUE(temp.startsWith(Folders().tempFolder + QStringLiteral("temp"))) << temp.toStdString();
    EXPECT_TRUE(temp.endsWith(QStringLiteral(".htm")));
    // The copy has the unsaved edit while the document's file still holds "tekst", as checked
    // below.
    EXPECT_EQ(bytesOf(temp), QByteArray("zmiana tekst"));
    // Every copy has a name of its own: one still open elsewhere is never written over.
    const QString second = okno->SaveAsTemp(QStringLiteral(".htm"));
    EXPECT_NE(second, temp);
    EXPECT_EQ(bytesOf(second), QByteArray("zmiana tekst"));
    EXPECT_EQ(DocumentState(okno), before);
    EXPECT_EQ(okno->fFileName, path);
    EXPECT_EQ(bytesOf(path), QByteArray("tekst"));
    delete okno;

    // A text its ANSI coding cannot hold is copied whole, as marked UTF-8.
    okno = open(file(QStringLiteral("a.php"), "<?php \xbf"));
    ASSERT_EQ(okno->Lines().TextCoding, tcAnsi);
    okno->Edytor->Core()->InsertText(QStringLiteral("日"));
    const QString php = okno->SaveAsTemp(QStringLiteral(".htm"));
    EXPECT_TRUE(php.endsWith(QStringLiteral(".php")));
    // The mark at the front tells a reader that the copy is UTF-8. The document keeps its ANSI
    // coding: the byte BF it was loaded with shows up here as the letter ż, re-encoded in the copy
    // alone.
    EXPECT_EQ(bytesOf(php), QByteArray("\xEF\xBB\xBF") + QStringLiteral("日<?php ż").toUtf8());
    EXPECT_TRUE(okno->Modified());
    EXPECT_EQ(okno->Lines().TextCoding, tcAnsi);
    delete okno;
}

TEST_F(SaveDocument, ClearNameFileMakesTheDocumentUntitled)
{
    const QString path = file(QStringLiteral("kopia.txt"), "tekst");
    TfOkno* okno = open(path);
    // The document takes the present value of the counter and does not advance it: with a counter
    // of 4 it becomes "Bez nazwy 4" and the counter is still 4 afterwards.
    const int counter = TfOkno::UntitledCounter();
    okno->ClearNameFile();
    EXPECT_EQ(okno->fFileName, QStringLiteral("Bez nazwy %1").arg(counter));
    EXPECT_EQ(okno->fShowName, okno->fFileName);
    EXPECT_EQ(TfOkno::UntitledCounter(), counter);
    EXPECT_EQ(host->Tabs1->tabText(host->Tabs1->indexOf(okno->TabSheet())), okno->fFileName);
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("tekst"));
    // The copy's formatting goes through the main window's action, on this window's editor.
    EXPECT_TRUE(host->Log.contains(QStringLiteral("FormattingClearAll(Edytor)")));
    delete okno;
}

TEST_F(SaveDocument, SideFolderConfigKeepsForeignKeysAndWritesOverrides)
{
    const QString path = file(QStringLiteral("cfg.txt"), "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9");
    const QString side = sideFolder(path);
    // The side folder is named by the MD5 of the document's full path in UTF-8. The file has to be
    // there before the document opens. Wlasny and the section Inna are foreign to the program and
    // must survive, while RighPanel is one of its own keys and gets a new value.
    file(QStringLiteral("user/backups/") + md5(path.toUtf8()) + QStringLiteral("/config.ini"),
         "[Ustawienia]\nWlasny=7\nRighPanel=999\n[Inna]\nk=v\n");
    TfOkno* okno = open(path);
    // A setting is written for this document once its menu item carries a value. Folding gets one
    // here, so DisableFolding appears in the file; the item for line wrapping gets none, so
    // WordWrap must be missing below.
    okno->mnMechanizmFoldow->setData(1);
    okno->Edytor->SetDisableFolding(true);
    okno->SetSettings(1, 150);
    okno->panelPCTag = 1;
    ASSERT_TRUE(okno->SaveFile());

    TMemIniFile ini(side + QStringLiteral("config.ini"));
    const QString s = QStringLiteral("Ustawienia");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Wlasny"), 0), 7);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Inna"), QStringLiteral("k"), {}), QStringLiteral("v"));
    ASSERT_EQ(okno->Lines().TextCoding, tcAnsi);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("CodePage"), 0), 1250);
    // Compared with the real width of the panel, since the layout may not grant every width. The
    // 999 put in the file earlier must not simply be carried over.
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("RighPanel"), 0), okno->panelPC->width());
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Compiler"), 0), -1);
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("DisableFolding"), {}), QStringLiteral("1"));
    EXPECT_FALSE(ini.ValueExists(s, QStringLiteral("WordWrap")));
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("RightPanels"), 0), 1);
    EXPECT_TRUE(ini.ValueExists(s, QStringLiteral("RightPanelsWidth")));

    // A document that is not ANSI stores -1; a hidden panel stores -2 and no width.
    okno->SetEncoding(tcUTF8, true);
    okno->SetSettings(-2, 0);
    ASSERT_TRUE(okno->SaveFile());
    // The first object read the file before this second save, so a new one is needed to see the
    // new values.
    TMemIniFile again(side + QStringLiteral("config.ini"));
    EXPECT_EQ(again.ReadInteger(s, QStringLiteral("CodePage"), 0), -1);
    EXPECT_EQ(again.ReadInteger(s, QStringLiteral("RightPanels"), 0), -2);
    delete okno;
}

TEST_F(SaveDocument, FormattingIsKeptBesideTheTextAndFollowsItsRemoval)
{
    const QString path = file(QStringLiteral("formatted.txt"), "alpha beta gamma");
    const QString formatFile = sideFolder(path) + QStringLiteral("format.ecfrm");
    TfOkno* okno = open(path);
    // Formatting belongs to this kind of text source alone. Were the window to use another, the
    // cast would give null and the calls below would have nothing to work on.
    auto* formatted = qobject_cast<TecEmbeddedObjects*>(okno->TextSource);
    ASSERT_NE(formatted, nullptr);
    TSyntaxFormat bold;
    bold.SetFormatFlags(ffBold);
    bold.Font()->SetStyle(TFont::fsBold);
    // Offsets with the end left out: "alpha " takes 0 to 5, so 6 to 10 covers the four letters of
    // "beta".
    formatted->FormatRange(6, 10, &bold);
    ASSERT_TRUE(okno->SaveFile());
    ASSERT_TRUE(QFileInfo::exists(formatFile));
    delete okno;

    // Reopened, the text has its bold word again.
    okno = open(path);
    formatted = qobject_cast<TecEmbeddedObjects*>(okno->TextSource);
    ASSERT_EQ(formatted->RangeCount(), 1);

    // Saved without the additional data, the old file stays as it was.
    formatted->ClearFormatting();
    // The switch for additional data decides whether the format file is touched at all. Switched
    // off, a save neither writes nor removes it, even though the text has no formatting left.
    config->SetValueBool(QStringLiteral("Program"), QStringLiteral("FileSaveAdd"), false);
    okno->Edytor->Core()->InsertText(QStringLiteral("x"));
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_TRUE(QFileInfo::exists(formatFile));

    // With it, a text without formatting leaves no file that would come back over it.
    config->SetValueBool(QStringLiteral("Program"), QStringLiteral("FileSaveAdd"), true);
    // Another edit, so that the save below has something to write; it is that save, with the
    // switch on, which removes the outdated file.
    okno->Edytor->Core()->InsertText(QStringLiteral("y"));
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_FALSE(QFileInfo::exists(formatFile));
    delete okno;
}

TEST_F(SaveDocument, SideFileErrorIsReportedApartAndTheSaveStands)
{
    const QString path = file(QStringLiteral("side.txt"), "a");
    TfOkno* okno = open(path);
    // Something in the way of config.ini: a folder of that name.
    QDir().mkpath(okno->fBackupPath + QStringLiteral("config.ini/x"));
    okno->Edytor->Core()->InsertText(QStringLiteral("b"));
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_EQ(bytesOf(path), QByteArray("ba"));
    EXPECT_FALSE(okno->Modified());
    // One message, and it begins by saying that the document was saved. The failure in the side
    // folder must not read like a failed save: the result is true and the modified mark is gone.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().at(0).startsWith(QStringLiteral("Dokument został zapisany")));
    delete okno;
}

TEST_F(SaveDocument, ClosingWritesSettingsButNoCopyAndLeavesOtherSideFiles)
{
    const QString path = file(QStringLiteral("zamknij.txt"), "a");
    const QString side = sideFolder(path);
    // A file in the side folder that closing has no business with. Its bytes are compared at the
    // end to show that writing the settings does not clear out the folder.
    file(QStringLiteral("user/backups/") + md5(path.toUtf8()) + QStringLiteral("/script.pas"), "begin end.");
    const QPointer<TfOkno> okno = open(path);
    // Gives the line wrapping item a value, which is what makes WordWrap appear in config.ini. The
    // text is not modified, so closing asks no question and no answer is prepared.
    okno->mnZawijanieLinii->setData(1);
    okno->close();
    // The closed window is deleted through a posted event. Without a running event loop that event
    // has to be delivered explicitly, or the pointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(okno.isNull());
    EXPECT_TRUE(TMemIniFile(side + QStringLiteral("config.ini")).ValueExists(QStringLiteral("Ustawienia"),
                                                                             QStringLiteral("WordWrap")));
    EXPECT_EQ(bytesOf(side + QStringLiteral("script.pas")), QByteArray("begin end."));
    EXPECT_FALSE(QFileInfo::exists(side + QStringLiteral("databases.db")));
}

// ---- what a save must not damage ----

// A file whose bytes its coding cannot all read: told when it opens, asked about before a
// save replaces those bytes; a file that is only partly UTF-8 is judged as a whole and read
// in a code page that gives every byte back.
TEST_F(SaveDocument, LossyLoadIsToldAndAskedAboutBeforeItsBytesAreReplaced)
{
    QByteArray partlyUtf8;
    // The valid part alone is 2 MiB long. Judging the coding from the beginning of the file would
    // call it UTF-8.
    while (partlyUtf8.size() < 2 * 1048576)
        partlyUtf8 += QStringLiteral("zażółć gęślą jaźń\r\n").toUtf8();
    // A single byte B3 after a plain letter is not valid UTF-8, and it is enough to rule the
    // coding out for the whole file. Plain lines fill the file up to 3 MiB, so the bad byte is not
    // at the very end either.
    partlyUtf8 += "pi\xB3ka\r\n";
    while (partlyUtf8.size() < 3 * 1048576)
        partlyUtf8 += "koniec\r\n";
    const struct {
        const char* what;
        // The UTF-16 bytes are given with their length, 7, since the zero bytes would otherwise
        // end the string: two for the mark, four for "ab" and one half of a character that cannot
        // be read. In the UTF-8 case the f is written as \x66 because a plain f would be taken
        // into the escape before it.
        QByteArray bytes;
        bool lossy;
    } cases[] = {
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBFza\xBF\xF3\xB3\xE6 z\xC3\xB3\x66\r\n"), true},
        {"UTF-16 LE of odd length", QByteArray("\xFF\xFE" "a\0b\0c", 7), true},
        {"UTF-8 for 2 MiB, then not", partlyUtf8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("lossy/") + QString::fromLatin1(c.what).replace(u' ', u'_'), c.bytes);
        host->Log.clear();
        app.messages.clear();
        TfOkno* okno = open(path);
        // A coding that gives every byte back needs no notice and no question, so this branch
        // expects neither and checks that the file differs by the inserted x alone.
        if (!c.lossy) {
            EXPECT_TRUE(okno->Notice().isEmpty()) << okno->Notice().toStdString();
            okno->Edytor->Core()->InsertText(QStringLiteral("x"));
            EXPECT_TRUE(okno->SaveFile());
            EXPECT_TRUE(app.messages.empty());
            // Compared inside EXPECT_TRUE, so a failure does not print two values of 3 MiB each.
            EXPECT_TRUE(bytesOf(path) == "x" + c.bytes);
            delete okno;
            continue;
        }
        EXPECT_TRUE(okno->Notice().startsWith(QStringLiteral("Plik zawiera bajty niepoprawne w kodowaniu ")))
            << okno->Notice().toStdString();
        EXPECT_TRUE(host->Log.contains(QStringLiteral("ShowStatusMessage(") + okno->Notice() + u')'));

        app.answers = {mrNo};
        EXPECT_FALSE(okno->SaveFile());
        EXPECT_TRUE(bytesOf(path) == c.bytes);
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_TRUE(app.messages[0].body.contains(QStringLiteral("zawiera bajty niepoprawne w swoim kodowaniu")));

        // Yes writes what the editor shows; the file then holds no bytes the text lacks.
        app.answers = {mrYes};
        EXPECT_TRUE(okno->SaveFile());
        EXPECT_FALSE(bytesOf(path) == c.bytes);
        EXPECT_TRUE(okno->Notice().isEmpty());
        // After the first agreed save the file holds just what the editor shows, so there is
        // nothing left to lose and the second save must not ask again.
        app.messages.clear();
        EXPECT_TRUE(okno->SaveFile());
        EXPECT_TRUE(app.messages.empty());
        delete okno;
    }
}

// Writes the file as another program would, and gives it a modification time.
void writeAsAnotherProgram(const QString& path, const QByteArray& bytes, qint64 modifiedNs)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // The file is closed before its time is set, because data still waiting in the buffer would be
    // written on closing and change the time once more.
    f.close();
    // The first entry, the access time, is left as it is. The second splits the nanoseconds into
    // whole seconds and the rest: 3000000005 becomes 3 s and 5 ns.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(modifiedNs / 1000000000), long(modifiedNs % 1000000000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST_F(SaveDocument, OutsideChangeIsAskedAboutAndNoKeepsTheOtherProgramsBytes)
{
    const struct {
        const char* what;
        QByteArray outside;
        // With the time kept, the size has to give the change away: the file loaded with 7 bytes
        // now has 24.
        bool sameTime;
    } cases[] = {
        {"same size, new time", "INNY!!\r\n", false},
        {"same time, new size", "dopisane gdzie indziej\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("outside/") + QString::fromLatin1(c.what).replace(u' ', u'_'), "tekst\r\n");
        TfOkno* okno = open(path);
        // Read from the disk right after loading, so the time set below is relative to the file
        // the document knows.
        const FileStamp loaded = FileStamp::Of(path);
        okno->Edytor->Core()->InsertText(QStringLiteral("moje "));
        // Either the very same time or one second, 1000000000 ns, later.
        writeAsAnotherProgram(path, c.outside, c.sameTime ? loaded.ModifiedNs : loaded.ModifiedNs + 1000000000);
        app.messages.clear();

        app.answers = {mrNo};
        EXPECT_FALSE(okno->SaveFile());
        EXPECT_TRUE(bytesOf(path) == c.outside);
        ASSERT_EQ(app.messages.size(), 1u);
        EXPECT_EQ(app.messages[0].body, QStringLiteral("Plik <b>") + QFileInfo(path).fileName() +
                                            QStringLiteral("</b> został zmieniony przez inny program. Zapisać mimo to?"));
        EXPECT_TRUE(okno->Modified());

        // Closing with a save: the save is asked about too, and "Nie" keeps the window open.
        app.answers = {mrYes, mrNo};
        // Two questions in a row: Yes to saving before closing, then No to writing over the other
        // program's version. A save that was called off must also call off the close.
        EXPECT_FALSE(okno->FormCloseQuery());
        EXPECT_TRUE(bytesOf(path) == c.outside);

        // "Tak" writes the document; the other program's version goes among the backups.
        app.answers = {mrYes};
        EXPECT_TRUE(okno->SaveFile());
        EXPECT_TRUE(bytesOf(path) == "moje tekst\r\n");
        // The copies are searched by content, as their number and order do not matter here: one of
        // them has to hold the other program's bytes, or agreeing would have lost them.
        bool kept = false;
        for (const BackupCopy& copy : DocumentBackups(okno->fBackupPath).List())
            kept = kept || bytesOf(okno->fBackupPath + copy.FileName) == c.outside;
        EXPECT_TRUE(kept);

        // The document's own save is no outside change.
        app.messages.clear();
        okno->Edytor->Core()->InsertText(QStringLiteral("x"));
        EXPECT_TRUE(okno->SaveFile());
        EXPECT_TRUE(app.messages.empty());
        delete okno;
    }
}

// Only spaces and tabs are blanks a save drops, and only from the lines that were edited.
TEST_F(SaveDocument, TrimBlanksTakesOnlySpacesAndTabsFromAnEditedText)
{
    // Form feed, no-break space, ideographic space, next line and vertical tab all count as spaces
    // for QChar::isSpace, so trimming based on it would take them too. They are data here and have
    // to stay.
    const QString lines = QStringLiteral("strona 1\f\r\nnbsp\u00A0\r\nideo\u3000\r\nnel\u0085\r\npion\v\r\n");
    const QByteArray bytes = (lines + QStringLiteral("tab\t\r\nspacje  \r\nkoniec")).toUtf8();
    const QString path = file(QStringLiteral("blanks.txt"), bytes);
    TfOkno* okno = open(path);
    ASSERT_EQ(okno->Lines().TextCoding, tcUTF8);

    // Saved as loaded, and saved again after an edit that was undone: not a byte changes.
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_TRUE(bytesOf(path) == bytes);
    okno->Edytor->Core()->InsertText(QStringLiteral("x"));
    okno->Edytor->Core()->Undo();
    // Undoing the edit must bring back the unmodified state. Otherwise the line would still count
    // as edited and the save could trim it.
    ASSERT_FALSE(okno->Modified());
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_TRUE(bytesOf(path) == bytes);

    // Every line edited: the spaces and tabs at their ends go, the other blanks stay.
    TSyntMemoCore* core = okno->Edytor->Core();
    // Puts an x at column 0 of all eight lines, which marks each of them as edited without
    // touching its end. "tab\t" then comes out as "xtab" and "spacje  " as "xspacje", while "nbsp"
    // keeps its no-break space.
    for (int line = 0; line < core->LineCount(); ++line) {
        core->SetCaretPos(TCaretPos{0, line});
        core->InsertText(QStringLiteral("x"));
    }
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_EQ(QString::fromUtf8(bytesOf(path)),
              QStringLiteral("xstrona 1\f\r\nxnbsp\u00A0\r\nxideo\u3000\r\nxnel\u0085\r\nxpion\v\r\nxtab\r\nxspacje\r\nxkoniec"));
    delete okno;
}

// An automatic save asks nothing: what would need a question is skipped and told in the
// status bar, the file untouched; inside another window's loop it waits for the next tick.
TEST_F(SaveDocument, AutoSaveQuietSkipsWhatWouldAskAndNeverRunsInsideAnotherLoop)
{
    // Sets the tag that makes a save due and calls the timer's handler directly, so the test does
    // not wait for a real timer.
    const auto autoSave = [](TfOkno* okno) {
        okno->TimerAutoSaveTag = 9;
        okno->TimerAutoSaveTimer();
    };
    const struct {
        const char* what;
        QByteArray bytes;
        // Runs after the document was opened and edited, so each obstacle appears behind the back
        // of a window that already has unsaved text. The last field is the reason expected in the
        // status bar.
        std::function<void(TfOkno*, const QString&)> prepare;
        const char* reason;
    } cases[] = {
        {"read-only", "stare\r\n",
         [](TfOkno*, const QString& path) { QFile::setPermissions(path, QFile::ReadOwner); },
         "plik jest tylko do odczytu."},
        {"changed outside", "stare\r\n",
         [](TfOkno*, const QString& path) {
             writeAsAnotherProgram(path, "inne\r\n", FileStamp::Of(path).ModifiedNs + 1000000000);
         },
         "plik został zmieniony przez inny program."},
        {"lossy", "\xEF\xBB\xBFst\xFF\r\n", [](TfOkno*, const QString&) {},
         "plik zawiera bajty niepoprawne w swoim kodowaniu."},
        {"coding too small", "stare\r\n",
         [](TfOkno* okno, const QString&) {
             okno->SetEncoding(tcAnsi, false);
             okno->Edytor->Core()->InsertText(QStringLiteral("日本 "));
         },
         "wybrane kodowanie nie pomieści wszystkich znaków dokumentu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("auto/") + QString::fromLatin1(c.what).replace(u' ', u'_'), c.bytes);
        TfOkno* okno = open(path);
        okno->Edytor->Core()->InsertText(QStringLiteral("nowe "));
        c.prepare(okno, path);
        // Read after the preparation, because one of the cases rewrites the file; what must stay
        // untouched is the content from just before the automatic save.
        const QByteArray before = bytesOf(path);
        app.messages.clear();
        host->Log.clear();
        autoSave(okno);
        EXPECT_TRUE(app.messages.empty());
        EXPECT_TRUE(bytesOf(path) == before);
        EXPECT_TRUE(okno->Modified());
        const QString report = QStringLiteral("ShowStatusMessage(Nie zapisano automatycznie dokumentu ") +
                               QFileInfo(path).fileName() + QStringLiteral(": ") + QString::fromUtf8(c.reason) + u')';
        EXPECT_TRUE(host->Log.contains(report)) << host->Log.join(u'\n').toStdString();
        // Undoes the read-only case; for the other cases it changes nothing that matters.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        delete okno;
    }

    // Nothing in the way: saved. While a modal window is open, not until it closes.
    const QString path = file(QStringLiteral("auto/plain.txt"), "stare\r\n");
    TfOkno* okno = open(path);
    okno->Edytor->Core()->InsertText(QStringLiteral("nowe "));
    {
        // Shown and not executed, the dialog is the active modal window without a loop of its own,
        // so the test keeps running. It is destroyed at the end of the block, and then no modal
        // window is left.
        QDialog question;
        question.setModal(true);
        question.show();
        // Without this the check below would prove nothing: the save could have been skipped for
        // some other reason than the open dialog.
        ASSERT_EQ(QApplication::activeModalWidget(), &question);
        autoSave(okno);
        EXPECT_TRUE(bytesOf(path) == "stare\r\n");
    }
    // The tag is not set again. The tick that fell into the dialog must have left the save due, so
    // that a plain next tick carries it out.
    okno->TimerAutoSaveTimer();
    EXPECT_TRUE(bytesOf(path) == "nowe stare\r\n");
    EXPECT_FALSE(okno->Modified());
    delete okno;
}

// A file that is no text opens protected and told, and a save gives its bytes back as
// they were: nothing trimmed, nothing re-encoded.
TEST_F(SaveDocument, BinaryFileOpensProtectedAndKeepsItsBytes)
{
    // A program's bytes: a header, zero bytes, tabs and blanks before carriage returns.
    QByteArray program("\x7F" "ELF\x02\x01\x01", 7);
    // Zero bytes follow the seven of the header. Their count is passed on its own, as they could
    // not be part of an ordinary string.
    program += QByteArray(9, '\0');
    for (int i = 0; i < 4000; ++i) {
        // 7 and 256 have no common factor, so i * 7 % 256 runs through all 256 byte values before
        // repeating: 0, 7, 14 and so on. In 4000 steps each value occurs at least 15 times.
        program += char(i * 7 % 256);
        // Every fiftieth step, 80 times in all, adds tabs and blanks in front of breaks. A save
        // that trimmed them or unified the breaks would change the bytes.
        if (i % 50 == 0)
            program += "\t\r \r\t\t\n";
    }
    QList<QByteArray> files{program};
    // A real program is added where the system has one at this path; without it the made-up bytes
    // alone are tested.
    if (QFileInfo(QStringLiteral("/bin/ls")).isFile()) {
        QFile ls(QStringLiteral("/bin/ls"));
        if (ls.open(QIODevice::ReadOnly))
            files << ls.readAll();
    }
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.size());
        const QString path = file(QStringLiteral("binary/%1").arg(bytes.size()), bytes);
        TfOkno* okno = open(path);
        EXPECT_TRUE(okno->BinaryFile());
        EXPECT_TRUE(okno->Edytor->ReadOnly());
        EXPECT_TRUE(okno->Notice().contains(QStringLiteral("nie jest plikiem tekstowym")));
        // A key pressed by mistake changes nothing.
        okno->Edytor->Core()->InsertText(QStringLiteral("x"));
        EXPECT_FALSE(okno->Modified());

        // Made editable (a script may), edited, the edit undone, saved; and saved edited.
        okno->Edytor->SetReadOnly(false);
        // An edit and its undo, so the text is back where it was but has gone through the editor.
        // The save must then give the original bytes back.
        okno->Edytor->Core()->InsertText(QStringLiteral("x"));
        okno->Edytor->Core()->Undo();
        // A Yes is kept ready for a question the save may ask. It is assigned, not appended, so an
        // answer left over does not reach the next save.
        app.answers = {mrYes};
        EXPECT_TRUE(okno->SaveFile());
        EXPECT_TRUE(bytesOf(path) == bytes);
        // The caret is set to the very start, so the inserted x has to be the first byte of the
        // saved file and everything after it the original.
        okno->Edytor->Core()->SetCaretPos(TCaretPos{0, 0});
        okno->Edytor->Core()->InsertText(QStringLiteral("x"));
        app.answers = {mrYes};
        EXPECT_TRUE(okno->SaveFile());
        EXPECT_TRUE(bytesOf(path) == "x" + bytes);
        delete okno;
    }
}

// ---- backup copies ----

class Backups : public SaveDocument {
protected:
    // Records a copy the way a save does, but always with the same date and time, so copies cannot
    // be told apart by their date and their order has to come from the id. The store chooses the
    // path and calls back to have the file written; the content has 5 bytes.
    void write(DocumentBackups& store, const QString& base, int limit)
    {
        store.Record(base, limit, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), [](const QString& p) {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kopia");
        });
    }
    // Copies are named after the document with a number between tildes, as in doc.txt~3~. The
    // pattern leaves out databases.db and config.ini, which lie in the same folder.
    QStringList copyFiles(const QString& folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*~*~")}, QDir::Files, QDir::Name);
    }
    // Counts the rows in the database directly and not through List, which leaves out rows whose
    // file is gone. The default of -1 sets a failed query apart from an empty table.
    int rows(const QString& folder) const
    {
        auto db = TLumDatabase::CreateSQLite(folder + QStringLiteral("databases.db"), QString());
        return db->GetValueI(QStringLiteral("SELECT COUNT(*) FROM tx_backups"), -1);
    }
};

TEST_F(Backups, PruningKeepsTheNewestCopies)
{
    // Each case gives the limit, the number of saves and the copies left: one save over the limit
    // drops one copy, limits of 0 and -1 keep none, and a limit that is not reached drops nothing.
    const struct {
        int limit;
        int saves;
        int left;
    } cases[] = {{30, 31, 30}, {5, 7, 5}, {0, 3, 0}, {-1, 3, 0}, {100000, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const QString folder = dir.filePath(QStringLiteral("prune%1/").arg(c.limit));
        QDir().mkpath(folder);
        DocumentBackups store(folder);
        for (int i = 0; i < c.saves; ++i)
            write(store, QStringLiteral("doc.txt"), c.limit);
        const QList<BackupCopy> copies = store.List();
        EXPECT_EQ(copies.size(), c.left);
        EXPECT_EQ(copyFiles(folder).size(), c.left);
        EXPECT_EQ(rows(folder), c.left);
        if (c.left > 0) {
            EXPECT_EQ(copies.first().Id, c.saves);
            // With a limit of 5 and 7 saves the ids 3 to 7 are left: the first listed is 7 and the
            // last 7 - 5 + 1 = 3. Files, rows and list must agree on the count, or pruning would
            // leave orphans on one side.
            EXPECT_EQ(copies.last().Id, c.saves - c.left + 1);
            EXPECT_EQ(copies.first().FileName, QStringLiteral("doc.txt~%1~").arg(c.saves));
        }
    }

    // Lowering the limit removes the surplus at the next save.
    const QString folder = dir.filePath(QStringLiteral("lowered/"));
    QDir().mkpath(folder);
    DocumentBackups store(folder);
    for (int i = 0; i < 30; ++i)
        write(store, QStringLiteral("a"), 30);
    // The 31st copy comes with the lower limit, so this single call has to remove 26 copies, not
    // just one.
    write(store, QStringLiteral("a"), 5);
    EXPECT_EQ(copyFiles(folder).size(), 5);
    EXPECT_EQ(store.List().first().Id, 31);
}

TEST_F(Backups, ListingIsNewestFirstAndSkipsMissingFiles)
{
    const QString folder = dir.filePath(QStringLiteral("list/"));
    QDir().mkpath(folder);
    DocumentBackups store(folder);
    // The name has a quote, which would break an SQL statement put together as text, and a piece
    // of markup.
    for (int i = 0; i < 3; ++i)
        write(store, QStringLiteral("it's <b>"), 30);
    // Deletes the file behind the store's back; its row stays in the database.
    QFile::remove(folder + QStringLiteral("it's <b>~2~"));
    const QList<BackupCopy> copies = store.List();
    ASSERT_EQ(copies.size(), 2);
    // Same second for all three: the order comes from the id, not from the date text.
    EXPECT_EQ(copies[0].FileName, QStringLiteral("it's <b>~3~"));
    EXPECT_EQ(copies[1].FileName, QStringLiteral("it's <b>~1~"));
    EXPECT_EQ(copies[0].Data, QStringLiteral("2026-03-04 05:06:07"));
    EXPECT_EQ(copies[0].Size, 5);
    EXPECT_FALSE(copies[0].Autor.isEmpty());
    // Listing leaves out the copy without a file but does not remove its row, so reading the list
    // changes nothing in the store.
    EXPECT_EQ(rows(folder), 3);

    // A name with a quote is found and deleted exactly.
    store.Delete(QStringLiteral("it's <b>~3~"));
    // One copy is listed, yet two rows remain: that of copy 1 and that of copy 2, whose file is
    // missing. DeleteAll below has to clear both.
    EXPECT_EQ(store.List().size(), 1);
    EXPECT_EQ(rows(folder), 2);
    store.DeleteAll();
    EXPECT_EQ(rows(folder), 0);
    EXPECT_TRUE(copyFiles(folder).isEmpty());
}

TEST_F(Backups, NamesOutsideTheSideFolderAreNeverTouched)
{
    const QString folder = dir.filePath(QStringLiteral("hostile/"));
    QDir().mkpath(folder);
    // Lies one level above the store's folder, which is where the name ../victim.txt, written into
    // the database below, leads from there.
    const QString victim = file(QStringLiteral("victim.txt"), "cenne");
    DocumentBackups store(folder);
    write(store, QStringLiteral("a"), 30);
    {
        auto db = TLumDatabase::CreateSQLite(store.StoreFile(), QString());
        db->ExecSQL(QStringLiteral("INSERT INTO tx_backups (autor, data, filename) VALUES ('x', 'y', ?)"),
                    {QStringLiteral("../victim.txt")});
    }
    EXPECT_EQ(store.List().size(), 1);
    // Deleting everything and pruning with a limit of 0 are separate ways to remove files, so both
    // are tried before the victim is looked at.
    store.DeleteAll();
    write(store, QStringLiteral("a"), 0);
    EXPECT_EQ(bytesOf(victim), QByteArray("cenne"));
}

TEST_F(Backups, SizesAreShownInBytesKilobytesAndMegabytes)
{
    // The unit changes exactly at 1024 and at 1048576, so 1023 is still shown in bytes. Larger
    // units have two decimals after a comma: 1536 / 1024 gives 1,50 KB.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"}, {1023, "1023 B"}, {1024, "1,00 KB"}, {1536, "1,50 KB"}, {1048576, "1,00 MB"}};
    for (const auto& [size, text] : cases)
        EXPECT_EQ(BackupSizeText(size), QString::fromLatin1(text));
}

TEST_F(Backups, EverySaveAddsACopyListedInTheWindow)
{
    const QString path = file(QStringLiteral("kopie.txt"), "\xEF\xBB\xBFjeden\r\n");
    TfOkno* okno = open(path);
    // Made before the saves, the list follows each of them; made after (below), it reads them.
    ASSERT_EQ(okno->BackupList()->topLevelItemCount(), 0);
    for (int i = 0; i < 3; ++i) {
        okno->Edytor->Core()->InsertText(QStringLiteral("x"));
        ASSERT_TRUE(okno->SaveFile());
    }
    // Three saved texts and, from before the first save, the file as it was.
    QTreeWidget* list = okno->BackupList();
    // The copy of the original file gets number 1 and the three saves 2 to 4, so kopie.txt~4~ is
    // at the top.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Wielkość"));
    QTreeWidgetItem* newest = list->topLevelItem(0);
    EXPECT_EQ(newest->text(3), QStringLiteral("kopie.txt~4~"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(newest->text(0))
                    .hasMatch());
    // The copy holds exactly what the file got: mark, coding and breaks.
    EXPECT_EQ(bytesOf(okno->fBackupPath + newest->text(3)), bytesOf(path));
    // The mark takes 3 bytes, the three inserted x 3, "jeden" 5 and the break 2, so the column
    // shows 13 B.
    EXPECT_EQ(newest->text(1), QStringLiteral("%1 B").arg(bytesOf(path).size()));
    EXPECT_TRUE(okno->popupKopie->actions().at(1)->isEnabled());
    delete okno;

    // Opening the document again shows its copies.
    okno = open(path);
    EXPECT_EQ(okno->BackupList()->topLevelItemCount(), 4);
    delete okno;
}

TEST_F(Backups, MenuRestoresAndDeletesCopies)
{
    const QString path = file(QStringLiteral("it's <i>.txt"), "pierwsza");
    TfOkno* okno = open(path);
    // Saving without an edit already makes two copies, the file as it was and the saved text, both
    // "pierwsza". The second save adds copy 3 with "druga pierwsza".
    ASSERT_TRUE(okno->SaveFile());
    okno->Edytor->Core()->InsertText(QStringLiteral("druga "));
    ASSERT_TRUE(okno->SaveFile());
    // The file as it was before the first save, and the two saved texts.
    QTreeWidget* list = okno->BackupList();
    ASSERT_EQ(list->topLevelItemCount(), 3);

    // Nothing selected: the actions that need a copy do nothing.
    list->clearSelection();
    // The argument picks the action, as the calls in these tests show: 0 restores, 1 compares, 2
    // deletes the selected copy and 3 deletes all of them.
    okno->SystemKopie(0);
    EXPECT_TRUE(app.messages.empty());

    QTreeWidgetItem* older = list->topLevelItem(1);
    list->setCurrentItem(older);
    app.answers = {mrYes};
    okno->SystemKopie(0);
    ASSERT_EQ(app.messages.size(), 1u);
    // The question is shown as rich text, so the <i> in the file name has to arrive escaped;
    // otherwise it would vanish from the message and switch the font.
    EXPECT_EQ(app.messages[0].body, QStringLiteral("Na pewno chcesz przywrócić kopię <b>it's &lt;i&gt;.txt~2~</b> z dnia <b>") +
                                        older->text(0) + QStringLiteral("</b>?"));
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("pierwsza"));
    EXPECT_TRUE(okno->Modified());
    // Restoring replaces the text in the editor and marks it as modified. The file on disk keeps
    // the newer text until the user saves.
    EXPECT_EQ(bytesOf(path), QByteArray("druga pierwsza"));

    list->setCurrentItem(list->topLevelItem(0));
    app.answers = {mrNo};
    okno->SystemKopie(2);
    EXPECT_EQ(list->topLevelItemCount(), 3);
    list->setCurrentItem(list->topLevelItem(0));
    app.answers = {mrYes};
    okno->SystemKopie(2);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Copy 3 was deleted, so copy 2 moves to the top of the list.
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("it's <i>.txt~2~"));

    app.answers = {mrYes};
    okno->SystemKopie(3);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(copyFiles(okno->fBackupPath).isEmpty());
    EXPECT_EQ(app.messages.back().body, QStringLiteral("Na pewno chcesz usunąć wszystkie kopie?"));
    delete okno;
}

// "Pokaż okno ze zmianami" hands the document's file and the selected copy to the main
// window's comparison; a copy deleted behind the list's back is reported, not compared.
TEST_F(Backups, CompareItemHandsFileAndCopyToTheComparison)
{
    const QString path = file(QStringLiteral("porownaj.txt"), "jeden");
    TfOkno* okno = open(path);
    ASSERT_TRUE(okno->SaveFile());
    QTreeWidget* list = okno->BackupList();
    ASSERT_GE(list->topLevelItemCount(), 1);
    QTreeWidgetItem* copy = list->topLevelItem(0);
    list->setCurrentItem(copy);
    host->Log.clear();
    okno->popupKopie->actions().at(1)->trigger();
    // The order matters: the document's file comes first and the copy, with its full path in the
    // side folder, second.
    EXPECT_EQ(host->Log, QStringList{QStringLiteral("PorownajPliki(%1,%2)").arg(path, okno->fBackupPath + copy->text(3))});

    host->Log.clear();
    // Removed directly from the disk, so the list still shows the copy and it is still selected.
    // The action has to look for the file before it starts a comparison.
    ASSERT_TRUE(QFile::remove(okno->fBackupPath + copy->text(3)));
    okno->SystemKopie(1);
    EXPECT_EQ(host->Log, QStringList{QStringLiteral("ShowStatusMessage(Kopia %1 już nie istnieje.)").arg(copy->text(3))});
    delete okno;
}

// The first save after a load keeps the file as it was on disk, byte for byte, so a save
// that changed it can always be undone from "Kopie"; later saves add only their own text.
TEST_F(Backups, FirstBackupAfterALoadHoldsTheFileAsItWas)
{
    const QByteArray original("wiersz \t\r\nstrona\f\r\n\xEF\xBB\xBF", 20);
    const QString path = file(QStringLiteral("pierwsza.txt"), original);
    TfOkno* okno = open(path);
    okno->Edytor->Core()->InsertText(QStringLiteral("x"));
    ASSERT_TRUE(okno->SaveFile());
    // Makes sure the save really changed the file. With equal bytes the checks below could not
    // tell the copy of the original from the copy of the saved text.
    ASSERT_FALSE(bytesOf(path) == original);
    QList<BackupCopy> copies = DocumentBackups(okno->fBackupPath).List();
    ASSERT_EQ(copies.size(), 2);
    // The list starts with the newest copy, so the last one is the oldest: the file as it lay on
    // the disk before the save.
    EXPECT_TRUE(bytesOf(okno->fBackupPath + copies.last().FileName) == original);
    EXPECT_TRUE(bytesOf(okno->fBackupPath + copies.first().FileName) == bytesOf(path));

    okno->Edytor->Core()->InsertText(QStringLiteral("y"));
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_EQ(DocumentBackups(okno->fBackupPath).List().size(), 3);

    // Loaded again: its next first save keeps the file as it is then.
    const QByteArray onDisk = bytesOf(path);
    // Loading into the same window again must start over: the window may not remember that it has
    // already kept an original.
    okno->OpenFile(path);
    okno->Edytor->Core()->InsertText(QStringLiteral("z"));
    ASSERT_TRUE(okno->SaveFile());
    copies = DocumentBackups(okno->fBackupPath).List();
    // Three copies from before, then two from this save: the file as it was at the reload and the
    // new text. The new text is at 0 and the kept file therefore at 1.
    ASSERT_EQ(copies.size(), 5);
    EXPECT_TRUE(bytesOf(okno->fBackupPath + copies.at(1).FileName) == onDisk);
    delete okno;
}

TEST_F(Backups, BigFilesAndSwitchedOffBackupsGetNoCopies)
{
    const QString path = file(QStringLiteral("duzy.txt"), "a");
    TfOkno* okno = open(path);
    // The mode is switched on by hand, so the test needs no file large enough to trigger it.
    okno->trybBigFile = true;
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_FALSE(QFileInfo::exists(okno->fBackupPath + QStringLiteral("databases.db")));
    okno->trybBigFile = false;
    config->SetValueBool(QStringLiteral("Program"), QStringLiteral("FileSaveBackup"), false);
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_FALSE(QFileInfo::exists(okno->fBackupPath + QStringLiteral("databases.db")));
    // The settings are written all the same. The side folder therefore exists, and the missing
    // store is due to the switch and not to a missing folder.
    EXPECT_TRUE(QFileInfo::exists(okno->fBackupPath + QStringLiteral("config.ini")));
    delete okno;
}

TEST_F(Backups, CorruptStoreIsReportedAndTheSaveStands)
{
    const QString path = file(QStringLiteral("zepsuty.txt"), "a");
    TfOkno* okno = open(path);
    // Bytes that SQLite does not accept as a database, since its files start with a fixed header
    // text.
    const QByteArray garbage(4096, '\x5a');
    // Put in place after the document was opened, so it is the save that first meets the damaged
    // store.
    file(QStringLiteral("user/backups/") + md5(path.toUtf8()) + QStringLiteral("/databases.db"), garbage);
    okno->Edytor->Core()->InsertText(QStringLiteral("b"));
    EXPECT_TRUE(okno->SaveFile());
    EXPECT_EQ(bytesOf(path), QByteArray("ba"));
    EXPECT_EQ(errors().size(), 1);
    // Both the list and the folder stay empty: a copy that could not be entered in the store must
    // not be left behind as a file either.
    EXPECT_EQ(okno->BackupList()->topLevelItemCount(), 0);
    EXPECT_TRUE(copyFiles(okno->fBackupPath).isEmpty());
    // The store is not replaced behind the user's back.
    EXPECT_EQ(bytesOf(okno->fBackupPath + QStringLiteral("databases.db")), garbage);
    delete okno;
}

}  // namespace
