// The go-to-line dialog, driven through its own widgets on the offscreen platform; its
// messages are answered by a scripted prompt.

#include "editing/actions/ecGotoLine.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/ScriptedPrompt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs ExecuteGotoLineDlg and `act` on the dialog once it is up; a dialog that `act`
// leaves open is cancelled, so a failing check never hangs the test.
bool RunDialog(int& line, int& col, int maxLine, const std::function<void(TecGotoLineDlg&)>& act)
{
    // Set before the call below, which returns only once the dialog has closed; the callback
    // therefore runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TecGotoLineDlg*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        act(*dlg);
        // A dialog that act has already closed is left alone, so the result it closed with stands.
        if (dlg->isVisible())
            dlg->reject();
    });
    return ExecuteGotoLineDlg(line, col, maxLine);
}

QLineEdit* Edit(TecGotoLineDlg& dlg) { return dlg.Combo->lineEdit(); }
// Where keys arrive: the box has the focus and hands them on to its edit.
QComboBox* Keys(TecGotoLineDlg& dlg) { return dlg.Combo; }

// Replaces the whole text through the clipboard and Ctrl+V, which lets in characters that typing
// drops, such as the letter in 12:x.
void Paste(TecGotoLineDlg& dlg, const QString& text)
{
    QApplication::clipboard()->setText(text);
    Edit(dlg)->selectAll();
    QTest::keyClick(Keys(dlg), Qt::Key_V, Qt::ControlModifier);
}

// Sends an Escape; records every key and closes the dialog on Escape, as the main window does.
struct KeyRecordingApp : FakeAppServices {
    QList<int> keys;
    QList<QWidget*> registered;
    void RegisterCreateWindow(QWidget* form) override { registered << form; }
    void DefaultFormKeyDown(QWidget* form, QKeyEvent* event) override
    {
        keys << event->key();
        if (event->key() == Qt::Key_Escape)
            form->close();
    }
};

}  // namespace

TEST(GotoLine, ShowsItsTextsAndThePositionHandedIn)
{
    // The history outlives a single dialog, so a test that checks it sets its contents first. It
    // is stored oldest first; the box lists it in reverse.
    GotoLineHistory() = {QStringLiteral("3"), QStringLiteral("40:2")};
    int line = 12;
    int col = 5;
    RunDialog(line, col, 100, [](TecGotoLineDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Skocz do linii");
        EXPECT_EQ(dlg.size(), QSize(314, 141));
        const QList<QLabel*> labels = dlg.Naglowek->findChildren<QLabel*>();
        // A failed ASSERT leaves only this lambda; RunDialog then cancels the dialog and the test
        // goes on.
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text(), "Skocz do linii");
        EXPECT_EQ(labels[1]->text(), "Skocz do wybranego wiersza i kolumny.");
        EXPECT_EQ(dlg.Label1->text(), "&Wprowadź pozycję:");
        EXPECT_EQ(dlg.Label1->buddy(), dlg.Combo);
        EXPECT_EQ(dlg.sButton2->text(), "&OK");
        EXPECT_EQ(dlg.sButton1->text(), "&Anuluj");
        EXPECT_EQ(dlg.Combo->currentText(), "12:5");
        // All of it is selected, so the first key typed replaces the old position.
        EXPECT_EQ(Edit(dlg)->selectedText(), "12:5");
        EXPECT_EQ(Edit(dlg)->focusProxy(), dlg.Combo);  // keys arrive at the box
        ASSERT_EQ(dlg.Combo->count(), 2);  // newest first
        EXPECT_EQ(dlg.Combo->itemText(0), "40:2");
        EXPECT_EQ(dlg.Combo->itemText(1), "3");
    });
}

