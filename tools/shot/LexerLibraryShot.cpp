// "Biblioteka Lexer" on the shipped library with the four count columns shown, one lexer
// internal (its box cleared) and a row selected.

#include "editing/dialogs/ecLexerLibraryDlg.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "tools/shot/Shots.h"

QWidget* LexerLibraryShot(const QString&)
{
    auto* dlg = new TLexerLibraryDlg;
    TSyntaxManager* library = ShippedLibrary(new QObject(dlg));
    if (TSyntAnalyzer* embedded = library->FindAnalyzer(QStringLiteral("Embedded::PHP")))
        embedded->SetInternal(true);
    dlg->SetLexLib(library);
    dlg->resize(620, 520);
    dlg->show();
    dlg->ToggleDetails();
    if (QTreeWidgetItem* row = dlg->lvLexers->topLevelItem(3))
        dlg->lvLexers->setCurrentItem(row);
    return dlg;
}
