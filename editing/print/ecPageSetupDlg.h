#pragma once
// The page-setup dialogs: the settings of any printer (margins in a chosen unit,
// orientation, colours, the fonts and texts of header and footer), and for the printer of
// an editor's text also its print options, line numbers and printing of the selection.
// Field names complete in the header and footer editors (Ctrl+Space after "#").

#include "editing/print/ecCustomPrinter.h"
#include "platform/Font.h"

#include <QDialog>
#include <QFont>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class TAutoCompletePopup;
class TSyntAnalyzer;
class TSyntaxMemo;

class TPageSetupBaseDlg : public QDialog, public IecPageSetupDialog {
    Q_OBJECT

public:
    explicit TPageSetupBaseDlg(QWidget* Parent = nullptr);
    ~TPageSetupBaseDlg() override;

    void SetParams(TecCustomPrinter* Printer) override;
    void GetParams(TecCustomPrinter* Printer) override;
    bool ExecuteModal() override { return exec() == QDialog::Accepted; }

    // OK closes only when every margin box holds a "."-decimal.
    void done(int Result) override;

    // Asks for a font, preset with Font; false when the user cancelled. The font dialog by
    // default; tests answer it themselves.
    static std::function<bool(QFont& Font, QWidget* Parent)>& FontPicker();

    // The unit the margin boxes show their values in.
    TPrintUnits FUnits = puInch;

    QWidget* Naglowek;
    QComboBox* CBUnits;
    QLineEdit* EditLeft;
    QLineEdit* EditRight;
    QLineEdit* EditTop;
    QLineEdit* EditBottom;
    QComboBox* ComboBox1;  // orientation
    QComboBox* ComboBox2;  // colours
    QGroupBox* GroupOptions;
    QGroupBox* GroupFonts;
    QPushButton* Button4;  // header font
    QPushButton* Button5;  // footer font
    TSyntaxMemo* SyntaxMemo1;  // header
    TSyntaxMemo* SyntaxMemo2;  // footer
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    TAutoCompletePopup* AutoComplete;
    // The fonts the header and footer buttons stand for.
    TFont FHeaderFont;
    TFont FFooterFont;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    // The grids of the margins group (four columns: label, box, label, box) and of the
    // options group, and the row of font buttons, where the editor dialog adds its own.
    QGridLayout* FMarginsGrid;
    QGridLayout* FOptionsGrid;
    QHBoxLayout* FFontsRow;
    // Appends a completion entry for "#Name#", listed as Name.
    void AddField(const QString& Name);
    // Watches a control's keys for the window's key handling (call for controls added later).
    void WatchKeys(QWidget* Control);
    // Lets the user choose Font, shown on Button (and used by Memo, when given).
    void PickFont(QPushButton* Button, TFont& Font, TSyntaxMemo* Memo);

private:
    // The first margin box whose text is not a number gets the message and the focus.
    bool CheckMargins();
    void UnitsChanged(int Index);

    TSyntAnalyzer* FFieldLexer;
};

class TPageSetupEditorDlg : public TPageSetupBaseDlg {
    Q_OBJECT

public:
    explicit TPageSetupEditorDlg(QWidget* Parent = nullptr);

    void SetParams(TecCustomPrinter* Printer) override;
    void GetParams(TecCustomPrinter* Printer) override;

    QCheckBox* CheckWordWrap;
    QCheckBox* CheckHideCollapsed;
    QCheckBox* CheckTransparent;
    QCheckBox* CheckLineHL;
    QCheckBox* CheckRangeHL;
    QCheckBox* CheckBox1;  // print the selection only
    QCheckBox* CheckPrintStaples;
    QPushButton* Button3;  // line-number font
    QComboBox* ComboBox3;  // line-number position
    TFont FNumbersFont;
};

// The editor printer's dialog is this one: registered once at start-up.
void RegisterPageSetupDialog();
