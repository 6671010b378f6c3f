// Tab and Shift+Tab in the single-line syntax edits of the search windows: the focus moves
// through the window as from a line edit, in the order the window reads, and what is
// typed lands in the field that shows the focus.

#include "SearchWindowFixture.h"

#include "editing/search/ecReplaceTextDlg.h"
#include "editor/ecSyntMemo.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The field that has the keyboard focus, by name: an editor's viewport counts as the editor.
QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    if (focus->objectName().isEmpty() && focus->parentWidget() && qobject_cast<TCustomSyntaxMemo*>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus->objectName();
}

void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Key, Modifiers);
}

TEST(DialogTabOrder, TabFromEachTextBoxGoesOnInReadingOrderAndShiftTabComesBack)
{
    const struct {
        const char* window;
        std::function<std::unique_ptr<TFindTextDlg>()> make;
        QStringList stops;  // from the first text box, Tab after Tab
    } cases[] = {
        {"find", [] { return std::make_unique<TFindTextDlg>(); },
         {"ComboBox1", "CheckBox1", "CheckBox2", "CheckBox3", "cbCycle"}},
        // The template option is disabled without expressions: Tab passes it by.
        {"replace", [] { return std::unique_ptr<TFindTextDlg>(new TReplaceTextDlg); },
         {"ComboBox1", "ComboBox2", "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "cbCycle"}},
        {"tree", [] { return std::unique_ptr<TFindTextDlg>(new TFindTextInTreeDlg); },
         {"ComboBox1", "CheckBox1", "CheckBox2", "CheckBox3", "cbCycle"}},
    };
    FakeAppServices app;
    for (const auto& c : cases) {
        std::unique_ptr<TFindTextDlg> window = c.make();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << c.window;
        SearchBoxKeyTarget(window->ComboBox1)->setFocus();
        ASSERT_EQ(FocusName(), c.stops.first()) << c.window;
        for (qsizetype i = 1; i < c.stops.size(); ++i) {
            Press(Qt::Key_Tab);
            EXPECT_EQ(FocusName(), c.stops[i]) << c.window << " Tab " << i;
        }
        for (qsizetype i = c.stops.size() - 2; i >= 0; --i) {
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(FocusName(), c.stops[i]) << c.window << " Shift+Tab " << i;
        }
        // A Tab is never typed into a text box of a window.
        EXPECT_FALSE(SearchBoxText(window->ComboBox1).contains(u'\t')) << c.window;
    }
}

// What the user met: the search text, one Tab, the replacement, "Zastąp wszystkie".
TEST(DialogTabOrder, TheReplacementTypedAfterOneTabIsWhatReplacesTheMatches)
{
    ReplaceRig rig(QStringLiteral("cena + cena"), QString(), QString());
    rig.dialog.SetAutoFill(false);
    QString shownInBox2;
    WhenShown<TReplaceTextDlg>([&](TReplaceTextDlg& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        SearchBoxKeyTarget(w.ComboBox1)->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cena"));
        Press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("koszt"));
        shownInBox2 = SearchBoxText(w.ComboBox2);
        EXPECT_EQ(SearchBoxText(w.ComboBox1), QStringLiteral("cena"));
        w.RadioGroup3->SetItemIndex(1);
        w.Button3->click();
    });
    rig.dialog.Execute();
    EXPECT_EQ(shownInBox2, QStringLiteral("koszt"));
    EXPECT_EQ(rig.Text(), QStringLiteral("koszt + koszt"));
}

}  // namespace
