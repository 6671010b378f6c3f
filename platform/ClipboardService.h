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

#include <QByteArray>
#include <QString>
#include <memory>

class QMimeData;

class ClipboardService {
public:
    ClipboardService();
    virtual ~ClipboardService();
    ClipboardService(const ClipboardService&) = delete;
    ClipboardService& operator=(const ClipboardService&) = delete;

    void Open();
    // A Close without an Open does nothing.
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
    // Hands over what a bracket wrote.
    virtual void Publish(std::unique_ptr<QMimeData> Data) = 0;

private:
    QMimeData& Pending();

    int FOpenCount = 0;
    std::unique_ptr<QMimeData> FPending;  // what the open bracket has written so far
};

// The registered service, or the system clipboard.
ClipboardService& Clipboard();
// Registers `Service` (not owned; null restores the system clipboard) and returns the
// service registered before, so a test can put it back.
ClipboardService* RegisterClipboardService(ClipboardService* Service);
