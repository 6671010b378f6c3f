#pragma once
// The browser frame of a document's preview page: the address field and its four buttons
// over the web view. It remembers the last address it was sent to, so that showing the same
// file again reloads it instead of starting over.

#include <QString>
#include <QWidget>

class BrowserToolBar;
class QLineEdit;
class QToolButton;
class WebView;

class TfPodgladIE : public QWidget {
    Q_OBJECT

public:
    // Without a web view (none registered) Preview stays null and nothing is shown.
    explicit TfPodgladIE(QWidget* Parent);

    WebView* Preview = nullptr;
    QLineEdit* IEAddress = nullptr;
    BrowserToolBar* ToolBar = nullptr;
    QToolButton* btnWstecz = nullptr;
    QToolButton* btnDalej = nullptr;
    QToolButton* btnZatrzymaj = nullptr;
    QToolButton* btnOdswiez = nullptr;
    QString fLastFile;

    // Navigates to Path, or reloads it when it is the path shown last.
    void ShowFile(const QString& Path);
    // The buttons, by their tag: 0 back, 1 forward, 2 stop, 3 reload.
    void btnOdswiezClick(QObject* Sender);
    // Enter navigates to the address typed.
    void IEAddressEnter();

private:
    void PreviewNavigateComplete();
    void HistoryChanged();
    // The page's drawing process died: a message in its place, and the next showing loads
    // the file anew.
    void RenderProcessEnded();
};
