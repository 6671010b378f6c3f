// Opening a file in a document window: codings, line breaks and marks as read, the names and
// the side folder, big files, the settings kept beside the document, reads that fail, and
// the coding, format and lexer setters the main window's menus call.

#include "document/Okno.h"
#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "document/testing/FakeDocumentHost.h"
#include "document/testing/TestTextView.h"
#include "document/tests/DocumentFileRig.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppFolders.h"
#include "platform/BackgroundWork.h"
#include "platform/Exception.h"
#include "platform/Font.h"
#include "platform/IniFile.h"
#include "platform/Stream.h"
#include "platform/testing/FailingStream.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QStringEncoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

class OpenDocument : public DocumentFileRig {
protected:
    TfOkno* open() { return newWindow(); }
};

TEST_F(OpenDocument, ReadsEveryCodingBreakFormatAndMark)
{
    const QString text = QStringLiteral("Zażółć gęślą\nJaźń");
    const QByteArray ansi("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9\nJa\x9f\xf1");
    auto utf16 = [&](QStringConverter::Encoding e, const QString& t) {
        QStringEncoder enc(e, QStringConverter::Flag::WriteBom);
        return QByteArray(enc.encode(t));
    };
    const struct {
        const char* name;
        TTextCoding coding;
        bool skipSignature;
    } codings[] = {
        {"ansi", tcAnsi, true},      {"utf16le", tcUnicode, false}, {"utf16be", tcSwapUnicode, false},
        {"utf8", tcUTF8, true},      {"utf8bom", tcUTF8, false},
    };
    const struct {
        const char* brk;
        TTextFormat format;
    } formats[] = {{"\r\n", tfCR_NL}, {"\r", tfCR}, {"\n", tfNL}};

    for (const auto& c : codings)
        for (const auto& f : formats) {
            const QString name = QString::fromLatin1(c.name);
            SCOPED_TRACE((name + QString::number(int(f.format))).toStdString());
            const QString breaks = QString::fromLatin1(f.brk);
            const QString withBreaks = QString(text).replace(u'\n', breaks);
            QByteArray bytes;
            if (name == QStringLiteral("ansi"))
                bytes = QByteArray(ansi).replace("\n", f.brk);
            else if (name == QStringLiteral("utf16le"))
                bytes = utf16(QStringConverter::Utf16LE, withBreaks);
            else if (name == QStringLiteral("utf16be"))
                bytes = utf16(QStringConverter::Utf16BE, withBreaks);
            else
                bytes = (name == QStringLiteral("utf8bom") ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                        withBreaks.toUtf8();
            const QString path = file(name + QString::number(int(f.format)) + QStringLiteral(".txt"), bytes);

            TfOkno* okno = open();
            okno->OpenFile(path);
            const TSyntMemoStrings& lines = okno->Lines();
            EXPECT_EQ(lines.TextCoding, c.coding);
            EXPECT_EQ(lines.SkipSignature, c.skipSignature);
            EXPECT_EQ(lines.TextFormat, f.format);
            EXPECT_EQ(okno->Edytor->Text(), withBreaks);
            if (c.coding == tcAnsi) {
                EXPECT_EQ(lines.CodePage, 1250);
            }
            EXPECT_FALSE(okno->Modified());
            EXPECT_EQ(okno->fFileName, path);
            EXPECT_EQ(okno->fShowName, path);
            EXPECT_EQ(okno->SCaption, QFileInfo(path).fileName());
            EXPECT_EQ(okno->DataModyfikacji, QFileInfo(path).lastModified());
            EXPECT_EQ(okno->KonsolaFolder, QFileInfo(path).absolutePath());
            delete okno;
        }
}

TEST_F(OpenDocument, SideFolderIsTheDigestOfTheExactShownName)
{
    const QString path = file(QStringLiteral("docs/Notatka.txt"), "a");
    const QString otherCase = file(QStringLiteral("docs/notatka.txt"), "a");
    TfOkno* okno = open();
    okno->OpenFile(path);
    const QString expected = backups() + md5(path.toUtf8()) + u'/';
    EXPECT_EQ(okno->fBackupPath, expected);
    const QFileInfo folder(expected);
    ASSERT_TRUE(folder.isDir());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(folder.permissions() & others, QFile::Permissions());
    EXPECT_EQ(QFileInfo(backups()).permissions() & others, QFile::Permissions());
    EXPECT_TRUE(folder.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Names are compared as written: the same file under another letter case is another document.
    TfOkno* second = open();
    second->OpenFile(otherCase);
    EXPECT_NE(second->fBackupPath, okno->fBackupPath);
    EXPECT_TRUE(QFileInfo(second->fBackupPath).isDir());

    // A name the old single-byte hashing could not hold keeps a folder of its own.
    const QString greek = file(QStringLiteral("docs/λόγος.txt"), "a");
    const QString cyrillic = file(QStringLiteral("docs/слово.txt"), "a");
    TfOkno* g = open();
    g->OpenFile(greek);
    TfOkno* c = open();
    c->OpenFile(cyrillic);
    EXPECT_EQ(g->fBackupPath, backups() + md5(greek.toUtf8()) + u'/');
    EXPECT_NE(g->fBackupPath, c->fBackupPath);
}

TEST_F(OpenDocument, SideFolderRootAndTemporaryCopies)
{
    const QString root = dir.filePath(QStringLiteral("elsewhere/deep/root"));
    config->SetValue(QStringLiteral("Program"), QStringLiteral("FileSaveBackupFolder"), root);
    const QString local = file(QStringLiteral("a.txt"), "a");
    const QString copy = file(QStringLiteral("tmp/0~index.php"), "a");
    // Shares the temporary folder's name as its start, but lies outside it.
    const QString beside = file(QStringLiteral("tmpx/b.txt"), "a");
    const QString ftp = QStringLiteral("ftp://jan:tajne@example.org/www/index.php");
    const QString ftpOtherPassword = QStringLiteral("ftp://jan:inne@example.org/www/index.php");

    const struct {
        QString file;
        QString shown;
        QString folder;  // empty: none
    } cases[] = {
        {local, QString(), md5(local.toUtf8())},
        {copy, QString(), QString()},
        {copy, ftp, md5("ftp://jan@example.org/www/index.php")},
        {copy, ftpOtherPassword, md5("ftp://jan@example.org/www/index.php")},
        {beside, QString(), md5(beside.toUtf8())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.file + c.shown).toStdString());
        TfOkno* okno = open();
        okno->OpenFile(c.file, c.shown);
        if (c.folder.isEmpty()) {
            EXPECT_EQ(okno->fBackupPath, QStringLiteral("@"));
        } else {
            EXPECT_EQ(okno->fBackupPath, root + u'/' + c.folder + u'/');
            EXPECT_TRUE(QFileInfo(okno->fBackupPath).isDir());
        }
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(okno->SCaption, QStringLiteral("FTP:index.php"));
            // The address shown on the tab never carries the password.
            EXPECT_FALSE(host->Tabs1->tabToolTip(host->Tabs1->indexOf(okno->fPage)).contains(QStringLiteral("tajne")));
        }
        delete okno;
    }
}

