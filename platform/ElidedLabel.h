#pragma once
// A line of text that fits whatever width its layout gives it: cut with "…" where it is
// narrower than the text, the whole text then shown as its tool tip. It never asks for the
// width of its text, so a long folder name or message cannot widen the window around it.
// text() keeps the whole text.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& Text = QString(), QWidget* Parent = nullptr);

    // The text as painted at the label's present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
};
