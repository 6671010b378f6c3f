/*
 * Keeps a live widget in step with its anchor in the text. AttachToSite puts the widget on an
 * editor's viewport, ShowAt and HideControl then place or hide it, and GetSize reports room for it
 * to the line layout. A guarded pointer tracks the widget, so these steps do nothing once it is
 * gone.
 */
#include "editor/ecEmbObjControls.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"

TecEmbeddedControl::TecEmbeddedControl(QWidget* AControl) : FControl(AControl)
{
    FFlags = efOpaque | efControl;
    if (AControl)
        AControl->hide();
}

// The guarded pointer is null when a parent widget already destroyed the control, so it is not
// deleted twice.
TecEmbeddedControl::~TecEmbeddedControl() { delete FControl.data(); }

QWidget* TecEmbeddedControl::SiteWidget(const TSyntMemoCore* Core)
{
    auto* memo = Core ? qobject_cast<TCustomSyntaxMemo*>(Core->parent()) : nullptr;
    return memo ? memo->viewport() : nullptr;
}

void TecEmbeddedControl::Draw(TSyntMemoCore*, TCanvas&, const QRect& R)
{
    QWidget* control = FControl.data();
    if (!control)
        return;
    if (control->x() != R.left() || control->y() != R.top())
        control->move(R.topLeft());
    control->update();
}

QSize TecEmbeddedControl::GetSize(TSyntMemoCore* Target, TCanvas*) const
{
    const QWidget* control = FControl.data();
    // An editor whose viewport does not hold the widget measures it as 0 wide.
    if (!control || !Target || control->parentWidget() != SiteWidget(Target))
        return QSize(0, 0);
    return control->size();
}

void TecEmbeddedControl::AttachToSite(TSyntMemoCore* Site)
{
    QWidget* control = FControl.data();
    if (!control)
        return;
    QWidget* site = SiteWidget(Site);
    // Reparenting hides a widget and resets its position, so an unchanged site is left alone.
    if (control->parentWidget() != site) {
        control->setParent(site);
        control->hide();
    }
}

void TecEmbeddedControl::ShowAt(const QRect& R)
{
    if (QWidget* control = FControl.data()) {
        control->setGeometry(R);
        control->show();
        control->update();
    }
}

void TecEmbeddedControl::HideControl()
{
    if (QWidget* control = FControl.data())
        control->hide();
}

void RegisterEmbeddedControlKind()
{
    // The static initializer runs once, so repeated calls add one kind.
    static const bool once = [] {
        EmbeddedObjectKinds().push_back({[](const QString&) { return false; },
                                         [] { return std::make_unique<TecEmbeddedControl>(nullptr); }});
        return true;
    }();
    Q_UNUSED(once)
}