TEST_F(OpenDocument, FileInTheWayOfTheSideFolderIsReported)
{
    const QString path = file(QStringLiteral("a.txt"), "a");
    const QString occupied = backups() + md5(path.toUtf8());
    file(QStringLiteral("user/backups/") + md5(path.toUtf8()), "not a folder");
    TfOkno* okno = open();
    okno->OpenFile(path);
    EXPECT_EQ(okno->fBackupPath, occupied + u'/');
    EXPECT_TRUE(QFileInfo(occupied).isFile());
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(app.messages[0].body.contains(occupied));
    // The text is open all the same.
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("a"));
}

TEST_F(OpenDocument, NamesAreKeptAsWritten)
{
    const QString name = QStringLiteral("a\\b\nc.txt");
    const QString path = file(name, "x");
    TfOkno* okno = open();
    okno->OpenFile(path);
    EXPECT_EQ(okno->SCaption, name);
    EXPECT_EQ(host->Tabs1->tabText(host->Tabs1->indexOf(okno->fPage)), name);
    EXPECT_EQ(okno->fBackupPath, backups() + md5(path.toUtf8()) + u'/');
}

TEST_F(OpenDocument, BigFilesOpenWithoutLexer)
{
    for (const qint64 size : {TfOkno::kBigFileSize, TfOkno::kBigFileSize + 1}) {
        SCOPED_TRACE(size);
        // Made here, never kept: lines of 1 KiB, so that only the size is big, not a line.
        const QString path = dir.filePath(QStringLiteral("big%1.ini").arg(size));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QByteArray line = QByteArray(1023, 'a') + '\n';
            QByteArray block;
            for (int i = 0; i < 1024; ++i)
                block += line;
            for (qint64 written = 0; written < size; written += block.size())
                f.write(block.left(int(std::min<qint64>(block.size(), size - written))));
            ASSERT_EQ(f.size(), size);
        }
        TfOkno* okno = open();
        okno->OpenFile(path);
        const bool big = size > TfOkno::kBigFileSize;
        EXPECT_EQ(okno->trybBigFile, big);
        EXPECT_EQ(okno->TextSource->SyntaxAnalyzer() == nullptr, big);
        EXPECT_EQ(okno->fSyntax, big ? QString() : QStringLiteral("ini"));
        EXPECT_EQ(okno->Edytor->Core()->TextLength(), size);
        delete okno;
        QFile::remove(path);
    }
}

