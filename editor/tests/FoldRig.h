#pragma once
// An editor core on a fixed-cell canvas (8 x 16 pixels a character, rows of 17) in a
// recording window, with the brace lexer of the engine tests: "{" opens a foldable block,
// "}" closes it. The core records the animations it asks for.

#include "editor/ecCollapsedRanges.h"
#include "editor/ecGutter.h"
#include "editor/ecLineInfo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/ecMemoStrings.h"
#include "engine/testing/AnalysisDoc.h"
#include "engine/testing/BraceLexer.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class FoldCore : public TSyntMemoCore {
public:
    struct Animation {
        QPoint at;
        TAnimationType type;
    };
    std::vector<Animation> animations;

protected:
    void DoAnimate(QPoint Pt, TAnimationType AnimType) override { animations.push_back({Pt, AnimType}); }
};

struct FoldRig {
    BraceLexer lexer;
    FakeEditorHost host;
    FixedCellCanvas canvas{8, 16};
    std::unique_ptr<FoldCore> core = std::make_unique<FoldCore>();

    explicit FoldRig(const QString& text = QString(), bool analysed = true, QSize client = QSize(400, 160))
    {
        lexer.open->SetCollapseFmt(QStringLiteral("{...}"));
        host.clientSize = client;
        host.controlSize = client + QSize(4, 4);
        core->SetHost(&host);
        core->SetCanvas(&canvas);
        core->Gutter()->SetVisible(false);
        core->UpdateMargins();
        core->SetText(text);
        if (analysed) {
            core->SetSyntaxAnalyzer(lexer.lexer);
            Analyse();
        }
        host.calls.clear();
    }
    FoldCore* operator->() const { return core.get(); }

    // Parses the whole text and installs the pass, as the idle time would.
    void Analyse() const
    {
        if (TClientSyntAnalyzer* analysis = core->SyntObj()) {
            analysis->CompleteAnalysis();
            ASSERT_TRUE(WaitFinishing(*analysis));
        }
    }
    // The hidden lines, in order.
    std::vector<int> Hidden() const
    {
        std::vector<int> lines;
        for (int i = 0; i < core->LineCount(); ++i)
            if (!core->Collapsed()->IsLineVisible(TextLine(i)))
                lines.push_back(i);
        return lines;
    }
    // "line:count" of each fold, in line order.
    QStringList Folds() const
    {
        QStringList out;
        for (int i = 0; i < core->Collapsed()->Count(); ++i)
            out << QStringLiteral("%1:%2")
                       .arg(core->Collapsed()->Ranges(i)->Line().Value())
                       .arg(core->Collapsed()->Ranges(i)->LineCount());
        return out;
    }
    int Offset(int line, int column) const { return core->CaretPosToStrPos(TCaretPos{column, line}).Value(); }
};
