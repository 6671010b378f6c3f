#pragma once
// An editor shown in a window of its own with the keyboard focus, and a recorder of the
// events that reach it past any popup's filter.

#include "editor/ecSyntMemo.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

// Installed before a popup opens, it sees an event only when the popup let it through.
class EventRecorder : public QObject {
public:
    std::vector<QEvent::Type> seen;
    std::vector<int> keys;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Wheel) {
            seen.push_back(e->type());
            if (e->type() == QEvent::KeyPress)
                keys.push_back(static_cast<QKeyEvent*>(e)->key());
        }
        return false;
    }
    bool Saw(QEvent::Type t) const { return std::find(seen.begin(), seen.end(), t) != seen.end(); }
};

struct ShownEditor {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TSyntaxMemo* memo = new TSyntaxMemo(window.get());
    EventRecorder recorder;

    ShownEditor()
    {
        window->setGeometry(100, 100, 400, 300);
        memo->setGeometry(0, 0, 400, 300);
        memo->SetText(QStringLiteral("zażółć gęślą jaźń\nsecond line"));
        window->show();
        window->activateWindow();
        memo->setFocus();
        (void)QTest::qWaitForWindowExposed(window.get());
        memo->installEventFilter(&recorder);
        memo->viewport()->installEventFilter(&recorder);
    }
    bool EditorHasFocus() const { return QApplication::focusWidget() == memo; }
};
