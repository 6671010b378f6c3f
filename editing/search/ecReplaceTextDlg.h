#pragma once
// The replace window: the find window with the replacement text, the question option
// and the template option, which only an expression search can use.

#include "editing/search/ecFindTextDlg.h"

class TReplaceTextDlg : public TFindTextDlg {
    Q_OBJECT

public:
    explicit TReplaceTextDlg(QWidget* Parent = nullptr);
    ~TReplaceTextDlg() override;

    QLabel* Label2;
    TSyntaxComboBox* ComboBox2;
    QCheckBox* CheckBox4;  // ftPromtOnReplace
    QCheckBox* CheckBox5;  // ftReplaceTemplate, only with CheckBox3

protected:
    void showEvent(QShowEvent* Event) override;
    void RegExprChanged() override;

private:
    void TemplateChanged();
};
