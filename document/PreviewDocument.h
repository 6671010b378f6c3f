#pragma once
// The preview page of a document window: a web view that shows the document's file (or a
// copy of an untitled text) and remembers the last path it showed, so that showing the same
// file again reloads it instead of starting over.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class TfOkno;
class WebView;

class TfPodgladIE : public QWidget {
    Q_OBJECT

public:
    // Without a web view (none registered) Preview stays null and nothing is shown.
    explicit TfPodgladIE(QWidget* Parent);

    WebView* Preview = nullptr;
    QString fLastFile;

    // Navigates to Path, or reloads it when it is the path shown last.
    void ShowFile(const QString& Path);

private:
    // The page's drawing process died: a message in its place, and the next showing loads
    // the file anew.
    void RenderProcessEnded();
};

class TPreviewDocument : public QObject {
    Q_OBJECT

public:
    // A child of okno; the frame goes on okno's preview page.
    explicit TPreviewDocument(TfOkno* okno);
    ~TPreviewDocument() override;

    // Saves the document (an untitled one: writes its own temporary copy) and shows it.
    int ShowDocument();
    // 1 once made; below 0 when no web view could be made.
    int Status() const { return fStatus; }

    TfOkno* fOkno;
    QPointer<TfPodgladIE> fPodgladIE;

private:
    int fStatus = 0;
    // The temporary copy this document was previewed through, removed with the link.
    QString FTempFile;
};
