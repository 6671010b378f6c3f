#include "app/InstanceHandOver.h"

#include "document/DocumentRoles.h"
#include "document/FileMessages.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/MessageForms.h"
#include "platform/SystemErrors.h"
#include "storage/LumInlineUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <cerrno>

bool IsHandOverUrl(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch();
}

InstanceHandOver::InstanceHandOver(QWidget* mainWindow, QObject* parent) : QObject(parent), FWindow(mainWindow)
{
    FShowFromTray = [this] {
        if (FWindow)
            FWindow->showNormal();
    };
}

void InstanceHandOver::SetWindow(QWidget* mainWindow)
{
    FWindow = mainWindow;
    if (!FQueue.empty() && !FScheduled && !FBusy) {
        FScheduled = true;
        QTimer::singleShot(0, this, &InstanceHandOver::HandleQueued);
    }
}

void InstanceHandOver::Receive(const QString& target)
{
    FQueue.push_back(target);
    if (!FScheduled && !FBusy) {
        FScheduled = true;
        QTimer::singleShot(0, this, &InstanceHandOver::HandleQueued);
    }
}

void InstanceHandOver::HandleQueued()
{
    FScheduled = false;
    if (FBusy || !FWindow)
        return;
    FBusy = true;
    while (!FQueue.empty()) {
        const QString target = FQueue.front();
        FQueue.pop_front();
        ApplicationEventsMessage(target);
    }
    FBusy = false;
}

void InstanceHandOver::ApplicationEventsMessage(const QString& target)
{
    if (FWindow) {
        if (FWindow->isHidden() || FWindow->isMinimized())
            FShowFromTray();
        FWindow->raise();
        FWindow->activateWindow();
        // The window manager may refuse to hand the focus over; the window is raised anyway.
        ForceForegroundWindow(FWindow->windowHandle());
        // A question or a start window open in front of it stays in front: under the main
        // window it would still hold every key, and the user could not reach it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != FWindow) {
            modal->raise();
            modal->activateWindow();
        }
    }
    QCoreApplication::processEvents();

    const QFileInfo file(target);
    if (!IsHandOverUrl(target)) {
        // A name the user handed over that opens nothing is told, not passed over in silence.
        const int error = file.isAbsolute() ? OpenErrorOf(target) : ENOENT;
        if (error != 0) {
            ShowMarkupError(OpenFailureMessage(target, error));
            return;
        }
    }
    // Redrawing waits until the document is in place, also when opening fails.
    if (FWindow)
        FWindow->setUpdatesEnabled(false);
    QString failure;
    try {
        if (FDocuments)
            FDocuments->OtworzPlik(target);
    } catch (const Exception& e) {
        failure = e.Message();
    }
    if (FWindow)
        FWindow->setUpdatesEnabled(true);
    if (FDocuments)
        FDocuments->ActivateLastWindow();
    if (!failure.isEmpty())
        App().ShowMessageError(failure);
}
