#pragma once
// An editor core with a lexer of two block kinds, "{...}" (rule "Open") and "[...]" (rule
// "Square"), each named after the word right after its opening bracket, so "{a [b] {c}}"
// shows a, b and c; and the outline of such text written as "a(b c)", group nodes in
// square brackets.

#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntTree.h"
#include "editor/ecSyntTreeOutline.h"
#include "editor/testing/FakeEditorHost.h"
#include "engine/testing/AnalysisDoc.h"
#include "engine/testing/BraceLexer.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QTreeWidgetItem>
#include <gtest/gtest.h>
#include <memory>

struct TreeRig {
    BraceLexer lexer;
    TTagBlockCondition* square;
    FakeEditorHost host;
    FixedCellCanvas canvas{8, 16};
    std::unique_ptr<TSyntMemoCore> core = std::make_unique<TSyntMemoCore>();

    TreeRig()
    {
        lexer.open->SetNameFmt(QStringLiteral("%S-1"));
        TTagBlockCondition* squareEnd = lexer.lexer->BlockRules()->Add();
        squareEnd->SetDisplayName(QStringLiteral("SquareEnd"));
        squareEnd->SetBlockType(btRangeEnd);
        BraceLexer::AddCond(squareEnd, QStringLiteral("]"));
        square = lexer.lexer->BlockRules()->Add();
        square->SetDisplayName(QStringLiteral("Square"));
        square->SetBlockType(btRangeStart);
        BraceLexer::AddCond(square, QStringLiteral("["));
        square->SetBlockEnd(QStringLiteral("SquareEnd"));
        square->SetNameFmt(QStringLiteral("%S-1"));
        core->SetHost(&host);
        core->SetCanvas(&canvas);
        core->SetSyntaxAnalyzer(lexer.lexer);
    }

    void SetText(const QString& text)
    {
        core->SetText(text);
        Analyse();
    }
    // Parses the whole text and installs the pass, as the idle time would.
    void Analyse() const
    {
        TClientSyntAnalyzer* analysis = core->SyntObj();
        ASSERT_TRUE(analysis);
        analysis->CompleteAnalysis();
        ASSERT_TRUE(WaitFinishing(*analysis));
    }
    int Offset(const QString& needle) const { return int(core->Text().indexOf(needle)); }
};

inline QString DumpOutline(const StructureNode& node)
{
    QStringList parts;
    for (const auto& child : node.Children) {
        QString s = child->IsGroup ? QStringLiteral("[%1]").arg(child->Text) : child->Text;
        if (!child->Children.empty())
            s += QStringLiteral("(%1)").arg(DumpOutline(*child));
        parts << s;
    }
    return parts.join(u' ');
}

inline QString DumpItem(QTreeWidgetItem* item, TCustomSyntaxTreeView& view)
{
    const TSyntNodeRange* data = view.NodeData(item);
    QString s = data && data->StartPos() < 0 ? QStringLiteral("[%1]").arg(item->text(0)) : item->text(0);
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << DumpItem(item->child(i), view);
    if (!children.isEmpty())
        s += QStringLiteral("(%1)").arg(children.join(u' '));
    return s;
}

inline QString DumpView(TCustomSyntaxTreeView& view)
{
    QStringList parts;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        parts << DumpItem(view.topLevelItem(i), view);
    return parts.join(u' ');
}

// Every item whose text is Text, depth first; none when there is none.
inline QTreeWidgetItem* FindItem(TCustomSyntaxTreeView& view, const QString& text)
{
    QList<QTreeWidgetItem*> todo;
    for (int i = view.topLevelItemCount() - 1; i >= 0; --i)
        todo << view.topLevelItem(i);
    while (!todo.isEmpty()) {
        QTreeWidgetItem* item = todo.takeLast();
        if (item->text(0) == text)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            todo << item->child(i);
    }
    return nullptr;
}
