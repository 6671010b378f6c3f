#pragma once
// An editor view over a text for the style list and the line walk: a fixed-cell canvas of
// 8 x 16 pixels as the editor's own, a tab stop every 4 columns, the default styles and
// an empty fold and search-mark list, all the test's to change. Spans given to
// `hidden` are covered by a hidden style through the style-entry event.

#include "editor/ecCollapsedRanges.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecLineLayout.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecTabList.h"
#include "editor/tests/HiddenRanges.h"
#include "engine/ecLists.h"
#include "engine/ecMemoStrings.h"
#include "platform/Font.h"
#include "platform/testing/FixedCellCanvas.h"

#include <memory>
#include <vector>

struct LayoutRig {
    TSyntMemoStrings text;
    FixedCellCanvas canvas{8, 16};
    TFont font;
    TTabList tabs;
    TDefaultStyles defaults;
    TCollapsedRanges collapsed;
    TRangeList marks{true};
    TNonPrinted nonPrinted;
    TSyntaxFormat hiddenStyle;
    std::vector<std::pair<int, int>> hidden;  // text offsets, end exclusive
    TLayoutView view;
    TLineLayout layout{view};
    std::vector<std::unique_ptr<TLineInfo>> infos;
    int width = 800;  // R.Right, and the client width the wrap edge comes from

    explicit LayoutRig(const QString& s = QString())
    {
        text.SetTextStr(s);
        font.SetName(QStringLiteral("Courier New"));
        font.SetSize(10);
        tabs.Add(DisplayCol(4));
        hiddenStyle.SetDisplayName(QStringLiteral("Hidden"));
        hiddenStyle.SetHidden(true);
        view.Lines = &text;
        view.OwnCanvas = &canvas;
        view.Font = &font;
        view.TabList = &tabs;
        view.DefaultStyles = &defaults;
        view.Collapsed = &collapsed;
        view.SearchMarks = &marks;
        view.NonPrinted = &nonPrinted;
        view.ClientSize = QSize(width, 600);
        view.Focused = true;
        view.CaretPos = {0, -1};  // no current line unless a test puts the caret somewhere
        view.OnGetStyleEntry = [this](int pos, TStyleEntries& list, int& next) { HiddenRangeEntry(hidden, &hiddenStyle, pos, list, next); };
    }

    void SetWidth(int w)
    {
        width = w;
        view.ClientSize = QSize(w, 600);
    }
    QRect R() const { return QRect(0, 0, width, 0); }

    TLineInfo& Info(int line)
    {
        while (int(infos.size()) <= line)
            infos.push_back(std::make_unique<TLineInfo>());
        return *infos[size_t(line)];
    }
    TLineInfo& Measure(int line)
    {
        TLineInfo& li = Info(line);
        layout.ProcessLine(canvas, li, line, ptLineHeight, R(), QPoint());
        return li;
    }
    int MouseToText(int line, QPoint p) { return layout.ProcessLine(canvas, Info(line), line, ptMouseToText, R(), p).x(); }
    QPoint TextToMouse(int line, int column)
    {
        return layout.ProcessLine(canvas, Info(line), line, ptTextToMouse, R(), QPoint(column, 0));
    }
    void Draw(int line, TCanvas& on)
    {
        layout.ProcessLine(on, Info(line), line, ptDrawing, R(), QPoint(0, -1));
    }

    // "text@x,y" of every text call, in order.
    static QStringList Texts(const FixedCellCanvas& c)
    {
        QStringList out;
        for (const auto& call : c.Calls(FixedCellCanvas::Call::Text))
            out << QStringLiteral("%1@%2,%3").arg(call.text).arg(call.rect.x()).arg(call.rect.y());
        return out;
    }
    // Fill colour at a pixel: the last fill covering it; invalid when none does.
    static QColor FillAt(const FixedCellCanvas& c, QPoint p)
    {
        QColor color;
        for (const auto& call : c.Calls(FixedCellCanvas::Call::Fill))
            if (call.rect.contains(p))
                color = call.brush.color();
        return color;
    }
};
