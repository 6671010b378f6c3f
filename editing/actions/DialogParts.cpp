/*
 * Builds a caption band from two labels in a vertical layout and centres parentless windows; the
 * two functions share no state, and a non-null Parent owns the band with everything inside it.
 */
#include "editing/actions/DialogParts.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

QWidget* MakeDialogHeader(QWidget* Parent, const QString& Caption, const QString& Comment)
{
    auto* header = new QWidget(Parent);
    header->setObjectName(QStringLiteral("Naglowek"));
    // A child widget paints its own background only with this flag; the labels, as children,
    // inherit the palette changed below.
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
    header->setPalette(pal);
    auto* title = new QLabel(Caption, header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* note = new QLabel(Comment, header);
    note->setContentsMargins(12, 0, 0, 0);
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(note);
    return header;
}

void CenterOnScreen(QWidget* Window)
{
    if (Window->parentWidget())
        return;
    QScreen* s = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // In a 1920 by 1040 free area starting at (0, 0), a 400 by 200 window lands at (760, 420).
    QRect r = Window->frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    Window->move(r.topLeft());
}
