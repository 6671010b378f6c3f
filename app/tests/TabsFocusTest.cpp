// The active document and editor as the focus decides them. Run on an X server (xvfb-run):
// the offscreen platform does not move the keyboard focus between windows.

#include "app/tests/DocumentAreaRig.h"
#include "editor/ecSyntMemo.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct TabsFocus : DocumentAreaRig {
    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        window->TrybZakladkowy = true;
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The focus moves through the window system; the wait is bounded.
    static bool focus(QWidget* w)
    {
        w->activateWindow();
        w->setFocus();
        return QTest::qWaitFor([w] { return w->hasFocus(); }, 5000);
    }
};

TEST_F(TabsFocus, TheFocusedEditorDecidesAndAnEmbeddedOneStandsForItsDocument)
{
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    TfOkno* c = window->OtworzPlik(file(QStringLiteral("c.txt")), -1, 1);
    window->SetActiveDocument(a);
    window->UpdateTabSetsVisibility();
    ASSERT_TRUE(focus(c->Edytor));
    // The first tab set's current document is a; the focus is in c.
    EXPECT_EQ(window->ActiveOkno(), c);
    EXPECT_EQ(window->ActiveForm(), c);
    EXPECT_EQ(window->ActiveEdytor(), c->Edytor);

    // The notes editor of a: a counts as the document, the notes editor as the editor.
    a->panelPC->show();
    QWidget* notesPage = a->PC->widget(2);
    a->PC->setCurrentWidget(notesPage);
    auto* notes = new TfOkno(window->Documents(), notesPage, false, TfOkno::TypOsadzony);
    notes->fParent = a;
    (new QVBoxLayout(notesPage))->addWidget(notes);
    notes->show();
    ASSERT_TRUE(focus(notes->Edytor));
    EXPECT_EQ(window->ActiveOkno(), a);
    EXPECT_EQ(window->ActiveForm(), a);
    EXPECT_EQ(window->ActiveEdytor(), notes->Edytor);
}

TEST_F(TabsFocus, AnEditorPlacedOnADialogMakesTheDialogTheActiveForm)
{
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    window->SetActiveDocument(a);
    QDialog dialog(window.get());
    auto* memo = new TSyntaxMemo(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(memo);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(focus(memo));
    EXPECT_EQ(window->ActiveForm(), &dialog);
    EXPECT_EQ(window->ActiveEdytor(), memo);
    // It is no document: the document is the current tab's.
    EXPECT_EQ(window->ActiveOkno(), a);
}

TEST_F(TabsFocus, AClosedMessageBoxGivesTheKeysBackToTheDocument)
{
    // Closing a box hands the X focus to nobody when no window manager takes it back: the
    // window that was active before must ask for it, or the next keys go nowhere.
    TfOkno* a = window->OtworzPlik(file(QStringLiteral("a.txt")));
    window->SetActiveDocument(a);
    ASSERT_TRUE(focus(a->Edytor));
    TfGlowny::SetDialogRunner([](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        return dialog.exec();
    });
    EXPECT_EQ(window->MyMessageBox(QStringLiteral("Zapisać zmiany w a.txt?"), QStringLiteral("Zmodyfikowane pliki"),
                                   MB_YESNOCANCEL | MB_ICONQUESTION),
              int(mrCancel));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([a] { return a->Edytor->hasFocus(); }, 5000));
}

TEST_F(TabsFocus, ADialogOpenedWhileNoWindowWasActiveGivesTheKeysToTheMainWindow)
{
    // The start window and the tips open before anything is active when no window manager
    // activates the main window: closing them must still leave the keys with it.
    {
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 5000));
    TfGlowny::SetDialogRunner([](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        return dialog.exec();
    });
    QDialog start;
    start.resize(300, 200);
    window->ExecDialog(start);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

}  // namespace
