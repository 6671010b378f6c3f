// "Właściwości pliku" over a document window handed out by the recording host: the summary
// rows for files on disk and for a document without one, the grids' limits, the button of
// the desktop's properties dialog, and a window with no document at all.

#include "document/Okno.h"
#include "document/testing/FakeDocumentHost.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/Unprivileged.h"
#include "storage/LumInlineUtils.h"
#include "workspace/FileMd5.h"
#include "workspace/TfWlasciwosci.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A cell that was never given an item reads as an empty string, so the tests can treat unset and
// blank cells alike.
QString Cell(QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The properties window takes no arguments and finds its document through workspace.active. The
// document window is built on the fake hosts and deleted in the destructor's body, while those
// members still exist.
struct DocumentStatisticsWindow : ::testing::Test {
    FakeAppServices app;
    FakeWorkspaceHost workspace;
    FakeDocumentHost documents;
    QTemporaryDir dir;
    TfOkno* okno = nullptr;

    DocumentStatisticsWindow()
    {
        okno = new TfOkno(documents, &documents.Window, false, TfOkno::TypOsadzony);
        workspace.active = okno;
    }
    ~DocumentStatisticsWindow() override { delete okno; }

    // The file is closed when f goes out of scope, so all its bytes are on disk before the path is
    // used.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Sets the name and the text in memory only; the file on disk is not touched, so the two may
    // differ. The tests call it before building TfWlasciwosci, whose cells they read straight
    // after construction.
    void show(const QString& fileName, const QString& text)
    {
        okno->fFileName = fileName;
        okno->Edytor->Core()->SetText(text);
    }
};

TEST_F(DocumentStatisticsWindow, SummaryOfAFileOnDisk)
{
    const QString path = write("kot.txt", "Ala ma kota, a kot ma Al\xC4\x99.\n");
    show(path, QStringLiteral("Ala ma kota, a kot ma Alę.\n"));
    TfWlasciwosci window;
    QTableWidget* grid = window.Lista1;
    ASSERT_EQ(grid->rowCount(), 10);
    // Rows 4 and 7 are blank and separate the text's figures, the file's size and digest, and the
    // dates.
    const QString labels[10] = {u"Ilość znaków"_qs, u"Ilość słów"_qs,   u"Ilość wierszy"_qs, u"Maks. dług. wiersza"_qs,
                                {},                 u"Rozmiar pliku"_qs, u"MD5"_qs,          {},
                                u"Data utworzenia"_qs, u"Data modyfikacji"_qs};
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(Cell(grid, row, 0), labels[row]) << row;
    // 26 characters and the final line break. That break also opens a second, empty line, while
    // the longest line stays at 26 without it.
    EXPECT_EQ(Cell(grid, 0, 1), u"27"_qs);
    EXPECT_EQ(Cell(grid, 1, 1), u"7"_qs);
    EXPECT_EQ(Cell(grid, 2, 1), u"2"_qs);
    EXPECT_EQ(Cell(grid, 3, 1), u"26"_qs);
    EXPECT_EQ(Cell(grid, 4, 1), QString());
    EXPECT_EQ(Cell(grid, 5, 1), u"28 B"_qs) << "the file's bytes, ę taking two";
    EXPECT_EQ(Cell(grid, 6, 1), *FileMd5(path));
    EXPECT_EQ(Cell(grid, 7, 1), QString());
    const QRegularExpression stamp(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d|\\?\\?\\?)$"));
    EXPECT_TRUE(stamp.match(Cell(grid, 8, 1)).hasMatch()) << Cell(grid, 8, 1).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(Cell(grid, 9, 1))
                    .hasMatch())
        << Cell(grid, 9, 1).toStdString();

    // The full path, the bare name and the folder with its closing slash.
    EXPECT_EQ(window.ePN->text(), path);
    EXPECT_EQ(window.eN->text(), u"kot.txt"_qs);
    EXPECT_EQ(window.eK->text(), dir.path() + u'/');
    EXPECT_EQ(window.PageControl->currentWidget(), window.tsOgolne);

    EXPECT_EQ(Cell(window.Lista3, 0, 0), u" ma"_qs);
    EXPECT_EQ(Cell(window.Lista3, 0, 2), u"  28.57 %"_qs);
    // Character rows go by code, so the line feed (10) comes before the space (32).
    EXPECT_EQ(Cell(window.Lista2, 0, 0), u" ASCII:10"_qs);
    EXPECT_EQ(window.Lista2->horizontalHeaderItem(0)->text(), u"Znak"_qs);
    EXPECT_EQ(window.Lista3->horizontalHeaderItem(2)->text(), u"Częstotliwość"_qs);

    // Clicking a disabled button does nothing, so the test stops here instead of failing on an
    // empty list below.
    ASSERT_TRUE(window.btnWlasciwosci->isEnabled());
    window.btnWlasciwosci->click();
    EXPECT_EQ(workspace.fileProperties, QStringList{path});
}

