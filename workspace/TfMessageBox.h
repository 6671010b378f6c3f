#pragma once
// The program's own modal message box: a heading, a scrolling rich-text message, one
// picture for every message and up to three answer buttons. Its answers are the message
// result numbers (mrYes, mrNo, mrOk, mrCancel), and it closes only through a button or
// the keys that press one, so a caller always gets one of those four back.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTextDocument;
class QTimer;

class TfMessageBox : public QDialog {
    Q_OBJECT

public:
    explicit TfMessageBox(QWidget* owner = nullptr);

    // Fills the box: A the message (mark-up only when HTML), B the window caption, C the
    // heading, ShowKom whether the don't-show-again box is offered. The window grows with
    // the text up to the screen height less 100 pixels.
    void UstawTeksty(const QString& A, const QString& B, const QString& C, bool HTML, bool ShowKom);
    // Chooses the buttons from the button bits of a message flag word; icon bits are ignored.
    void UstawIkone(int Ikony);

    // The answer of the button that closed the box; 0 while none has.
    int Answer() const { return FAnswer; }
    // The don't-show-again box; no caller acts on it yet.
    bool NoShow() const;
    // The message as the user reads it, without mark-up: what Ctrl+C copies.
    QString PlainText() const;
    // The single tick after showing: scrolls the text to its top and focuses the default button.
    void TimerTimer();

    QLabel* ImageIkon2 = nullptr;
    QLabel* lTytul = nullptr;
    QScrollArea* SC = nullptr;
    QLabel* lOpis = nullptr;
    QCheckBox* cbNoShow = nullptr;
    QPushButton* btnAnuluj = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnTak = nullptr;
    QPushButton* btnNie = nullptr;
    QTimer* Timer = nullptr;

public Q_SLOTS:
    // A window close (close box, Alt+F4) is no answer: only the buttons close the box.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Press(QPushButton* button, int answer);
    void ArrangeButtons();
    void Arrange();
    // The height of the message laid out `Width` pixels wide.
    static int TextHeight(QTextDocument& Document, int Width);
    // The visible button of `order` that comes first, or null.
    QPushButton* FirstShown(std::initializer_list<QPushButton*> order) const;

    bool FButtonClicked = false;
    int FAnswer = 0;
};
