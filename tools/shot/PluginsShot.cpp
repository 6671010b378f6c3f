/*
 * Makes two pictures: the plug-in list over folders created on the spot, and a message box that is
 * open only while its question waits for an answer. The first is a plain window fed with sorted
 * rows. The second needs an event filter, because the asking call does not return until the box is
 * answered: the filter grabs the box and presses No from inside that wait, and the caller then
 * frames the stored picture.
 */
#include "app/menus/PluginFolders.h"
#include "platform/UserPrompt.h"
#include "platform/WidgetPrompt.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/Shots.h"
#include "workspace/TfPlugin.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>

#include <unistd.h>

QWidget* PluginsShot(const QString&)
{
    // Two plug-ins in the user's folder of this run: one taken, one that others may change.
    const QString user = QString::fromLocal8Bit(qgetenv("TALDRIX_USER_DIR")) + u'/';
    const QString plugins = user + QStringLiteral("plugins/");
    for (const char* name : {"html-narzedzia", "wspolny"}) {
        const QString folder = plugins + QString::fromLatin1(name);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/plugin.xml"));
        if (file.open(QIODevice::WriteOnly))
            file.write("<plugin><menu/></plugin>\n");
    }
    // The group write bit is added to the permissions the folder already has, and only after its
    // plugin.xml is written. This is what sets wspolny apart from html-narzedzia when the folders
    // are listed.
    QFile::setPermissions(plugins + QStringLiteral("wspolny"),
                          QFile::permissions(plugins + QStringLiteral("wspolny")) | QFile::WriteGroup);
    const DefinitionFileList list = ListDefinitionFiles(user + QStringLiteral("program/"), user, geteuid());
    QList<TfPlugin::Row> rows;
    for (const PluginFolderEntry& plugin : list.plugins)
        rows << TfPlugin::Row{plugin.name, plugin.folder, plugin.taken ? QStringLiteral("wczytany") : plugin.whyLeftOut};
    std::sort(rows.begin(), rows.end(), [](const TfPlugin::Row& a, const TfPlugin::Row& b) { return a.name < b.name; });

    auto* window = new TfPlugin;
    window->SetPlugins(rows, plugins);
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

    // Sees the events of every object in the application, since it is installed on qApp. Returning
    // false lets each event go on to its receiver, and a picture already taken keeps later boxes
    // from being answered.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && picture.isNull()) {
            // A filter runs before the box handles its own Show event, so the grab is queued for a
            // later turn of the loop. With the box as context, the call is dropped if the box is
            // destroyed first.
            QMetaObject::invokeMethod(
                box,
                [this, box] {
                    picture = box->grab();
                    title = box->windowTitle();
                    // The click needs a No button in the box, so the question asked below has to
                    // offer mbNo.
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
    // Has to exist before Ask, which would otherwise wait for a real answer.
    BoxCatcher catcher;
    WidgetUserPrompt prompt;
    prompt.Ask(QStringLiteral("Plik „zażółć gęślą jaźń.txt” już istnieje. Zastąpić go?"), mtConfirmation,
               mbYes | mbNo | mbAll);
    // A window of its own: the picture draws its title above it as the desktop would.
    const int band = 22;
    // One pixel of frame on each side plus the title band: a 400 by 150 box gives 402 by 174, with
    // the box drawn at (1, 23).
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
