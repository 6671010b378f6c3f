#include "platform/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* DesktopClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

const QMimeData* SystemClipboard::Held() const
{
    QClipboard* cb = DesktopClipboard();
    return cb ? cb->mimeData(QClipboard::Clipboard) : nullptr;
}

void SystemClipboard::Publish(std::unique_ptr<QMimeData> Data)
{
    if (QClipboard* cb = DesktopClipboard())
        cb->setMimeData(Data.release(), QClipboard::Clipboard);  // the clipboard owns it now
}
