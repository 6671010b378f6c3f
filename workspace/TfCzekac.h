#pragma once
// The modeless wait window shown over the main window while the program works on the
// user-interface thread: a large message, a bar that keeps moving and, when asked, a line
// of detail. The bar steps from a timer of this thread, so it moves only while events are
// processed; a window that is busy shows a still bar, which tells the user as much.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TfCzekac : public QWidget {
    Q_OBJECT

public:
    // Takes its background colour from `owner` (the main window), which also owns it.
    explicit TfCzekac(QWidget* owner = nullptr);

    // One step of the bar: only a shown window moves it.
    void Krok();

    QLabel* Label1 = nullptr;
    QProgressBar* Pasek = nullptr;
    QLabel* lInfo = nullptr;
    QPushButton* btnAnuluj = nullptr;
    // Steps the bar every 25 ms while the window exists.
    QTimer* Watek = nullptr;

    static constexpr int StepInterval = 25;

Q_SIGNALS:
    // "Anuluj" was pressed (the button disables itself first).
    void AnulujClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