// Minified scripts, JSON dumps and SQL exports come as one line of tens of megabytes: the
// window opens such a file with its lexer, paints it, and takes the caret to the line's end
// (a hang shows as the test's time-out).
TEST_F(OpenDocument, LongLineOpensPaintsAndTakesTheCaretToItsEnd)
{
    constexpr int kLength = 50'000'000;
    const QString path = dir.filePath(QStringLiteral("long.min.js"));
    {
        // Made here, never kept; no line break at the end.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray piece("function a(b,c){return b+c}var d={e:1,f:\"g\",h:[1,2,3]};if(d.e<2){d.f+='x'}");
        QByteArray block;
        while (block.size() < 1 << 20)
            block += piece;
        for (qint64 written = 0; written < kLength; written += block.size())
            f.write(block.left(int(std::min<qint64>(block.size(), kLength - written))));
        ASSERT_EQ(f.size(), kLength);
    }
    host->Window.show();
    TfOkno* okno = open();
    okno->OpenFile(path);
    okno->Edytor->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(okno->fSyntax, QStringLiteral("javascript"));
    EXPECT_EQ(okno->Lines().Count(), 1);
    EXPECT_EQ(okno->Edytor->Core()->TextLength(), kLength);

    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(okno->Edytor, &end);
    okno->Edytor->repaint();
    EXPECT_EQ(okno->CaretPos(), (TCaretPos{kLength, 0}));
    // The view followed the caret to the end of the line.
    const int caretX = okno->Edytor->Core()->CaretToMouse(kLength, 0).x();
    EXPECT_GT(caretX, 0);
    EXPECT_LT(caretX, okno->Edytor->viewport()->width());
    delete okno;
    QFile::remove(path);
}

// Every pair of braces in a minified script is a block of one line: the editing keys on
// such a line, and the painting after the analysis found its blocks, stay in step with the
// line's length (a hang shows as the test's time-out).
TEST_F(OpenDocument, LongLineTakesEditingKeysAndPaintsAfterTheAnalysis)
{
    constexpr int kLength = 2'500'000;
    const QString path = dir.filePath(QStringLiteral("edit.min.js"));
    const QByteArray piece("function a(b,c){return b+c}var d={e:1,f:\"g\",h:[1,2,3]};if(d.e<2){d.f+='x'}");
    QByteArray text;
    while (text.size() < kLength)
        text += piece;
    text.truncate(kLength);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    host->Window.show();
    TfOkno* okno = open();
    okno->OpenFile(path);
    okno->Edytor->repaint();
    QCoreApplication::processEvents();
    TSyntMemoCore* core = okno->Edytor->Core();
    // The analysis runs in slices from the event loop and finishes on a thread: the events
    // run until the editor hears that its results are in, then the window paints with them.
    int finished = 0;
    core->OnFinishAnalysis = [&](TSyntMemoCore*) { ++finished; };
    const auto settle = [&](int before) {
        for (int i = 0; i < 100'000 && finished == before; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        EXPECT_GT(finished, before);
        okno->Edytor->repaint();
        QCoreApplication::processEvents();
    };
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& typed = {}) {
        const int before = finished;
        QKeyEvent event(QEvent::KeyPress, key, modifiers, typed);
        QCoreApplication::sendEvent(okno->Edytor, &event);
        // Painted at once with what the analysis of the text before the key found.
        okno->Edytor->repaint();
        settle(before);
    };
    settle(0);
    ASSERT_TRUE(core->SyntObj());
    ASSERT_TRUE(core->SyntObj()->IsFinished());
    QList<TBlockStaple*> blocks;
    core->SyntObj()->GetStaples(0, blocks);
    ASSERT_GT(blocks.size(), kLength / 100);
    const QString line = QString::fromLatin1(text);

    press(Qt::Key_Return);
    EXPECT_EQ(okno->Lines().Count(), 2);
    EXPECT_EQ(okno->Lines().Get(0), QString());
    EXPECT_EQ(okno->Lines().LineLength(1), kLength);
    EXPECT_EQ(okno->CaretPos(), (TCaretPos{0, 1}));

    core->SetCaretPos(TCaretPos{kLength / 2, 1});
    press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(okno->Lines().Get(1), QString(line).insert(kLength / 2, u'x'));
    EXPECT_EQ(okno->CaretPos(), (TCaretPos{kLength / 2 + 1, 1}));

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(okno->Lines().Get(1), line);
    EXPECT_EQ(okno->CaretPos(), (TCaretPos{kLength / 2, 1}));
    delete okno;
    QFile::remove(path);
}

