/*
 * Offers key presses to a form ahead of its focused control, through an event filter on the whole
 * application that the form owns. FormKeyDown gets the press, and the accepted flag it leaves
 * decides whether the control sees it.
 */
#include "platform/KeyPreview.h"

#include <QApplication>
#include <QWidget>

namespace {

class KeyPreviewFilter : public QObject {
public:
    explicit KeyPreviewFilter(QWidget* form) : QObject(form), FForm(form)
    {
        setObjectName(QStringLiteral("KeyPreviewFilter"));
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* target = static_cast<QWidget*>(watched);
        if (target->window() != FForm)
            return false;
        // A key a control leaves travels on to its parents; the form sees it once, at the
        // control that has the focus.
        QWidget* focus = FForm->focusWidget();
        const bool first = target == focus || (target == FForm && (!focus || focus == FForm));
        if (!first)
            return false;
        auto* form = dynamic_cast<KeyPreviewForm*>(FForm);
        if (!form)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        key->ignore();
        form->FormKeyDown(key);
        if (key->isAccepted())
            return true;
        // The form declined the key: the flag goes back to accepted, the state in which Qt hands a
        // key to a widget.
        key->accept();
        return false;
    }

private:
    QWidget* FForm;
};

}  // namespace

void EnableKeyPreview(QWidget* form)
{
    // The filter class has no meta-object of its own, so the name is what tells it from the form's
    // other children.
    if (!form || form->findChild<KeyPreviewFilter*>(QStringLiteral("KeyPreviewFilter"), Qt::FindDirectChildrenOnly))
        return;
    new KeyPreviewFilter(form);
}
