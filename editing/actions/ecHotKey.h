#pragma once
// The hot-key box: the user presses the key to give a command, and the box shows it.
// Every key counts, Tab, Enter, Escape and the arrows included, so while the box has the
// focus those keys neither move the focus nor close the dialog around it.

#include "platform/ShortCut.h"

#include <QLineEdit>

class TecHotKey : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TShortCut HotKey READ HotKey WRITE SetHotKey)

public:
    explicit TecHotKey(QWidget* parent = nullptr);

    TShortCut HotKey() const { return FHotKey; }
    // Stores the key and shows its shortcut text.
    void SetHotKey(TShortCut Value);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TShortCut FHotKey = 0;
};
