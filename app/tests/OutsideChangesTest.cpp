// Documents whose files another program changed, as the start timer's check finds them.

#include "app/tests/StartRig.h"
#include "editor/ecSyntMemo.h"

namespace {

using OutsideChanges = StartRig;

QString textOf(TfOkno* okno) { return okno->Edytor->Text(); }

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
