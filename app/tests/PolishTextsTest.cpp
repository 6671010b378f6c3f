// What the user reads in the tool windows: Polish words where the program speaks, the
// lexers by the names he knows them by, question windows wide enough for their titles and
// never left under a menu that is still open.

#include "app/tests/MainWindowRig.h"
#include "editing/search/ecMultiReplace.h"
#include "editing/search/ecMultiReplaceSelectDlg.h"
#include "document/run/WariantyConfigFile.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"
#include "platform/WidgetPrompt.h"
#include "platform/testing/FakeSecretStore.h"
#include "remote/mBazaDanych.h"
#include "storage/database/MainConfig.h"
#include "workspace/TfUstawieniaWarianty.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>

#include <functional>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Checks in a real main window that captions, lexer names and questions read as the Polish user
// should see them. The fixture makes the window's settings the program's main configuration, keeps
// the source registered before and gives it back in TearDown; its helpers find a menu item by
// caption, open the database page by its tab and gather the captions of a window. The tests that
// open a dialog cannot act while its modal loop runs, so they hand over code beforehand, through a
// dialog runner, an event filter or timers, and check the noted results once the dialog has
// closed.
struct PolishTexts : MainWindowRig {
    FakeSecretStore secrets;
    MainConfigSource previousConfig;

    void SetUp() override
    {
        MainWindowRig::SetUp();
        // The source asks the window at each call, so it must not stay registered once the window
        // is gone.
        previousConfig = RegisterMainConfig([this] { return window->Config(); });
        window->resize(1100, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // A prompt registered by a test lives on that test's stack, so the pointer is cleared
        // before the rig is taken down.
        RegisterUserPrompt(nullptr);
        RegisterMainConfig(std::move(previousConfig));
        MainWindowRig::TearDown();
    }

    // Compares captions without their accelerator marks and looks only at the menu's own actions,
    // not into submenus; null when none matches.
    QAction* item(QMenu* menu, const QString& caption)
    {
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&') == caption)
                return a;
        return nullptr;
    }

    // The database page of the tools panel, made by a click on its tab.
    TfBazaDanych* databasePage()
    {
        QTabBar* tabs = window->PCNarzedzia->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Bazy danych")) {
                // A click on the tab already in front changes nothing, so another page is brought
                // forward first: page 1 when the wanted tab is 0, otherwise page 0.
                window->PCNarzedzia->setCurrentIndex(i == 0 ? 1 : 0);
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            }
        return window->fBaza;
    }

    static QStringList texts(const QWidget* w)
    {
        QStringList out;
        for (const QLabel* label : w->findChildren<QLabel*>())
            out << label->text();
        for (const QAbstractButton* button : w->findChildren<QAbstractButton*>())
            out << button->text();
        return out;
    }
};

TEST_F(PolishTexts, ToolWindowsLabelTheirFieldsAndButtonsInPolish)
{
    TfBazaDanych* baza = databasePage();
    ASSERT_TRUE(baza);
    TMultiReplaceSelectDlg select(window.get());
    const struct {
        const QWidget* window;
        QStringList polish;
        QStringList english;
    } cases[] = {
        {baza, {QStringLiteral("Zapytanie:")}, {QStringLiteral("Query:")}},
        {&select,
         {QStringLiteral("K&ategoria"), QStringLiteral("&Wykonaj"), QStringLiteral("Anuluj")},
         {QStringLiteral("C&ategorie"), QStringLiteral("&Execute"), QStringLiteral("&Cancel")}},
    };
    for (const auto& c : cases) {
        const QStringList shown = texts(c.window);
        // Whole captions are compared, accelerator mark included: "K&ategoria" matches,
        // "Kategoria" would not.
        for (const QString& text : c.polish)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.join(u'|').toStdString();
        for (const QString& text : c.english)
            EXPECT_FALSE(shown.contains(text)) << text.toStdString();
    }
}

