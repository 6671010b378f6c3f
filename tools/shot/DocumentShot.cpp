// The main window with one document window on its tab: a PHP file with its lexer, the side
// panel open on "Struktura" (with --structure the tree built, the caret's node selected and
// the tree's menu open); or a file given, opened as the program opens it, beside the
// code-page menu its coding checked (with --no-menu alone, its notices above the text).

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal_analysis.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/ecSyntaxNames.h"
#include "platform/AppFolders.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/ShotAnalysis.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QPainter>
#include <QTimer>

namespace {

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
    if (okno->BackupList()->topLevelItemCount() > 0)
        okno->BackupList()->setCurrentItem(okno->BackupList()->topLevelItem(0));
    AwaitAnalysis(okno->Edytor->Core());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return window;
}

// The structure page as the user works with it: the tree built from the finished analysis,
// the caret's function selected in it, and the tree's menu open over it.
QWidget* StructureShot(TfGlowny* window, TfOkno* okno)
{
    TSyntMemoCore* core = okno->Edytor->Core();
    AwaitAnalysis(core);
    TSyntaxTreeView* tree = okno->StructureTree();
    // The tree waits a moment after the analysis before it builds; the picture does not.
    if (tree->UpdateTimer()->isActive())
        tree->UpdateTimerTick();
    for (int i = 0; i < 100000 && tree->Updating(); ++i)
        QCoreApplication::processEvents();
    tree->expandAll();
    const int caret = int(core->Text().indexOf(QStringLiteral("$suma = 0.0")));
    core->SetCaretStrPos(std::max(caret, 0));
    okno->Edytor->setFocus();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    window->AktualizujPasekStatusu(okno, true);
    // Right-clicked just below the selected node; the menu opens inside the picture, as a
    // screen keeps it inside its edge.
    const QRect item = tree->visualItemRect(tree->currentItem() ? tree->currentItem() : tree->topLevelItem(0));
    QPoint at = tree->viewport()->mapToGlobal(item.center() + QPoint(0, item.height()));
    const int right = window->mapToGlobal(QPoint(window->width(), 0)).x() - 8;
    at.setX(std::min(at.x(), right - okno->PopupMenuTree->sizeHint().width()));
    okno->PopupMenuTree->popup(at);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // The menu is a window of its own: the picture lays it over the main window where the
    // screen shows it.
    const QPixmap under = window->grab();
    QPixmap picture(under.size());
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, under);
        p.drawPixmap(window->mapFromGlobal(okno->PopupMenuTree->pos()), okno->PopupMenuTree->grab());
    }
    return PictureInPlaceOf(window, picture);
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
            AwaitAnalysis(okno->Edytor->Core());
        }
        // "--line N": the caret on line N, scrolled into view: the gutter at that number.
        if (const int line = ShotOption(QStringLiteral("line")).toInt(); line > 0 && okno) {
            okno->Edytor->Core()->SetCaretPos(TCaretPos{0, line - 1});
            okno->Edytor->Core()->ScrollCaret(okno->Edytor->Core()->CaretPos(),
                                                ecSyntMemoTypes::saCenter, ecSyntMemoTypes::saCenter);
            return window;
        }
        // "--no-menu": the document alone, with the notices it shows above its text.
        if (ShotSwitch(QStringLiteral("no-menu"))) {
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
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
    AwaitAnalysis(okno->Edytor->Core());
    if (ShotSwitch(QStringLiteral("structure")))
        return StructureShot(window, okno);
    return window;
}
