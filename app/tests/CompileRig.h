/*
 * Drives compile and run in a real, visible main window, so that a test sees what a user would.
 * SetUp points the temporary folder into the test directory, registers four lexers and writes the
 * variants that tests pick by name. From there Write makes a source file, Open loads it and
 * selects a variant, and Choose triggers a menu item and waits until the console is free. The
 * outcome is then read from the results grid, the console text and the messages collected in
 * asked. Open has to come before Choose, which fails on a disabled item.
 */
#pragma once
// The main window with C, PHP, Python and Pascal lexers, a fixture variants file with real
// tools (gcc, php, python3, the shell) and the program's own interpreter, and documents in
// a temporary folder; compile and run are started through the Narzędzia menu and waited for.

#include "app/MainWindowServices.h"
#include "app/results/ResultsTableModel.h"
#include "app/tests/DocumentAreaRig.h"
#include "app/tests/QuietStart.h"
#include "document/run/LumConsole.h"
#include "document/run/WariantyConfigFile.h"
#include "editor/ecEmbObj.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

// Two kinds of placeholder meet here: the %%NAME%% ones are filled in before a command runs, while
// %file%, %line% and %desc% pick values out of output lines. Doubled apostrophes become double
// quotes, so ''%%FILE%%'' turns into "/path/main.c".
inline const QByteArray kCompileVariants = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Programming::C">
  <compiler name="gcc">
    <field name="compiler" value="gcc"/>
    <field name="compiler_format" value="%%COMPILER%% -Wall -g -o ''%%FILE_PATH%%%%FILE_ENAME%%'' ''%%FILE%%''"/>
    <field name="compiler_result" value="%%FILE_PATH%%%%FILE_ENAME%%"/>
    <field name="result_analyzer" value="%file%:%line%:%temp%: %desc%"/>
    <field name="run_format" value=" ''%%FILE_PATH%%%%FILE_ENAME%%'' "/>
  </compiler>
  <compiler name="skrypt">
    <field name="compiler" value="/bin/sh"/>
    <field name="compiler_script" value="%%DB_PATH%%skrypty/build.sh"/>
    <field name="result_analyzer" value="%file%:%line%: %desc%"/>
  </compiler>
  <compiler name="skrypt python">
    <field name="compiler" value="/bin/sh"/>
    <field name="compiler_script" value="%%DB_PATH%%skrypty/build.py"/>
  </compiler>
  <compiler name="brak">
    <field name="compiler" value="nie-ma-takiego-kompilatora"/>
    <field name="compiler_format" value="%%COMPILER%% ''%%FILE%%''"/>
  </compiler>
  <compiler name="brak skryptu">
    <field name="compiler" value="/bin/sh"/>
    <field name="compiler_script" value="%%DB_PATH%%skrypty/nie-ma.sh"/>
  </compiler>
  <compiler name="brak programu">
    <field name="run_format" value="nie-ma-takiego-programu ''%%FILE%%''"/>
  </compiler>
</file>
<file lexername="Web::PHP">
  <compiler name="php -l">
    <field name="compiler" value="php"/>
    <field name="compiler_format" value="%%COMPILER%% -l ''%%FILE%%''"/>
    <field name="result_analyzer" value="@%temp%: %desc% in %file% on line %line%"/>
    <field name="run_format" value="%%COMPILER%% ''%%FILE%%''"/>
  </compiler>
</file>
<file lexername="Programming::Python">
  <compiler name="Python 3">
    <field name="compiler" value="python3"/>
    <field name="compiler_format" value="%%COMPILER%% -m py_compile ''%%FILE%%''"/>
    <field name="run_format" value="%%COMPILER%% ''%%FILE%%''"/>
  </compiler>
</file>
<file lexername="Programming::Pascal">
  <compiler name="wewnętrzny">
    <field name="compiler_format" value="[internalPascal]"/>
    <field name="run_format" value="[InternalPascal]"/>
  </compiler>
</file>
</root>
)";

