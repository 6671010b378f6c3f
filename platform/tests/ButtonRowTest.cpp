// The row of buttons that ends a dialog: where Enter goes in each mode, and that the buttons
// stand, are named and are tabbed through in the order given, right of a stretch.

#include "platform/ButtonRow.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

// Builds real dialogs around the layout that MakeButtonRow returns, reading the created buttons
// through the pointers it fills in. The first test walks a table of modes, checks the buttons'
// default flags, then sends Enter to a text field and notes which button was clicked. The second
// hands the row a panel to live in and inspects the layout items and the focus chain.
TEST(ButtonRow, EnterGoesToTheButtonEachModeNames)
{
    const struct {
        const char* what;
        TRowEnter enter;
        // Both flag lists are indexed in the order the buttons are passed below: OK, All, Cancel.
        std::vector<bool> isDefault;
        std::vector<bool> autoDefault;
        const char* pressedFromField;  // nullptr: Enter in the field presses none
    } cases[] = {
        {"first", TRowEnter::First, {true, false, false}, {true, true, true}, "bOk"},
        {"first only", TRowEnter::FirstOnly, {true, false, false}, {true, false, false}, "bOk"},
        {"none", TRowEnter::None, {false, false, false}, {false, false, false}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new QLineEdit(&dialog);
        layout->addWidget(field);
        QPushButton* ok = nullptr;
        QPushButton* all = nullptr;
        QPushButton* cancel = nullptr;
        layout->addLayout(MakeButtonRow(&dialog, c.enter,
                                        {{&ok, QStringLiteral("&OK"), QStringLiteral("bOk")},
                                         {&all, QStringLiteral("&Wszystkie"), QStringLiteral("bAll")},
                                         {&cancel, QStringLiteral("&Anuluj"), QStringLiteral("bCancel")}}));
        const std::vector<QPushButton*> buttons{ok, all, cancel};
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Stops the test before a pointer left null is dereferenced on the next lines.
            ASSERT_NE(buttons[i], nullptr);
            EXPECT_EQ(buttons[i]->isDefault(), c.isDefault[i]) << i;
            EXPECT_EQ(buttons[i]->autoDefault(), c.autoDefault[i]) << i;
        }

        // Stays null unless a click handler runs, which is what the "none" case compares against.
        QString pressed;
        for (QPushButton* b : buttons)
            QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed = b->objectName(); });
        // With no default button set, a dialog may promote an auto-default one, so "none" needs
        // both flags off for Enter to press nothing.
        dialog.show();
        field->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The line edit leaves Return unaccepted, so the event climbs to the dialog, which clicks
        // its default button. Delivery is synchronous, so the result can be checked at once.
        QApplication::sendEvent(field, &enter);
        EXPECT_EQ(pressed, c.pressedFromField ? QString::fromLatin1(c.pressedFromField) : QString());
    }
}

TEST(ButtonRow, ButtonsStandRightOfAStretchInTheOrderGiven)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    layout->addWidget(field);
    auto* panel = new QWidget(&dialog);
    panel->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
    // The panel goes in twice: first as the buttons' parent, last as the widget that takes the row
    // as its layout.
    QHBoxLayout* row = MakeButtonRow(panel, TRowEnter::None,
                                     {{&cancel, QStringLiteral("&Anuluj"), QStringLiteral("btnAnuluj")},
                                      {&ok, QStringLiteral("&OK"), QStringLiteral("btnOK")}},
                                     panel);
    ASSERT_EQ(panel->layout(), row);
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    // One stretch plus two buttons.
    ASSERT_EQ(row->count(), 3);
    EXPECT_NE(row->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(1)->widget(), cancel);
    EXPECT_EQ(row->itemAt(2)->widget(), ok);
    EXPECT_EQ(cancel->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(cancel->objectName(), QStringLiteral("btnAnuluj"));
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(ok->objectName(), QStringLiteral("btnOK"));
    EXPECT_EQ(cancel->parentWidget(), panel);
    // Tab leaves the field for the buttons, in the row's order.
    EXPECT_EQ(field->nextInFocusChain(), panel);
    // The panel sits in the chain as a widget, but Tab passes over it because a plain QWidget
    // takes no focus.
    EXPECT_EQ(panel->nextInFocusChain(), cancel);
    EXPECT_EQ(cancel->nextInFocusChain(), ok);
}
