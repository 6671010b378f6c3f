// The file comparison window with its sides filled from files and the clipboard, its
// comparison's slices driven one by one: the aligned rows, their numbers and colours as the
// editors show them, the walk between differences, the rules that re-run the comparison,
// loads that interrupt a running comparison, and files that cannot be compared.

#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTabList.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSupport.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FakeClipboard.h"
#include "platform/testing/Unprivileged.h"
#include "workspace/TfPorownywarka.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class FileComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.detectEncoding = [this](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
            DetectEncoding(charsets, false, sender, stream, coding);
        };
        window = std::make_unique<TfPorownywarka>();
        // The start timer is run by the tests themselves.
        window->Timer->stop();
        window->SliceMilliseconds = 0;
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Every slice until the comparison is complete; the number of slices it took.
    int finish()
    {
        int slices = 0;
        while (window->Comparing()) {
            window->CompareSlice();
            ++slices;
        }
        return slices;
    }

    void compare(const QByteArray& left, const QByteArray& right)
    {
        window->Plik1AfterDialog(file(QStringLiteral("lewy.txt"), left));
        window->Plik2AfterDialog(file(QStringLiteral("prawy.txt"), right));
        finish();
    }

    // An editor's lines as the user reads them: "number|text|colour", the colour being the
    // name of the line's style ("" without one).
    static QStringList shown(TSyntaxMemo* edit)
    {
        QStringList rows;
        TSyntMemoCore* core = edit->Core();
        for (int i = 0; i < core->Lines()->Count(); ++i) {
            TSyntaxFormat* style = nullptr;
            core->OnGetLineStyle(core, i, style);
            rows << QStringLiteral("%1|%2|%3")
                        .arg(core->GetLineNumberStr(i), core->Lines()->Get(i), style ? style->DisplayName() : QString());
        }
        return rows;
    }

    QTemporaryDir dir;
    FakeAppServices app;
    FakeWorkspaceHost host;
    FakeClipboard clipboard;
    TCharsetList charsets;
    std::unique_ptr<TfPorownywarka> window;
};

TEST_F(FileComparison, RowsNumbersAndColoursOfTheComparedTexts)
{
    const struct {
        const char* left;
        const char* right;
        QStringList leftRows, rightRows;
        const char* status;
    } cases[] = {
        // One line changed in place: a modified row, no filler.
        {"a\nb\nc\n", "a\nx\nc\n", {"1|a|", "2|b|Zmodyfikowano", "3|c|"}, {"1|a|", "2|x|Zmodyfikowano", "3|c|"},
         "Dodanych linii 0, Zmodyfikowanych 1, Usuniętych 0"},
        // A line added at the end: the left side gets an empty, unnumbered filler in the
        // colour of the added row.
        {"a\nb", "a\nb\nc", {"1|a|", "2|b|", "||Dodano"}, {"1|a|", "2|b|", "3|c|Dodano"},
         "Dodanych linii 1, Zmodyfikowanych 0, Usuniętych 0"},
        // A line deleted in the middle, one more added than replaced at the end; Polish letters
        // count as different letters.
        {"ala\nżółw\nkot\npies", "ala\nkot\npieś\nmysz",
         {"1|ala|", "2|żółw|Usunięto", "3|kot|", "4|pies|Zmodyfikowano", "||Dodano"},
         {"1|ala|", "||Usunięto", "2|kot|", "3|pieś|Zmodyfikowano", "4|mysz|Dodano"},
         "Dodanych linii 1, Zmodyfikowanych 1, Usuniętych 1"},
        // Blanks and letter case do not count while both boxes are ticked; a final line break
        // makes no row of its own.
        {"Jeden Dwa\n\tTrzy\n", "jedendwa\nTRZY", {"1|Jeden Dwa|", "2|\tTrzy|"}, {"1|jedendwa|", "2|TRZY|"},
         "Dodanych linii 0, Zmodyfikowanych 0, Usuniętych 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        compare(c.left, c.right);
        EXPECT_EQ(window->Diff().Count(), c.leftRows.size());
        EXPECT_EQ(shown(window->CodeEdit1), c.leftRows);
        EXPECT_EQ(shown(window->CodeEdit2), c.rightRows);
        EXPECT_EQ(window->StatusText(), QString::fromUtf8(c.status));
    }
}

TEST_F(FileComparison, UntickingARuleComparesAgainAtOnce)
{
    compare("Jeden Dwa\nTrzy\n", "jedendwa\nTrzy\n");
    EXPECT_EQ(window->Diff().DiffStats().Modified, 0);

    window->mnuIgnoreCase->click();
    EXPECT_TRUE(window->Comparing());
    finish();
    EXPECT_EQ(window->Diff().DiffStats().Modified, 1);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Dodanych linii 0, Zmodyfikowanych 1, Usuniętych 0"));

    // Case counts again; blanks too once the second box goes.
    window->mnuIgnoreCase->click();
    finish();
    EXPECT_EQ(window->Diff().DiffStats().Modified, 0);
    window->mnuIgnoreBlanks->click();
    finish();
    EXPECT_EQ(window->Diff().DiffStats().Modified, 1);
}

TEST_F(FileComparison, NextAndPreviousDifferenceWrapAround)
{
    compare("a\nx\nc\nd\ny\nf\n", "a\nb\nc\nd\nz\nf\n");
    TSyntMemoCore* left = window->CodeEdit1->Core();
    const auto caretLine = [left] { return left->CaretPos().Y; };
    EXPECT_EQ(caretLine(), 0);
    window->btnDalej->click();
    EXPECT_EQ(caretLine(), 1);
    window->btnDalej->click();
    EXPECT_EQ(caretLine(), 4);
    // From the last difference on to the first.
    window->btnDalej->click();
    EXPECT_EQ(caretLine(), 1);
    window->btnWstecz->click();
    EXPECT_EQ(caretLine(), 4);
    left->SetCaretPos(TCaretPos{3, 5});
    window->btnWstecz->click();
    EXPECT_EQ(left->CaretPos(), (TCaretPos{0, 4}));

    // Without differences the caret stays on its line.
    compare("a\nb\nc\n", "a\nb\nc\n");
    left->SetCaretPos(TCaretPos{0, 2});
    window->btnDalej->click();
    EXPECT_EQ(caretLine(), 2);
    window->btnWstecz->click();
    EXPECT_EQ(caretLine(), 2);
}

TEST_F(FileComparison, ScrollingOneSideScrollsTheOther)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "linia " + QByteArray::number(i) + '\n';
    compare(text, "nowa\n" + text);
    window->show();
    window->CodeEdit1->Core()->SetTopLine(120);
    EXPECT_EQ(window->CodeEdit2->Core()->TopLine(), 120);
    window->CodeEdit2->Core()->SetTopLine(40);
    EXPECT_EQ(window->CodeEdit1->Core()->TopLine(), 40);
}

