/*
 * Wraps a control in a modal OK/Cancel dialog and switches edits between enabled and
 * emptied-disabled. ShowControlInDialog builds the dialog through CreateControlDialog, runs it and
 * frees it. Both buttons, Escape and the window's close button all end in ControlDialog::done,
 * where a close query set by SetControlDialogCloseQuery can veto the result. While the dialog
 * exists it is the control's parent, so the control dies with it unless it is detached first.
 */
#include "platform/WidgetSupport.h"

#include "platform/AppServices.h"
#include "platform/Color.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr int kButtonRowFromBottom = 33;
constexpr int kButtonArea = 40;

// Any way of closing the dialog other than OK counts as Cancel.
class ControlDialog final : public QDialog {
public:
    // QDialog would answer Escape or the close button with its own Rejected, which is 0; going
    // through done gives mrCancel and still asks the close query.
    void reject() override { done(mrCancel); }
    void done(int result) override
    {
        if (FCloseQuery && !FCloseQuery())
            return;
        QDialog::done(result);
    }

    std::function<bool()> FCloseQuery;
};

void ClearText(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable())
            combo->clearEditText();
        else
            combo->setCurrentIndex(-1);
        return;
    }
    // Spin boxes need their own branch because their text property is read-only, so the loop below
    // would skip it.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        spin->clear();
        return;
    }
    const QMetaObject* mo = control->metaObject();
    // Works on edits of different classes without naming them: the first writable QString property
    // wins, and a control with neither is left as it is.
    for (const char* name : {"text", "plainText"}) {
        const int i = mo->indexOfProperty(name);
        if (i >= 0 && mo->property(i).isWritable() && mo->property(i).metaType() == QMetaType::fromType<QString>()) {
            mo->property(i).write(control, QString());
            return;
        }
    }
}

}  // namespace

QDialog* CreateControlDialog(QWidget* control, const QString& caption, int helpContext)
{
    auto* dialog = new ControlDialog;
    dialog->setWindowTitle(caption);
    // Read by the help viewer when the user asks for help on the dialog.
    dialog->setProperty("HelpContext", helpContext);
    const int width = control->width();
    const int height = control->height() + kButtonArea;
    dialog->setFixedSize(width, height);

    control->setParent(dialog);
    control->setGeometry(0, 0, width, control->height());
    control->show();

    // A control of 300 x 200 gives a dialog of 300 x 240: the buttons start at y 207, leaving 8
    // pixels below them, with Cancel at x 217 and OK at x 134.
    const int top = height - kButtonRowFromBottom;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setGeometry(width - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setGeometry(cancel->x() - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(mrCancel); });
    QWidget::setTabOrder(control, ok);
    QWidget::setTabOrder(ok, cancel);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        dialog->move(area.center() - QPoint(width / 2, height / 2));
    }
    return dialog;
}

bool SetControlDialogCloseQuery(QWidget* dialog, std::function<bool()> canClose)
{
    // ControlDialog has no Q_OBJECT, so qobject_cast could not tell it from another QDialog.
    auto* controlDialog = dynamic_cast<ControlDialog*>(dialog);
    if (!controlDialog)
        return false;
    controlDialog->FCloseQuery = std::move(canClose);
    return true;
}

int ShowControlInDialog(QWidget* control, const QString& caption, int helpContext, bool release)
{
    if (!control)
        return mrCancel;
    QPointer<QDialog> dialog = CreateControlDialog(control, caption, helpContext);
    // Both pointers turn null if their object is destroyed while exec runs its event loop.
    QPointer<QWidget> guard = control;
    const int result = dialog->exec();
    // Must come before the delete, which would free the control as a child of the dialog.
    if (release && guard) {
        guard->hide();
        guard->setParent(nullptr);
    }
    delete dialog.data();
    return result;
}

void SetEditEnabled(QWidget* control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, ColorToQColor(enabled ? clWindow : clBtnFace));
    control->setPalette(palette);
    if (!enabled)
        ClearText(control);
}
