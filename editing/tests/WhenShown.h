#pragma once
// Drives a modal window on the offscreen platform: the action runs once the window is up; a
// window the action leaves open is cancelled, so a failing check never hangs a test.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

template <class Window>
void WhenShown(const std::function<void(Window&)>& Act)
{
    QTimer::singleShot(0, [Act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no window";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        Act(*window);
        if (window->isVisible())
            window->reject();
    });
}
