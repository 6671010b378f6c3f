/*
 * Checks how the main window talks to the user: message boxes, the focus they give back, keys a
 * form sees before its controls, and the wait window. The fixture builds a real TfGlowny over
 * temporary folders and swaps the dialog runner, the hook that gets each dialog in place of a
 * modal loop. The runner from answerWith stores a description of the dialog in `shown` and then
 * presses a key in it, so a test can check both what was displayed and what the call returned.
 * Tests that care about focus or nesting install their own runner, or leave the one that was in
 * place so that real modal loops run.
 */
#include "app/Glowny.h"
#include "app/tests/TemporaryFolders.h"
#include "platform/AppFolders.h"
#include "platform/EscapeMarkup.h"
#include "platform/KeyPreview.h"
#include "platform/testing/FakeAppServices.h"
#include "workspace/TfCzekac.h"
#include "workspace/TfMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// What a dialog showed when the runner got it.
struct Shown {
    // True only for a TfMessageBox. It also tells which fields are filled: heading and buttons for
    // that box; format, icon and systemButtons for a QMessageBox, the rest keeping their defaults.
    bool programBox = false;
    QString caption;
    QString heading;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons systemButtons;
    QStringList buttons;  // the program box's shown buttons, left to right
};

// Copies what the tests compare, because the dialog may be gone by the time they look. A dialog of
// neither box type yields just its caption.
Shown describe(QDialog& dialog)
{
    Shown s;
    s.caption = dialog.windowTitle();
    if (auto* box = qobject_cast<TfMessageBox*>(&dialog)) {
        s.programBox = true;
        s.heading = box->lTytul->text();
        s.text = box->PlainText();
        QList<QPushButton*> shown;
        // The dialog has not been shown yet when it is described, so isVisible() would be false
        // for every button. isHidden() is true only for those hidden explicitly.
        for (QPushButton* b : {box->btnOK, box->btnTak, box->btnNie, box->btnAnuluj})
            if (!b->isHidden())
                shown << b;
        // The list above has a fixed order; sorting by position gives the order the user sees.
        std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        // Only the first word is kept, mnemonic included: a caption such as "&OK abc" becomes
        // "&OK".
        for (QPushButton* b : shown)
            s.buttons << b->text().section(QLatin1Char(' '), 0, 0);
    } else if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        s.text = box->text();
        s.format = box->textFormat();
        s.icon = box->icon();
        s.systemButtons = box->standardButtons();
    }
    return s;
}

// A user folder for a main window that writes nothing back.
struct MessagesFixture : ::testing::Test {
    QTemporaryDir dir;
    // Taken while the fixture is constructed, before SetUp redirects the folders.
    AppFolders saved = Folders();
    FakeAppServices services;
    std::unique_ptr<TfGlowny> window;
    std::vector<Shown> shown;
    TfGlowny::DialogRunner previousRunner;

    void SetUp() override
    {
        // The runner in place before the test, put back after it whatever the test
        // installed meanwhile: a runner left behind would answer the next test's boxes
        // through this (freed) fixture.
        previousRunner = TfGlowny::SetDialogRunner({});
        // SetDialogRunner returns the runner it replaces, so reading the current one takes a swap
        // with an empty runner and this second call to undo it.
        TfGlowny::SetDialogRunner(previousRunner);
        UseTemporaryFolders(dir, {"update", "skins", "backups"});
        // Made only after the folders are redirected, so nothing it reads while being built comes
        // from the real ones.
        window = std::make_unique<TfGlowny>();
        window->SetExitMode(TfGlowny::ExitForInstaller);
    }
    // The window is destroyed while the temporary folders are still in force; restoring them first
    // would let its destructor work on the real ones.
    void TearDown() override
    {
        TfGlowny::SetDialogRunner(previousRunner);
        window.reset();
        SetFolders(saved);
    }

