// The main window with one document window on its tab: a PHP file with its lexer, the side
// panel open on "Struktura"; or a file given, opened as the program opens it, beside the
// code-page menu its coding checked.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/ecSyntaxNames.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

// The window beside a menu of it, as one picture: a popped-up menu is a window of its own,
// which a grab of the main window leaves out.
QWidget* BesideMenu(QWidget* window, QMenu* menu)
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const QPixmap main = window->grab();
    menu->adjustSize();
    const QPixmap items = menu->grab();
    auto* picture = new QWidget;
    picture->setAttribute(Qt::WA_DeleteOnClose);
    picture->resize(main.width() + items.width() + 8, std::max(main.height(), items.height()));
    auto* left = new QLabel(picture);
    left->setPixmap(main);
    left->move(0, 0);
    left->resize(main.size());
    auto* right = new QLabel(picture);
    right->setPixmap(items);
    right->move(main.width() + 8, 0);
    right->resize(items.size());
    window->hide();
    picture->show();
    return picture;
}

// The document opened as the program opens it and saved Copies times, each save a little
// longer, with the side panel on "Kopie".
QWidget* BackupsShot(TfGlowny* window, int Copies)
{
    // In the user's folder, not the temporary one: a temporary copy keeps no side folder.
    const QString folder = Folders().dataFolder + QStringLiteral("dokumenty/");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("zamówienia.php");
    QFile::copy(QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php"), path);
    window->show();
    TfOkno* okno = window->OtworzPlik(path);
    if (!okno)
        return window;
    window->lastOkno = okno;
    window->ActivateLastWindow();
    for (int i = 0; i < Copies; ++i) {
        okno->Edytor->Core()->InsertText(QStringLiteral("<?php // wersja %1 ?>\n").arg(i + 1).repeated(i * 40 + 1));
        okno->SaveFile();
    }
    okno->SetSettings(1, 500);
    if (okno->listaBackups->topLevelItemCount() > 0)
        okno->listaBackups->setCurrentItem(okno->listaBackups->topLevelItem(0));
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return window;
}

}  // namespace

QWidget* DocumentShot(const QString& file)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new TfGlowny;
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    window->resize(1100, 640);

    if (const int copies = ShotOption(QStringLiteral("backups")).toInt(); copies > 0)
        return BackupsShot(window, copies);
    if (!file.isEmpty()) {
        // A file of the user's: opened as the program opens it, coding and lexer detected.
        window->show();
        TfOkno* okno = window->OtworzPlik(QFileInfo(file).absoluteFilePath());
        if (okno) {
            window->lastOkno = okno;
            window->ActivateLastWindow();
        }
        // "--line N": the caret on line N, scrolled into view: the gutter at that number.
        if (const int line = ShotOption(QStringLiteral("line")).toInt(); line > 0 && okno) {
            okno->Edytor->Core()->SetCaretPos(TCaretPos{0, line - 1});
            okno->Edytor->Core()->ScrollCaret(okno->Edytor->Core()->CaretPos(),
                                                ecSyntMemoTypes::saCenter, ecSyntMemoTypes::saCenter);
            return window;
        }
        return BesideMenu(window, window->mnStronaKodowa);
    }
    // Tab mode gives the document area to the tab set before the document takes its page.
    static_cast<GlownyDocumentHost&>(window->Documents()).ApplyMode();
    auto* okno = new TfOkno(window->Documents(), window, true, TfOkno::TypDokument);

    const QString path = QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php");
    QFile source(path);
    QString text;
    if (source.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(source.readAll());
    if (TSyntAnalyzer* lexer = window->SyntaxManager->AnalyzerForFile(path)) {
        okno->TextSource->SetSyntaxAnalyzer(lexer);
        okno->fOrgSyntax = lexer->LexerName().toLower();
        okno->fSyntax = DecodeSyntaxName(lexer->LexerName());
    }
    okno->TextSource->Lines()->SetTextStr(text);
    okno->SetFileName(QStringLiteral("/home/jan/www/") + QFileInfo(path).fileName());
    okno->SetSettings(0, 247);
    window->show();
    // A page of the tab set shows its document only once the document's window is shown.
    okno->show();
    window->lastOkno = okno;
    window->ActivateLastWindow();
    return window;
}
