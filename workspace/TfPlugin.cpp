/*
 * Builds the dialog with a three-column plug-in table, a note under it and two buttons, and fills
 * it from rows its caller hands over. The constructor leaves the table and the note empty;
 * SetPlugins supplies both and may be called again, since it starts by clearing the table. The
 * dialog does not open the folder itself: that button only calls OnOtworzFolder. The global
 * fPlugin starts as null and is not set by the constructor.
 */
#include "workspace/TfPlugin.h"

#include "platform/AppServices.h"
#include "platform/WindowHeader.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

TfPlugin* fPlugin = nullptr;

TfPlugin::TfPlugin(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("fPlugin"));
    setWindowTitle(QStringLiteral("System pluginów"));
    setSizeGripEnabled(true);

    const WindowHeader header = MakeWindowHeader(this, QStringLiteral("Zarządzanie pluginami"),
                                                 QStringLiteral("Zarządzaj pluginami programu Taldrix."));
    lvPluginy = new QTreeWidget(this);
    lvPluginy->setObjectName(QStringLiteral("lvPluginy"));
    lvPluginy->setHeaderLabels({QStringLiteral("Plugin"), QStringLiteral("Stan"), QStringLiteral("Folder")});
    lvPluginy->setRootIsDecorated(false);
    lvPluginy->setAllColumnsShowFocus(true);
    lvPluginy->header()->setStretchLastSection(true);
    lInfo = new QLabel(this);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setWordWrap(true);
    lInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnOtworzFolder = new QPushButton(QStringLiteral("Otwórz &folder pluginów"), this);
    btnOtworzFolder->setObjectName(QStringLiteral("btnOtworzFolder"));
    // Enter must go to btnZamknij, the default button, even while this one has the focus.
    btnOtworzFolder->setAutoDefault(false);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setDefault(true);
    // OnOtworzFolder is looked up at the click, so it may be set after construction; while it is
    // empty, the click does nothing.
    connect(btnOtworzFolder, &QPushButton::clicked, this, [this] {
        if (OnOtworzFolder)
            OnOtworzFolder();
    });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOtworzFolder);
    buttons->addStretch(1);
    buttons->addWidget(btnZamknij);

    auto* body = new QVBoxLayout;
    body->addWidget(lvPluginy, 1);
    body->addWidget(lInfo);
    body->addLayout(buttons);
    LayOutBelowHeader(this, header, body);

    resize(620, 380);
    // Centred on the screen rather than on the main window.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // For example, on a free area of 1920 x 1040 starting at 0,0 the 620 x 380 window goes to
        // 650,330.
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    App().RegisterCreateWindow(this);
}

void TfPlugin::SetPlugins(const QList<Row>& Rows, const QString& UserFolder)
{
    lvPluginy->clear();
    for (const Row& row : Rows) {
        // The tree passed as parent takes the item in and owns it. The texts follow the header's
        // order, with the state before the folder, unlike the fields of Row.
        auto* item = new QTreeWidgetItem(lvPluginy, {row.name, row.state, row.folder});
        item->setToolTip(2, row.folder);
    }
    // Fitted once the rows are in, as the width comes from their texts; the folder column takes
    // the rest.
    lvPluginy->resizeColumnToContents(0);
    lvPluginy->resizeColumnToContents(1);
    // Plug-ins are read once at start: the user is told so, and where his own go.
    const QString where = QStringLiteral("Własne pluginy umieszczaj w folderze %1 (każdy w osobnym folderze "
                                         "z plikiem plugin.xml); zmiany działają po ponownym uruchomieniu programu.")
                              .arg(UserFolder);
    lInfo->setText(Rows.isEmpty() ? QStringLiteral("Nie zainstalowano żadnego pluginu. ") + where : where);
}

void TfPlugin::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // Closed by the main window's rule (Escape): nothing is left for the dialog to do.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}