TEST(GotoLine, ChecksThePositionBeforeClosing)
{
    const QString lineRange100 = QStringLiteral("Numer linii musi być z przedziału od 1 do 100");
    const QString badColumn = QStringLiteral("Nieprawidłowy numer kolumny.");
    const QString notNumber = QStringLiteral("To nie jest poprawna liczba.");
    // One entry made in a dialog opened at 12:5, and what must come of it. The expected line and
    // col are those after the dialog; a refused entry leaves 12 and 5.
    struct Case {
        const char* name;
        int maxLine;
        QString typed;   // typed key by key
        QString pasted;  // or pasted over the text
        QString inBox;   // what the box holds then
        QString message;  // empty: accepted
        int line;
        int col;
    };
    // Typing drops letters and the minus sign, so -3 typed becomes 3 and is accepted, while -3
    // pasted stays a number and fails the range check. 99999999999 lies above the 32-bit limit of
    // 2147483647 and is reported as no number, not as out of range. A line without a colon changes
    // the line only: 7 gives 7 and 5.
    const Case cases[] = {
        {"beyond the last line", 100, "150", {}, "150", lineRange100, 12, 5},
        {"line 0", 100, "0", {}, "0", lineRange100, 12, 5},
        {"nothing after the colon", 100, "12:", {}, "12:", badColumn, 12, 5},
        {"letters cannot be typed", 100, "12:x", {}, "12:", badColumn, 12, 5},
        {"letters can be pasted", 100, {}, "12:x", "12:x", badColumn, 12, 5},
        {"line alone keeps the column", 100, "12", {}, "12", {}, 12, 5},
        {"line and column", 100, "30:7", {}, "30:7", {}, 30, 7},
        {"blanks around the numbers", 100, "30 : 7", {}, "30 : 7", {}, 30, 7},
        {"pasted word", 100, {}, "abc", "abc", notNumber, 12, 5},
        {"typed letters are dropped", 100, "a7b", {}, "7", {}, 7, 5},
        {"blanks only", 100, "  ", {}, "  ", notNumber, 12, 5},
        {"beyond 32 bits", 100, {}, "99999999999", "99999999999", notNumber, 12, 5},
        {"negative line", 100, {}, "-3", "-3", lineRange100, 12, 5},
        {"minus cannot be typed", 100, "-3", {}, "3", {}, 3, 5},
        {"second colon", 100, "1:2:3", {}, "1:2:3", badColumn, 12, 5},
        {"no lines at all", 0, "1", {}, "1", QStringLiteral("Numer linii musi być z przedziału od 1 do 0"), 12, 5},
        {"one line", 1, "1", {}, "1", {}, 1, 5},
    };
    FakeAppServices app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted entry must then be the only one in the history, and a refused one must leave
        // it empty.
        GotoLineHistory().clear();
        // A fresh prompt for each case, so its questions are those of this dialog alone.
        ScriptedPrompt prompt;
        int line = 12;
        int col = 5;
        const bool ok = RunDialog(line, col, c.maxLine, [&](TecGotoLineDlg& dlg) {
            // An empty pasted text marks a case that is typed.
            if (c.pasted.isEmpty())
                QTest::keyClicks(Keys(dlg), c.typed);  // replaces the selected text
            else
                Paste(dlg, c.pasted);
            EXPECT_EQ(dlg.Combo->currentText(), c.inBox);
            QTest::keyClick(Keys(dlg), Qt::Key_Return);
            if (c.message.isEmpty())
                return;
            // Refused: the dialog stays, text and all, until it is cancelled.
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.Combo->currentText(), c.inBox);
            // Cancel ends the refused dialog, so RunDialog returns false with line and col
            // untouched.
            QTest::mouseClick(dlg.sButton1, Qt::LeftButton);
        });
        EXPECT_EQ(ok, c.message.isEmpty());
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(col, c.col);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompt.questions.empty());
            EXPECT_EQ(GotoLineHistory(), QStringList{c.inBox});
        } else {
            ASSERT_EQ(prompt.questions.size(), 1u);
            EXPECT_EQ(prompt.questions[0].message, c.message);
            EXPECT_EQ(prompt.questions[0].type, mtError);
            EXPECT_EQ(prompt.questions[0].buttons, TMsgDlgButtons(mbOK));
            EXPECT_TRUE(GotoLineHistory().isEmpty());
        }
    }
}