// Lets the reads of a file through only when the test says so. A read on the user-interface
// thread cannot wait for the test, which runs there: it goes on at once and is noted.
struct ReadGate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> readOnLoopThread{false};

    void Pass()
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            readOnLoopThread = true;
            return;
        }
        std::unique_lock<std::mutex> hold(lock);
        opened.wait(hold, [this] { return open; });
    }
    void Open()
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            open = true;
        }
        opened.notify_all();
    }
};

class GatedStream : public TMemoryStream {
public:
    GatedStream(QByteArray Bytes, ReadGate& Gate) : TMemoryStream(std::move(Bytes)), FGate(Gate) {}
    qint64 Read(char* Buffer, qint64 Count) override
    {
        FGate.Pass();
        return TMemoryStream::Read(Buffer, Count);
    }
    using TStream::Read;

private:
    ReadGate& FGate;
};

// A file of megabytes is read and decoded beside the event loop: while its reads are held
// the loop runs (the window paints, timers fire), the document keeps its text and takes no
// key; the text comes over whole with the coding its check found and its line breaks. A
// close of the window while it reads gives the read up, loses nothing of the document, and
// is made once the open has given up.
TEST_F(OpenDocument, LargeFileIsReadBesideTheEventLoop)
{
    const QString first = file(QStringLiteral("first.php"), "<?php echo 1;");
    const QString big = file(QStringLiteral("big.txt"), "placeholder");
    QByteArray bytes;
    const QByteArray line("var \xC5\xBC" "aba = 1;\r\n");
    while (bytes.size() < 5 << 20)
        bytes += line;
    const qsizetype lineCount = bytes.size() / line.size();

    for (const bool closeWhileReading : {false, true}) {
        SCOPED_TRACE(closeWhileReading);
        host->Window.show();
        TfOkno* okno = open();
        okno->OpenFile(first);
        ReadGate gate;
        okno->OpenStream = [&](const QString&) { return std::unique_ptr<TStream>(std::make_unique<GatedStream>(bytes, gate)); };

        bool opening = false;
        bool loopRan = false;
        QTimer::singleShot(0, okno, [&] {
            loopRan = opening;
            EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("<?php echo 1;"));
            QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(okno->Edytor, &key);
            EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("<?php echo 1;"));
            if (closeWhileReading)
                host->Window.close();
            EXPECT_TRUE(host->Window.isVisible());
            gate.Open();
        });
        opening = true;
        if (closeWhileReading) {
            EXPECT_THROW(okno->OpenFile(big), ECancelledError);
        } else {
            okno->OpenFile(big);
        }
        opening = false;
        gate.Open();  // reads that went on without waiting leave nothing held
        EXPECT_FALSE(gate.readOnLoopThread);
        EXPECT_TRUE(loopRan);

        if (closeWhileReading) {
            EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("<?php echo 1;"));
            EXPECT_EQ(okno->fFileName, first);
            EXPECT_EQ(okno->fSyntax, QStringLiteral("php"));
            EXPECT_TRUE(host->Window.isVisible());
            QCoreApplication::processEvents();
            EXPECT_FALSE(host->Window.isVisible());
        } else {
            const TSyntMemoStrings& lines = okno->Lines();
            EXPECT_EQ(okno->fFileName, big);
            EXPECT_EQ(okno->Edytor->Core()->TextLength(), QString::fromUtf8(bytes).size());
            EXPECT_EQ(lines.Count(), lineCount + 1);
            EXPECT_EQ(lines.Get(0), QStringLiteral("var żaba = 1;"));
            EXPECT_EQ(lines.TextCoding, tcUTF8);
            EXPECT_TRUE(lines.SkipSignature);
            EXPECT_EQ(lines.TextFormat, tfCR_NL);
            EXPECT_FALSE(okno->Modified());
            EXPECT_EQ(okno->CaretPos(), (TCaretPos{0, 0}));
        }
        delete okno;
    }
}

