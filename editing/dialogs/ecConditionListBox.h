#pragma once
// The list of a block rule's conditions, one line each, reordered by dragging a line inside
// the list: a drop on another line moves the selected condition there, a drop below the
// last line moves it to the end, and a drop on the dragged line itself is refused.

#include <QListWidget>

#include <functional>

class TConditionListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TConditionListBox(QWidget* Parent = nullptr);

    // Whether a drag of the selected line may end at Pos (viewport pixels).
    bool AcceptsDropAt(QPoint Pos) const;
    // Ends a drag at Pos: when accepted, OnMove gets the selected line and the line there
    // (-1 below the last line).
    bool DropAt(QPoint Pos);

    std::function<void(int From, int To)> OnMove;

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
};