    // Every dialog is recorded and answered by pressing `key` in it (none: it is left unanswered).
    void answerWith(std::optional<Qt::Key> key)
    {
        // `key` is captured by value because the runner outlives this call. `this` stays valid
        // since TearDown removes the runner before the fixture goes.
        TfGlowny::SetDialogRunner([this, key](QDialog& dialog) {
            shown.push_back(describe(dialog));
            // Zero is returned without the dialog ever being shown, the case of a box that ends
            // with no button pressed.
            if (!key)
                return 0;
            // show() rather than exec(): keyClick delivers the key synchronously, so the result is
            // already set on return and no modal loop is needed.
            dialog.show();
            QTest::keyClick(&dialog, *key);
            return dialog.result();
        });
    }
};

// A form that notes each key offered to it and then leaves the key to the main window's default
// handling, which closes the form on Escape. `main` must be set before the first key arrives.
class KeyRecordingForm : public QWidget, public KeyPreviewForm {
public:
    TfGlowny* main = nullptr;
    QStringList seen;
    void FormKeyDown(QKeyEvent* event) override
    {
        seen << QKeySequence(event->key()).toString();
        main->DefaultFormKeyDown(this, event);
    }
};

// A control that takes every key for itself, as a grid or a combo box does with some.
class GreedyControl : public QLineEdit {
public:
    QStringList got;
    // Accepts the key without calling QLineEdit, so nothing is typed and the event does not travel
    // on to the parent. The form can therefore learn of a key only by seeing it first.
    void keyPressEvent(QKeyEvent* event) override
    {
        got << QKeySequence(event->key()).toString();
        event->accept();
    }
};

}  // namespace

using Messages = MessagesFixture;

// The table shows what counts as markup: "a < b" has one kind of bracket and stays plain, while "b
// > a < c" has both and goes to the program's box although it holds no tag. An empty title becomes
// "Uwaga!".
TEST_F(Messages, TextsWithMarkupGoToTheProgramsBoxAndOthersToThePlainSystemBox)
{
    struct Case {
        QString body;
        QString title;
        int icon;
        bool programBox;
        QString caption;
        QStringList buttons;
    };
    const Case cases[] = {
        {QStringLiteral("a < b"), QString(), 0, false, QStringLiteral("Uwaga!"), {}},
        {QStringLiteral("b > a < c"), QStringLiteral("T"), 0, true, QStringLiteral("T"), {QStringLiteral("&OK")}},
        {QStringLiteral("<b>plik</b>"), QString(), 0, true, QStringLiteral("Uwaga!"), {QStringLiteral("&OK")}},
        {QStringLiteral("Zapisać <b>plik</b>?"), QStringLiteral("Pytanie"), MB_ICONQUESTION | MB_YESNO, true,
         QStringLiteral("Pytanie"), {QStringLiteral("&Tak"), QStringLiteral("&Nie")}},
        {QStringLiteral("Zapisać plik?"), QStringLiteral("Pytanie"), MB_ICONQUESTION | MB_YESNO, false,
         QStringLiteral("Pytanie"), {}},
    };
    answerWith(Qt::Key_Escape);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        // Emptied for each case, so that the count below proves this call opened exactly one box.
        shown.clear();
        window->MyShowMessage(c.body, c.title, c.icon);
        ASSERT_EQ(shown.size(), 1u);
        const Shown& s = shown.front();
        EXPECT_EQ(s.programBox, c.programBox);
        EXPECT_EQ(s.caption, c.caption);
        if (c.programBox) {
            EXPECT_EQ(s.heading, c.caption);
            EXPECT_EQ(s.buttons, c.buttons);
        } else {
            EXPECT_EQ(s.text, c.body);
            EXPECT_EQ(s.format, Qt::PlainText);
            // Works because every case with a nonzero icon carries MB_ICONQUESTION; a case with
            // another icon needs its own expected value.
            EXPECT_EQ(s.icon, c.icon ? QMessageBox::Question : QMessageBox::Information);
            if (c.icon)
                EXPECT_EQ(s.systemButtons, QMessageBox::Yes | QMessageBox::No);
        }
    }

    shown.clear();
    window->ShowMarkupError(QStringLiteral("Nie można otworzyć <b>a.txt</b>"));
    window->ShowMessageError(QStringLiteral("Nie można otworzyć a.txt"), QStringLiteral("Błąd"));
    // An error's body is text, whatever it holds.
    window->ShowMessageError(QStringLiteral("Nie można otworzyć <b>a.txt</b>"));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].programBox);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(shown[0].buttons, QStringList{QStringLiteral("&OK")});
    // PlainText() drops the tags, so the <b> pair is gone from the text.
    EXPECT_EQ(shown[0].text, QStringLiteral("Nie można otworzyć a.txt"));
    EXPECT_FALSE(shown[1].programBox);
    EXPECT_EQ(shown[1].caption, QStringLiteral("Błąd"));
    EXPECT_EQ(shown[1].icon, QMessageBox::Critical);
    EXPECT_FALSE(shown[2].programBox);
    EXPECT_EQ(shown[2].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(shown[2].format, Qt::PlainText);
    EXPECT_EQ(shown[2].text, QStringLiteral("Nie można otworzyć <b>a.txt</b>"));
}

