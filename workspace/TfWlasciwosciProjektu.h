#pragma once
// "Projekt": the properties of the open project, read from and written to its project file
// (workspace/ProjectFile.h), with a trial connection to the project's FTP server. The FTP
// password is kept in the secret store, never in the file.
//
// Shown without an open project the window closes at once. Files and folders chosen inside
// the project's folder are stored relative to it, so the project can move as a whole.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

class TfWlasciwosciProjektu : public QDialog {
    Q_OBJECT

public:
    explicit TfWlasciwosciProjektu(QWidget* owner = nullptr);
    ~TfWlasciwosciProjektu() override;

    // Fills every control from the open project; false (and nothing filled) without one.
    bool FormShow();
    // Writes the properties, updates the open project's home file and closes once the
    // password is in the secret store. A write that fails is told and the window stays.
    void btnZapiszClick();
    // Starts the trial connection; the button stays disabled until it has answered.
    void btnPolaczClick();
    bool TrialRunning() const { return FTrial != nullptr; }

    // The dialogs of the home file and of the folders; a chosen path inside Path loses it.
    void BrowseHomeFile();
    void BrowseFolder(QLineEdit* Field);
    // Runs the home file's dialog and gives the chosen file, empty when cancelled; tests
    // answer instead of a user.
    std::function<QString(QFileDialog&)> RunFileDialog;

    // The folder of the project file with a trailing "/", set when the window is shown.
    QString Path;

    QTabWidget* PageControl = nullptr;
    QWidget* tsProjekt = nullptr;
    QWidget* tsKatalogi = nullptr;
    QWidget* tsZleceniodawca = nullptr;
    QWidget* tsFTP = nullptr;

    QLineEdit* eNazwa = nullptr;
    QComboBox* eTyp = nullptr;
    QPlainTextEdit* eOpis = nullptr;

    QLineEdit* eHomeFile = nullptr;
    QLineEdit* eDirIMG = nullptr;
    QLineEdit* eDirCSS = nullptr;
    QLineEdit* eDirJS = nullptr;
    QLineEdit* eDirDOC = nullptr;
    QLineEdit* eDirZIP = nullptr;
    QCheckBox* opcKompilujHome = nullptr;

    QPlainTextEdit* eDane = nullptr;
    QLineEdit* eDataZ = nullptr;
    QLineEdit* eTermin = nullptr;
    QLineEdit* eWartosc = nullptr;
    QPlainTextEdit* eUwagi = nullptr;

    QLineEdit* lAdres = nullptr;
    QLineEdit* lPort = nullptr;
    QLineEdit* lUzytkownik = nullptr;
    QLineEdit* lHaslo = nullptr;
    QLineEdit* lKatalog = nullptr;
    QCheckBox* lPassive = nullptr;
    QComboBox* lTls = nullptr;  // the site's TLS choice; item data: FtpTlsMode's number
    QPushButton* btnPolacz = nullptr;

    QPushButton* btnZapisz = nullptr;
    QPushButton* btnAnuluj = nullptr;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QString RelativeToProject(const QString& Chosen) const;
    void EndTrial();

    QObject* FTrial = nullptr;   // the running trial's receiver; freeing it cancels the trial
    bool FPasswordKnown = false;  // the secret store has answered for the password field
    bool FSaving = false;         // waiting for the secret store to take the password
    bool FShown = false;
};
