/*
 * Drives real modal dialogs and checks what they hand back: the control dialog, the message prompt
 * and the folder prompt; it also checks how edits are enabled and disabled. The modal calls block
 * in their own event loop, so a test first queues an action with OnModal and then makes the call.
 * The action runs inside that loop, inspects the dialog and closes it by a button, Escape or
 * accept. The test then compares the returned value and, for the control dialog, who owns the
 * control afterwards.
 */
#include "platform/AppServices.h"
#include "platform/Color.h"
#include "platform/WidgetPrompt.h"
#include "platform/WidgetSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs `act` on the modal dialog once its event loop is running.
void OnModal(std::function<void(QWidget*)> act)
{
    // The action is copied into the timer because OnModal returns before it runs. A failing ASSERT
    // inside it leaves the lambda only, not the test.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

QPushButton* ButtonNamed(QWidget* dialog, const QString& text)
{
    // The match is exact, so a label with a mnemonic such as &OK would not be found; the result is
    // then null.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace

TEST(SupportControlDialog, LaysOutTheControlAndTheButtons)
{
    auto* control = new QWidget;
    control->resize(300, 200);
    std::unique_ptr<QDialog> dialog(CreateControlDialog(control, u"Customize Key Mapping"_qs, 7));
    // The dialog is as wide as the control and 40 pixels taller, the strip that holds the buttons.
    EXPECT_EQ(dialog->size(), QSize(300, 240));
    EXPECT_EQ(dialog->windowTitle(), u"Customize Key Mapping"_qs);
    EXPECT_EQ(dialog->property("HelpContext").toInt(), 7);
    EXPECT_EQ(control->parentWidget(), dialog.get());
    EXPECT_EQ(control->geometry(), QRect(0, 0, 300, 200));

    QPushButton* cancel = ButtonNamed(dialog.get(), u"Cancel"_qs);
    QPushButton* ok = ButtonNamed(dialog.get(), u"OK"_qs);
    ASSERT_TRUE(cancel && ok);
    // Bottom right, Cancel rightmost, 8 pixels right of each, the row 33 pixels above the bottom.
    EXPECT_EQ(cancel->geometry(), QRect(300 - 8 - 75, 240 - 33, 75, 25));
    // OK starts at 134, Cancel at 217, both at 207 from the top, so 8 pixels stay free below them.
    EXPECT_EQ(ok->geometry(), QRect(300 - 8 - 75 - 8 - 75, 240 - 33, 75, 25));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
}

TEST(SupportControlDialog, ReturnsTheButtonAndHandsTheControlBack)
{
    auto* kept = new QLineEdit;
    kept->resize(200, 30);
    OnModal([](QWidget* d) { ButtonNamed(d, u"OK"_qs)->click(); });
    EXPECT_EQ(ShowControlInDialog(kept, u"t"_qs, 0, true), mrOk);
    EXPECT_EQ(kept->parent(), nullptr);  // released: the caller's again
    delete kept;

    // QPointer turns null when its widget is destroyed, so it can be tested after the dialog has
    // freed the control.
    QPointer<QWidget> freed = new QWidget;
    freed->resize(100, 50);
    OnModal([](QWidget* d) { ButtonNamed(d, u"Cancel"_qs)->click(); });
    EXPECT_EQ(ShowControlInDialog(freed, u"t"_qs, 0, false), mrCancel);
    EXPECT_TRUE(freed.isNull());  // not released: freed with the dialog

    auto* escaped = new QWidget;
    escaped->resize(100, 50);
    OnModal([](QWidget* d) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
    });
    EXPECT_EQ(ShowControlInDialog(escaped, u"t"_qs, 0, true), mrCancel);
    delete escaped;
}

TEST(SupportEditEnabled, ColoursAndEmptiesTheEdit)
{
    const QPalette app = QApplication::palette();
    QLineEdit edit(u"C:\\temp"_qs);
    SetEditEnabled(&edit, false);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_TRUE(edit.text().isEmpty());
    // A disabled edit takes the button colour as its background, compared with the application's
    // active group, not its disabled one.
    EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::Base), app.color(QPalette::Active, QPalette::Button));
    SetEditEnabled(&edit, true);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Base), app.color(QPalette::Active, QPalette::Base));

    QComboBox combo;
    // Without this the combo box has no line edit, setEditText does nothing and the check for
    // empty text would prove nothing.
    combo.setEditable(true);
    combo.setEditText(u"abc"_qs);
    SetEditEnabled(&combo, false);
    EXPECT_TRUE(combo.currentText().isEmpty());
    QPlainTextEdit memo(u"text"_qs);
    SetEditEnabled(&memo, false);
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

TEST(SupportWidgetPrompt, OffersTheButtonsAndReturnsTheChoice)
{
    WidgetUserPrompt prompt;
    OnModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll);
        EXPECT_EQ(box->text(), u"Bad value\nIgnore this error?"_qs);
        box->button(QMessageBox::YesToAll)->click();
    });
    EXPECT_EQ(prompt.Ask(u"Bad value\nIgnore this error?"_qs, mtError, mbYes | mbNo | mbAll), mrAll);

    OnModal([](QWidget* w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    // With only Yes and No offered, Escape counts as No.
    EXPECT_EQ(prompt.Ask(u"q"_qs, mtConfirmation, mbYes | mbNo), mrNo);
}

TEST(SupportWidgetPrompt, FolderDialogOpensAtTheFolderAndReturnsTheChoice)
{
    QTemporaryDir dir;
    const QString sub = dir.path() + u"/Zażółć gęślą"_qs;
    ASSERT_TRUE(QDir().mkpath(sub));
    // For review: TALDRIX_SCREENSHOT_DIR=<folder> keeps a picture of the dialog, with Qt's
    // texts in Polish as the program shows them.
    const QString shots = qEnvironmentVariable("TALDRIX_SCREENSHOT_DIR");
    // A translator removes itself from the application when destroyed, so the Polish texts end
    // with this test.
    QTranslator polish;
    if (!shots.isEmpty() && polish.load(QLocale(QLocale::Polish), u"qtbase"_qs, u"_"_qs,
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&polish);
    WidgetFolderPrompt prompt;
    OnModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Wybierz folder projektu"_qs);
        EXPECT_EQ(dialog->directory().absolutePath(), dir.path());
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        dialog->selectFile(sub);
        if (!shots.isEmpty())
            dialog->grab().save(shots + u"/folder-prompt.png"_qs);
        // QFileDialog declares accept as protected; through QDialog it is public and can be called
        // from here.
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(prompt.ChooseFolder(u"Wybierz folder projektu"_qs, dir.path()), std::optional<QString>(sub));

    OnModal([](QWidget* w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    // Escape gives no value at all, not an empty path.
    EXPECT_EQ(prompt.ChooseFolder(u"Wybierz folder projektu"_qs, dir.path()), std::nullopt);
}
