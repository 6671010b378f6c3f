#include "platform/UserPrompt.h"
#include "platform/WidgetPrompt.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/Shots.h"
#include "workspace/TfPlugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>

QWidget* PluginsShot(const QString&)
{
    auto* window = new TfPlugin;
    window->show();
    return window;
}

namespace {

// Takes the picture of the next message box once it is laid out, then answers it.
class BoxCatcher : public QObject {
public:
    QPixmap picture;
    QString title;

    BoxCatcher() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && picture.isNull()) {
            QMetaObject::invokeMethod(
                box,
                [this, box] {
                    picture = box->grab();
                    title = box->windowTitle();
                    box->button(QMessageBox::No)->click();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

QWidget* PromptShot(const QString&)
{
    BoxCatcher catcher;
    WidgetUserPrompt prompt;
    prompt.Ask(QStringLiteral("Plik „zażółć gęślą jaźń.txt” już istnieje. Zastąpić go?"), mtConfirmation,
               mbYes | mbNo | mbAll);
    // A window of its own: the picture draws its title above it as the desktop would.
    const int band = 22;
    QPixmap picture(catcher.picture.width() + 2, catcher.picture.height() + band + 2);
    picture.fill(QColor(0x40, 0x40, 0x40));
    {
        QPainter p(&picture);
        const QRect title(1, 1, catcher.picture.width(), band);
        p.fillRect(title, QColor(0xE8, 0xE8, 0xE8));
        p.setPen(Qt::black);
        p.drawText(title.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, catcher.title);
        p.drawPixmap(1, band + 1, catcher.picture);
    }
    auto* holder = new QWidget;
    return PictureInPlaceOf(holder, picture);
}