// A load while a comparison runs ends it: its slices stop, and only the comparison of the
// texts now loaded is shown. Closing the window ends a running comparison the same way.
TEST_F(FileComparison, ALoadDuringASlowComparisonReplacesIt)
{
    QByteArray left, right, other;
    for (int i = 0; i < 2000; ++i) {
        left += "wiersz " + QByteArray::number(i) + '\n';
        right += "wiersz " + QByteArray::number(i % 7 ? i : -i) + '\n';
        other += "wiersz " + QByteArray::number(i) + '\n';
    }
    other += "koniec\n";
    window->SliceBudget = 64;
    window->Plik1AfterDialog(file(QStringLiteral("lewy.txt"), left));
    window->Plik2AfterDialog(file(QStringLiteral("prawy.txt"), right));
    window->CompareSlice();
    window->CompareSlice();
    ASSERT_TRUE(window->Comparing());
    EXPECT_EQ(WaitCursorNesting(), 1);
    EXPECT_EQ(window->StatusText(), QString());

    window->Plik2AfterDialog(file(QStringLiteral("inny.txt"), other));
    ASSERT_TRUE(window->Comparing());
    EXPECT_EQ(WaitCursorNesting(), 1);
    EXPECT_GT(finish(), 1);
    EXPECT_EQ(WaitCursorNesting(), 0);
    EXPECT_EQ(window->StatusText(), QStringLiteral("Dodanych linii 1, Zmodyfikowanych 0, Usuniętych 0"));
    EXPECT_EQ(window->CodeEdit2->Core()->Lines()->Get(2000), QStringLiteral("koniec"));

    // A slice that comes after its comparison was replaced changes nothing.
    window->btnAnalizaClick();
    window->CompareSlice();
    window->mnuIgnoreCase->click();
    window->CompareSlice();
    finish();
    EXPECT_EQ(window->Diff().DiffStats().Added, 1);

    window->btnAnalizaClick();
    window->CompareSlice();
    ASSERT_TRUE(window->Comparing());
    window->reject();
    EXPECT_FALSE(window->Comparing());
    EXPECT_FALSE(window->TimerAnaliza->isActive());
    EXPECT_EQ(WaitCursorNesting(), 0);
}