struct CompileRig : DocumentAreaRig {
    // Is given the window as a plain pointer, so TearDown releases it before the base rig's own
    // TearDown.
    std::unique_ptr<MainWindowServices> mainServices;
    QString docs;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        // Compiling waits through the start timer's third tick.
        QuietStart(*window);
        // Changes one field of a copy, so the other folders keep the values they already had.
        AppFolders folders = Folders();
        folders.tempFolder = dir.filePath(QStringLiteral("temp"));
        QDir().mkpath(folders.tempFolder);
        SetFolders(folders);
        docs = dir.filePath(QStringLiteral("dokumenty"));
        QDir().mkpath(docs);
        mainServices = std::make_unique<MainWindowServices>();
        mainServices->SetWindow(window.get());
        window->TrybZakladkowy = true;
        // The names must equal the lexername attributes in kCompileVariants. Only the first
        // element spells out std::pair; the braces after it take their type from it.
        for (const auto& [name, extension] :
             {std::pair{"Programming::C", "c"}, {"Web::PHP", "php"}, {"Programming::Pascal", "pas"},
              {"Programming::Python", "py"}}) {
            TSyntAnalyzer* lexer = window->SyntaxManager->AddAnalyzer();
            lexer->SetLexerName(QString::fromLatin1(name));
            lexer->SetExtentions(QString::fromLatin1(extension));
        }
        // The file is closed when SetUp returns, and until then its data may sit in the buffer, so
        // nothing in SetUp may rely on reading it.
        QFile variants(TWariantyConfigFile::FilePath());
        ASSERT_TRUE(variants.open(QIODevice::WriteOnly));
        variants.write(kCompileVariants);
        window->resize(1000, 700);
        window->show();
    }
    // GoogleTest calls this even after a failed SetUp, hence the check for a null window.
    void TearDown() override
    {
        // A run still going is not heard ending after the window.
        if (window && window->Konsola->Active())
            window->Konsola->Terminate();
        mainServices.reset();
        DocumentAreaRig::TearDown();
    }

    static bool Have(const char* program) { return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(); }

    // Replaces a file of the same name, and closes it on return, so the program finds the full
    // text. The folder must already exist.
    QString Write(const QString& name, const QByteArray& text, const QString& folder = {})
    {
        const QString path = QDir(folder.isEmpty() ? docs : folder).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // An unreadable file gives the same empty result as an empty one, so compare with the expected
    // text.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens the file as the current document with that variant chosen.
    TfOkno* Open(const QString& path, const QString& variant)
    {
        TfOkno* okno = window->OtworzPlik(path);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is
        // recorded here and the null handled below.
        EXPECT_TRUE(okno);
        if (!okno)
            return nullptr;
        window->SetActiveDocument(okno);
        okno->fWarianty->SetWariantName(variant);
        okno->fWarianty->UstawWariant();
        EXPECT_EQ(window->Warianty->currentText(), variant);
        return okno;
    }

    // "Kompiluj" or "Uruchom" from Narzędzia > Kompilacja, then the run to its end.
    void Choose(const char* item)
    {
        auto* group = window->mnNarzedziaGlowne->findChild<QMenu*>(QStringLiteral("mnKompilacja"));
        ASSERT_TRUE(group);
        // Refreshes the enabled states by hand, since the menu is never really opened; otherwise
        // isEnabled() could describe the time before Open.
        window->ActionList->UpdateActions();
        QAction* chosen = nullptr;
        for (QAction* a : group->actions())
            if (a->text().remove(u'&') == QString::fromUtf8(item))
                chosen = a;
        ASSERT_TRUE(chosen) << item;
        ASSERT_TRUE(chosen->isEnabled()) << item;
        chosen->trigger();
        // A failed ASSERT in Settle or here leaves only that function, so the test body goes on
        // and reads whatever is there.
        Settle();
    }
    void Settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->KonsolaZajeta(); }, 60000));
        // Handles what was still queued when the wait ended, before the test reads any results.
        QApplication::processEvents();
    }

    ResultsTableModel& Grid() { return *window->mWynikKompilator; }
    QList<QStringList> Rows()
    {
        QList<QStringList> rows;
        // Tag() bounds the filled rows; the columns are file, line and message.
        for (int r = 0; r < Grid().Tag(); ++r)
            rows << QStringList{Grid().Text(r, 0), Grid().Text(r, 1), Grid().Text(r, 2)};
        return rows;
    }
    // A search text without a line break matches only within a single console line.
    QString Console() const { return window->KonsolaTextSource->Lines()->ToStringList().join(u'\n'); }
    QStringList Errors() const
    {
        QStringList out;
        for (const Asked& a : asked)
            out << a.text;
        return out;
    }
};
