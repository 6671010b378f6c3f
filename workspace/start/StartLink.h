#pragma once
// A link of the start window: a small picture and a caption shown as plain text (a file name
// with mark-up stays text), underlined while the mouse is over it, with a hand cursor. Tag
// says what a click does, Hint holds its file, template or address.

#include <QIcon>
#include <QString>
#include <QWidget>

class StartLink : public QWidget {
    Q_OBJECT

public:
    StartLink(const QString& Caption, const QIcon& Icon, int Tag, const QString& Hint, QWidget* parent);

    QString Caption() const { return FCaption; }
    int Tag() const { return FTag; }
    QString Hint() const { return FHint; }
    bool HotTracked() const { return FHot; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void Clicked(StartLink* Link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FCaption;
    QIcon FIcon;
    int FTag;
    QString FHint;
    bool FHot = false;
};
