// "Syntax Lexer" on a lexer of the shipped library (--lexer NAME: the library name, or the
// part after "::"; PHP unless given), on the page --page N (0 Common … 7 Notes, or the
// page's caption). The Grammar page gets a small grammar compiled when the lexer has none,
// one of its references to a rule that does not exist, so the tree shows a red branch. The
// Rules page takes, of the lexers the name fits, the first with block rules, selects the
// rule --rule NAME (the first range start unless given) and shows the sub-page --sub N
// (0 Properties … 3 Conditions).

#include "editing/dialogs/ecSyntLexerDlg.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_rules.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

TSyntAnalyzer* FindLexer(TSyntaxManager* library, const QString& name, bool withBlockRules)
{
    if (TSyntAnalyzer* exact = library->FindAnalyzer(name))
        return exact;
    TSyntAnalyzer* first = nullptr;
    for (int i = 0; i < library->AnalyzerCount(); ++i) {
        TSyntAnalyzer* lexer = library->Items(i);
        if (!lexer->LexerName().endsWith(QStringLiteral("::") + name, Qt::CaseInsensitive))
            continue;
        if (!withBlockRules || lexer->BlockRules()->Count() > 0)
            return lexer;
        if (!first)
            first = lexer;
    }
    return first;
}

int PageOption(const QTabWidget* pages, const QString& value)
{
    bool number = false;
    const int index = value.toInt(&number);
    if (number)
        return index;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i).compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

void SelectBlockRule(TSyntLexerDlg* dlg, const QString& name)
{
    TBlockRuleCollection* blocks = dlg->Synt()->BlockRules();
    for (int i = 0; i < blocks->Count(); ++i)
        if (name.isEmpty() ? blocks->Items(i)->BlockType() == btRangeStart : blocks->Items(i)->DisplayName() == name) {
            dlg->SyntColFrameBlocks->ListBox->setCurrentRow(i);
            return;
        }
}

}  // namespace

QWidget* LexerPropertiesShot(const QString&)
{
    auto* dlg = new TSyntLexerDlg;
    auto* holder = new QObject(dlg);
    const QString name = ShotOption(QStringLiteral("lexer"));
    const int page = PageOption(dlg->PageControl1, ShotOption(QStringLiteral("page")));
    TSyntAnalyzer* lexer = FindLexer(ShippedLibrary(holder), name.isEmpty() ? QStringLiteral("PHP") : name,
                                     page == TSyntLexerDlg::pgRules);
    if (lexer)
        dlg->SetEditedLexer(lexer);
    dlg->resize(900, 700);
    dlg->show();
    // The structure tree of the preview, as it stands once the analysis is done.
    if (dlg->SyntaxMemo1->Core()->SyntObj()) {
        AwaitAnalysis(dlg->SyntaxMemo1->Core());
        dlg->SyntaxTreeView1->UpdateTree();
        for (int i = 0; i < 1000000 && dlg->SyntaxTreeView1->BuildSlice(); ++i) {
        }
        dlg->SyntaxTreeView1->expandAll();
    }
    dlg->PageControl1->setCurrentIndex(page);
    if (page == TSyntLexerDlg::pgRules) {
        SelectBlockRule(dlg, ShotOption(QStringLiteral("rule")));
        dlg->pcBlockRule->setCurrentIndex(ShotOption(QStringLiteral("sub")).toInt());
    }
    if (page == TSyntLexerDlg::pgGrammar && dlg->Synt()->Gramma()->Gramma().isEmpty()) {
        dlg->mGramma->SetText(QStringLiteral("// Wywołanie funkcji\n"
                                             "Call = <Identifier> \"(\" Args? \")\" ;\n"
                                             "Args = Arg (\",\" Arg)* ;\n"
                                             "Arg = <Identifier> | <String> | Missing ;\n"));
        dlg->mGramma->SetModified(true);
        dlg->CompileGrammaText();
        dlg->tvGramma->expandAll();
    }
    return dlg;
}
