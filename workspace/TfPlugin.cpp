#include "workspace/TfPlugin.h"

#include "platform/AppServices.h"
#include "platform/WindowHeader.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

TfPlugin* fPlugin = nullptr;

TfPlugin::TfPlugin(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("fPlugin"));
    setWindowTitle(QStringLiteral("System pluginów"));
    setSizeGripEnabled(true);

    const WindowHeader header = MakeWindowHeader(this, QStringLiteral("Zarządzanie pluginami"),
                                                 QStringLiteral("Zarządzaj pluginami programu Taldrix."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header.band);
    layout->addWidget(header.rule);
    layout->addStretch(1);

    resize(520, 360);
    // Centred on the screen rather than on the main window.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    App().RegisterCreateWindow(this);
}

void TfPlugin::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // Closed by the main window's rule (Escape): nothing is left for the dialog to do.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}