TEST_F(OpenDocument, FailedReadLeavesTheDocumentAsItWas)
{
    const QString first = file(QStringLiteral("first.php"), "<?php echo 1;");
    const QString second = file(QStringLiteral("second.ini"), "[a]\nb=1\n");
    const QString folder = dir.filePath(QStringLiteral("folder.txt"));
    QDir().mkpath(folder);

    enum Fault { ReadBreaks, FileVanishes, Folder };
    for (const Fault fault : {ReadBreaks, FileVanishes, Folder}) {
        SCOPED_TRACE(int(fault));
        TfOkno* okno = open();
        okno->OpenFile(first);
        TSyntMemoStrings& lines = *okno->TextSource->Lines();
        lines.AddUndo(toInsert, QStringLiteral("x"), QString(), 0, false);
        lines.SetModified(true);
        okno->Edytor->Core()->SetCaretPos(TCaretPos{3, 0});
        const QString backupPath = okno->fBackupPath;

        QString target = second;
        if (fault == ReadBreaks) {
            okno->OpenStream = [](const QString& name) {
                QFile f(name);
                f.open(QIODevice::ReadOnly);
                auto stream = std::make_unique<TFailingStream>(f.readAll());
                stream->FailReadAt = 4;
                return std::unique_ptr<TStream>(std::move(stream));
            };
        } else if (fault == FileVanishes) {
            // Gone between the check that it exists and the read.
            okno->OpenStream = [](const QString& name) {
                QFile::remove(name);
                return std::unique_ptr<TStream>(std::make_unique<TFileStream>(name, TFileStream::fmOpenRead));
            };
        } else {
            target = folder;
        }
        EXPECT_THROW(okno->OpenFile(target), Exception);

        EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("<?php echo 1;"));
        EXPECT_EQ(okno->fFileName, first);
        EXPECT_EQ(okno->fShowName, first);
        EXPECT_EQ(okno->fBackupPath, backupPath);
        EXPECT_EQ(okno->fSyntax, QStringLiteral("php"));
        EXPECT_FALSE(okno->trybBigFile);
        EXPECT_EQ(lines.TextCoding, tcUTF8);
        EXPECT_TRUE(okno->Modified());
        EXPECT_EQ(lines.UndoList().size(), 1);
        EXPECT_EQ(okno->CaretPos().X, 3);
        delete okno;
        if (fault == FileVanishes)
            file(QStringLiteral("second.ini"), "[a]\nb=1\n");
    }
}