TEST_F(Messages, NamesPutIntoMarkupAreShownAsTheyAre)
{
    answerWith(Qt::Key_Escape);
    const QString name = QStringLiteral("/tmp/<i>a</i> & b.php");
    window->MyShowMessage(QStringLiteral("Nie można otworzyć pliku <b>%1</b>.").arg(EscapeMarkup(name)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].programBox);
    // The <b> pair around %1 is markup and disappears, while the <i> pair and the & of the name
    // were escaped and come back literally.
    EXPECT_EQ(shown[0].text, QStringLiteral("Nie można otworzyć pliku /tmp/<i>a</i> & b.php."));
}

// Escape picks the mildest button there is: Cancel if present, otherwise No, otherwise OK.
// MB_ICONWARNING alone names no buttons and behaves as an OK box.
TEST_F(Messages, MessageBoxReturnsTheAnswerOfTheButtonTheKeyPressed)
{
    struct Case {
        int flags;
        Qt::Key key;
        int answer;
    };
    const Case cases[] = {
        {MB_ICONQUESTION | MB_YESNO, Qt::Key_Escape, mrNo},
        {MB_ICONQUESTION | MB_YESNO, Qt::Key_Return, mrYes},
        {MB_YESNOCANCEL, Qt::Key_Escape, mrCancel},
        {MB_OKCANCEL, Qt::Key_Return, mrOk},
        {MB_OK, Qt::Key_Escape, mrOk},
        {MB_ICONWARNING, Qt::Key_Escape, mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        answerWith(c.key);
        EXPECT_EQ(window->MyMessageBox(QStringLiteral("Czy na pewno?"), QStringLiteral("Uwaga"), c.flags), c.answer);
    }
    shown.clear();
    answerWith(Qt::Key_Escape);
    window->MyMessageBox(QStringLiteral("x"), QStringLiteral("Uwaga"), MB_OK);
    window->MyMessageBox(QStringLiteral("x"), QStringLiteral("Okno"), MB_OK, QStringLiteral("Nagłówek"));
    // The title "Uwaga" is the heading and gets an exclamation mark only in the caption. With a
    // fourth argument, that becomes the heading and the title stays the caption. describe() fills
    // heading just for a TfMessageBox, so these checks also prove which box was used, though the
    // text has no markup.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(shown[0].heading, QStringLiteral("Uwaga"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Okno"));
    EXPECT_EQ(shown[1].heading, QStringLiteral("Nagłówek"));

    // A box that ends without any of its buttons answers as cancelled.
    answerWith(std::nullopt);
    EXPECT_EQ(window->MyMessageBox(QStringLiteral("x"), QStringLiteral("T"), MB_YESNO), mrCancel);
    // No event loop runs after the last call, so a box merely scheduled with deleteLater() would
    // still be found here.
    EXPECT_TRUE(window->findChildren<TfMessageBox*>().isEmpty()) << "every box is freed";
}

TEST_F(Messages, FocusGoesBackToTheControlThatHadItAndAGoneControlIsIgnored)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    // QApplication::focusWidget() reports a control only in an active window, so the focus checks
    // below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        other->setFocus();  // whatever the box did with the focus
        return int(mrOk);
    });
    EXPECT_EQ(window->MyMessageBox(QStringLiteral("x"), QStringLiteral("T"), MB_OK), mrOk);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // A box opened while another is open takes the remembered control over; the first
    // box still gives the focus back to what had it before.
    int depth = 0;
    TfGlowny::SetDialogRunner([&](QDialog&) {
        other->setFocus();
        // Only the first run opens a second box, so depth ends at 2. The inner call starts with
        // `other` focused and returns the focus there; the outer one must still go back to `edit`.
        if (++depth == 1)
            window->MyMessageBox(QStringLiteral("y"), QStringLiteral("T"), MB_OK);
        return int(mrOk);
    });
    EXPECT_EQ(window->MyMessageBox(QStringLiteral("x"), QStringLiteral("T"), MB_OK), mrOk);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    TfGlowny::SetDialogRunner([&](QDialog&) {
        // Removes the remembered control while the box is open. `edit` dangles from here on, so
        // this has to remain the last step of the test.
        delete edit;
        return int(mrYes);
    });
    EXPECT_EQ(window->MyMessageBox(QStringLiteral("x"), QStringLiteral("T"), MB_YESNO), mrYes);
}

