/*
 * Opens a popup belonging to an edit in a window already shown, then flattens window and popups
 * into one picture. The combo box is placed in either case, but its list is dropped only when the
 * radix selector is not wanted. The popups have to be open before the picture is taken, because
 * they are found by going through the application's visible top-level windows.
 */
#include "tools/shot/EditorShotCombo.h"

#include "editing/popups/ecEdits_combo.h"
#include "editing/popups/ecIntTypeSelector.h"
#include "editing/popups/ecToolHint.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace {

void PlaceComboBox(QWidget* Window, const QRect& Geometry, bool Open)
{
    auto* combo = new TSyntaxComboBox(Window);
    // Only the position and width come from Geometry; the height is the combo box's own.
    combo->setGeometry(Geometry.x(), Geometry.y(), Geometry.width(), combo->sizeHint().height());
    combo->SetItems({QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("   Wcięty    wpis  z odstępami"),
                     QStringLiteral("Pierwszy wiersz\nDrugi wiersz"), QStringLiteral("Źródło"),
                     QStringLiteral("Łódź")});
    combo->SetText(QStringLiteral("Łódź"));
    combo->show();
    if (!Open)
        return;
    combo->setFocus();
    QApplication::processEvents();
    combo->DropDown();
    combo->DropDownList()->ListBox()->SetItemIndex(2);
}

void OpenRadixSelector(QWidget* Window)
{
    // The picture tool does not start up as the program does: the list is registered here.
    RegisterIntTypeSelector();
    // Stops at the first spin edit that shows its selector; with no such edit, nothing is opened.
    for (auto* spin : Window->findChildren<TCustomSpinSyntaxEdit*>()) {
        if (!spin->ShowTypeSelector())
            continue;
        spin->setFocus();
        QApplication::processEvents();
        spin->ShowIntTypeSelector();
        // The row follows the edit's value type: 1 for hexadecimal, 2 for binary, 0 for anything
        // else.
        if (auto* selector = qobject_cast<TIntTypeSelector*>(spin->IntTypeSelector()))
            selector->ListBox()->SetItemIndex(spin->ValueType() == vtHex ? 1 : spin->ValueType() == vtBinary ? 2 : 0);
        return;
    }
}

// A label holding the picture of Window with every open popup window painted over it.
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
            // Popup positions are made relative to the window: with the window at x 100 and a
            // popup at 90, the area starts at -10, so shift is 10, the window is drawn at 10 and
            // the popup at 0.
            area = area.united(w->geometry().translated(-origin));
        }
    // Popups left of or above the window widen the picture that way.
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
    // Window is also the context of the connection, so if it is destroyed first the lambda is
    // disconnected and does not delete it again.
    QObject::connect(label, &QObject::destroyed, Window, [Window]() { delete Window; });
    label->show();
    return label;
}

}  // namespace

QWidget* WithOpenComboBox(QWidget* Window, const QRect& Geometry)
{
    const bool radix = ShotSwitch(QStringLiteral("radix"));
    PlaceComboBox(Window, Geometry, !radix);
    if (radix)
        OpenRadixSelector(Window);
    return PictureWithPopups(Window);
}
