#include "app/MainPrinter.h"

#include "editing/print/ecSyntPrinter.h"
#include "editing/print/ecSystemPrinter.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>

#include <memory>

TecSyntPrinter* CreateMainPrinter(QObject* Owner)
{
    auto* printer = new TecSyntPrinter(Owner);
    printer->setObjectName(QStringLiteral("ecSyntPrinter"));
    printer->SetUnits(puInch);
    printer->SetMarginLeft(0.5);
    printer->SetMarginRight(0.5);
    printer->SetMarginTop(0.5);
    printer->SetMarginBottom(0.5);
    printer->SetOrientation(poPortrait);
    for (TFont* font : {printer->FontHeader(), printer->FontFooter()}) {
        font->SetName(QStringLiteral("Courier New"));
        font->SetHeight(-13);
    }
    // The title on the right of the first header line, an empty line below it; an empty
    // looking first footer line, then date and time on the left and the page on the right.
    printer->SetHeader(QStringLiteral("\t\t#title#\r\n\r\n"));
    printer->SetFooter(QStringLiteral(" \r\n#datetime#\t\tStrona #page#\r\n"));
    printer->SetCopies(1);
    printer->SetOptions(mpWordWrap | mpBlockHighlight | mpBackColor | mpHideCollapsed);
    printer->FontLineNumders()->SetName(QStringLiteral("Courier New"));
    printer->FontLineNumders()->SetHeight(-11);
    printer->SetLineNumbersPos(lnpLeft);
    printer->SetPrintSelection(false);
    printer->SetTitle(QString());
    return printer;
}

QPrintDialog* CreatePrinterSetupDialog(QWidget* Parent)
{
    auto* dialog = new QPrintDialog(&ecSystemPrinter::Printer(), Parent);
    dialog->setWindowTitle(QStringLiteral("Ustawienia drukarki"));
    // Only the printer and its settings are chosen here; what to print is asked elsewhere.
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Confirming keeps the settings and prints nothing, so the button does not say "Print".
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog;
}

bool ExecutePrinterSetup(QWidget* Parent)
{
    std::unique_ptr<QPrintDialog> dialog(CreatePrinterSetupDialog(Parent));
    return dialog->exec() == QDialog::Accepted;
}
