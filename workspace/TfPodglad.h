#pragma once
// The preview window "Podgląd": documentation pages in a window of their own that stays on
// top of the main window. One is made on first use and kept, hidden between uses, for the
// rest of the run. Of its three pages only the browser page holds anything; the page tabs
// are never shown.

#include <QString>
#include <QUrl>
#include <QWidget>

class BrowserToolBar;
class QLineEdit;
class QTabWidget;
class QToolButton;
class WebView;

class TfPodglad : public QWidget {
    Q_OBJECT

public:
    // Owner: the main window, which the preview stays above and goes with.
    explicit TfPodglad(QWidget* Owner);

    QTabWidget* PC = nullptr;
    QWidget* pgCHM = nullptr;
    QWidget* pgIMG = nullptr;
    QWidget* pgRTF = nullptr;
    BrowserToolBar* ToolBar = nullptr;
    QToolButton* btnPoczatek = nullptr;
    QToolButton* btnWstecz = nullptr;
    QToolButton* btnDalej = nullptr;
    QToolButton* btnOdswiez = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnStronaGlowna = nullptr;
    QWidget* panelIE = nullptr;
    QLineEdit* IEAddress = nullptr;
    // Null when no web view could be made: the window then stays blank.
    WebView* Podglad = nullptr;
    // The start page, and its online version, of what the opener showed.
    QString URL;
    QString URLONLINE;

    // The tool buttons, by tag (workspace/BrowserCommands.h).
    void OpcjeIE(QObject* Sender);
    // The openers' way in: the browser page in front, the start pages set, Address loading,
    // and the window shown above the others.
    void ShowPage(const QUrl& Address, const QString& StartPage, const QString& OnlinePage);

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void IEAddressEnter();
    void PodgladNavigateComplete();
    void PodgladTitleChange(const QString& Title);
    void HistoryChanged();
    // The address field goes for good once a compiled-help address was shown: such
    // addresses mean nothing typed elsewhere.
    void HideAddressForCompiledHelp();

    bool FAddressHidden = false;
};
