// Documents whose files another program changed, as the start timer's check finds them.

#include "app/tests/StartRig.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "storage/database/LumConfig.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

using OutsideChanges = StartRig;

QString textOf(TfOkno* okno) { return okno->Edytor->Text(); }

// A document with unsaved edits whose file another program rewrites.
struct ReloadModified : StartRig {
    void SetUp() override
    {
        StartRig::SetUp();
        // The documents read the window's settings, as in the program.
        services.config = window->Config();
    }
    TfOkno* editedAndChangedOutside(const QString& name)
    {
        TfOkno* okno = openAged(name, "on disk\n");
        if (!okno)
            return nullptr;
        okno->Edytor->setFocus();
        QTest::keyClicks(okno->Edytor, QStringLiteral("my words "));
        write(okno->fFileName, "from outside\n");
        return okno;
    }
    static QString question(TfOkno* okno, const char* middle)
    {
        return QStringLiteral("Dokument: ") + okno->fFileName + QStringLiteral(" został zmodyfikowany. ") +
               QString::fromUtf8(middle) + QStringLiteral("Czy odświeżyć go?");
    }
};

const char* const kKeptAsACopy = "Odświeżenie zastąpi niezapisane zmiany treścią pliku; tekst sprzed odświeżenia "
                                 "zostanie zachowany na liście „Kopie”. ";
const char* const kLostForGood = "Odświeżenie zastąpi niezapisane zmiany treścią pliku i zostaną one bezpowrotnie "
                                 "utracone. ";

}  // namespace

TEST_F(OutsideChanges, AnyOtherTimeOrSizeCountsAndAFileThatIsNoLongerThereDoesNot)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        const char* what;
        std::function<void(const QString&)> change;
        bool asks;
    };
    const Case cases[] = {
        {"unchanged", [](const QString&) {}, false},
        {"written later", [](const QString& p) { write(p, "later\n"); }, true},
        {"an older copy put in place",
         [&](const QString& p) {
             write(p, "older copy\n");
             stamp(p, now.addDays(-30));
         },
         true},
        {"the same time, another size",
         [&](const QString& p) {
             const QDateTime was = QFileInfo(p).lastModified();
             write(p, "a longer text than before\n");
             stamp(p, was);
         },
         true},
        {"stamped in the future", [&](const QString& p) { stamp(p, now.addYears(1)); }, true},
        {"deleted", [](const QString& p) { QFile::remove(p); }, false},
        {"a folder in its place",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkpath(p);
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        TfOkno* okno = openAged(QStringLiteral("f%1.txt").arg(n++), "original\n");
        ASSERT_NE(okno, nullptr) << c.what;
        c.change(okno->fFileName);
        asked.clear();
        window->CheckOutsideChanges();
        EXPECT_EQ(asked.size(), c.asks ? 1u : 0u) << c.what;
        EXPECT_EQ(textOf(okno), QStringLiteral("original\n")) << c.what << ": No keeps the text";
        okno->close();
        deleteLater();
    }
}

TEST_F(OutsideChanges, YesReloadsNoKeepsTheTextUntilTheNextChange)
{
    TfOkno* okno = openAged(QStringLiteral("a.txt"), "one\n");
    ASSERT_NE(okno, nullptr);
    write(okno->fFileName, "two\n");
    replies = {mrNo};
    window->CheckOutsideChanges();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Dokument: ") + okno->fFileName +
                                 QStringLiteral(" został zmodyfikowany. Czy odświeżyć go?"));
    EXPECT_EQ(textOf(okno), QStringLiteral("one\n"));
    window->CheckOutsideChanges();
    EXPECT_EQ(asked.size(), 1u) << "No is silent until the file changes again";

    write(okno->fFileName, "three, longer\n");
    replies = {mrYes};
    window->CheckOutsideChanges();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(textOf(okno), QStringLiteral("three, longer\n"));
    window->CheckOutsideChanges();
    EXPECT_EQ(asked.size(), 2u) << "the reload recorded the file";
}

TEST_F(OutsideChanges, PagesAreAskedLastFirstInBothTabSetsAndAChangeDuringAQuestionIsAskedToo)
{
    TfOkno* a = openAged(QStringLiteral("a.txt"), "a\n");
    TfOkno* b = openAged(QStringLiteral("b.txt"), "b\n");
    TfOkno* c = openAged(QStringLiteral("c.txt"), "c\n", 11);
    ASSERT_TRUE(a && b && c);
    ASSERT_EQ(second()->count(), 1);
    write(b->fFileName, "b changed\n");
    write(c->fFileName, "c changed\n");
    QStringList order;
    bool written = false;
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        const QString text = static_cast<TfMessageBox&>(dialog).PlainText();
        order << QFileInfo(text.section(u' ', 1, 1)).fileName();
        // Another program writes a.txt while b.txt is asked about, and b.txt again.
        if (!std::exchange(written, true)) {
            write(a->fFileName, "a changed meanwhile\n");
            write(b->fFileName, "b changed again, while asked\n");
        }
        return int(mrNo);
    });
    window->CheckOutsideChanges();
    EXPECT_EQ(order, (QStringList{"b.txt", "a.txt", "c.txt"}));
    // What changed while b.txt was asked about is a change of its own.
    order.clear();
    window->CheckOutsideChanges();
    EXPECT_EQ(order, (QStringList{"b.txt"}));
}

