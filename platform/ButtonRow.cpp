/*
 * Builds a right-aligned row of push buttons and hands each one back through its TRowButton.
 */
#include "platform/ButtonRow.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* MakeButtonRow(QWidget* Parent, TRowEnter Enter, std::initializer_list<TRowButton> Buttons, QWidget* Panel)
{
    auto* row = Panel ? new QHBoxLayout(Panel) : new QHBoxLayout;
    if (Panel)
        row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    bool first = true;
    for (const TRowButton& b : Buttons) {
        auto* button = new QPushButton(b.Text, Parent);
        button->setObjectName(b.Name);
        // A QPushButton in a dialog starts as auto-default, so with First the later buttons still
        // take Enter when focused; None clears that on the first too.
        if (first && Enter != TRowEnter::None)
            button->setDefault(true);
        else if (Enter != TRowEnter::First)
            button->setAutoDefault(false);
        first = false;
        row->addWidget(button);
        *b.Button = button;
    }
    return row;
}
