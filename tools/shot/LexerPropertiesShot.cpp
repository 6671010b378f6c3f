// "Syntax Lexer" on a lexer of the shipped library (--lexer NAME: the library name, or the
// part after "::"; PHP unless given), on the page --page N (0 Common … 7 Notes). The Grammar
// page gets a small grammar compiled when the lexer has none, one of its references to a
// rule that does not exist, so the tree shows a red branch.

#include "editing/dialogs/ecSyntLexerDlg.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

TSyntAnalyzer* FindLexer(TSyntaxManager* library, const QString& name)
{
    if (TSyntAnalyzer* exact = library->FindAnalyzer(name))
        return exact;
    for (int i = 0; i < library->AnalyzerCount(); ++i)
        if (library->Items(i)->LexerName().endsWith(QStringLiteral("::") + name, Qt::CaseInsensitive))
            return library->Items(i);
    return nullptr;
}

}  // namespace

QWidget* LexerPropertiesShot(const QString&)
{
    auto* dlg = new TSyntLexerDlg;
    auto* holder = new QObject(dlg);
    const QString name = ShotOption(QStringLiteral("lexer"));
    TSyntAnalyzer* lexer = FindLexer(ShippedLibrary(holder), name.isEmpty() ? QStringLiteral("PHP") : name);
    if (lexer)
        dlg->SetEditedLexer(lexer);
    dlg->resize(900, 700);
    dlg->show();
    // The structure tree of the preview, as it stands once the analysis is done.
    if (TClientSyntAnalyzer* analysis = dlg->SyntaxMemo1->Core()->SyntObj()) {
        QDeadlineTimer deadline(10000);
        while ((!analysis->IsFinished() || analysis->IsFinishing()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        dlg->SyntaxTreeView1->UpdateTree();
        for (int i = 0; i < 1000000 && dlg->SyntaxTreeView1->BuildSlice(); ++i) {
        }
        dlg->SyntaxTreeView1->expandAll();
    }
    const int page = ShotOption(QStringLiteral("page")).toInt();
    dlg->PageControl1->setCurrentIndex(page);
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
