// The main window with one document window on its tab: a PHP file with its lexer, the side
// panel open on "Struktura".

#include "app/Glowny.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/ecSyntaxNames.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

QWidget* DocumentShot(const QString& file)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    window->resize(1100, 640);

    const QString path = file.isEmpty() ? QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php") : file;
    QFile source(path);
    QString text;
    if (source.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(source.readAll());

    auto* okno = new TfOkno(window->Documents(), window, true, TfOkno::TypDokument);
    if (TSyntAnalyzer* lexer = window->SyntaxManager->AnalyzerForFile(path)) {
        okno->TextSource->SetSyntaxAnalyzer(lexer);
        okno->fOrgSyntax = lexer->LexerName().toLower();
        okno->fSyntax = DecodeSyntaxName(lexer->LexerName());
    }
    okno->TextSource->Lines()->SetTextStr(text);
    okno->SetFileName(QStringLiteral("/home/jan/www/") + QFileInfo(path).fileName());
    okno->SetSettings(0, 247);
    window->show();
    okno->FormActivate(nullptr);
    return window;
}
