#pragma once
// The small form that asks for a code template's shortcut name and description, for adding
// a template and for editing one (the caller sets the caption).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TAddTemplateDlg : public QDialog {
    Q_OBJECT

public:
    explicit TAddTemplateDlg(QWidget* Parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* edName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edDescription = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
