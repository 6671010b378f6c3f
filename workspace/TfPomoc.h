#pragma once
// The help panel on the main window's bottom page "Pomoc": a web view with the preview
// window's buttons, and one more that carries the page shown into the preview window.

#include <QString>
#include <QWidget>

class BrowserToolBar;
class QToolButton;
class WebView;

class TfPomoc : public QWidget {
    Q_OBJECT

public:
    explicit TfPomoc(QWidget* Parent = nullptr);

    BrowserToolBar* ToolBar = nullptr;
    QToolButton* btnPoczatek = nullptr;
    QToolButton* btnWstecz = nullptr;
    QToolButton* btnDalej = nullptr;
    QToolButton* btnOdswiez = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnStronaGlowna = nullptr;
    QToolButton* btnZewnetrzneOkno = nullptr;
    // Null when no web view could be made: the panel then stays blank.
    WebView* Podglad = nullptr;
    QString URL;
    QString URLONLINE;

    // The tool buttons, by tag: those of the preview window, and 6 the page shown here into
    // the one preview window.
    void OpcjeIE(QObject* Sender);

private:
    void HistoryChanged();
};
