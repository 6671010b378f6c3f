/*
 * Lines up fixed-size buttons from the left and gives one panel the space after them. Adding a
 * button, setting the panel and resizing all end in PlaceChildren, which works out the panel's
 * place from the running width FButtonsWidth. A click goes out as ButtonClicked with the button
 * itself, whose number Tag() reads back.
 */
#include "platform/BrowserToolBar.h"

#include <QToolButton>
#include <QVariant>

namespace {

constexpr int kButton = 24;
constexpr int kGap = 4;

}  // namespace

BrowserToolBar::BrowserToolBar(QWidget* Parent, int PanelMargin) : QWidget(Parent), FPanelMargin(PanelMargin)
{
    setObjectName(QStringLiteral("ToolBar"));
    setFixedHeight(kButton + 4);
}

QToolButton* BrowserToolBar::AddButton(const char* Name, const QString& Caption, QStyle::StandardPixmap Icon, int Tag,
                                       const QString& Hint)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(Name));
    button->setText(Caption);
    button->setToolTip(Hint.isEmpty() ? Caption : Hint);
    button->setIcon(style()->standardIcon(Icon, nullptr, this));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("Tag", Tag);
    // The bar is 28 high, so a top of 2 centres the button.
    button->setGeometry(FButtonsWidth, 2, kButton, kButton);
    FButtonsWidth += kButton;
    connect(button, &QToolButton::clicked, this, [this, button] { Q_EMIT ButtonClicked(button); });
    PlaceChildren();
    return button;
}

void BrowserToolBar::SetPanel(QWidget* Panel)
{
    FPanel = Panel;
    if (FPanel)
        FPanel->setParent(this);
    PlaceChildren();
}

int BrowserToolBar::Tag(const QObject* Button)
{
    // A null object or one without the property gives -1.
    const QVariant tag = Button ? Button->property("Tag") : QVariant();
    return tag.isValid() ? tag.toInt() : -1;
}

void BrowserToolBar::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    PlaceChildren();
}

// Three buttons put the panel at 3 * 24 + 4 = 76; its width ignores them, so FPanelMargin must
// cover buttons and gap.
void BrowserToolBar::PlaceChildren()
{
    if (!FPanel)
        return;
    // The children are placed by hand: a layout would make the panel's width the bar's
    // minimum, and the window could then never be made narrower.
    FPanel->setGeometry(FButtonsWidth + kGap, 0, qMax(0, width() - FPanelMargin), height());
}