// The size is what the file holds, not the number of characters in memory.
TEST_F(DocumentStatisticsWindow, SizeRowMeasuresTheFile)
{
    // The 19 characters of the Polish line, 9 of them two bytes long in UTF-8, take 19 + 9 = 28
    // bytes there. In UTF-16 they take 2 + 19 * 2 = 40, the first two being the byte order mark.
    QByteArray utf16("\xFF\xFE");
    const QString polish = QStringLiteral("Zażółć gęślą jaźń\r\n");
    utf16.append(reinterpret_cast<const char*>(polish.utf16()), polish.size() * 2);
    QByteArray bigCrLf;
    // 600 lines of 4 bytes are 2400 bytes, and 2400 / 1024 gives the 2,34 KB expected.
    for (int i = 0; i < 600; ++i)
        bigCrLf += "ab\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
        QString size;
    } cases[] = {
        {"utf8.txt", polish.toUtf8(), u"28 B"_qs},
        {"utf16.txt", utf16, u"40 B"_qs},
        {"crlf.txt", bigCrLf, u"2,34 KB"_qs},
    };
    for (const auto& c : cases) {
        const QString path = write(c.name, c.bytes);
        // The memory always holds the same 18 characters, whatever the file, so no expected size
        // can come from the text.
        show(path, QString(polish).remove(u'\r'));
        TfWlasciwosci window;
        EXPECT_EQ(Cell(window.Lista1, 5, 1), c.size) << c.name;
        EXPECT_EQ(Cell(window.Lista1, 5, 1), FormatFileSize(QFileInfo(path).size()));
    }
}

TEST_F(DocumentStatisticsWindow, DocumentWithoutAFile)
{
    show(QStringLiteral("Nowy 3"), QStringLiteral("żółw"));
    TfWlasciwosci window;
    // Here the size is the number of characters: "żółw" would be 7 bytes in UTF-8.
    EXPECT_EQ(Cell(window.Lista1, 5, 1), u"4 B"_qs) << "the text is all there is to measure";
    EXPECT_EQ(Cell(window.Lista1, 6, 1), u"???"_qs);
    EXPECT_EQ(Cell(window.Lista1, 8, 1), u"???"_qs);
    EXPECT_EQ(Cell(window.Lista1, 9, 1), u"???"_qs);
    EXPECT_FALSE(window.btnWlasciwosci->isEnabled());
    EXPECT_EQ(window.eN->text(), u"Nowy 3"_qs);
    EXPECT_EQ(window.eK->text(), QString());
    EXPECT_EQ(Cell(window.Lista3, 0, 0), u" żółw"_qs);
}

TEST_F(DocumentStatisticsWindow, EmptyDocumentAndNoFileManager)
{
    const QString path = write("pusty.txt", {});
    show(path, {});
    // Set before the window is built, since the button's state is checked right after
    // construction.
    workspace.fileManager = false;
    TfWlasciwosci window;
    EXPECT_EQ(Cell(window.Lista1, 0, 1), u"0"_qs);
    EXPECT_EQ(Cell(window.Lista1, 1, 1), u"0"_qs);
    EXPECT_EQ(Cell(window.Lista1, 5, 1), u"0 B"_qs);
    EXPECT_EQ(Cell(window.Lista1, 6, 1), u"d41d8cd98f00b204e9800998ecf8427e"_qs);
    // The grids keep their rows when there is nothing to list, so the first cell is checked and
    // not the row count.
    EXPECT_EQ(Cell(window.Lista2, 0, 0), QString());
    EXPECT_EQ(Cell(window.Lista3, 0, 0), QString());
    EXPECT_FALSE(window.btnWlasciwosci->isEnabled()) << "no file manager to show the dialog";
}

// A file that cannot be read has its size and dates but no digest.
TEST_F(DocumentStatisticsWindow, UnreadableFileShowsNoDigest)
{
    // Permission bits do not keep a privileged user from reading, and the digest would then
    // appear.
    TALDRIX_UNPRIVILEGED_ONLY();
    const QString path = write("tajny.txt", "sekret");
    show(path, QStringLiteral("sekret"));
    // Size and dates come from the file's metadata, which can be had without opening it; only the
    // digest needs its contents.
    QFile::setPermissions(path, QFileDevice::Permissions());
    TfWlasciwosci window;
    EXPECT_EQ(Cell(window.Lista1, 5, 1), u"6 B"_qs);
    EXPECT_EQ(Cell(window.Lista1, 6, 1), u"???"_qs);
    EXPECT_NE(Cell(window.Lista1, 9, 1), u"???"_qs);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(DocumentStatisticsWindow, GridsShowTheFirst256Rows)
{
    QString text;
    // 300 distinct words: the last 44 have no row.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("w") + QString(i / 26 + 1, QChar(u'a' + i % 26)) + u' ';
    // The letter i % 26 repeated i / 26 + 1 times makes each word different: 0 gives "wa", 26
    // gives "waa". Digits could not be used, as they separate words.
    show({}, text);
    TfWlasciwosci window;
    ASSERT_EQ(window.Lista3->rowCount(), TfWlasciwosci::GridRows);
    // The character grid has the same fixed number of rows, though this text has only 27 different
    // characters.
    ASSERT_EQ(window.Lista2->rowCount(), TfWlasciwosci::GridRows);
    // The summary counts all the words, including those without a row.
    EXPECT_EQ(Cell(window.Lista1, 1, 1), u"300"_qs);
    for (int row = 0; row < TfWlasciwosci::GridRows; ++row)
        ASSERT_FALSE(Cell(window.Lista3, row, 0).isEmpty()) << row;
}

// A plain TEST without the fixture, whose constructor would make a document window active.
TEST(DocumentStatisticsNoDocument, GridsStayEmpty)
{
    FakeAppServices app;
    FakeWorkspaceHost workspace;
    TfWlasciwosci window;
    for (QTableWidget* grid : {window.Lista1, window.Lista2, window.Lista3})
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                ASSERT_EQ(Cell(grid, row, column), QString()) << grid->objectName().toStdString();
    EXPECT_TRUE(window.ePN->text().isEmpty());
    EXPECT_FALSE(window.btnWlasciwosci->isEnabled());
    // click() on a disabled button emits nothing, so no request may reach the host.
    window.btnWlasciwosci->click();
    EXPECT_TRUE(workspace.fileProperties.isEmpty());
}

}  // namespace
