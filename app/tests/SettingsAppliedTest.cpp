// "Ustawienia programu" in the real main window on temporary folders, a document open in
// each tab set: the window is reached from the main menu and from the window's pop-up menu,
// and what "&OK" stores reaches the running window and both editors at once.

#include "app/MainWindowServices.h"
#include "app/tests/MainMenusRig.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutterLineNumbers.h"
#include "storage/database/LumConfig.h"
#include "workspace/TfUstawienia.h"
#include "workspace/testing/XdgFolders.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Drives the settings window along the main window's own dialog path: an item triggered in a menu
// ends in the dialog runner that SetUp installs, which queues the test's `change` and a click on
// btnOK and then enters the modal loop. Each test assigns `change` before it triggers the item,
// and reads the main window, the store or the two editors after settle(). The runner counts the
// settings windows it meets, so a test can tell that one really opened. Other dialogs go to the
// runner the base rig had, which TearDown puts back.
struct SettingsApplied : MainMenusRig {
    XdgFolders xdg;
    std::unique_ptr<MainWindowServices> mainServices;
    TfGlowny::DialogRunner rigRunner;
    TfOkno* left = nullptr;
    TfOkno* right = nullptr;
    int shown = 0;
    // Set up in the open window before a zero timer presses "&OK".
    std::function<void(TfUstawienia&)> change;

    void SetUp() override
    {
        MainMenusRig::SetUp();
        mainServices = std::make_unique<MainWindowServices>();
        mainServices->SetWindow(window.get());
        // The left file takes the default place, while the right one is given place 1, the second
        // tab set. The tests rely on exactly one document in each.
        left = window->OtworzPlik(file(QStringLiteral("lewy.txt"), 200));
        right = window->OtworzPlik(file(QStringLiteral("prawy.txt"), 200), -1, 1);
        settle();
        // The setter hands back the runner it replaces, so installing an empty one first is how
        // rigRunner gets the rig's own. It must be stored before the lambda below can run, because
        // that passes on every dialog that is not a settings window.
        rigRunner = TfGlowny::SetDialogRunner({});
        TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            auto* settings = qobject_cast<TfUstawienia*>(&dialog);
            if (!settings)
                return rigRunner(dialog);
            ++shown;
            // Queued before exec() starts, the call fires inside its event loop, when the window
            // is already open. With `settings` as the context object, the call is dropped if the
            // window is destroyed first.
            QTimer::singleShot(0, settings, [this, settings] {
                if (change)
                    change(*settings);
                // `change` may have closed the window itself, as the Escape test does. A click on
                // btnOK after that could store the very values the test expects to stay out.
                if (settings->isVisible())
                    settings->btnOK->click();
            });
            return dialog.exec();
        });
    }
    void TearDown() override
    {
        // The installed lambda holds this fixture, so it is taken out before anything else is torn
        // down.
        TfGlowny::SetDialogRunner(rigRunner);
        mainServices.reset();
        MainMenusRig::TearDown();
    }

    QAction* popupItem() const
    {
        // The caption is compared without its & marks and only by its beginning, so neither an
        // accelerator nor what follows the name matters. The result is nullptr when nothing
        // matches, so callers check it before use.
        for (QAction* a : window->popupGlobal->actions())
            if (QString(a->text()).remove(u'&').startsWith(QStringLiteral("Ustawienia programu")))
                return a;
        return nullptr;
    }
};

TEST_F(SettingsApplied, TheMenuAndThePopUpOpenTheWindowAlsoWithoutTheMainMenu)
{
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    update();
    QAction* menuItem = item(QStringLiteral("Opcje/Ustawienia programu..."));
    ASSERT_NE(menuItem, nullptr);
    // Both bars go in one pass, which leaves the window without a main menu and makes the pop-up
    // the way back in the second half of the test.
    change = [](TfUstawienia& w) {
        w.mnOpcShowStatus->setChecked(false);
        w.mnOpcShowMainMenu->setChecked(false);
    };
    menuItem->trigger();
    settle();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(window->menuBar()->isHidden());
    EXPECT_TRUE(window->statusBar()->isHidden());

    // A right click on a tool bar brings the pop-up, and its item still opens the window.
    QToolBar* bar = window->toolBarHome;
    // The event carries the point twice, in the bar's own coordinates and mapped to the screen.
    // sendEvent delivers it at once, so the pop-up can be checked on the next line without
    // settle().
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(bar, &click);
    EXPECT_TRUE(window->popupGlobal->isVisible());
    window->popupGlobal->close();
    QAction* popup = popupItem();
    ASSERT_NE(popup, nullptr);
    update();
    ASSERT_TRUE(popup->isEnabled());
    // Only the menu's box is touched this time. The status bar was hidden by the first pass, so it
    // stays hidden only if the window shows the current state of that box when it opens and stores
    // it back unchanged.
    change = [](TfUstawienia& w) { w.mnOpcShowMainMenu->setChecked(true); };
    popup->trigger();
    settle();
    // The counter runs on through the test: one window from the main menu and one from the pop-up.
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(window->menuBar()->isHidden());
    EXPECT_TRUE(window->statusBar()->isHidden()) << "left as the window had it";
}

