#pragma once
// The settings of auto-replace: the list in an editor (one entry per line, the key, the
// separator and the replacement coloured by the window's own small lexer) and the five
// options as check boxes.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TSyntAnalyzer;
class TSyntAutoReplace;
class TSyntaxMemo;
class TTokenRule;

class TAutoReplDlg : public QDialog {
    Q_OBJECT

public:
    explicit TAutoReplDlg(QWidget* Parent = nullptr);
    ~TAutoReplDlg() override;

    QLabel* Header = nullptr;
    QLabel* HeaderComment = nullptr;
    TSyntaxMemo* SyntaxMemo1 = nullptr;
    // Colours the list: "Delimiter", "WordStr" and "ReplaceStr", each with its style.
    TSyntAnalyzer* SyntAnalyzer1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // Enabled
    QCheckBox* CheckBox2 = nullptr;  // IgnoreCase
    QCheckBox* CheckBox3 = nullptr;  // MaintainCase
    QCheckBox* CheckBox4 = nullptr;  // CaseConsistancy
    QCheckBox* CheckBox5 = nullptr;  // SmartReplace
    QPushButton* sButton2 = nullptr;  // OK
    QPushButton* sButton1 = nullptr;  // Anuluj

    // The rule that colours the separator.
    TTokenRule* DelimiterRule() const;
    // Fills the window from the add-on: the options, the separator's rule, the list.
    void LoadFrom(const TSyntAutoReplace* AutoReplace);
    // Gives the add-on the options and the list as the window holds them.
    void ApplyTo(TSyntAutoReplace* AutoReplace) const;
};

// Shows the settings window for AutoReplace and applies the answers on OK; true when the
// user confirmed.
bool CustomizeAutoReplace(TSyntAutoReplace* AutoReplace);
// Makes CustomizeAutoReplace the dialog the editor actions open (engine/ecEditingServices.h).
void RegisterAutoReplaceDialog();