TEST_F(OpenDocument, EmptyMissingAndTemplateFiles)
{
    TfOkno* okno = open();
    const QString untitled = okno->fFileName;
    okno->OpenFile(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(okno->fFileName, untitled);
    EXPECT_FALSE(okno->ReloadFile(dir.filePath(QStringLiteral("missing.txt"))));

    const QString empty = file(QStringLiteral("empty.txt"), QByteArray());
    okno->OpenFile(empty);
    EXPECT_EQ(okno->fFileName, empty);
    EXPECT_EQ(okno->Edytor->Text(), QString());

    // A template gives its text and its lexer, never its name or side data.
    TfOkno* fromTemplate = open();
    const QString untitledName = fromTemplate->fFileName;
    const QString backupPath = fromTemplate->fBackupPath;
    fromTemplate->OpenFile(file(QStringLiteral("template.php"), "<?php"), QString(), true);
    EXPECT_EQ(fromTemplate->Edytor->Text(), QStringLiteral("<?php"));
    EXPECT_EQ(fromTemplate->fSyntax, QStringLiteral("php"));
    EXPECT_EQ(fromTemplate->fFileName, untitledName);
    EXPECT_EQ(fromTemplate->fBackupPath, backupPath);
}

// A document's line numbers take the room their widest number needs: 870177 shows whole.
TEST_F(OpenDocument, GutterWideNumbersFitTheirBandInALongFile)
{
    TfOkno* okno = open();
    okno->OpenFile(file(QStringLiteral("dlugi.txt"), QByteArray("x\n").repeated(870200)));
    TSyntMemoCore* core = okno->Edytor->Core();
    ASSERT_EQ(core->LineCount(), 870201);
    TLineNumbers* numbers = core->LineNumbers();
    const TGutter* gutter = core->Gutter();
    ASSERT_GE(numbers->Band(), 0);
    ASSERT_LT(numbers->Band(), gutter->Bands()->Count());
    const auto [left, right] = gutter->GetBandBound(numbers->Band());
    const double needed = QFontMetricsF(numbers->Font()->ToQFont()).horizontalAdvance(QStringLiteral("870177"));
    EXPECT_GE(right - left - numbers->Margin(), int(std::ceil(needed)));
    EXPECT_LE(right, gutter->Width());
    // The fold buttons keep their own room right of the numbers.
    EXPECT_GE(gutter->ExpBtnRect(0, 17).left(), right);
}

TEST_F(OpenDocument, SideSettingsApplyTheDocumentsOverrides)
{
    const struct {
        const char* ini;
        bool showToolPanel;
        bool foldingItemTagged;
        bool foldingChecked;
        bool caretTagged;
        bool panelShown;
    } cases[] = {
        {"[Ustawienia]\nDisableFolding=1\n", false, true, false, false, false},
        {"[Ustawienia]\nCurrentLineEnabled=1\n", false, false, false, false, false},
        {"[Ustawienia]\nsoKeepCaretInText=0\nRightPanels=1\nRightPanelsWidth=180\n", false, false, false, true, true},
        {"[Ustawienia]\nRightPanels=-2\n", true, false, false, false, false},
        {"[Ustawienia]\nRightPanels=-1\n", true, false, false, false, true},
        {"[Ustawienia]\nRightPanels=99\n", false, false, false, false, true},
        {"\x01\xff garbage [[[ = =\n", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        config->SetValueBool(QStringLiteral("Program"), QStringLiteral("ShowToolPanel"), c.showToolPanel);
        const QString path = file(QStringLiteral("doc.txt"), "x");
        QDir().mkpath(backups() + md5(path.toUtf8()));
        file(QStringLiteral("user/backups/") + md5(path.toUtf8()) + QStringLiteral("/config.ini"), c.ini);

        TfOkno* okno = open();
        okno->OpenFile(path);
        EXPECT_EQ(okno->mnMechanizmFoldow->data().toInt() == 1, c.foldingItemTagged);
        if (c.foldingItemTagged) {
            EXPECT_EQ(okno->mnMechanizmFoldow->isChecked(), c.foldingChecked);
            EXPECT_TRUE(okno->Edytor->Core()->DisableFolding());
        }
        EXPECT_EQ(okno->mnPodswietlanieLinii->data().toInt() == 1,
                  QByteArray(c.ini).contains("CurrentLineEnabled"));
        // Without its own key the free caret follows the program's setting.
        EXPECT_EQ(okno->mnLuznyKursor->data().toInt() == 1, c.caretTagged);
        EXPECT_EQ(okno->SidePanelVisible(), c.panelShown);
        delete okno;
    }
}

TEST_F(OpenDocument, CodePageByCaptionReloadsWithThatPage)
{
    const QString path = file(QStringLiteral("pl.txt"), "\xb3\xf3" "d\x9f");
    TfOkno* okno = open();
    okno->OpenFile(path);
    ASSERT_EQ(okno->Edytor->Text(), QStringLiteral("łódź"));
    ASSERT_EQ(okno->Lines().CodePage, 1250);

    // Found by the code-page menu's caption in any letter case; the reload keeps the chosen page.
    app.answers = {mrYes};
    host->Log.clear();
    okno->SetCodePage(0, QStringLiteral("EUROPA zachodnia (windows)"));
    EXPECT_EQ(okno->Lines().CodePage, 1252);
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("³ódŸ"));
    EXPECT_FALSE(okno->Modified());
    EXPECT_EQ(host->Calls(QStringLiteral("SetLockChangeCodePage")),
              (QStringList{QStringLiteral("SetLockChangeCodePage(true)"), QStringLiteral("SetLockChangeCodePage(false)")}));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].title, QStringLiteral("Uwaga!"));
    EXPECT_EQ(app.messages[0].flags, int(MB_YESNO));

    okno->SetCodePage(0, QStringLiteral("europa środkowa (windows)"));
    EXPECT_EQ(okno->Lines().CodePage, 1250);
    // Answered no: the text stays, and the new page waits for the save.
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("³ódŸ"));
    EXPECT_TRUE(okno->Modified());

    // A reload that fails clears the lock and reports.
    app.answers = {mrYes};
    okno->OpenStream = [](const QString&) {
        auto stream = std::make_unique<TFailingStream>(QByteArray("abc"));
        stream->FailReadAt = 0;
        return std::unique_ptr<TStream>(std::move(stream));
    };
    EXPECT_THROW(okno->SetCodePage(1252), Exception);
    EXPECT_FALSE(host->LockCodePage);
    EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("³ódŸ"));
}

