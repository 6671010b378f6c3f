/*
 * Shows the print preview of a PHP document and the page setup dialog, both fed by a printer
 * object with the same base settings. For the preview, a hidden editor holds the text and its
 * analysis; the printer reads from that editor, lays out the pages, and is then handed to the
 * preview control. The dialog needs no document, only the printer's parameters.
 */
#include "editing/print/ecPageSetupDlg.h"
#include "editing/print/ecPreview.h"
#include "editing/print/ecSyntPreviewForm.h"
#include "editing/print/ecSyntPrinter.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>

namespace {

QString Fixture(const QString& file)
{
    // Any file given is still coloured as PHP and titled faktura.php, because the lexer and the
    // title are chosen by that fixed name.
    QFile f(file.isEmpty() ? QStringLiteral(TALDRIX_SHOT_DATA "/faktura.php") : file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TSyntAnalyzer* PhpLexer(QObject* owner)
{
    auto* lib = new TSyntaxManager(owner);
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data/LexLib.lxl");
    lib->LoadFromFile(QFile::exists(beside) ? beside : QStringLiteral(TALDRIX_SHOT_DATA "/../../../data/LexLib.lxl"));
    return lib->AnalyzerForFile(QStringLiteral("faktura.php"));
}

// The printer as the main window sets it up, with the title of the fixture.
TecSyntPrinter* MakePrinter(QObject* owner, const QString& title)
{
    // The unit is set ahead of the margins, which are half an inch on each side.
    auto* printer = new TecSyntPrinter(owner);
    printer->SetUnits(puInch);
    printer->SetMarginLeft(0.5);
    printer->SetMarginRight(0.5);
    printer->SetMarginTop(0.5);
    printer->SetMarginBottom(0.5);
    printer->SetHeader(QStringLiteral("\t\t#title#\r\n\r\n"));
    printer->SetFooter(QStringLiteral(" \r\n#datetime#\t\tStrona #page#\r\n"));
    printer->SetOptions(mpWordWrap | mpBlockHighlight | mpBackColor | mpHideCollapsed);
    printer->SetLineNumbersPos(lnpLeft);
    printer->SetTitle(title);
    return printer;
}

}  // namespace

QWidget* PreviewShot(const QString& file)
{
    auto* form = new TSyntPreviewForm;
    auto* memo = new TSyntaxMemo(form);
    // The editor only supplies text and styles to the printer. As a child of the form it lives as
    // long as the preview that draws from it.
    memo->hide();
    if (TSyntAnalyzer* lexer = PhpLexer(form))
        memo->SetSyntaxAnalyzer(lexer);
    memo->SetText(Fixture(file));
    if (memo->Core()->SyntObj())
        memo->Core()->SyntObj()->CompleteAnalysis();
    // Pages are laid out only after the analysis is done, as the options ask for block
    // highlighting and for collapsed text to be left out, and both depend on its result.
    AwaitAnalysis(memo->Core());
    TecSyntPrinter* printer = MakePrinter(form, QStringLiteral("faktura.php"));
    printer->SetSyntMemo(memo);
    printer->UpdatePages();
    form->SyntPreview->SetSyntPrinter(printer);
    form->setWindowTitle(form->windowTitle() + QStringLiteral("  (faktura.php)"));
    form->ComboPages->setCurrentIndex(1);
    form->SyntPreview->SetPreviewMode(pm2Pages);
    form->resize(1280, 800);
    form->show();
    return form;
}

QWidget* PageSetupShot(const QString&)
{
    auto* dlg = new TPageSetupEditorDlg;
    TecSyntPrinter* printer = MakePrinter(dlg, QStringLiteral("faktura.php"));
    printer->SetUnits(puMM);
    // A field is one string, with the name before the equals sign and its value after it.
    printer->SetFields({QStringLiteral("Klient=Biuro Rachunkowe Żuraw")});
    dlg->SetParams(printer);
    dlg->show();
    return dlg;
}