TEST_F(Messages, BoxOpenedWhileAnotherIsOpenRunsOnItsOwnAndBothAnswer)
{
    // The real modal loops run; each box is answered by a posted click once it is shown.
    struct Driver : QObject {
        std::function<void(TfMessageBox*)> onShow;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // The filter sits on the application and sees the Show event of every box. The answer
            // is queued because at this point the box is still being shown; the queued call runs
            // once its modal loop is turning.
            if (auto* box = qobject_cast<TfMessageBox*>(o); box && e->type() == QEvent::Show)
                QMetaObject::invokeMethod(this, [this, box] { onShow(box); }, Qt::QueuedConnection);
            return false;
        }
    } driver;
    qApp->installEventFilter(&driver);

    int boxes = 0;
    int inner = 0;
    // The first box opens the second from inside its own loop. The second is answered No, which
    // sets `inner`, and only then is the first cancelled, so each call must return its own answer.
    driver.onShow = [&](TfMessageBox* box) {
        if (++boxes == 1) {
            // As a timer of the program would while the first question waits.
            inner = window->MyMessageBox(QStringLiteral("Drugie"), QStringLiteral("T"), MB_YESNO);
            box->btnAnuluj->click();
        } else {
            box->btnNie->click();
        }
    };
    // A box that is never answered ends the test instead of hanging it.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] {
        for (auto* box : qApp->findChildren<TfMessageBox*>())
            box->btnOK->click();
        ADD_FAILURE() << "a box was left open";
    });
    deadline.start(10000);
    EXPECT_EQ(window->MyMessageBox(QStringLiteral("Pierwsze"), QStringLiteral("T"), MB_YESNOCANCEL), mrCancel);
    EXPECT_EQ(inner, mrNo);
    EXPECT_EQ(boxes, 2);
    qApp->removeEventFilter(&driver);
}

