/*
 * Shows the splash while the program starts and fades it out. Timer1 ticks from construction on,
 * but SplashFade changes nothing until Tag is 2, which a click, FadeStartSplash or the guard timer
 * can set. Each tick then lowers the opacity until the window closes and, through its close
 * attribute, deletes itself. Other code reaches the splash through a guarded global pointer,
 * registered with SetWizytowka and cleared on closing.
 */
#include "workspace/start/TfWizytowka.h"

#include "workspace/start/StartPictures.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// QPointer turns null by itself when the widget is destroyed, so callers of fWizytowka must test
// for null.
QPointer<TfWizytowka>& programSplash()
{
    static QPointer<TfWizytowka> splash;
    return splash;
}

}  // namespace

// Decides one tick without touching the window. Starting from an Alpha of 255, each fading tick
// takes 5, so the 50th reaches 5 and asks to close. Without AlphaBlend there is nothing to fade
// and the first tick with Tag 2 closes.
SplashFadeStep SplashFade(int Tag, bool AlphaBlend, int Czas, int Alpha, bool OpisVisible, int OpisBottom)
{
    SplashFadeStep step;
    step.alpha = Alpha;
    if (Tag != 2)
        return step;
    if (!AlphaBlend) {
        step.close = true;
        return step;
    }
    // The banner rises on ticks whose Czas is divisible by 3, and stops once the label has left
    // the top edge.
    step.moveUp = Czas % 3 == 0 && OpisVisible && OpisBottom > 0;
    step.alpha = qMax(0, Alpha - 5);
    step.close = step.alpha <= 5;
    return step;
}

TfWizytowka::TfWizytowka(const QString& Version, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fWizytowka"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QPixmap picture = SplashPicture();
    setFixedSize(picture.size());

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setPixmap(picture);
    Image->setGeometry(rect());

    QFont year(QStringLiteral("DejaVu Sans"));
    year.setPixelSize(40);
    year.setBold(true);
    Rok = new QLabel(QStringLiteral("2014"), this);
    Rok->setObjectName(QStringLiteral("Rok"));
    Rok->setFont(year);
    Rok->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
    Rok->setGeometry(20, height() - 60, 160, 50);

    Label1 = new QLabel(Version.isEmpty() ? QStringLiteral("3.0.0.0") : Version, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->setGeometry(width() - 220, height() - 40, 200, 24);

    // Shape and Opis share top and height and move together in the fade; Opis is created later, so
    // it lies on top.
    Shape = new QFrame(this);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setStyleSheet(QStringLiteral("background: #f2a31b;"));
    Shape->setGeometry(width() - 260, 20, 260, 26);
    Opis = new QLabel(QStringLiteral("Wczytywanie programu..."), this);
    Opis->setObjectName(QStringLiteral("Opis"));
    QFont bold = Opis->font();
    bold.setBold(true);
    Opis->setFont(bold);
    Opis->setTextFormat(Qt::PlainText);
    Opis->setStyleSheet(QStringLiteral("color: white;"));
    Opis->setGeometry(width() - 250, 20, 245, 26);

    // A click anywhere is a click on the picture.
    for (QWidget* w : {static_cast<QWidget*>(Image), static_cast<QWidget*>(Rok), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(Shape), static_cast<QWidget*>(Opis)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    LayeredWindows = WindowOpacityAvailable();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TfWizytowka::Timer1Timer);
    Timer1->start();
    TimerZapas = new QTimer(this);
    TimerZapas->setSingleShot(true);
    TimerZapas->setInterval(GuardInterval);
    connect(TimerZapas, &QTimer::timeout, this, &TfWizytowka::TimerZapasTimer);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfWizytowka::~TfWizytowka() = default;

bool TfWizytowka::WindowOpacityAvailable()
{
    // The window systems of the desktop carry a window's opacity to the compositor; the
    // offscreen and frame-buffer platforms draw every window opaque.
    const QString name = QGuiApplication::platformName();
    return name == u"xcb" || name.startsWith(u"wayland");
}

void TfWizytowka::SetAlphaBlend(bool On)
{
    AlphaBlend = On;
    // Changing a window flag makes Qt hide the window, so its visibility is read first and
    // restored afterwards.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, On);
    if (visible)
        show();
    setWindowOpacity(On ? AlphaBlendValue / 255.0 : 1.0);
}

void TfWizytowka::Timer1Timer()
{
    // QRect::bottom is top + height - 1, so adding 1 gives the real lower edge: 46 for a label at
    // y = 20 and 26 high. isHidden asks whether the label itself was hidden, whatever the window's
    // state.
    const SplashFadeStep step =
        SplashFade(Tag, AlphaBlend, Czas, AlphaBlendValue, !Opis->isHidden(), Opis->geometry().bottom() + 1);
    ++Czas;
    // The timer is stopped first so that no further tick arrives while deletion is pending; the
    // last alpha is not applied.
    if (step.close) {
        Timer1->stop();
        close();
        return;
    }
    if (step.moveUp) {
        Shape->move(Shape->x(), Shape->y() - 1);
        Opis->move(Opis->x(), Opis->y() - 1);
    }
    if (step.alpha != AlphaBlendValue) {
        AlphaBlendValue = step.alpha;
        setWindowOpacity(AlphaBlendValue / 255.0);
    }
}

void TfWizytowka::ImageClick()
{
    // Without opacity support a fade would not be seen, so the window closes directly.
    if (LayeredWindows)
        Tag = 2;
    else
        close();
}

void TfWizytowka::TimerZapasTimer() { Tag = 2; }

void TfWizytowka::MainWindowShown() { TimerZapas->start(); }

void TfWizytowka::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ImageClick();
}

// Qt delivers the second press of a double click as this event instead of a press.
void TfWizytowka::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ImageClick();
}

// Clears the registration only if it is this window's, leaving another registered splash alone.
void TfWizytowka::closeEvent(QCloseEvent* event)
{
    // The window is freed later, from the event loop: the start must not find it meanwhile.
    if (programSplash() == this)
        programSplash() = nullptr;
    QWidget::closeEvent(event);
}

TfWizytowka* fWizytowka() { return programSplash().data(); }

void SetWizytowka(TfWizytowka* Splash) { programSplash() = Splash; }

void FadeStartSplash(int Tick)
{
    TfWizytowka* splash = fWizytowka();
    // With Tag at 0, a Tick of 10 leaves the splash alone and 11 starts the fade; a Tag of 1
    // starts it whatever the Tick.
    if (splash && (splash->Tag == 1 || Tick > 10))
        splash->Tag = 2;
}

void SplashStatus(const QString& Text)
{
    if (TfWizytowka* splash = fWizytowka()) {
        splash->Opis->setText(Text);
        // repaint draws at once, so the text appears even while start-up work keeps the event loop
        // from running.
        splash->Opis->repaint();
    }
}
