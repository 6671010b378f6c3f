/*
 * Builds a frameless window with a message and a bar that runs round in a loop. The constructor
 * places the controls at fixed positions and starts Watek, whose ticks call Krok. The detail line
 * and the cancel button start hidden, and a click on the button goes out as AnulujClicked. A
 * double click on the message only hides the window, so the timer runs on and the bar resumes from
 * where it stood at the next show.
 */
#include "workspace/TfCzekac.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kWidth = 416;
constexpr int kHeight = 66;
constexpr int kBarSteps = 100;
constexpr int kBarStep = 4;

}  // namespace

TfCzekac::TfCzekac(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fCzekac"));
    resize(kWidth, kHeight);
    // Qt takes opacity from 0.0 to 1.0; 220 of 255 is about 86 percent.
    setWindowOpacity(220.0 / 255.0);
    QPalette p = palette();
    p.setColor(QPalette::Window, owner ? owner->palette().color(QPalette::Window) : p.color(QPalette::Window));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("Proszę czekać..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(19);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setGeometry(8, 5, 400, 28);
    Label1->installEventFilter(this);

    Pasek = new QProgressBar(this);
    Pasek->setObjectName(QStringLiteral("Pasek"));
    Pasek->setRange(0, kBarSteps);
    Pasek->setValue(0);
    Pasek->setTextVisible(false);
    Pasek->setGeometry(8, 36, 400, 18);
    Pasek->setStyleSheet(QStringLiteral("QProgressBar { background: #dde3ee; border: 1px solid #9aa6b8; }"
                                        "QProgressBar::chunk { background: #22dd22; width: 8px; margin: 1px; }"));

    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    // Left edge 322 plus 86 ends at 408, flush with the right edge of the label and the bar.
    btnAnuluj->setGeometry(8 + 306 + 8, 32, 86, 26);
    btnAnuluj->hide();
    connect(btnAnuluj, &QPushButton::clicked, this, [this] {
        // Disabled before the signal goes out, so a second click cannot emit it again; this class
        // never enables the button again.
        btnAnuluj->setEnabled(false);
        Q_EMIT AnulujClicked();
    });

    lInfo = new QLabel(this);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setTextFormat(Qt::PlainText);
    lInfo->setAlignment(Qt::AlignCenter);
    QFont bold = lInfo->font();
    bold.setBold(true);
    lInfo->setFont(bold);
    // This row ends at 76, below the window's 66 pixels, so it shows in full only in a window made
    // higher.
    lInfo->setGeometry(8, 58, 400, 18);
    lInfo->hide();

    Watek = new QTimer(this);
    Watek->setObjectName(QStringLiteral("Watek"));
    Watek->setInterval(StepInterval);
    connect(Watek, &QTimer::timeout, this, &TfCzekac::Krok);
    Watek->start();
}

void TfCzekac::Krok()
{
    if (!isVisible() || !Pasek)
        return;
    // The modulus is 104, not 100, so the full bar is shown for one tick: 96, 100, then 104 % 104
    // = 0.
    Pasek->setValue((Pasek->value() + kBarStep) % (kBarSteps + kBarStep));
}

bool TfCzekac::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfCzekac::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A frame of its own: the window has no border from the desktop.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Shadow));
    pen.setWidth(2);
    painter.setPen(pen);
    // Pulled in by 1 pixel because half of the 2-pixel pen falls outside the rectangle's line.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void TfCzekac::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    // Painted at once, not through the event queue, which may stand still while the program works.
    Label1->repaint();
}
