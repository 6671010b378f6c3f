#pragma once
// "Projekt aplikacji dla Androida": after the new-project wizard has written a project whose
// template asks for it, the user picks one of the platforms the Android SDK offers, names
// the main activity and the package, and the SDK's tool "android" makes the application's
// skeleton in the project folder.
//
// The tool runs through the console runner, one run at a time, without a nested event
// loop: while it runs the controls are disabled and its output goes to the log. The dialog
// closes on its own only when "create project" ended with code 0; any other end is written
// in the log and the dialog stays for another try. Escape ends a running tool and closes.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TLumConsole;

class TfAndroidProjekt : public QDialog {
    Q_OBJECT

public:
    explicit TfAndroidProjekt(QWidget* owner = nullptr);
    ~TfAndroidProjekt() override;

    // Set by the wizard before the dialog is shown: the project name and the project
    // folder as the user typed them.
    QString NM;
    QString PT;

    // The first tick of Timer: lists the platforms the tool offers.
    void TimerTimer();
    // "&OK": starts "create project" with the chosen values.
    void btnOKClick();
    // Each output line of the tool.
    void KonsolaNewLine(TLumConsole* Sender, const QString& Line);

    // The number of the chosen platform; 0 without one.
    int SelectedPlatform() const;
    // True while the tool runs (the controls are disabled).
    bool Busy() const { return FMode != Mode::Idle; }

    QLabel* lNaglowek = nullptr;
    QLabel* lOpisNaglowka = nullptr;
    QComboBox* ePlatforma = nullptr;  // column 0: the number, column 1: its description
    QLineEdit* eAktywnosc = nullptr;
    QLineEdit* ePakiet = nullptr;
    QPlainTextEdit* Logi = nullptr;
    QPushButton* btnOK = nullptr;
    QTimer* Timer = nullptr;  // single shot, started when the dialog is shown
    TLumConsole* Konsola = nullptr;
    QStringList L;  // the output lines of the tool's current run

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { Idle, Listing, Creating };

    // The tool's full file name when it is a program that can run here; empty otherwise.
    QString RunnableTool() const;
    void Start(Mode mode, const QString& tool, const QStringList& arguments);
    void RunFinished();
    void SetControlsEnabled(bool enabled);
    void AddLog(const QString& line);
    void FillPlatforms();

    Mode FMode = Mode::Idle;
};
