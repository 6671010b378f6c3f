// The variants editor on the shipped lexer library and a variants file where PHP has two
// variants, the second shown; the tool paths window with its four locations stored.

#include "engine/ecSyntAnal_library.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/database/LumConfig.h"
#include "tools/shot/Shots.h"
#include "workspace/PathEdit.h"
#include "workspace/TfUstawieniaNarzedzi.h"
#include "workspace/TfUstawieniaWarianty.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>

namespace {

// The raw string needs its own xml delimiter: the text contains a closing parenthesis followed by
// a quote, as in the name of the second variant, which would end a plain raw string there. The
// first variant has just two fields and the second has ten, so switching between them shows a
// short and a full form. The doubled apostrophes and percent signs are part of the stored values;
// C++ leaves them untouched here.
const char kVariants[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
    <compiler name="PHP 8.3">
      <field name="compiler" caption="Plik kompilatora:" value="php8.3" filter="Programy|*|Wszystkie pliki (*.*)|*.*" />
      <field name="compiler_format" caption="Format kompilatora:" value="%%COMPILER%% -l ''%%FILE%%''" filter="" />
    </compiler>
    <compiler name="Serwer lokalny (żółw)">
      <field name="compiler" caption="Plik kompilatora:" value="/usr/bin/php" filter="Programy|*|Wszystkie pliki (*.*)|*.*" />
      <field name="compiler_format" caption="Format kompilatora:" value="%%COMPILER%% -l ''%%FILE%%''" filter="" />
      <field name="compiler_script" caption="Skrypt kompilatora:" value="/home/ala/skrypty/sprawdź.sh" filter="Skrypty (*.sh)|*.sh" />
      <field name="compiler_result" caption="Format wyniku kompilacji:" value="" filter="" />
      <field name="result_analyzer" caption="Analiza wyników:" value="@%temp%: %desc% in %file% on line %line%" filter="" />
      <field name="run_format" caption="Format uruchamiania:" value="xdg-open ''http://localhost/%%FILE_NAME%%''" filter="" />
      <field name="document" caption="Plik dokumentacji offline:" value="" filter="*.*" />
      <field name="document_format" caption="Format wywołania dokumentacji offline:" value="" filter="" />
      <field name="document_url" caption="Adres URL dokumentacji on-line (strona główna):" value="https://www.php.net/manual/pl/" filter="" />
      <field name="document_url_format" caption="Format wywołania dokumentacji on-line:" value="https://www.php.net/%%SEARCH%%" filter="" />
    </compiler>
</file>
</root>
)xml";

}  // namespace

QWidget* VariantsShot(const QString&)
{
    // The folders are set before the working file's path is asked for, and the file is written
    // before the window is constructed, so the window finds these variants and not those of an
    // earlier run. Truncating matters for the same reason: a longer old file would leave its tail
    // behind the new XML.
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    QFile file(TfUstawieniaWarianty::WorkingFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(kVariants);
    file.close();
    // The host and the library's owner are static because the window is still in use after this
    // function returns.
    static FakeWorkspaceHost host;
    static QObject owner;
    host.syntaxManager = ShippedLibrary(&owner);

    auto* window = new TfUstawieniaWarianty;
    window->show();
    // The match is exact, so rows that merely contain PHP are passed over. The list is searched
    // for the bare name, although the XML above calls the lexer Web::PHP. When there is no such
    // row, the selection stays as it was.
    const QList<QListWidgetItem*> rows = window->Lista->findItems(QStringLiteral("PHP"), Qt::MatchExactly);
    if (!rows.isEmpty()) {
        window->Lista->setCurrentItem(rows.first());
        window->Lista->scrollToItem(rows.first());
    }
    // Index 1 is the second variant of the lexer selected just above, so the row has to be chosen
    // first.
    window->Warianty->setCurrentIndex(1);
    window->PageControl->setCurrentIndex(ShotOption(QStringLiteral("page")).toInt());
    return window;
}

// Stores the four locations in a database file of their own, then opens the window on the page
// asked for, or on the first one when no page is given.
QWidget* ToolPathsShot(const QString&)
{
    const AppFolders folders = PrepareFolders(QCoreApplication::applicationDirPath());
    SetFolders(folders);
    static FakeAppServices app;
    // The configuration is static because the fake services keep a bare pointer to it, which has
    // to stay valid while the window is open. The values are stored before the window is
    // constructed.
    static TLumConfig config(folders.dataFolder + QStringLiteral("tools.db"), false);
    app.config = &config;
    config.SetValue(QStringLiteral("MySQL"), QStringLiteral("ClientPath"), QStringLiteral("/usr/bin/mariadb"));
    config.SetValue(QStringLiteral("Android"), QStringLiteral("Tools"), QStringLiteral("/home/ala/Android/Sdk/tools"));
    config.SetValue(QStringLiteral("Android"), QStringLiteral("PTools"),
                    QStringLiteral("/home/ala/Android/Sdk/platform-tools"));
    config.SetValue(QStringLiteral("Android"), QStringLiteral("PhoneGap"), QStringLiteral("/opt/phonegap (wersja źródłowa)"));

    auto* window = new TfUstawieniaNarzedzi;
    window->show();
    window->PageControl->setCurrentIndex(ShotOption(QStringLiteral("page")).toInt());
    return window;
}