TEST_F(OutsideChanges, TheNameIsShownAsText)
{
    TfOkno* odd = openAged(QStringLiteral("<i>x & y.txt"), "x\n");
    ASSERT_NE(odd, nullptr);
    write(odd->fFileName, "changed\n");
    window->CheckOutsideChanges();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("Dokument: ") + odd->fFileName +
                                 QStringLiteral(" został zmodyfikowany. Czy odświeżyć go?"));
}

TEST_F(OutsideChanges, ADocumentClosedDuringAQuestionIsLeftAlone)
{
    TfOkno* first = openAged(QStringLiteral("first.txt"), "f\n");
    TfOkno* last = openAged(QStringLiteral("last.txt"), "l\n");
    ASSERT_TRUE(first && last);
    write(first->fFileName, "changed\n");
    write(last->fFileName, "changed\n");
    QPointer<TfOkno> firstGuard(first);
    QPointer<TfOkno> lastGuard(last);
    int questions = 0;
    TfGlowny::SetDialogRunner([&](QDialog&) {
        ++questions;
        // The user closes both documents before answering.
        firstGuard->close();
        lastGuard->close();
        return int(mrYes);
    });
    window->CheckOutsideChanges();
    EXPECT_EQ(questions, 1);
    deleteLater();
    EXPECT_EQ(window->DocumentPageCount(), 0);
}

namespace {

TEST_F(ReloadModified, TheQuestionNamesTheLossAndTheEditsComeBackFromTheCopies)
{
    TfOkno* okno = editedAndChangedOutside(QStringLiteral("a.txt"));
    ASSERT_NE(okno, nullptr);
    const QString edited = textOf(okno);
    ASSERT_EQ(edited, QStringLiteral("my words on disk\n"));
    ASSERT_TRUE(okno->Modified());
    replies = {mrYes};
    window->CheckOutsideChanges();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, question(okno, kKeptAsACopy));
    EXPECT_EQ(textOf(okno), QStringLiteral("from outside\n"));
    EXPECT_FALSE(okno->Modified());

    // The "Kopie" page lists the text as it was, and restoring it brings the edits back.
    QTreeWidget* list = okno->BackupList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QFile copy(okno->fBackupPath + list->topLevelItem(0)->text(3));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), edited.toUtf8());
    list->setCurrentItem(list->topLevelItem(0));
    QAction* restore = okno->popupKopie->actions().at(0);
    ASSERT_EQ(restore->text(), QStringLiteral("Przywróć tę kopię"));
    services.answers = {mrYes};  // the document asks through the services
    restore->trigger();
    EXPECT_EQ(textOf(okno), edited);
    EXPECT_TRUE(okno->Modified());
    okno->Edytor->Core()->Lines()->SetModified(false);
}

TEST_F(ReloadModified, WithoutCopiesTheQuestionSaysTheEditsAreLostAndAnUneditedDocumentIsAskedAsBefore)
{
    const struct {
        const char* what;
        bool edit;
        bool backups;
        const char* middle;
    } cases[] = {
        {"edited, copies kept", true, true, kKeptAsACopy},
        {"edited, copies switched off", true, false, kLostForGood},
        {"not edited", false, true, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->Config()->SetValueBool(QStringLiteral("Program"), QStringLiteral("FileSaveBackup"), c.backups);
        const QString name = QStringLiteral("f%1.txt").arg(n++);
        TfOkno* okno = c.edit ? editedAndChangedOutside(name) : openAged(name, "on disk\n");
        ASSERT_NE(okno, nullptr);
        if (!c.edit)
            write(okno->fFileName, "from outside\n");
        asked.clear();
        replies = {mrNo};
        window->CheckOutsideChanges();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, question(okno, c.middle));
        EXPECT_EQ(textOf(okno), c.edit ? QStringLiteral("my words on disk\n") : QStringLiteral("on disk\n"))
            << "No keeps the text";
        EXPECT_EQ(okno->BackupList()->topLevelItemCount(), 0) << "No makes no copy";
        okno->Edytor->Core()->Lines()->SetModified(false);
        okno->close();
        deleteLater();
    }
}

// Where the copy cannot be written the reload does not happen: the user is told why and
// his text stays in the editor.
TEST_F(ReloadModified, ACopyThatCannotBeWrittenLeavesTheTextInTheEditor)
{
    TfOkno* okno = editedAndChangedOutside(QStringLiteral("b.txt"));
    ASSERT_NE(okno, nullptr);
    // The store's name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(okno->fBackupPath + QStringLiteral("databases.db")));
    replies = {mrYes};
    window->CheckOutsideChanges();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, question(okno, kKeptAsACopy));
    EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("Dokument ") + okno->fFileName +
                                         QStringLiteral(" nie został odświeżony, a tekst w edytorze pozostał bez "
                                                        "zmian: nie udało się zachować kopii jego niezapisanego tekstu")))
        << asked[1].text.toStdString();
    EXPECT_EQ(textOf(okno), QStringLiteral("my words on disk\n"));
    EXPECT_TRUE(okno->Modified());
    window->CheckOutsideChanges();
    EXPECT_EQ(asked.size(), 2u) << "asked again only after the next change";
    okno->Edytor->Core()->Lines()->SetModified(false);
}

}  // namespace
