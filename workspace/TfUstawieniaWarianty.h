#pragma once
// "Obsługiwane pliki": the tool variants of every lexer of the main window's library, as the
// user's copy of the variants file (workspace/LumSFileXML.h) holds them. A lexer is picked,
// then one of its variants; its ten fields can be changed and saved, saved under a new name
// or deleted, and the shipped file can be put back. Every change is written to the file at
// once and the window reloads what the file then holds.

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class TLumSFileXML;
class TPathEdit;
class TSyntAnalyzer;

class TfUstawieniaWarianty : public QDialog {
    Q_OBJECT

public:
    explicit TfUstawieniaWarianty(QWidget* owner = nullptr);
    ~TfUstawieniaWarianty() override;

    // Fills Lista from the library again; no lexer is selected afterwards.
    void WczytajDane();
    // Takes the lexer of Lista's current entry (none without one) and shows it.
    void ListaClick();
    // Shows the selected lexer: its name and variants, the first variant's fields.
    void PobierzDane();
    // Shows the fields of the variant chosen in Warianty.
    void WariantyChange();

    // Writes the shown variant; with no variant name asks for one first. False when nothing
    // was written (the user gave no name, or the file could not be written: said so).
    bool btnZapiszClick();
    bool btnZapiszNowyClick();
    void btnUsunClick();
    void btnKonfiguracjaClick();
    void btnOryginalneClick();
    void btnOKClick();

    TSyntAnalyzer* Wybrany = nullptr;
    QString WybranyWariant;

    QListWidget* Lista = nullptr;
    QLineEdit* eName = nullptr;
    QComboBox* Warianty = nullptr;
    QPushButton* btnZapisz = nullptr;
    QPushButton* btnZapiszNowy = nullptr;
    QPushButton* btnUsun = nullptr;
    QPushButton* btnKonfiguracja = nullptr;
    QPushButton* btnOryginalne = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QTabWidget* PageControl = nullptr;

    // The ten fields, in the order a variant is written.
    TPathEdit* ecompiler = nullptr;
    QLineEdit* ecompiler_format = nullptr;
    TPathEdit* ecompiler_script = nullptr;
    QLineEdit* ecompiler_result = nullptr;
    QLineEdit* eresult_analyzer = nullptr;
    QLineEdit* erun_format = nullptr;
    TPathEdit* edocument = nullptr;
    QLineEdit* edocument_format = nullptr;
    QLineEdit* edocument_url = nullptr;
    QLineEdit* edocument_url_format = nullptr;

    struct FieldControls {
        QString name;
        QLabel* label;
        QLineEdit* edit;
        TPathEdit* path;  // the same box when it names a file, else null
    };
    const QList<FieldControls>& Fields() const { return FFields; }
    // The box and the label of a field by its name; null for another name.
    QLineEdit* FieldEdit(const QString& name) const;
    QLabel* FieldLabel(const QString& name) const;

    // The user's copy of the variants file and the shipped one.
    static QString WorkingFile();
    static QString ShippedFile();

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Saves (or, with Delete, deletes) the shown variant: Zapisz's steps 2 to 5.
    bool SaveShown(bool Delete);
    void SetLexerButtons(bool Enabled);
    void ClearFields();
    // Selects Lista's row and Warianty's entry again after a reload, as far as they exist.
    void Reselect(int LexerRow, int VariantIndex);
    void ToNoLexer();

    std::unique_ptr<TLumSFileXML> SFILES;
    QList<FieldControls> FFields;
    bool FSaveFailed = false;  // the last save was refused by the file
};