TEST_F(PolishTexts, FileSettingsListTheLexersByTheirOwnNames)
{
    window->SyntaxManager->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DATA "/LexLib.lxl"));
    // QFile::copy refuses to overwrite, so a file already there has to go first.
    QFile::remove(TWariantyConfigFile::FilePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALDRIX_SOURCE_DATA "/sfiles/sfiles.xml"), TWariantyConfigFile::FilePath()));
    QAction* files = item(window->mnOpcje, QStringLiteral("Ustawienia plików"));
    ASSERT_TRUE(files);
    QStringList listed;
    QString nameShown;
    // Takes the place of the modal loop: the list is read while the dialog exists, and the cancel
    // result ends it without a user.
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        auto* w = qobject_cast<TfUstawieniaWarianty*>(&dialog);
        if (!w)
            return int(mrCancel);
        for (int i = 0; i < w->Lista->count(); ++i)
            listed << w->Lista->item(i)->text();
        const QList<QListWidgetItem*> php = w->Lista->findItems(QStringLiteral("PHP"), Qt::MatchExactly);
        // Unless exactly one entry is called PHP, nameShown stays empty and the check below fails.
        if (php.size() == 1) {
            w->Lista->setCurrentItem(php.first());
            nameShown = w->eName->text();
        }
        return int(mrCancel);
    });
    // A disabled action ignores trigger, so the states are brought up to date first.
    window->ActionList->UpdateActions();
    files->trigger();
    TfGlowny::SetDialogRunner({});
    ASSERT_FALSE(listed.isEmpty());
    for (const QString& name : std::as_const(listed))
        EXPECT_FALSE(name.contains(QStringLiteral("::"))) << name.toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("Python")));
    EXPECT_EQ(nameShown, QStringLiteral("PHP"));
    // Sorted as read, without regard to case.
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(listed, sorted);
}

TEST_F(PolishTexts, AQuestionForANameShowsItsWholeTitleAndPolishButtons)
{
    WidgetUserPrompt prompt;
    RegisterUserPrompt(&prompt);
    TfBazaDanych* baza = databasePage();
    ASSERT_TRUE(baza);
    QString title, cancel, ok;
    int width = 0, needed = 0;
    // Looked at once it is on the screen, then cancelled.
    struct Watcher : QObject {
        std::function<void(QInputDialog*)> seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The filter sees the Show event before the dialog does, so the look is queued until
            // the dialog has handled it.
            if (auto* dialog = qobject_cast<QInputDialog*>(watched); dialog && event->type() == QEvent::Show)
                QMetaObject::invokeMethod(dialog, [this, dialog] { seen(dialog); }, Qt::QueuedConnection);
            return false;
        }
    } watcher;
    watcher.seen = [&](QInputDialog* dialog) {
        title = dialog->windowTitle();
        width = dialog->width();
        QFont bold = dialog->font();
        bold.setBold(true);
        // The title measured in bold plus 100 pixels: a title 150 wide asks for a dialog of at
        // least 250.
        needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            ok = box->button(QDialogButtonBox::Ok) ? box->button(QDialogButtonBox::Ok)->text() : QString();
            cancel = box->button(QDialogButtonBox::Cancel) ? box->button(QDialogButtonBox::Cancel)->text() : QString();
        }
        // Ends the modal loop, which lets the mouseClick below return.
        dialog->reject();
    };
    qApp->installEventFilter(&watcher);
    QTest::mouseClick(baza->btnZapiszProfilJako, Qt::LeftButton);
    qApp->removeEventFilter(&watcher);
    EXPECT_EQ(title, QStringLiteral("Podaj nazwę profilu"));
    EXPECT_GE(width, needed);
    EXPECT_EQ(ok, QStringLiteral("OK"));
    EXPECT_EQ(cancel, QStringLiteral("Anuluj"));
}

TEST_F(PolishTexts, AQuestionAskedWhileAMenuIsOpenClosesTheMenuFirst)
{
    WidgetUserPrompt prompt;
    RegisterUserPrompt(&prompt);
    // A timer's question arrives while the user holds the File menu open.
    const struct {
        const char* who;
        std::function<void()> ask;
    } cases[] = {
        {"the main window's message", [this] { window->MyShowMessage(QStringLiteral("Plik zmieniono na dysku.")); }},
        {"a library's question", [] { MessageDlg(QStringLiteral("Zapisać zmiany?"), mtConfirmation, mbYes | mbNo); }},
    };
    for (const auto& c : cases) {
        window->mnPlik->popup(window->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->mnPlik)) << c.who;
        ASSERT_EQ(QApplication::activePopupWidget(), window->mnPlik) << c.who;
        // Starts as the menu, so the null expected later can only come from the look taken while
        // the question is up.
        QWidget* popupWhenAsked = window->mnPlik;
        bool asked = false;
        QTimer::singleShot(0, [&] {
            // Queued before ask is called, because ask blocks in its own modal loop; this inner
            // timer fires inside that loop, notes what is open and closes the question so that ask
            // can return.
            QTimer::singleShot(0, [&] {
                asked = QApplication::activeModalWidget() != nullptr;
                popupWhenAsked = QApplication::activePopupWidget();
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            c.ask();
        });
        // Runs the event loop in which the outer timer fires; asked stays false, and the wait ends
        // after 5 seconds, if no modal window came up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked; }, 5000)) << c.who;
        EXPECT_EQ(popupWhenAsked, nullptr) << c.who;
        EXPECT_FALSE(window->mnPlik->isVisible()) << c.who;
    }
}

}  // namespace
