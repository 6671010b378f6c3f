#pragma once
// "Ustawienia dodatkowych narzędzi": where four outside tools are, kept in the program's
// settings (App().Config()): the MySQL client, and the Android SDK's tools and platform-tools
// folders and the PhoneGap folder.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class TPathEdit;

class TfUstawieniaNarzedzi : public QDialog {
    Q_OBJECT

public:
    explicit TfUstawieniaNarzedzi(QWidget* owner = nullptr);

    // Puts the stored locations into the boxes, each time the window is shown; a missing key
    // gives an empty box.
    void FormShow();
    // Stores the four texts as they are and closes; a store that refuses says why and the
    // window stays open with what was typed.
    void btnOKClick();

    QTabWidget* PageControl = nullptr;
    TPathEdit* eMySQLClient = nullptr;
    TPathEdit* eAndroidTools = nullptr;
    TPathEdit* eAndroidPTools = nullptr;
    TPathEdit* eAndroidPhoneGap = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
