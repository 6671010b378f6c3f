// The question window of a prompted replace run.

#include "editing/search/ecReplacePromptWindow.h"

#include "platform/AppServices.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

int TReplacePromptWindow::AskReplace(const QString& Question, QPoint Anchor, int LineHeight, bool AutoPos)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Potwierdzenie"), Question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll);
    // The searched text goes into the question as it is, never as mark-up.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    App().RegisterCreateWindow(&box);

    QScreen* screen = QGuiApplication::screenAt(Anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // The window's size is known once its layout has run.
        box.ensurePolished();
        box.adjustSize();
        const QSize size = box.sizeHint().expandedTo(box.size());
        box.move(PlaceReplacePrompt(Anchor, LineHeight, size, screen->availableGeometry(), AutoPos).topLeft());
    }
    const int pressed = Runner ? Runner(box) : box.exec();
    switch (pressed) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::YesToAll: return mrAll;
    default: return mrCancel;
    }
}
