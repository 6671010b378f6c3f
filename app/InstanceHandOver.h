#pragma once
// The running editor's side of a second start: the file or URL handed over is opened in
// this window, which comes to the front in any case. Hand-overs wait in a queue and are
// handled one at a time from the event loop, so a question asked while one opens cannot
// start the next inside it, and quick starts open their files in the order they came.

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>

class DocumentsRole;
class QWidget;

// "scheme://…": handed over and opened as it is, never taken for a file name.
bool IsHandOverUrl(const QString& text);

class InstanceHandOver : public QObject {
    Q_OBJECT

public:
    // Hand-overs received while there is no window yet wait for SetWindow.
    explicit InstanceHandOver(QWidget* mainWindow = nullptr, QObject* parent = nullptr);
    void SetWindow(QWidget* mainWindow);

    // Shows the window when it is hidden in the tray; the default shows it as it was.
    void SetShowFromTray(std::function<void()> show) { FShowFromTray = std::move(show); }
    // The main window's documents, through which a hand-over opens and the last active
    // document comes forward after it; without them nothing opens.
    void SetDocuments(DocumentsRole* Documents) { FDocuments = Documents; }

    // Queues a path or URL handed over by a second start.
    void Receive(const QString& target);
    // Handles one hand-over now: the window comes forward; an existing file or a URL is
    // opened through the main window's documents.
    void ApplicationEventsMessage(const QString& target);

private:
    void HandleQueued();

    QPointer<QWidget> FWindow;
    std::function<void()> FShowFromTray;
    DocumentsRole* FDocuments = nullptr;
    std::deque<QString> FQueue;
    bool FBusy = false;
    bool FScheduled = false;
};
