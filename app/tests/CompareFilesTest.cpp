// The file comparison in the real main window with real document windows: opened from the
// Narzędzia menu, from a document's tools and from its backup copies, and by PorownajPliki
// with two files or with "@". Each modal run does the window's start at once, drives the
// comparison to its end and is then closed by a timer.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "workspace/TfPorownywarka.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

namespace {

struct CompareFiles : DocumentAreaRig {
    // What each comparison window showed once its start and comparison were done.
    struct Seen {
        QString file1, file2;
        QStringList lines1, lines2;
        QString label1, status;
        QStringList items;  // the first drop-down menu: "caption@tag"
    };
    std::vector<Seen> seen;
    // Run in the window after its start, before it closes.
    std::function<void(TfPorownywarka&)> inside;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->TrybZakladkowy = true;
        TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            auto* compare = qobject_cast<TfPorownywarka*>(&dialog);
            if (!compare) {
                asked.push_back({dialog.windowTitle(), QString()});
                return int(mrNo);
            }
            compare->Timer->stop();
            compare->TimerTimer();
            while (compare->Comparing())
                compare->CompareSlice();
            if (inside)
                inside(*compare);
            Seen s{compare->Plik1->text(), compare->Plik2->text(), compare->Lines1(), compare->Lines2(),
                   compare->sLabel1->text(), compare->StatusText(), {}};
            for (QAction* a : compare->PopupMenu1->actions())
                if (!a->isSeparator())
                    s.items << a->text() + u'@' + QString::number(a->data().toInt());
            seen.push_back(s);
            QTimer::singleShot(0, compare, &QDialog::reject);
            return compare->exec();
        });
    }

    QString textFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QAction* menuItem()
    {
        for (QAction* a : window->mnNarzedziaGlowne->actions())
            if (a->text() == QStringLiteral("&Porównywanie plików"))
                return a;
        return nullptr;
    }
};

TEST_F(CompareFiles, TheToolsMenuOpensTheWindowWithTheOpenDocumentsToChooseFrom)
{
    const QString a = textFile(QStringLiteral("a.txt"), "jeden\ndwa\n");
    const QString b = textFile(QStringLiteral("b.txt"), "jeden\ntrzy\n");
    ASSERT_NE(window->OtworzPlik(a), nullptr);
    ASSERT_NE(window->OtworzDokument(QString()), nullptr);
    ASSERT_NE(window->OtworzPlik(b, -1, 1), nullptr);

    // Both documents are offered; the second tab set's item loads its document.
    inside = [](TfPorownywarka& compare) {
        const QList<QAction*> items = compare.PopupMenu2->actions();
        for (QAction* item : items)
            if (item->data().toInt() == 200)
                item->trigger();
        for (QAction* item : compare.PopupMenu1->actions())
            if (item->data().toInt() == 100)
                item->trigger();
        while (compare.Comparing())
            compare.CompareSlice();
    };
    QAction* item = menuItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].file1, QString());
    EXPECT_EQ(seen[0].file2, QString());
    // Last page first; a document without a file yet by the name its tab shows.
    ASSERT_EQ(seen[0].items.size(), 5);
    EXPECT_EQ(seen[0].items.mid(0, 2), (QStringList{"Załaduj aktywny dokument@0", "Załaduj zawartość schowka@1"}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Bez nazwy \\d+@101$")).match(seen[0].items[2]).hasMatch())
        << seen[0].items[2].toStdString();
    EXPECT_EQ(seen[0].items.mid(3), (QStringList{a + QStringLiteral("@100"), b + QStringLiteral("@200")}));
    EXPECT_EQ(seen[0].lines1, (QStringList{"jeden", "dwa"}));
    EXPECT_EQ(seen[0].lines2, (QStringList{"jeden", "trzy"}));
    EXPECT_EQ(seen[0].label1, a);
    EXPECT_EQ(seen[0].status, QStringLiteral("Dodanych linii 0, Zmodyfikowanych 1, Usuniętych 0"));
}

TEST_F(CompareFiles, TwoFilesAreLoadedAndCompared)
{
    const QString a = textFile(QStringLiteral("a.php"), "<?php\necho 1;\n");
    const QString b = textFile(QStringLiteral("b.php"), "<?php\necho 1;\necho 2;\n");
    window->PorownajPliki(a, b);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].file1, a);
    EXPECT_EQ(seen[0].file2, b);
    EXPECT_EQ(seen[0].status, QStringLiteral("Dodanych linii 1, Zmodyfikowanych 0, Usuniętych 0"));

    // A name that names nothing stays in its field, and the window says why it loaded nothing.
    const QString missing = dir.filePath(QStringLiteral("brak.php"));
    window->PorownajPliki(a, missing);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].file2, missing);
    EXPECT_TRUE(seen[1].lines2.isEmpty());
    EXPECT_TRUE(seen[1].status.contains(QStringLiteral("plik nie istnieje"))) << seen[1].status.toStdString();
}

TEST_F(CompareFiles, TheDocumentsToolsItemComparesTheDocumentItself)
{
    // "@" without a document: the first side stays empty, and the window says why.
    window->PorownajPliki(QStringLiteral("@"), QString());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].lines1.isEmpty());
    EXPECT_EQ(seen[0].status, QStringLiteral("Nie ma aktywnego dokumentu."));

    TfOkno* okno = window->OtworzDokument(QString());
    ASSERT_NE(okno, nullptr);
    okno->Edytor->Core()->InsertText(QStringLiteral("niezapisany\ntekst"));
    okno->ContextMenu();
    ASSERT_TRUE(okno->mnNarzedzia->isEnabled());
    ASSERT_TRUE(okno->mnPorownajDokument->isEnabled());
    okno->mnPorownajDokument->trigger();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].lines1, (QStringList{"niezapisany", "tekst"}));
    EXPECT_EQ(seen[1].label1, QStringLiteral("Plik aktualny:"));
    // The second side is empty: nothing is compared yet.
    EXPECT_TRUE(seen[1].lines2.isEmpty());
    EXPECT_EQ(seen[1].status, QString());
}

TEST_F(CompareFiles, TheBackupListComparesTheFileWithACopy)
{
    const QString path = textFile(QStringLiteral("kopia.txt"), "pierwsza\n");
    TfOkno* okno = window->OtworzPlik(path);
    ASSERT_NE(okno, nullptr);
    ASSERT_TRUE(okno->SaveFile());
    okno->Edytor->Core()->InsertText(QStringLiteral("zmiana "));
    ASSERT_TRUE(okno->SaveFile());
    QTreeWidget* list = okno->BackupList();
    ASSERT_GE(list->topLevelItemCount(), 2);
    // The oldest copy: the file as it was before the first save.
    QTreeWidgetItem* oldest = list->topLevelItem(list->topLevelItemCount() - 1);
    list->setCurrentItem(oldest);
    QAction* item = okno->popupKopie->actions().at(1);
    ASSERT_EQ(item->text(), QStringLiteral("Pokaż okno ze zmianami"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].file1, path);
    EXPECT_EQ(seen[0].file2, okno->fBackupPath + oldest->text(3));
    EXPECT_EQ(seen[0].lines1, QStringList{"zmiana pierwsza"});
    EXPECT_EQ(seen[0].lines2, QStringList{"pierwsza"});
    EXPECT_EQ(seen[0].status, QStringLiteral("Dodanych linii 0, Zmodyfikowanych 1, Usuniętych 0"));
}

}  // namespace