TEST_F(Messages, RegisterCreateWindowGivesTheFormItsKeysFirst)
{
    // A null form has to be tolerated.
    window->RegisterCreateWindow(nullptr);

    KeyRecordingForm form;
    form.main = window.get();
    auto* control = new GreedyControl;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(control);
    window->RegisterCreateWindow(&form);
    window->RegisterCreateWindow(&form);  // twice is once
    form.show();
    control->setFocus();
    // Asks the form, not the application, so the check holds without the form's window being
    // active.
    ASSERT_EQ(form.focusWidget(), control);

    QTest::keyClick(control, Qt::Key_A);
    // One entry, not two, is what proves that the second registration added nothing.
    EXPECT_EQ(form.seen, QStringList{QStringLiteral("A")});
    EXPECT_EQ(control->got, QStringList{QStringLiteral("A")}) << "keys the form leaves reach the control";

    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_EQ(form.seen.size(), 2);
    EXPECT_FALSE(form.isVisible()) << "Escape closes the form though the control takes every key";
}

TEST_F(Messages, WaitWindowIsMadeOnceUpdatedAndFreed)
{
    // With no wait window open, closing it or giving it a detail line must not create one.
    window->OknoCzekaj(false);
    window->OknoCzekajInfo(QStringLiteral("nic"));
    EXPECT_FALSE(window->fCzekac);

    window->OknoCzekaj(true);
    window->OknoCzekaj(true);
    ASSERT_TRUE(window->fCzekac);
    EXPECT_EQ(window->findChildren<TfCzekac*>().size(), 1);
    TfCzekac* wait = window->fCzekac;
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->Label1->text(), QStringLiteral("Proszę czekać..."));
    EXPECT_TRUE(wait->btnAnuluj->isHidden());
    EXPECT_EQ(wait->Pasek->width(), 400);

    window->OknoCzekaj(true, QStringLiteral("Otwieranie projektu..."));
    EXPECT_EQ(window->fCzekac, wait);
    EXPECT_EQ(wait->Label1->text(), QStringLiteral("Otwieranie projektu..."));
    // Without a text, a window already open keeps its current one; the default wording appears
    // only when the window is made.
    window->OknoCzekaj(true);
    EXPECT_EQ(wait->Label1->text(), QStringLiteral("Otwieranie projektu..."));

    window->OknoCzekajInfo(QStringLiteral("plik 3 z 10: żółw.php"));
    EXPECT_FALSE(wait->lInfo->isHidden());
    EXPECT_EQ(wait->lInfo->text(), QStringLiteral("plik 3 z 10: żółw.php"));
    EXPECT_EQ(wait->height(), 81);
    EXPECT_GE(wait->rect().bottom(), wait->lInfo->geometry().bottom());

    window->OknoCzekaj(false);
    EXPECT_FALSE(window->fCzekac);
    // fCzekac is cleared at once, but the widget itself goes through deleteLater(). No event loop
    // runs here, so the deletion is flushed by hand before looking for leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<TfCzekac*>().isEmpty());

    // With the cancel button: a shorter bar, and the button asks the main window.
    window->OknoCzekaj(true, QStringLiteral("Analiza..."), true);
    ASSERT_TRUE(window->fCzekac);
    // The earlier window has been freed, so the pointer must be taken anew.
    wait = window->fCzekac;
    EXPECT_FALSE(wait->btnAnuluj->isHidden());
    EXPECT_TRUE(wait->btnAnuluj->isEnabled());
    EXPECT_EQ(wait->Pasek->width(), 306);
    EXPECT_LE(wait->Pasek->geometry().right(), wait->btnAnuluj->x());
    wait->btnAnuluj->click();
    EXPECT_FALSE(wait->btnAnuluj->isEnabled());

    // A window hidden by a double click takes no detail line and stays until freed.
    QTest::mouseDClick(wait->Label1, Qt::LeftButton);
    window->OknoCzekajInfo(QStringLiteral("x"));
    EXPECT_TRUE(wait->lInfo->isHidden());
    EXPECT_EQ(window->fCzekac, wait);
    window->OknoCzekaj(false);
}
