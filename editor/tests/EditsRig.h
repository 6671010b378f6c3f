/*
 * Wraps a shown edit control of type Edit and sends synthetic mouse events to its viewport, with
 * time read from a counter instead of the system clock.
 */
#pragma once
// Single-line edits shown offscreen, with the mouse driven on their viewport and the core's
// click clock under the test's control.

#include "editor/EditorHost.h"
#include "editor/ecEdits.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

template <class Edit>
struct EditsRig {
    Edit edit;
    quint32 now = 100000;

    explicit EditsRig(int width = 200)
    {
        edit.resize(width, edit.sizeHint().height());
        // The clock captures this rig's address, so a copied or moved rig would still read the
        // counter of the first one.
        edit.Core()->MouseClock = [this] { return now; };
        edit.Core()->DoubleClickTime = [] { return 400; };
        edit.show();
        edit.Core()->UpdateMargins();
    }
    QWidget* vp() const { return edit.viewport(); }
    int ClientWidth() const { return edit.Core()->Host()->ClientSize().width(); }
    QPoint Centre(int button) const { return edit.Buttons()->Buttons(button)->Bounds().center(); }
    void Press(QPoint p)
    {
        QTest::mousePress(vp(), Qt::LeftButton, {}, p);
        // Two Click calls lie 50 ms apart, well inside the 400 ms limit; for separate clicks a
        // test must advance the counter itself.
        now += 50;
    }
    void Release(QPoint p) { QTest::mouseRelease(vp(), Qt::LeftButton, {}, p); }
    void Click(QPoint p)
    {
        Press(p);
        Release(p);
    }
    void Move(QPoint p, Qt::MouseButtons held = Qt::LeftButton)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(vp()->mapToGlobal(p)), Qt::NoButton, held, {});
        QApplication::sendEvent(vp(), &move);
    }
};
