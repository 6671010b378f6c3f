#pragma once
// The database window, embedded in the main window's tools page "Bazy danych": named
// connection profiles (table tx_sqlprofiles of the settings file, their passwords in the
// secret store), one open connection at a time, its table list, and an SQL editor whose
// text runs against the connection. Results, errors and timings go to the main window's
// page "Wyniki" (ResultsHost) and its status bar.
//
// Statements run on a worker (DatabaseRunner): the window stays usable, "Wykonaj" becomes
// a stop while one runs (Escape too), and the status bar shows the time and the rows read.
// A statement may take as long as it needs unless the setting BazaDanych/LimitCzasuZapytania
// (seconds) bounds it.

#include "remote/database/DatabaseRowsModel.h"
#include "remote/database/DatabaseRunner.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class DocumentHost;
class QCheckBox;
class QFileDialog;
class QKeyEvent;
class QComboBox;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class ResultsHost;
class TLumDatabase;
class TProfileList;
class TfOkno;

class TfBazaDanych : public QWidget {
    Q_OBJECT
public:
    TfBazaDanych(DocumentHost& Documents, ResultsHost& Results, QWidget* owner = nullptr);
    // FormDestroy: the connection and the SQL editor go with the window.
    ~TfBazaDanych() override;

    // The open connection, null while disconnected. Shared so a script holding it sees it
    // go when the window disconnects.
    const std::shared_ptr<TLumDatabase>& LumDB() const { return FLumDB; }
    // The rows the grid shows from this window's last query, null when none.
    DatabaseRowsModel* Rows() const { return FRows; }

    // ---- handlers ----
    void FormKeyDown(QKeyEvent* event);
    void lProtokolChange();
    // Loads the selected profile into the fields; `then` runs once its password is in.
    void sProfileDblClick(std::function<void()> then = {});
    void btnNowyClick();
    void btnPolaczClick();
    void btnRozlaczClick();
    void btnZapiszProfilClick();
    void btnZapiszProfilJakoClick();
    void mnUsunProfilClick();
    void sTabeleDblClick();
    // Tag 0 refreshes the table list; tag 1 asks for a file (oSaveDialog) and writes the
    // connection's dump to it.
    void OpcjeNaTabelach(int Tag);
    void btnWykonajClick();
    // Runs one SQL text against the connection; nothing without one.
    void Wykonaj(const QString& S);
    void OdswiezListeProfili();

    // Writes an edited cell of the shown result back through the connection: into the
    // column the cell comes from, in the row whose key (the first column) and whose cell
    // still hold what the grid shows. Exactly one row changes, or none and the user is
    // told (the row was changed or deleted meanwhile); either way the cell then shows
    // what the database holds. False with a message when nothing was written.
    bool ZapiszKomorke(int Row, int Column, const QString& Text);

    // Whether a statement runs (or its rows still arrive).
    bool Running() const;
    // Stops the running statement; the rows read so far stay on the grid.
    void Zatrzymaj();
    DatabaseRunner* Runner() const { return FRunner; }
    // The setting that bounds a statement's time, in seconds (0: no bound).
    static constexpr const char* kLimitSection = "BazaDanych";
    static constexpr const char* kLimitName = "LimitCzasuZapytania";

    // ---- components ----
    QTabWidget* PC = nullptr;
    QWidget* pgPolaczenie = nullptr;
    QWidget* pgDane = nullptr;
    QWidget* pgNarzedzia = nullptr;
    QListWidget* sProfile = nullptr;
    QMenu* popupListaProfili = nullptr;
    QAction* mnUsunProfil = nullptr;
    QComboBox* lProtokol = nullptr;
    QLineEdit* lAdres = nullptr;
    QLineEdit* lPort = nullptr;
    QLineEdit* lUzytkownik = nullptr;
    QLineEdit* lHaslo = nullptr;
    QLineEdit* lBaza = nullptr;
    QPushButton* btnBaza = nullptr;
    QPushButton* btnPolacz = nullptr;
    QPushButton* btnRozlacz = nullptr;
    QPushButton* btnZapiszProfil = nullptr;
    QPushButton* btnZapiszProfilJako = nullptr;
    QPushButton* btnNowy = nullptr;
    QListWidget* sTabele = nullptr;
    QMenu* popupTabele = nullptr;
    QAction* mnOdswiezTabele = nullptr;
    QWidget* panelEdit = nullptr;
    QPushButton* btnWykonaj = nullptr;
    QCheckBox* mnBezposrednio = nullptr;
    QPushButton* btnKopia = nullptr;
    QPushButton* btnOdtworz = nullptr;
    // The backup's file dialog, made on first use.
    QPointer<QFileDialog> oSaveDialog;
    TfOkno* fEdit = nullptr;
    QString fName;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateProfiles();
    void SetConnected(bool Connected);
    void UpdatePasswordField();
    void MoveProfilePasswords();
    void SaveProfile();
    void DropRows();
    void ConnectRunner();
    void RunFinished(const DatabaseRunner::Outcome& Result);
    void ShowRunningStatus();
    void SetRunButton(bool Running);
    void WriteBackup();
    QString ProfileAccount() const;

    DocumentHost& FDocuments;
    ResultsHost& FResults;
    std::shared_ptr<TLumDatabase> FLumDB;
    QPointer<DatabaseRowsModel> FRows;
    DatabaseRunner* FRunner = nullptr;
    QTimer* FRunClock = nullptr;
    // What the running statement's text said: its one table (empty: none) and its kind.
    QString FRunTable;
    bool FRunShown = false;
    bool FRunCountsRows = false;
    std::unique_ptr<TProfileList> FProfiles;
};
