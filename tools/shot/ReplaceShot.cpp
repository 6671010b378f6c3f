// The replace window with an expression and a template, both coloured by their lexers,
// and the find window with a Polish search text.

#include "editing/search/ecFindTextDlg.h"
#include "editing/search/ecReplaceTextDlg.h"
#include "editing/search/ecSearchBox.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

QWidget* ReplaceShot(const QString&)
{
    auto* dlg = new TReplaceTextDlg;
    SetSearchBoxItems(dlg->ComboBox1, {QStringLiteral("(\\w+)@(\\w+)\\.pl"), QStringLiteral("żółw")});
    SetSearchBoxText(dlg->ComboBox1, QStringLiteral("(\\w+)@(\\w+)\\.pl"));
    SetSearchBoxText(dlg->ComboBox2, QStringLiteral("\\2: \\1 (\\0)"));
    dlg->CheckBox3->setChecked(true);
    dlg->CheckBox4->setChecked(true);
    dlg->CheckBox5->setChecked(true);
    dlg->RadioGroup3->SetItemIndex(1);
    dlg->show();
    if (ShotSwitch(QStringLiteral("tab"))) {
        // One Tab from the search box, as the user presses it: the focus on "Zastąp na".
        QApplication::setActiveWindow(dlg);
        SearchBoxKeyTarget(dlg->ComboBox1)->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    return dlg;
}

QWidget* FindShot(const QString&)
{
    auto* dlg = new TFindTextDlg;
    SetSearchBoxText(dlg->ComboBox1, QStringLiteral("Zażółć gęślą jaźń"));
    dlg->CheckBox2->setChecked(true);
    dlg->RadioGroup1->SetItemIndex(1);
    dlg->show();
    return dlg;
}
