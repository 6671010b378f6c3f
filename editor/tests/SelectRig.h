#pragma once
// An editor core without a gutter on a fixed-cell canvas (8 x 16 pixels a character, rows
// of 17 pixels with the line spacing) in a recording window of 400 x 160 pixels, for the caret, selection and
// scrolling tests. The core lets the test set the selection state directly.

#include "editor/ecGutter.h"
#include "editor/ecMarker.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QStringList>
#include <memory>

class SelectCore : public TSyntMemoCore {
public:
    void SetBlock(QRect Block) { FBlock = Block; }
    void SetModeRaw(TSyntSelectionMode Mode) { FSelectMode = Mode; }
    void AddMarker(int Pos) { FMarkers.push_back(std::make_unique<TMarker>(TextPos(Pos), TCaretPos{}, QPoint())); }
    void SetSelRaw(int Start, int Length)
    {
        FSelStart = Start;
        FSelLength = Length;
    }
};

struct SelectRig {
    FakeEditorHost host;
    FixedCellCanvas canvas{8, 16};
    std::unique_ptr<SelectCore> core = std::make_unique<SelectCore>();

    explicit SelectRig(const QString& text = QString(), QSize client = QSize(400, 160))
    {
        host.clientSize = client;
        host.controlSize = client + QSize(4, 4);
        core->SetHost(&host);
        core->SetCanvas(&canvas);
        // No gutter: the text area starts at the text margin (2 pixels).
        core->Gutter()->SetVisible(false);
        core->UpdateMargins();
        core->SetText(text);
        host.calls.clear();
    }
    SelectCore* operator->() const { return core.get(); }

    // Lines "0".."n-1", each its number.
    static QString NumberedLines(int n)
    {
        QStringList lines;
        for (int i = 0; i < n; ++i)
            lines << QString::number(i);
        return lines.join(QStringLiteral("\r\n"));
    }
    int Invalidations() const { return int(host.calls.count(QStringLiteral("Invalidate"))); }
    QStringList Rects() const { return host.calls.filter(QStringLiteral("InvalidateRect")); }
};
