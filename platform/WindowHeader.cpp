/*
 * Builds the two header frames and stacks them over a window's body. MakeWindowHeader creates them
 * as children of the parent but gives them no place; LayOutBelowHeader then puts them in the
 * window's layout.
 */
#include "platform/WindowHeader.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

WindowHeader MakeWindowHeader(QWidget* parent, const QString& title, const QString& subtitle)
{
    WindowHeader h;
    h.band = new QFrame(parent);
    h.band->setObjectName(QStringLiteral("pNaglowek"));
    // A child widget does not paint its background by default, so the Base colour would not show
    // without this.
    h.band->setAutoFillBackground(true);
    h.band->setBackgroundRole(QPalette::Base);
    h.band->setFrameShape(QFrame::NoFrame);
    h.title = new QLabel(title, h.band);
    h.title->setObjectName(QStringLiteral("lNaglowek"));
    QFont bold = h.title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    h.title->setFont(bold);
    h.subtitle = new QLabel(subtitle, h.band);
    h.subtitle->setObjectName(QStringLiteral("lPodtytul"));
    auto* layout = new QVBoxLayout(h.band);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(h.title);
    layout->addWidget(h.subtitle);
    h.rule = new QFrame(parent);
    h.rule->setFrameShape(QFrame::HLine);
    h.rule->setFrameShadow(QFrame::Sunken);
    return h;
}

void LayOutBelowHeader(QWidget* window, const WindowHeader& header, QBoxLayout* body, int top)
{
    body->setContentsMargins(10, top, 10, 10);
    // This becomes the window's own layout, so the window must not have one yet. Zero margins let
    // the band and rule reach the edges; only body is inset.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header.band);
    layout->addWidget(header.rule);
    layout->addLayout(body, 1);
}
