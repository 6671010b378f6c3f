// The page "Wyniki": rows from the compiler's output lines, the panel raised to be seen, a
// double click that opens a row's file at its line, a long output, and "Zapisz jako".

#include "app/tests/CompileRig.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QTableView>
#include <QTabWidget>

namespace {

using ResultsGrid = CompileRig;

TEST_F(ResultsGrid, MatchingLinesFillRowsAndRaiseALowPanel)
{
    // The bottom side folded away: the first result brings the panel back.
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    QApplication::processEvents();
    window->PCWyniki->setCurrentIndex(1);
    window->ResetWynikKompilatora();
    EXPECT_EQ(Grid().rowCount(), 1);  // one empty row waits for the first result
    EXPECT_EQ(window->mWynik->columnWidth(1), 50);
    window->AnaliseCompiler = QStringLiteral("%file%:%line%: %desc%|@błąd %desc%");
    window->AnaliseCompilerLine(QStringLiteral("zwykły tekst"));
    EXPECT_EQ(Grid().Tag(), 0);
    EXPECT_EQ(window->PCWyniki->currentIndex(), 1);
    window->AnaliseCompilerLine(QStringLiteral("/src/a.c:3: zły typ"));
    window->AnaliseCompilerLine(QStringLiteral("BŁĄD składni"));
    EXPECT_EQ(Rows(), (QList<QStringList>{{QStringLiteral("/src/a.c"), QStringLiteral("3"), QStringLiteral("zły typ")},
                                          {QString(), QString(), QStringLiteral("BŁĄD składni")}}));
    EXPECT_EQ(Grid().rowCount(), 2);
    EXPECT_EQ(window->PCWyniki->currentWidget(), window->pgWyniki);
    QApplication::processEvents();
    EXPECT_FALSE(window->PanelSides().IsFolded(Qt::BottomDockWidgetArea));
    EXPECT_GE(window->panelWynikow->height(), 40);
}

TEST_F(ResultsGrid, ADoubleClickOpensTheFileAtTheLine)
{
    QByteArray text;
    for (int i = 1; i <= 40; ++i)
        text += "linia " + QByteArray::number(i) + '\n';
    const QString file = Write(QStringLiteral("długi.txt"), text);
    struct Case {
        QString line;
        int helpContext;
        bool opens;
        int caretLine;
    };
    const Case cases[] = {
        {QStringLiteral("12"), 0, false, 0},  // rows of another kind name no file
        {QStringLiteral("12,5"), 1, true, 11},
        {QStringLiteral(" 30 "), 1, true, 29},
        {QStringLiteral("abc"), 1, true, 0},  // opened, the caret left where it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        if (TfOkno* okno = window->GetActiveEditor())
            okno->Edytor->Core()->SetCaretPos(TCaretPos{0, 0});
        Grid().Reset({QStringLiteral("Plik"), QStringLiteral("Linia"), QStringLiteral("Komunikat")}, c.helpContext);
        Grid().AddResult({u' ' + file + u' ', c.line, QStringLiteral("x")});
        window->mWynik->selectRow(0);
        window->mWynikDblClick();
        TfOkno* okno = window->GetActiveEditor();
        ASSERT_EQ(okno != nullptr, c.opens);
        if (!okno)
            continue;
        EXPECT_EQ(okno->FileName(), file);
        EXPECT_EQ(okno->Edytor->Core()->CaretPos().Y, c.caretLine);
        if (c.caretLine > 0)
            EXPECT_EQ(okno->Edytor->Core()->TopLine(), c.caretLine + 1 - 4);
    }
}

TEST_F(ResultsGrid, AHundredThousandLinesAllArrive)
{
    const QString scripts = Folders().dataFolder + QStringLiteral("skrypty");
    QDir().mkpath(scripts);
    Write(QStringLiteral("build.sh"), "seq 1 100000 | sed 's|.*|x.c:&: komunikat &|'\n", scripts);
    ASSERT_TRUE(Open(Write(QStringLiteral("main.c"), "int main(void) { return 0; }\n"), QStringLiteral("skrypt")));
    Choose("Kompiluj");
    ASSERT_EQ(Grid().Tag(), 100000);
    EXPECT_EQ(Grid().Text(99999, 1), QStringLiteral("100000"));
    EXPECT_EQ(Grid().Text(99999, 2), QStringLiteral("komunikat 100000"));
}

TEST_F(ResultsGrid, SaveAsFromThePopupMenu)
{
    Grid().Reset({QStringLiteral("Plik"), QStringLiteral("Linia"), QStringLiteral("Komunikat")}, 1);
    Grid().AddResult({QStringLiteral("a.c"), QStringLiteral("1"), QStringLiteral("<zły> & \"typ\"")});
    auto* saveAs = window->popupWyniki->findChild<QMenu*>(QStringLiteral("opcWynikiZapiszJako"));
    ASSERT_TRUE(saveAs);
    EXPECT_EQ(saveAs->title(), QStringLiteral("Zapisz jako"));

    QString answer;
    QStringList suffixes;
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            suffixes << files->defaultSuffix();
            if (answer.isEmpty())
                return int(QDialog::Rejected);
            files->selectFile(answer);
            return int(QDialog::Accepted);
        }
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        asked.push_back({QString(), box ? box->text() : QString()});
        return int(QDialog::Accepted);
    });
    const QStringList captions{QStringLiteral("Zapisz jako CSV"), QStringLiteral("Zapisz jako HTML"),
                               QStringLiteral("Zapisz jako XLS"), QStringLiteral("Zapisz jako DOC")};
    ASSERT_EQ(saveAs->actions().size(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(saveAs->actions()[i]->text(), captions[i]);
        saveAs->actions()[i]->trigger();  // cancelled: nothing written, nothing said
    }
    EXPECT_EQ(suffixes, (QStringList{"csv", "html", "xls", "doc"}));
    EXPECT_TRUE(asked.empty());

    answer = QDir(docs).filePath(QStringLiteral("wyniki.html"));
    saveAs->actions()[1]->trigger();
    ASSERT_EQ(Errors(), QStringList{QStringLiteral("Plik został zapisany.")});
    EXPECT_TRUE(Read(answer).contains("&lt;zły&gt; &amp; &quot;typ&quot;"));

    // A folder that cannot take the file: the reason is told, not success.
    asked.clear();
    const QString blocker = Write(QStringLiteral("plik"), "x");
    answer = blocker + QStringLiteral("/wyniki.csv");
    saveAs->actions()[0]->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text, QStringLiteral("Plik został zapisany."));
    EXPECT_TRUE(asked[0].text.contains(answer)) << asked[0].text.toStdString();
    EXPECT_EQ(Read(blocker), QByteArray("x"));
}

}  // namespace
