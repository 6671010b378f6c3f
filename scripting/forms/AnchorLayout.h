#pragma once
// Places the controls of one container the way the window's definitions expect: each keeps
// the position it was given; an edge anchored to the container's right or bottom keeps its
// distance to that edge when the container is resized (both edges of an axis anchored: the
// control stretches); aligned controls dock against the container's sides in creation
// order — all top ones, then bottom, left, right, and the client ones fill what is left.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

enum class TFormAlign;

class TAnchorLayout : public QObject {
public:
    struct Rules {
        bool left = true;
        bool top = true;
        bool right = false;
        bool bottom = false;
        TFormAlign align{};
    };

    // The layout of Container, made on first use and owned by it.
    static TAnchorLayout* Of(QWidget* container);

    // Adds or updates Control (a child of the container) with its rules.
    void Set(QWidget* control, const Rules& rules);
    // The control's geometry was set from outside: its anchored distances are taken anew
    // and the aligned controls placed again.
    void Moved(QWidget* control);
    // Places the aligned controls within the container's current rectangle.
    void Realign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TAnchorLayout(QWidget* container);
    struct Item {
        QPointer<QWidget> widget;
        Rules rules;
        int rightGap = 0;
        int bottomGap = 0;
    };
    Item* Find(QWidget* control);
    void TakeGaps(Item& item) const;
    void Follow(const QSize& size);

    QWidget* FContainer;
    std::vector<Item> FItems;
    QSize FLastSize;
    bool FPlacing = false;
};
