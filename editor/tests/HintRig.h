#pragma once
// An editor core for the hint tests: the fold rig (fixed cells of 8 x 16, rows of 17, the
// brace lexer) with a recording hint window on a screen of the test's choosing.

#include "editor/ecHintProps.h"
#include "editor/ecSyntHintWindow.h"
#include "editor/tests/FoldRig.h"

#include <QTimer>

class FakeHintSurface : public IHintWindowSurface {
public:
    FixedCellCanvas canvas{8, 16};
    QRect screen{0, 0, 1000, 800};
    // A second screen right of the first, for hints placed on it.
    QRect secondScreen{1000, 0, 1280, 1024};
    QPoint cursor;
    QStringList calls;

    void ShowAt(const QRect& R) override
    {
        calls << QStringLiteral("ShowAt(%1,%2 %3x%4)").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
    }
    void HideWindow() override { calls << QStringLiteral("Hide"); }
    TCanvas& MeasureCanvas() override { return canvas; }
    QRect ScreenArea(QPoint P) const override { return secondScreen.contains(P) ? secondScreen : screen; }
    QPoint CursorPos() const override { return cursor; }
};

struct HintRig : FoldRig {
    FakeHintSurface surface;

    explicit HintRig(const QString& text = QString(), QSize client = QSize(400, 160)) : FoldRig(text, true, client)
    {
        core->HintWindow()->SetSurface(&surface);
    }
    ~HintRig() { core->HintWindow()->SetSurface(nullptr); }
    TSyntHintWindow& hint() const { return *core->HintWindow(); }
    THintProps& props() const { return *core->HintProps(); }
    // The mouse rests on a client point.
    void RestAt(QPoint client) { surface.cursor = client + host.screenOffset; }
};
