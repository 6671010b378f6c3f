#include "editing/actions/ecActionDialogs.h"
#include "editing/actions/ecActionsExport.h"
#include "editing/print/ecSyntPrinter.h"
#include "editor/ecSyntMemo.h"
#include "tools/shot/Shots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// The program runs with Qt's own window texts in Polish.
void PolishQtTexts()
{
    static QTranslator texts;
    if (texts.isEmpty() && texts.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&texts);
}

}  // namespace

QWidget* ActionPrintShot(const QString&)
{
    PolishQtTexts();
    // The pages of a 400-line text, as the print action counts them before asking.
    TSyntaxMemo memo;
    QStringList lines;
    for (int i = 1; i <= 400; ++i)
        lines << QStringLiteral("Wiersz %1: zażółć gęślą jaźń").arg(i);
    memo.SetText(lines.join(QStringLiteral("\r\n")));
    TecSyntPrinter printer;
    printer.SetSyntMemo(&memo);
    printer.UpdatePages();
    const int pages = printer.PageCount();
    printer.SetSyntMemo(nullptr);

    TPrintDialog dialog;
    dialog.SetOptions(poPageNums | poWarning);
    dialog.SetMinPage(1);
    dialog.SetFromPage(1);
    dialog.SetMaxPage(pages);
    dialog.SetToPage(pages);
    QPrintDialog* window = CreatePrintWindow(dialog, nullptr);
    window->show();
    // Unfolded, so the page range the action offers is in the picture.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (const QString text = button->text().remove(u'&');
            text.startsWith(QStringLiteral("Opcje")) || text.startsWith(QStringLiteral("Options")))
            button->click();
    return window;
}

QWidget* ActionExportShot(const QString&)
{
    PolishQtTexts();
    // A folder of its own: one earlier export, a sub-folder and a file the filter hides.
    static QTemporaryDir folderDir;
    const QString folder = folderDir.path();
    QDir(folder).mkdir(QStringLiteral("Raporty"));
    for (const char* name : {"notatki.rtf", "szkic.txt"}) {
        QFile sample(folder + u'/' + QString::fromLatin1(name));
        if (sample.open(QIODevice::WriteOnly))
            sample.write("{\\rtf1 }");
    }
    TecExportRTFAction action;
    TSaveDialog dialog;
    dialog.SetDefaultExt(action.DefaultExt());
    dialog.SetFilter(action.Filter());
    dialog.SetOptions(action.Options());
    dialog.SetInitialDir(folder);
    QFileDialog* window = CreateSaveWindow(dialog, nullptr);
    window->setOption(QFileDialog::DontUseNativeDialog);
    window->resize(860, 420);
    window->show();
    return window;
}
