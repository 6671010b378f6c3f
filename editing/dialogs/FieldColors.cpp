/*
 * Marks a field as open or closed to input by its background colour, and tells which kinds of
 * control count as such fields.
 */
#include "editing/dialogs/FieldColors.h"

#include "editor/ecSyntMemo.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

void SetFieldColor(QWidget* Control, bool Enabled, TColor Disabled)
{
    if (!Control)
        return;
    // Edits built on the editor control paint their own background colour.
    if (auto* memo = qobject_cast<TCustomSyntaxMemo*>(Control)) {
        memo->SetColor(Enabled ? clWindow : Disabled);
        return;
    }
    // The change is made on a copy of the control's palette and set back, so the other colour
    // roles keep their values. Base is the role that text and list widgets fill their background
    // with.
    QPalette palette = Control->palette();
    palette.setColor(QPalette::Base, ColorToQColor(Enabled ? clWindow : Disabled));
    Control->setPalette(palette);
}

bool IsInputField(const QWidget* Control)
{
    return qobject_cast<const QLineEdit*>(Control) || qobject_cast<const QComboBox*>(Control) ||
           qobject_cast<const QAbstractSpinBox*>(Control) || qobject_cast<const QAbstractScrollArea*>(Control);
}
