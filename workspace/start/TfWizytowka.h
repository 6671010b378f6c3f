#pragma once
// The splash shown while the main window is being made: the picture with the version, the
// year and a status line on a coloured bar. Once asked (Tag 2) it fades out on its 1 ms
// timer and frees itself; the program keeps one reference to it, cleared when it goes.

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// One tick of the fade, computed from the splash's state alone.
struct SplashFadeStep {
    bool close = false;   // the splash closes now
    bool moveUp = false;  // the bar and the status line go up one pixel
    int alpha = 255;      // the opacity after the tick, 0..255
};
// Tag: 1 shown, 2 fading. Czas: the tick counter before this tick. OpisBottom: the status
// line's bottom edge in window coordinates.
SplashFadeStep SplashFade(int Tag, bool AlphaBlend, int Czas, int Alpha, bool OpisVisible, int OpisBottom);

class TfWizytowka : public QWidget {
    Q_OBJECT

public:
    // Version: "major.minor.release" of the program.
    explicit TfWizytowka(const QString& Version, QWidget* parent = nullptr);
    ~TfWizytowka() override;

    QLabel* Image = nullptr;
    QLabel* Label1 = nullptr;  // the version
    QLabel* Rok = nullptr;     // the year
    QFrame* Shape = nullptr;   // the bar behind the status line
    QLabel* Opis = nullptr;    // the status line
    QTimer* Timer1 = nullptr;
    // Asks for the fade when the start never did: a start timer that stopped early must not
    // leave the splash over the program for good.
    QTimer* TimerZapas = nullptr;
    int Czas = 0;
    int Tag = 1;
    // Whether the window's opacity follows AlphaBlendValue; on, the splash stays on top.
    bool AlphaBlend = false;
    int AlphaBlendValue = 255;
    // Whether the platform can show a window half transparent; without it a click closes at once.
    bool LayeredWindows = false;

    static constexpr int GuardInterval = 10000;

    void SetAlphaBlend(bool On);
    void Timer1Timer();
    void ImageClick();
    // TimerZapas ran out: the fade is asked for, as the start timer would have.
    void TimerZapasTimer();
    // The main window is on screen: from now on the guard runs.
    void MainWindowShown();

    static bool WindowOpacityAvailable();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The splash of this run; null before it was made and after it has gone.
TfWizytowka* fWizytowka();
void SetWizytowka(TfWizytowka* Splash);
// The start timer's splash step, run on each tick after the counter went up: the fade
// begins once the splash exists.
void FadeStartSplash(int Tick);
// Writes Text into the splash's status line when there is a splash.
void SplashStatus(const QString& Text);
