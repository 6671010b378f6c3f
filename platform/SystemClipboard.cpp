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
    QClipboard* cb = DesktopClipboard();
    if (!cb) {
        Refuse(QStringLiteral("(brak schowka systemowego)"));
        return;
    }
    const QStringList formats = Data->formats();
    cb->setMimeData(Data.release(), QClipboard::Clipboard);  // the clipboard owns it now
    // Qt reports no failed write; a clipboard that does not hold the first format written
    // did not take it.
    const QMimeData* held = cb->mimeData(QClipboard::Clipboard);
    if (!formats.isEmpty() && (!held || !held->hasFormat(formats.front())))
        Refuse(QStringLiteral("(system nie przyjął danych)"));
}

QString SystemClipboard::Unreachable() const
{
    return DesktopClipboard() ? QString() : QStringLiteral("(brak schowka systemowego)");
}
