// The code-template frame on the PHP code lexer's templates (the second selected, its code shown,
// one ticked as advanced), and "Editor Options" on a new editor.

#include "editing/dialogs/ecCustSyntMemoDlg.h"
#include "editing/dialogs/ecSyntCodeTemplFrame.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "tools/shot/Shots.h"

#include <QTreeWidget>
#include <QVBoxLayout>

QWidget* CodeTemplatesShot(const QString&)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Code templates"));
    auto* lexer = new TSyntAnalyzer(window);
    if (TSyntAnalyzer* php = ShippedLibrary(window)->FindAnalyzer(QStringLiteral("Embedded::PHP")))
        lexer->Assign(php);
    auto* layout = new QVBoxLayout(window);
    auto* frame = new TSyntCodeTemplFrame(window);
    layout->addWidget(frame);
    TCodeTemplates* templates = lexer->CodeTemplates();
    if (templates->Count() > 2)
        templates->Items(2)->SetAdvanced(true);
    frame->SetTemplates(templates);
    window->resize(560, 460);
    window->show();
    if (QTreeWidgetItem* row = frame->lvTemplates->topLevelItem(1))
        frame->lvTemplates->setCurrentItem(row);
    return window;
}

QWidget* EditorOptionsShot(const QString&)
{
    auto* dlg = new TCustSyntMemoDlg;
    auto* memo = new TSyntaxMemo(dlg);
    memo->hide();
    dlg->LoadFrom(memo);
    dlg->show();
    return dlg;
}
