#include "tools/shot/EditorShotCombo.h"

#include "editing/popups/ecEdits_combo.h"
#include "editing/popups/ecToolHint.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

TSyntaxComboBox* AddOpenComboBox(QWidget* Parent, const QRect& Geometry)
{
    auto* combo = new TSyntaxComboBox(Parent);
    combo->setGeometry(Geometry.x(), Geometry.y(), Geometry.width(), combo->height());
    combo->SetItems({QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("   Wcięty    wpis  z odstępami"),
                     QStringLiteral("Pierwszy wiersz\nDrugi wiersz"), QStringLiteral("Źródło"),
                     QStringLiteral("Łódź")});
    combo->SetText(QStringLiteral("Łódź"));
    combo->show();
    combo->setFocus();
    QApplication::processEvents();
    combo->DropDown();
    combo->DropDownList()->ListBox()->SetItemIndex(2);
    return combo;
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