// A side that cannot be loaded keeps its text, and the status bar says why: never counts
// that would read as "no differences".
TEST_F(FileComparison, FilesThatCannotBeComparedAreReported)
{
    const QString left = file(QStringLiteral("lewy.txt"), "a\nb\n");
    QByteArray binary("\x7F" "ELF\x02\x01\x01", 7);
    binary += QByteArray(64, '\0');
    const struct {
        QString name;
        const char* reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("brak.txt")), "plik nie istnieje"},
        {dir.path(), "to jest folder, nie plik"},
        {file(QStringLiteral("program"), binary), "nie jest plikiem tekstowym"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        window = std::make_unique<TfPorownywarka>();
        window->Timer->stop();
        window->Plik1->setText(left);
        window->Plik2->setText(c.name);
        window->TimerTimer();
        finish();
        EXPECT_TRUE(window->StatusText().contains(QString::fromUtf8(c.reason))) << window->StatusText().toStdString();
        EXPECT_TRUE(window->StatusText().contains(c.name));
        EXPECT_TRUE(window->Lines2().isEmpty());
        EXPECT_EQ(window->Diff().Count(), 0);

        // After a comparison, a file that fails leaves both sides and their result alone.
        window->Plik2AfterDialog(file(QStringLiteral("prawy.txt"), "a\nc\n"));
        finish();
        window->Plik2AfterDialog(c.name);
        EXPECT_FALSE(window->Comparing());
        EXPECT_EQ(window->Lines2(), (QStringList{"a", "c"}));
        EXPECT_EQ(window->Diff().DiffStats().Modified, 1);
        EXPECT_TRUE(window->StatusText().contains(QString::fromUtf8(c.reason)));
    }
}

TEST_F(FileComparison, UnreadableFileIsReported)
{
    TALDRIX_UNPRIVILEGED_ONLY();
    const QString locked = file(QStringLiteral("zamkniety.txt"), "tajne\n");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    window->Plik1AfterDialog(locked);
    EXPECT_TRUE(window->StatusText().contains(QStringLiteral("brak uprawnień do odczytu pliku")));
    EXPECT_TRUE(window->Lines1().isEmpty());
}

TEST_F(FileComparison, ClipboardAndActiveDocumentFillTheSideOfTheirButton)
{
    window->Plik1AfterDialog(file(QStringLiteral("lewy.txt"), "a\nb\n"));

    // Nothing to load leaves the side as it was and says so.
    clipboard.Clear();
    QAction* fromClipboard = window->PopupMenu2->actions().at(2);
    ASSERT_EQ(fromClipboard->data().toInt(), 1);
    fromClipboard->trigger();
    EXPECT_EQ(window->StatusText(), QStringLiteral("Schowek nie zawiera tekstu."));
    EXPECT_TRUE(window->Lines2().isEmpty());
    window->btnZaladujDoPanelu2->click();
    EXPECT_EQ(window->StatusText(), QStringLiteral("Nie ma aktywnego dokumentu."));
    EXPECT_TRUE(window->Lines2().isEmpty());

    clipboard.Put({{QStringLiteral("text/plain"), QByteArray("a\r\nb\r\nc")}});
    fromClipboard->trigger();
    EXPECT_EQ(window->sLabel2->text(), QStringLiteral("Zawartość schowka:"));
    EXPECT_EQ(window->Lines2(), (QStringList{"a", "b", "c"}));
    finish();
    EXPECT_EQ(window->StatusText(), QStringLiteral("Dodanych linii 1, Zmodyfikowanych 0, Usuniętych 0"));
    // The first menu's item loads the first side.
    window->PopupMenu1->actions().at(2)->trigger();
    EXPECT_EQ(window->Lines1(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(window->sLabel1->text(), QStringLiteral("Zawartość schowka:"));
    EXPECT_EQ(window->sLabel2->text(), QStringLiteral("Zawartość schowka:"));
}

TEST_F(FileComparison, WindowAndEditorsAsTheyOpen)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Narzędzie do porównywania plików"));
    EXPECT_EQ(window->lNaglowek->text(), QStringLiteral("Porównywanie plików tekstowych"));
    EXPECT_EQ(window->btnZaladujDoPanelu1->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_TRUE(window->mnuIgnoreCase->isChecked());
    EXPECT_TRUE(window->mnuIgnoreBlanks->isChecked());
    QStringList items;
    for (QAction* a : window->PopupMenu1->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Załaduj aktywny dokument", "-", "Załaduj zawartość schowka", "-"}));
    for (TSyntaxMemo* edit : {window->CodeEdit1, window->CodeEdit2}) {
        EXPECT_TRUE(edit->ReadOnly());
        EXPECT_TRUE(edit->TextSource()->ReadOnly());
        EXPECT_EQ(edit->UndoLimit(), 0);
        EXPECT_EQ(edit->Font()->Name(), QStringLiteral("Courier New"));
        EXPECT_EQ(edit->TabList()->AsString(), QStringLiteral("4"));
    }
    // No result yet: the editors number their lines themselves.
    window->Plik1AfterDialog(file(QStringLiteral("lewy.txt"), "a\nb\n"));
    EXPECT_EQ(shown(window->CodeEdit1), (QStringList{"1|a|", "2|b|", "3||"}));
    EXPECT_EQ(window->sLabel1->text(), dir.filePath(QStringLiteral("lewy.txt")));
    // A file name is shown as it is, an "&" in it included.
    window->Plik2AfterDialog(file(QStringLiteral("a&b.txt"), "a\n"));
    EXPECT_EQ(window->sLabel2->text(), dir.filePath(QStringLiteral("a&&b.txt")));
}

}  // namespace
