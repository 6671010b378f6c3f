#pragma once
// The message window: a web page the update service or a plug-in shows, with one button to
// close it. A page can close its own window by carrying "#closewindow#" in its source.

#include <QDialog>

class QPushButton;
class WebView;

class TfKomunikat : public QDialog {
    Q_OBJECT

public:
    explicit TfKomunikat(QWidget* Owner);

    // Null when no web view can be made here.
    WebView* Podglad = nullptr;
    QPushButton* btnAnuluj = nullptr;
    bool Modal = false;
    int Tag = 0;

    void PodgladTitleChange(const QString& Title);
    void PodgladDownloadComplete(bool Ok);
    void btnAnulujClick();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
};
