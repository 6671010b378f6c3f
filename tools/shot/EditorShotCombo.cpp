#include "tools/shot/EditorShotCombo.h"

#include "editing/popups/ecEdits_combo.h"
#include "editing/popups/ecToolHint.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>

TSyntaxComboBox* AddComboBoxRow(QFormLayout* Form)
{
    auto* combo = new TSyntaxComboBox(Form->parentWidget());
    combo->SetItems({QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("   Wcięty    wpis  z odstępami"),
                     QStringLiteral("Pierwszy wiersz\nDrugi wiersz"), QStringLiteral("Źródło"),
                     QStringLiteral("Łódź")});
    combo->SetText(QStringLiteral("Łódź"));
    Form->addRow(QStringLiteral("Lista rozwijana:"), combo);
    return combo;
}

void OpenComboBoxList(TSyntaxComboBox* Combo)
{
    Combo->setFocus();
    QApplication::processEvents();
    Combo->DropDown();
    Combo->DropDownList()->ListBox()->SetItemIndex(2);
}

QWidget* PictureWithPopups(QWidget* Window)
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QPixmap under = Window->grab();
    const QPoint origin = Window->geometry().topLeft();
    QRect area = under.rect();
    std::vector<QWidget*> popups;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<TecPopupContainer*>(w) || qobject_cast<TecToolHint*>(w))) {
            popups.push_back(w);
            area = area.united(w->geometry().translated(-origin));
        }
    // Popups left or above the window widen the picture that way.
    const QPoint shift = -area.topLeft();
    QPixmap picture(area.size());
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(shift, under);
        for (QWidget* w : popups)
            p.drawPixmap(w->geometry().topLeft() - origin + shift, w->grab());
    }
    auto* label = new QLabel;
    label->setPixmap(picture);
    label->resize(picture.size());
    QObject::connect(label, &QObject::destroyed, Window, [Window]() { delete Window; });
    label->show();
    return label;
}
