#pragma once
// The editor's scroll bars. The editor sets range, page and position after every key; a bar
// many hundred columns long often shows such a step by no pixel at all, and a repaint of a
// styled bar (gradient fills over its whole length) costs more than the typed line's own.
// Set together through SetAll, the bar repaints only when what it shows changes: the handle's
// place or size, or an end reached. Changes made any other way (the user's drag, Qt's own)
// repaint as usual.

#include <QScrollBar>

class QuietScrollBar : public QScrollBar {
public:
    explicit QuietScrollBar(Qt::Orientation Orientation, QWidget* Parent = nullptr);
    void SetAll(int Minimum, int Maximum, int Page, int Position);

protected:
    void sliderChange(SliderChange Change) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    struct Look {
        QRect Handle;
        bool AtMinimum = false;
        bool AtMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look Current() const;

    Look FPainted;
    bool FHasPainted = false;
    bool FSettingAll = false;
};
