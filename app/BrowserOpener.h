#pragma once
// Hands an address to the desktop's browser and tells afterwards whether one took it. The
// address is one argument of the opener program, never a line for a shell, so nothing in it
// (quotes, "&", "$(...)") can run anything.

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// Failure is empty when a browser took the address, else a Polish reason. Done runs later,
// on the user-interface thread, and not at all once Context is gone.
using BrowserDone = std::function<void(const QString& Failure)>;
void OpenInBrowser(const QUrl& Url, QObject* Context, BrowserDone Done);
