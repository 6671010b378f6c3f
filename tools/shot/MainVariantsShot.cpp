// The main window with a PHP document in front of a C one, its compiler-variant box open
// over the document with the PHP variants of a fixture variants file, the second one chosen.

#include "app/Glowny.h"
#include "app/MainWindowServices.h"
#include "document/Okno.h"
#include "document/run/WariantyConfigFile.h"
#include "platform/AppFolders.h"
#include "tools/shot/ShotDocument.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>

namespace {

const char kVariants[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
    <compiler name="PHP 8.3"><field name="compiler" value="php8.3"/></compiler>
    <compiler name="PHP 8.3 + Xdebug"><field name="compiler" value="php8.3"/></compiler>
    <compiler name="PHP 7.4 (stary serwer)"><field name="compiler" value="php7.4"/></compiler>
    <compiler name="Składnia: php -l"><field name="compiler" value="php"/></compiler>
</file>
<file lexername="Programming::C">
    <compiler name="gcc"><field name="compiler" value="gcc"/></compiler>
</file>
</root>
)xml";

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

}  // namespace

QWidget* MainVariantsShot(const QString&)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    // The user copy the program reads; being there, the shipped one is not copied over it.
    WriteShotFile(TWariantyConfigFile::FilePath(), kVariants);

    auto* window = new TfGlowny;
    auto* services = new MainWindowServices;
    services->SetWindow(window);
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->TrybZakladkowy = true;
    window->PanelSides().SetFolded(Qt::LeftDockWidgetArea, true);
    window->PanelSides().SetFolded(Qt::BottomDockWidgetArea, true);
    window->resize(1280, 800);
    window->show();

    QFile sample(QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php"));
    const QString shop = WriteShotFile(QDir(Folders().tempFolder).filePath(QStringLiteral("sklep.php")),
                                   sample.open(QIODevice::ReadOnly) ? sample.readAll() : QByteArray());
    const QString program = WriteShotFile(QDir(Folders().tempFolder).filePath(QStringLiteral("main.c")),
                                      "#include <stdio.h>\n\nint main(void)\n{\n    puts(\"Zażółć gęślą jaźń\");\n"
                                      "    return 0;\n}\n");
    window->OtworzPliki({program, shop});
    if (auto* okno = qobject_cast<TfOkno*>(window->lastOkno.data())) {
        okno->fWarianty->SetWariant(1);
        okno->fWarianty->UstawWariant();
    }
    AwaitDocumentAnalyses(window);
    settle();

    // The list is a window of its own: the picture puts it under the box, where it opens.
    QComboBox* box = window->Warianty;
    box->showPopup();
    settle();
    QPixmap picture = window->grab();
    if (QWidget* popup = box->view()->window(); popup && popup->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    box->hidePopup();
    auto* label = new QLabel;
    label->setPixmap(picture);
    label->resize(picture.size());
    label->show();
    QObject::connect(label, &QObject::destroyed, [window, services] {
        delete window;
        delete services;
    });
    return label;
}