TEST(GotoLine, CancelAndEscapeChangeNothing)
{
    FakeAppServices app;
    GotoLineHistory() = {QStringLiteral("8")};
    const std::function<void(TecGotoLineDlg&)> closers[] = {
        [](TecGotoLineDlg& dlg) { QTest::mouseClick(dlg.sButton1, Qt::LeftButton); },
        [](TecGotoLineDlg& dlg) { QTest::keyClick(Keys(dlg), Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        int line = 12;
        int col = 5;
        EXPECT_FALSE(RunDialog(line, col, 100, [&](TecGotoLineDlg& dlg) {
            // 40:1 would be accepted for 100 lines, so only the way of closing keeps 12, 5 and the
            // history as they were.
            QTest::keyClicks(Keys(dlg), QStringLiteral("40:1"));
            close(dlg);
            EXPECT_FALSE(dlg.isVisible());
        }));
        EXPECT_EQ(line, 12);
        EXPECT_EQ(col, 5);
        EXPECT_EQ(GotoLineHistory(), QStringList{"8"});
    }
}

TEST(GotoLine, KeysPassTheProgramsDialogHandlerFirst)
{
    KeyRecordingApp app;
    int line = 12;
    int col = 5;
    // Used only as an address to compare with the registered form, not to reach the dialog after
    // it closed.
    QWidget* shown = nullptr;
    EXPECT_FALSE(RunDialog(line, col, 100, [&](TecGotoLineDlg& dlg) {
        shown = &dlg;
        QTest::keyClicks(Keys(dlg), QStringLiteral("4"));
        QTest::keyClick(Keys(dlg), Qt::Key_F5);  // unused by the box: goes on to its parents
        QTest::keyClick(dlg.sButton2, Qt::Key_F6);
        QTest::keyClick(Keys(dlg), Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    }));
    EXPECT_EQ(app.registered, QList<QWidget*>{shown});
    // Each key is there once, in the order sent: the 4 that the box uses itself, F5 that it passes
    // on, F6 sent to a button, and the Escape on which the recorder closes the form.
    EXPECT_EQ(app.keys, QList<int>({Qt::Key_4, Qt::Key_F5, Qt::Key_F6, Qt::Key_Escape}));
    EXPECT_EQ(line, 12);
}

TEST(GotoLine, HistoryKeepsTwentyPositionsWithoutRepeats)
{
    FakeAppServices app;
    GotoLineHistory().clear();
    // Confirms a text through the OK button. setEditText puts it in directly, without going
    // through key presses, and the result tells whether the dialog accepted it.
    const auto confirm = [](const QString& text) {
        int line = 1;
        int col = 1;
        return RunDialog(line, col, 1000, [&](TecGotoLineDlg& dlg) {
            dlg.Combo->setEditText(text);
            QTest::mouseClick(dlg.sButton2, Qt::LeftButton);
        });
    };
    EXPECT_TRUE(confirm("5"));
    EXPECT_TRUE(confirm("6:1"));
    EXPECT_TRUE(confirm("5"));
    // Confirming 5 again moves it to the end, the newest place, instead of adding a second 5.
    EXPECT_EQ(GotoLineHistory(), QStringList({"6:1", "5"}));

    GotoLineHistory().clear();
    QStringList all;
    for (int i = 1; i <= 21; ++i) {
        all << QString::number(i);
        ASSERT_TRUE(confirm(all.back()));
    }
    // The 21st entry pushes out the oldest, 1, leaving 2 to 21; mid(1) drops the same one from the
    // full list.
    EXPECT_EQ(GotoLineHistory(), all.mid(1));
}