TEST_F(SettingsApplied, EscapeClosesTheWindowWithoutStoring)
{
    change = [](TfUstawienia& w) {
        w.opcWordWrap->setChecked(true);
        // The key is handled before `change` returns, so the runner then finds the window closed
        // and leaves btnOK alone.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &escape);
    };
    item(QStringLiteral("Opcje/Ustawienia programu..."))->trigger();
    settle();
    ASSERT_EQ(shown, 1);
    // The default text comes back only when the key has no value, which tells "nothing stored"
    // apart from a stored false.
    EXPECT_EQ(window->Config()->GetValue(QStringLiteral("Editor"), QStringLiteral("WordWrap"), QStringLiteral("<brak>")),
              QStringLiteral("<brak>"));
    EXPECT_FALSE(left->Edytor->WordWrap());
}

TEST_F(SettingsApplied, EditorSettingsReachBothEditorsAndTheirHighlightsAreCleared)
{
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The right document chose its own line numbers: shown.
    right->mnNumerowanieLinii->setData(1);
    right->mnNumerowanieLinii->setChecked(true);
    // A made-up hit is planted in each editor, so the zero counts at the end prove that storing
    // the settings removed something.
    for (TfOkno* okno : {left, right})
        okno->MultiSelection().MemSearchSel.push_back({0, 3});

    using Reader = std::function<bool(TCustomSyntaxMemo*)>;
    struct Case {
        const char* control;
        bool value;  // the opposite of the value an empty store gives
        // Reads the editor in the sense of the check box. opcFold and opcCaret therefore negate: a
        // checked opcCaret means that soKeepCaretInText is absent.
        Reader editor;
    };
    const Case cases[] = {
        {"opcWordWrap", true, [](TCustomSyntaxMemo* e) { return e->WordWrap(); }},
        {"opcNumerowanie", false, [](TCustomSyntaxMemo* e) { return e->Core()->LineNumbers()->Visible(); }},
        {"opcPodswietlanie", true, [](TCustomSyntaxMemo* e) { return e->Core()->DefaultStyles()->CurrentLine()->Enabled(); }},
        {"opcFold", false, [](TCustomSyntaxMemo* e) { return !e->DisableFolding(); }},
        {"opcCaret", true, [](TCustomSyntaxMemo* e) { return !e->Options().testFlag(soKeepCaretInText); }},
        {"opcGroupUndo", false, [](TCustomSyntaxMemo* e) { return e->Options().testFlag(soGroupUndo); }},
    };
    // Each editor must start at the opposite value, otherwise a setting that never arrives would
    // still pass. For opcWordWrap, which will be set to true, both editors have to read false
    // here.
    for (const Case& c : cases)
        for (TfOkno* okno : {left, right})
            ASSERT_EQ(c.editor(okno->Edytor), !c.value) << c.control << " before";

    change = [&](TfUstawienia& w) {
        // The names in the table have to match the object names of check boxes in the window,
        // since that is how they are found.
        for (const Case& c : cases)
            w.findChild<QCheckBox*>(QString::fromLatin1(c.control))->setChecked(c.value);
    };
    item(QStringLiteral("Opcje/Ustawienia programu..."))->trigger();
    settle();
    ASSERT_EQ(shown, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(c.editor(left->Edytor), c.value) << c.control;
        const bool own = QLatin1String(c.control) == QLatin1String("opcNumerowanie");
        // Line numbers are the exception: the box is cleared and the left editor hides them, but
        // the right document's own choice stands and still reads true. The other five settings
        // must reach both editors.
        EXPECT_EQ(c.editor(right->Edytor), own ? true : c.value) << c.control;
    }
    EXPECT_EQ(left->SearchSelCount(), 0);
    EXPECT_EQ(right->SearchSelCount(), 0);
}

TEST_F(SettingsApplied, CloseButtonsAndTheOneTabRuleChangeOnTheOpenTabSets)
{
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    if (QMdiSubWindow* child = mdi()->currentSubWindow())
        child->showMaximized();
    window->UpdateTabSetsVisibility();
    ASSERT_TRUE(first()->tabsClosable());
    ASSERT_TRUE(second()->tabsClosable());
    // isVisibleTo asks whether the tabs would show if the main window did, so the answer does not
    // depend on that window being on the screen.
    ASSERT_TRUE(first()->isVisibleTo(window.get())) << "one document, shown while the one-tab rule is on";

    // Both settings go off in one pass but show separately: the close buttons leave both sets,
    // while the one-tab rule hides only the first set with its single document.
    change = [](TfUstawienia& w) {
        w.cbShowCloseTab->setChecked(false);
        w.cbShowOneTab->setChecked(false);
    };
    item(QStringLiteral("Opcje/Ustawienia programu..."))->trigger();
    settle();
    ASSERT_EQ(shown, 1);
    EXPECT_FALSE(first()->tabsClosable());
    EXPECT_FALSE(second()->tabsClosable());
    EXPECT_FALSE(first()->isVisibleTo(window.get()));
    EXPECT_TRUE(second()->isVisibleTo(window.get())) << "the second set shows whatever it holds";

    // The way back on the same widgets shows that both settings also take effect when switched on,
    // without opening the documents again.
    change = [](TfUstawienia& w) {
        w.cbShowCloseTab->setChecked(true);
        w.cbShowOneTab->setChecked(true);
    };
    item(QStringLiteral("Opcje/Ustawienia programu..."))->trigger();
    settle();
    EXPECT_TRUE(first()->tabsClosable());
    EXPECT_TRUE(second()->tabsClosable());
    EXPECT_TRUE(first()->isVisibleTo(window.get()));
}

}  // namespace
