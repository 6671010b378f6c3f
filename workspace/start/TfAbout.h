#pragma once
// The About box "O programie": the program's picture and full version, the libraries it is
// built on, and its licence when the program folder ships one.

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TfAbout : public QDialog {
    Q_OBJECT

public:
    // Version: the full "major.minor.release.build". LicenceFile: the licence text; its page
    // is left out when the file does not exist.
    TfAbout(const QString& Version, const QString& LicenceFile, QWidget* owner = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* tsProgram = nullptr;
    QWidget* tsKomponenty = nullptr;
    QWidget* tsLicencja = nullptr;  // null when there is no licence
    QLabel* Label2 = nullptr;
    QLabel* imgLogo = nullptr;
    QTreeWidget* Lista = nullptr;
    QPlainTextEdit* mLicencja = nullptr;

    // The maker's site the logo opens.
    static QString MakerSite();

    void ListaDblClick(QTreeWidgetItem* Item);
    void imgLogoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Opens Address on the desktop when it is a web or mail address or a harmless local file;
// anything else opens nothing. False when nothing was opened.
bool OpenStartAddress(const QString& Address);