TEST_F(OpenDocument, CodingSettersMarkTheDocument)
{
    TfOkno* okno = open();
    okno->OpenFile(file(QStringLiteral("a.txt"), "a\nb"));
    ASSERT_EQ(okno->Lines().TextFormat, tfNL);

    okno->SetFormat(tfNL);
    EXPECT_FALSE(okno->Modified());
    okno->SetFormat(tfCR);
    EXPECT_TRUE(okno->Modified());
    EXPECT_EQ(okno->NewLine(), QStringLiteral("\r"));

    const struct {
        int nr;
        TTextCoding coding;
        bool skip;
    } codings[] = {{1, tcUnicode, false}, {2, tcSwapUnicode, false}, {3, tcUTF8, true},
                   {4, tcUTF8, false},    {0, tcAnsi, true},         {9, tcAnsi, true}};
    for (const auto& c : codings) {
        SCOPED_TRACE(c.nr);
        okno->TextSource->Lines()->SetModified(false);
        okno->SetEncodingByNumber(c.nr);
        EXPECT_EQ(okno->Lines().TextCoding, c.coding);
        EXPECT_EQ(okno->Lines().SkipSignature, c.skip);
        // Even the coding the document already has asks for a save.
        EXPECT_TRUE(okno->Modified());
        EXPECT_EQ(okno->Edytor->Text(), QStringLiteral("a\nb"));
    }

    okno->TextSource->Lines()->SetModified(false);
    okno->SetCharset(okno->Lines().CharSet);
    EXPECT_FALSE(okno->Modified());
    okno->SetCharset(238);
    EXPECT_EQ(okno->Lines().CharSet, 238);
    EXPECT_TRUE(okno->Modified());
}

TEST_F(OpenDocument, LexerByFileNameByNameAndAtPosition)
{
    TfOkno* okno = open();
    okno->OpenFile(file(QStringLiteral("page.html"),
                        "<html><script>var a = 1;</script><p>x</p></html>"));
    EXPECT_EQ(okno->fSyntax, QStringLiteral("html"));
    EXPECT_EQ(okno->fOrgSyntax, QStringLiteral("web::html documents"));
    EXPECT_TRUE(okno->PCD->tabBar()->isVisibleTo(okno));
    okno->TextSource->SyntObj()->CompleteAnalysis();
    EXPECT_EQ(okno->GetSyntaxName(16), QStringLiteral("javascript"));
    EXPECT_EQ(okno->GetSyntaxName(2), QStringLiteral("html"));

    // By the name after "::", as written; a name nothing matches keeps the library's choice.
    okno->SetSyntax(QStringLiteral("PHP"));
    EXPECT_EQ(okno->fSyntax, QStringLiteral("php"));
    okno->SetSyntax(QStringLiteral("php"));
    EXPECT_EQ(okno->fSyntax, QStringLiteral("php"));
    okno->SetSyntax(QStringLiteral("Web::Style sheets"));
    EXPECT_EQ(okno->fSyntax, QStringLiteral("css"));
    okno->SetSyntax(QString());
    EXPECT_EQ(okno->fSyntax, QStringLiteral("css"));

    okno->SetSyntax(QStringLiteral("@notes.unknownext"));
    EXPECT_EQ(okno->TextSource->SyntaxAnalyzer(), nullptr);
    EXPECT_EQ(okno->fSyntax, QString());
    EXPECT_FALSE(okno->PCD->tabBar()->isVisibleTo(okno));
}

}  // namespace
