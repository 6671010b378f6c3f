#pragma once
// The login prompt of the FTP window: shown when a server refuses a login, with the
// server's reply as its comment line, the login and password to try again. Tag() is the
// answer: 1 log in again, 0 cancel (also Escape and closing the window).

#include "platform/KeyPreview.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfHaslo : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit TfHaslo(QWidget* owner = nullptr);

    // The header's comment line: the server's reply, shown as plain text.
    void SetComment(const QString& text);
    int Tag() const { return FTag; }

    QLabel* lTytul = nullptr;
    QLabel* lKomentarz = nullptr;
    QLineEdit* eNazwa = nullptr;
    QLineEdit* eHaslo = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QPushButton* btnLogin = nullptr;

    void FormKeyDown(QKeyEvent* event) override;
    void btnLoginClick();
    void btnAnulujClick();

private:
    int FTag = 0;
};
