#pragma once
// The clipboard as the program reaches it. Writes between Open and Close go out together
// when the outermost bracket closes, the first write of a bracket replacing what the
// clipboard held; a write outside a bracket is a bracket of its own. Reads see what the
// open bracket wrote so far, else what the clipboard holds.
//
// The system clipboard is registered by default; tests register a fake (see
// platform/testing/FakeClipboard.h) so no test depends on the desktop's clipboard. Each
// service keeps its own bracket, so a fake starts with none open. User-interface thread
// only.
//
// A clipboard that cannot be reached raises EClipboardError "Nie mogę otworzyć schowka "
// and the reason: the outermost Open when there is no clipboard, the Close that publishes
// when the clipboard refuses the write. A bracket that closes while another error is on its
// way does not raise: the first error is the one the user needs.

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QMimeData;

TALDRIX_DECLARE_EXCEPTION(EClipboardError, Exception)

class ClipboardService {
public:
    ClipboardService();
    virtual ~ClipboardService();
    ClipboardService(const ClipboardService&) = delete;
    ClipboardService& operator=(const ClipboardService&) = delete;

    void Open();
    // A Close without an Open does nothing. Whatever a refused write raises, the bracket is
    // closed and what it wrote is gone.
    void Close();
    bool IsOpen() const { return FOpenCount > 0; }

    // Unicode text under "text/plain".
    void WriteText(const QString& Text);
    void Write(const QString& Format, const QByteArray& Data);
    // Null when nothing can be read (an empty clipboard, no clipboard at all).
    const QMimeData* Data() const;

protected:
    // What the clipboard holds; null when nothing.
    virtual const QMimeData* Held() const = 0;
    // Hands over what a bracket wrote; calls Refuse when the clipboard did not take it.
    virtual void Publish(std::unique_ptr<QMimeData> Data) = 0;
    // Why the clipboard cannot be reached; empty when it can.
    virtual QString Unreachable() const { return {}; }
    // Reported by Publish: the write did not reach the clipboard, for Reason.
    void Refuse(const QString& Reason) { FRefusal = Reason; }

private:
    QMimeData& Pending();

    int FOpenCount = 0;
    std::unique_ptr<QMimeData> FPending;  // what the open bracket has written so far
    QString FRefusal;                      // set by Publish through Refuse
};

// The registered service, or the system clipboard.
ClipboardService& Clipboard();
// Registers `Service` (not owned; null restores the system clipboard) and returns the
// service registered before, so a test can put it back.
ClipboardService* RegisterClipboardService(ClipboardService* Service);
