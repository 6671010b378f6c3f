// "Obsługiwane pliki" over temporary user and program folders and a small lexer library: what
// each state offers, and every save, delete and restore read back from the file itself.

#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/testing/FakeEditingServices.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/ScriptedPrompt.h"
#include "workspace/LumSFileXML.h"
#include "workspace/PathEdit.h"
#include "workspace/TfUstawieniaWarianty.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the window that edits each lexer's variants against a working sfiles.xml in a temporary
// user folder. SetUp redirects the global folders, fills a small lexer library, hands it to the
// fake host and writes kFile; windows are built after that. A test typically selects a lexer row,
// edits boxes and clicks a button, then reads the file back through a new TLumSFileXML or compares
// its bytes. Answers to questions are queued beforehand in app.answers and prompt.textAnswers, and
// shown messages collect in app.messages.
const QByteArray kFile = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
    <compiler name="PHP 8.3">
      <field name="compiler" caption="Interpreter PHP:" value="php8.3" filter="Interpreter|php*" />
      <field name="compiler_format" caption="Sprawdzanie:" value="%%COMPILER%% -l" filter="" />
      <field name="run_format" caption="Uruchamianie:" value="%%COMPILER%% ''%%FILE%%''" filter="" />
    </compiler>
    <compiler name="Serwer lokalny">
      <field name="compiler" caption="Serwer:" value="php" filter="Wszystkie|*" />
      <field name="document_url" caption="Podręcznik:" value="https://www.php.net/" filter="" />
    </compiler>
</file>
<file lexername="Programming::C">
</file>
</root>
)";

// Differs from kFile in variant name, caption, value and filter, so a restored file cannot be
// mistaken for the edited one.
const QByteArray kShipped = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
    <compiler name="PHP">
      <field name="compiler" caption="Plik kompilatora:" value="php" filter="*.*" />
    </compiler>
</file>
</root>
)";

// The order in which a saved variant's fields are read back: index 0 is compiler, 3 is
// compiler_result and 6 is document. Each name with "e" or "l" in front is also the object name of
// its box or label.
const char* const kFieldNames[] = {"compiler",        "compiler_format", "compiler_script",  "compiler_result",
                                   "result_analyzer", "run_format",      "document",         "document_format",
                                   "document_url",    "document_url_format"};

struct VariantsEditor : ::testing::Test {
    QTemporaryDir dir;
    // Copied when the fixture is constructed, before SetUp changes the folders. They are global,
    // so TearDown must put this copy back for the tests that follow.
    AppFolders saved = Folders();
    FakeAppServices app;
    FakeWorkspaceHost host;
    ScriptedPrompt prompt;
    TComponent owner;
    TSyntaxManager* library = new TSyntaxManager(&owner);
    TSyntAnalyzer* php = nullptr;

    void SetUp() override
    {
        // Starting from the saved copy leaves the folders that are not redirected at their former
        // values.
        AppFolders folders = saved;
        folders.dataFolder = dir.filePath(QStringLiteral("user/"));
        folders.programFolder = dir.filePath(QStringLiteral("prog/"));
        SetFolders(folders);
        // The positions matter: Items(0) is Web::PHP, Items(1) is Programming::C and Items(3) is
        // Embedded::PHP, and the tests reach them by index.
        for (const char* name : {"Web::PHP", "Programming::C", "Pascal", "Embedded::PHP"})
            library->AddAnalyzer()->SetLexerName(QString::fromLatin1(name));
        php = library->Items(0);
        // An internal lexer must stay out of the list. Its short name would be PHP as well, so
        // showing it would give a second PHP row.
        library->Items(3)->SetInternal(true);
        host.syntaxManager = library;
        writeBytes(working(), kFile);
    }
    void TearDown() override { SetFolders(saved); }

    QString working() const { return dir.filePath(QStringLiteral("user/data/sfiles/sfiles.xml")); }
    QString shipped() const { return dir.filePath(QStringLiteral("prog/data/sfiles/sfiles.xml")); }

    // The rows of a lexer, found by the library name each row keeps.
    static QList<QListWidgetItem*> Rows(const TfUstawieniaWarianty& w, const QString& lexer)
    {
        QList<QListWidgetItem*> rows;
        for (int i = 0; i < w.Lista->count(); ++i)
            if (w.Lista->item(i)->data(Qt::UserRole).toString() == lexer)
                rows << w.Lista->item(i);
        return rows;
    }
    // Takes the last row of that name, which matters when two lexers share it. Making the row
    // current loads the lexer into the window. A failed assertion leaves only this helper, and the
    // calling test goes on.
    static void Select(TfUstawieniaWarianty& w, const QString& lexer)
    {
        const QList<QListWidgetItem*> rows = Rows(w, lexer);
        ASSERT_FALSE(rows.isEmpty()) << qPrintable(lexer);
        w.Lista->setCurrentItem(rows.constLast());
    }
    static QStringList Names(const QComboBox* box)
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        return names;
    }
    // Opens the file anew on each call, so the names come from disk and not from the window. A
    // lexer without an entry makes the load fail, and the test with it.
    QStringList StoredVariants(const QString& lexer = QStringLiteral("Web::PHP")) const
    {
        TLumSFileXML file(working());
        QStringList names;
        EXPECT_TRUE(file.LoadVariants(lexer, names));
        return names;
    }
    // Looks under Web::PHP only. Callers index the result directly, so the variant has to exist
    // with its fields.
    TVariantFields StoredFields(const QString& variant) const
    {
        TLumSFileXML file(working());
        TVariantFields fields;
        EXPECT_TRUE(file.LoadVariantData(QStringLiteral("Web::PHP"), variant, fields));
        return fields;
    }
    // Questions and errors end up in the same message list, so the kind has to be checked before
    // counting.
    QStringList Errors() const
    {
        QStringList errors;
        for (const auto& m : app.messages)
            if (m.kind == QLatin1String("error"))
                errors << m.body;
        return errors;
    }
};

TEST_F(VariantsEditor, OpensWithoutALexerAndListsTheVisibleLexersSorted)
{
    TfUstawieniaWarianty w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Obsługiwane pliki"));
    // Pascal before PHP needs a comparison that does not go by character code, where the capital H
    // would come before the small a.
    QStringList listed;
    for (int i = 0; i < w.Lista->count(); ++i)
        listed << w.Lista->item(i)->text();
    // The lexers' own names, without their library groups, sorted as read.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("C"), QStringLiteral("Pascal"), QStringLiteral("PHP")}));
    EXPECT_EQ(w.Wybrany, nullptr);
    // These four act on a selected lexer and stay off without one. Restoring, OK and Cancel need
    // none, so they are on from the start.
    for (QPushButton* b : {w.btnZapisz, w.btnZapiszNowy, w.btnUsun, w.btnKonfiguracja})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    for (QPushButton* b : {w.btnOryginalne, w.btnOK, w.btnAnuluj})
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
    for (const auto& f : w.Fields())
        EXPECT_TRUE(f.edit->text().isEmpty()) << qPrintable(f.name);
    EXPECT_TRUE(w.eName->text().isEmpty());
    EXPECT_EQ(w.Warianty->count(), 0);
    // Every field has its box and label under the names scripts reach them by.
    for (const char* name : kFieldNames) {
        EXPECT_TRUE(w.findChild<QLineEdit*>(QStringLiteral("e") + QLatin1String(name))) << name;
        EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("l") + QLatin1String(name))) << name;
    }
}

TEST_F(VariantsEditor, EachLexerEndsInOneOfTheThreeStates)
{
    struct Case {
        const char* lexer;
        const char* shown;
        bool selected;
        QStringList variants;
        bool deletable;
    };
    const Case cases[] = {
        // No entry in the file: cannot be edited here.
        {"Pascal", "Pascal", false, {}, false},
        // An entry without variants: a first one can be saved, none deleted.
        {"Programming::C", "C", true, {}, false},
        {"Web::PHP", "PHP", true, {QStringLiteral("PHP 8.3"), QStringLiteral("Serwer lokalny")}, true},
    };
    TfUstawieniaWarianty w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lexer);
        Select(w, QString::fromLatin1(c.lexer));
        // A row can be current while Wybrany is null: Pascal is in the library but has no entry in
        // the file, so there is nothing to edit.
        EXPECT_EQ(w.Wybrany != nullptr, c.selected);
        EXPECT_EQ(w.eName->text(), c.selected ? QString::fromLatin1(c.shown) : QString());
        EXPECT_EQ(Names(w.Warianty), c.variants);
        for (QPushButton* b : {w.btnZapisz, w.btnZapiszNowy, w.btnKonfiguracja})
            EXPECT_EQ(b->isEnabled(), c.selected) << qPrintable(b->objectName());
        EXPECT_EQ(w.btnUsun->isEnabled(), c.deletable);
        // value(0) yields an empty string for an empty list, so one check covers both rules: the
        // first variant is chosen by itself, and without variants none is.
        EXPECT_EQ(w.WybranyWariant, c.variants.value(0));
        EXPECT_EQ(w.ecompiler->text(), c.variants.isEmpty() ? QString() : QStringLiteral("php8.3"));
    }
    EXPECT_TRUE(Errors().isEmpty()) << qPrintable(Errors().join(u'\n'));
}

TEST_F(VariantsEditor, AnotherVariantReplacesEveryBoxAndTheLabelsItNames)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    EXPECT_EQ(w.ecompiler_format->text(), QStringLiteral("%%COMPILER%% -l"));
    EXPECT_EQ(w.erun_format->text(), QStringLiteral("%%COMPILER%% ''%%FILE%%''"));
    EXPECT_EQ(w.FieldLabel(QStringLiteral("compiler"))->text(), QStringLiteral("Interpreter PHP:"));
    // The filter goes onto the box in its raw "caption|mask" form; it is turned into dialog
    // filters only when browsing.
    EXPECT_EQ(w.ecompiler->Filter, QStringLiteral("Interpreter|php*"));
    // The document page's labels keep their own captions while no variant names them.
    EXPECT_EQ(w.FieldLabel(QStringLiteral("document_url"))->text(),
              QStringLiteral("Adres URL dokumentacji on-line (strona główna):"));

    w.Warianty->setCurrentIndex(1);
    EXPECT_EQ(w.WybranyWariant, QStringLiteral("Serwer lokalny"));
    EXPECT_EQ(w.ecompiler->text(), QStringLiteral("php"));
    EXPECT_EQ(w.ecompiler->Filter, QStringLiteral("Wszystkie|*"));
    EXPECT_EQ(w.edocument_url->text(), QStringLiteral("https://www.php.net/"));
    // The second variant has no compiler_format or run_format. Their boxes must be emptied, or the
    // first variant's commands would be saved under the second one's name.
    EXPECT_TRUE(w.ecompiler_format->text().isEmpty());
    EXPECT_TRUE(w.erun_format->text().isEmpty());
    EXPECT_EQ(w.FieldLabel(QStringLiteral("compiler"))->text(), QStringLiteral("Serwer:"));
    EXPECT_EQ(w.FieldLabel(QStringLiteral("document_url"))->text(), QStringLiteral("Podręcznik:"));
    // A label the variant does not name keeps the caption it was last given.
    EXPECT_EQ(w.FieldLabel(QStringLiteral("compiler_format"))->text(), QStringLiteral("Sprawdzanie:"));
}

TEST_F(VariantsEditor, SavingWritesTheTenFieldsWithTheLabelsCaptionsAndFilters)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    // Neither of these fields is in the file's entry for PHP 8.3, so saving has to add them and
    // not just update those it found.
    w.ecompiler_result->setText(QStringLiteral("wynik.html"));
    w.edocument->setText(QStringLiteral("/usr/share/doc/php/index.html"));
    w.btnZapisz->click();

    const TVariantFields fields = StoredFields(QStringLiteral("PHP 8.3"));
    // The entry had three fields before. Saving writes all ten, the empty ones too, in the order
    // of kFieldNames.
    ASSERT_EQ(fields.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(kFieldNames[i]);
        const TVariantField& f = fields[i];
        EXPECT_EQ(f.name, QLatin1String(kFieldNames[i]));
        // The captions are taken from the labels on screen, so fields the file never named are
        // stored with the caption the window shows.
        EXPECT_EQ(f.caption, w.FieldLabel(f.name)->text());
        EXPECT_EQ(f.value, w.FieldEdit(f.name)->text());
    }
    EXPECT_EQ(fields[0].filter, QStringLiteral("Interpreter|php*"));
    EXPECT_EQ(fields[0].caption, QStringLiteral("Interpreter PHP:"));
    EXPECT_EQ(fields[3].value, QStringLiteral("wynik.html"));
    EXPECT_EQ(fields[6].value, QStringLiteral("/usr/share/doc/php/index.html"));
    EXPECT_EQ(StoredVariants(), (QStringList{QStringLiteral("PHP 8.3"), QStringLiteral("Serwer lokalny")}));
    // The window reloaded and shows the saved variant again.
    EXPECT_EQ(w.WybranyWariant, QStringLiteral("PHP 8.3"));
    EXPECT_EQ(w.ecompiler_result->text(), QStringLiteral("wynik.html"));
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(VariantsEditor, SaveNewAddsAtTheEndAndShowsThePositionSelectedBefore)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    // The middle position tells the outcomes apart: 0 would be a reset, 2 the new variant, and 1
    // the position that was kept.
    w.Warianty->setCurrentIndex(1);
    w.ecompiler->setText(QStringLiteral("php7.4"));
    // The blanks at both ends are dropped before storing, so the variant is later found as "PHP
    // 7.4".
    prompt.textAnswers.push_back(QStringLiteral("  PHP 7.4 "));
    w.btnZapiszNowy->click();

    ASSERT_EQ(prompt.textQuestions.size(), 1u);
    EXPECT_EQ(prompt.textQuestions[0].caption, QStringLiteral("Podaj nazwę wariantu"));
    EXPECT_EQ(prompt.textQuestions[0].prompt, QStringLiteral("Nazwa:"));
    EXPECT_EQ(prompt.textQuestions[0].proposal, QStringLiteral("Serwer lokalny"));
    EXPECT_EQ(StoredVariants(), (QStringList{QStringLiteral("PHP 8.3"), QStringLiteral("Serwer lokalny"),
                                             QStringLiteral("PHP 7.4")}));
    EXPECT_EQ(StoredFields(QStringLiteral("PHP 7.4"))[0].value, QStringLiteral("php7.4"));
    // The edited compiler goes into the new variant alone; the one it was copied from still has
    // "php" in the file.
    EXPECT_EQ(StoredFields(QStringLiteral("Serwer lokalny"))[0].value, QStringLiteral("php"));
    EXPECT_EQ(w.Warianty->currentIndex(), 1);
    EXPECT_EQ(w.WybranyWariant, QStringLiteral("Serwer lokalny"));
}

TEST_F(VariantsEditor, SaveNewCancelledSavesTheShownVariantUnderItsOwnName)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    w.ecompiler->setText(QStringLiteral("php8.4"));
    // Cancelling the name question does not cancel the save. The shown variant's own name is used,
    // so php8.4 overwrites the compiler of PHP 8.3.
    prompt.textAnswers.push_back(std::nullopt);
    w.btnZapiszNowy->click();
    EXPECT_EQ(StoredVariants(), (QStringList{QStringLiteral("PHP 8.3"), QStringLiteral("Serwer lokalny")}));
    EXPECT_EQ(StoredFields(QStringLiteral("PHP 8.3"))[0].value, QStringLiteral("php8.4"));
}

TEST_F(VariantsEditor, NamesAreStoredAsGivenAndBlankOnesWriteNothing)
{
    const QString longName = QString(300, u'w');
    struct Case {
        QString answer;
        QStringList stored;
    };
    // A name with tags and one of 300 characters must come back unchanged, while a name of blanks
    // alone must add nothing.
    const Case cases[] = {
        {QStringLiteral("<b>x</b>"), {QStringLiteral("PHP 8.3"), QStringLiteral("Serwer lokalny"), QStringLiteral("<b>x</b>")}},
        {QStringLiteral("  "), {QStringLiteral("PHP 8.3"), QStringLiteral("Serwer lokalny")}},
        {longName, {QStringLiteral("PHP 8.3"), QStringLiteral("Serwer lokalny"), longName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.left(10).toStdString());
        // The first case adds a variant, so each round has to start from the original file again.
        writeBytes(working(), kFile);
        TfUstawieniaWarianty w;
        Select(w, QStringLiteral("Web::PHP"));
        prompt.textAnswers.push_back(c.answer);
        w.btnZapiszNowy->click();
        EXPECT_EQ(StoredVariants(), c.stored);
        // Only the blank name expects two variants. Comparing bytes rules out even a rewrite that
        // would leave the same names.
        if (c.stored.size() == 2)
            EXPECT_EQ(bytesOf(working()), kFile);
        EXPECT_EQ(w.WybranyWariant, QStringLiteral("PHP 8.3"));
    }
    EXPECT_TRUE(Errors().isEmpty()) << qPrintable(Errors().join(u'\n'));
}

TEST_F(VariantsEditor, DeletingAsksWithTheNameAsTextAndOnlyYesDeletes)
{
    // In the XML the name is escaped; once loaded it is <b>x</b>, which would turn into markup if
    // it were put into a message as it is.
    writeBytes(working(), QByteArray(kFile).replace("Serwer lokalny", "&lt;b&gt;x&lt;/b&gt;"));
    const QByteArray before = bytesOf(working());
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    w.Warianty->setCurrentIndex(1);
    ASSERT_EQ(w.WybranyWariant, QStringLiteral("<b>x</b>"));

    // Both refusals leave the file as it was, byte for byte, and the variant selected, so the next
    // click asks about the same one.
    for (int answer : {int(mrNo), int(mrCancel)}) {
        app.answers = {answer};
        w.btnUsun->click();
        EXPECT_EQ(bytesOf(working()), before) << answer;
    }
    ASSERT_EQ(app.messages.size(), 2u);
    // The message is HTML. The outer bold tags belong to it, and the name inside is escaped so
    // that its own tags show as text.
    EXPECT_EQ(app.messages[0].body, QStringLiteral("Na pewno chcesz usunąć wariant <b>&lt;b&gt;x&lt;/b&gt;</b>?"));
    EXPECT_EQ(app.messages[0].title, QStringLiteral("Uwaga!"));
    // The low four bits hold the kind of buttons. The mask leaves out the higher bits, such as the
    // icon or the default button.
    EXPECT_EQ(app.messages[0].flags & 0x0F, int(MB_YESNO));
    EXPECT_TRUE(app.messages[0].html);

    app.answers = {mrYes};
    w.btnUsun->click();
    EXPECT_EQ(StoredVariants(), QStringList{QStringLiteral("PHP 8.3")});
    // The window starts over without a selection.
    EXPECT_EQ(w.Wybrany, nullptr);
    EXPECT_FALSE(w.btnZapisz->isEnabled());
}

TEST_F(VariantsEditor, DeleteIsOffWithoutAShownVariantSoItCannotWriteANewOne)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Programming::C"));
    EXPECT_FALSE(w.btnUsun->isEnabled());
    // Yes and a name are both queued, so a handler that went ahead would get its answers and
    // change the file. The checks below show that it asks nothing.
    app.answers = {mrYes};
    prompt.textAnswers.push_back(QStringLiteral("gcc"));
    // Called directly because click() does nothing on a disabled button; the handler must hold
    // back by itself.
    w.btnUsunClick();
    EXPECT_TRUE(app.messages.empty());
    EXPECT_TRUE(prompt.textQuestions.empty());
    EXPECT_EQ(bytesOf(working()), kFile);

    // Saving is how a first variant is made.
    w.btnZapisz->click();
    EXPECT_EQ(StoredVariants(QStringLiteral("Programming::C")), QStringList{QStringLiteral("gcc")});
}

TEST_F(VariantsEditor, OkSavesTheEditedVariantAndCancelDropsTheEdits)
{
    {
        // The cancelled window has a scope of its own and leaves the file equal to kFile, so the
        // second window starts from the same contents.
        TfUstawieniaWarianty w;
        Select(w, QStringLiteral("Web::PHP"));
        w.ecompiler->setText(QStringLiteral("anulowane"));
        w.btnAnuluj->click();
        EXPECT_EQ(w.result(), int(QDialog::Rejected));
        EXPECT_EQ(bytesOf(working()), kFile);
    }
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    w.ecompiler->setText(QStringLiteral("php-cgi"));
    w.btnOK->click();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(StoredFields(QStringLiteral("PHP 8.3"))[0].value, QStringLiteral("php-cgi"));
}

TEST_F(VariantsEditor, ConfigurationOpensTheSelectedLexersDialog)
{
    FakeEditingServices dialogs;
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Programming::C"));
    w.btnKonfiguracja->click();
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("ExecuteSyntLexerDlg")});
    // Items(1) is Programming::C, so the dialog gets the analyzer itself. A lexer without variants
    // can be configured too.
    EXPECT_EQ(dialogs.lastSubject, library->Items(1));
}

TEST_F(VariantsEditor, TwoLexersOfOneNameEditTheLaterOne)
{
    // Appended behind the four from SetUp. The file knows lexers by name only, so both rows lead
    // to the same entry and show the same variants.
    TSyntAnalyzer* second = library->AddAnalyzer();
    second->SetLexerName(QStringLiteral("Web::PHP"));
    TfUstawieniaWarianty w;
    EXPECT_EQ(Rows(w, QStringLiteral("Web::PHP")).size(), 2);
    Select(w, QStringLiteral("Web::PHP"));
    EXPECT_EQ(w.Wybrany, second);
    EXPECT_EQ(w.ecompiler->text(), QStringLiteral("php8.3"));
}

TEST_F(VariantsEditor, AFileARewriteWouldDamageIsToldKeptAndTheEditsStay)
{
    // Only the first root is read; a rewrite would drop the second.
    writeBytes(working(), kFile + "<root><file lexername=\"Pascal\"/></root>\n");
    const QByteArray before = bytesOf(working());
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    ASSERT_EQ(w.WybranyWariant, QStringLiteral("PHP 8.3"));
    w.ecompiler->setText(QStringLiteral("php8.4"));
    w.btnOK->click();
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Nie udało się zapisać pliku sfiles.xml<br>"))) << qPrintable(Errors()[0]);
    // Longer than the fixed opening, so some reason must follow the line break; its wording is
    // left open.
    EXPECT_GT(Errors()[0].size(), QStringLiteral("Nie udało się zapisać pliku sfiles.xml<br>").size());
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.ecompiler->text(), QStringLiteral("php8.4"));
    EXPECT_EQ(bytesOf(working()), before);
}

TEST_F(VariantsEditor, AMissingFileGivesTheNoLexerStateAndSavingItIsTold)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    // Removed only after the lexer was loaded, so the window still shows a variant and the loss
    // comes to light when saving.
    QFile::remove(working());
    w.ecompiler->setText(QStringLiteral("php8.4"));
    w.btnOK->click();
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("Nie udało się zapisać pliku sfiles.xml")});
    // Unlike the damaged file before, a missing one leaves no entry to return to, so the window
    // drops its selection.
    EXPECT_EQ(w.Wybrany, nullptr);
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    // A failed save must not create a new file holding nothing but this one variant.
    EXPECT_FALSE(QFileInfo::exists(working()));
}

TEST_F(VariantsEditor, RestoringPutsTheShippedFileBack)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    app.answers = {mrNo};
    // The shipped file is there before the first click, so the answer No is all that keeps the
    // working copy unchanged.
    writeBytes(shipped(), kShipped);
    w.btnOryginalne->click();
    EXPECT_EQ(bytesOf(working()), kFile);

    app.answers = {mrYes};
    w.btnOryginalne->click();
    EXPECT_EQ(bytesOf(working()), kShipped);
    ASSERT_EQ(app.messages.size(), 2u);
    EXPECT_EQ(app.messages[1].body, QStringLiteral("Na pewno chcesz przywrócić oryginalne ustawienia?"));
    // The same lexer stays selected, its variants now the shipped ones.
    EXPECT_EQ(w.eName->text(), QStringLiteral("PHP"));
    EXPECT_EQ(Names(w.Warianty), QStringList{QStringLiteral("PHP")});
    EXPECT_EQ(w.ecompiler->text(), QStringLiteral("php"));
    // The working file must be alone in its folder: a restore may leave no temporary or backup
    // file behind, hidden ones included.
    EXPECT_TRUE(QDir(QFileInfo(working()).absolutePath()).entryList(QDir::Files | QDir::Hidden).size() == 1);
}

TEST_F(VariantsEditor, ARestoreThatCannotBeDoneIsToldAndChangesNothing)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    app.answers = {mrYes};
    // No shipped file has been written yet, so even after Yes there is nothing to restore from,
    // and the working copy stays.
    w.btnOryginalne->click();
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("Nie odnaleziono oryginalnej wersji ustawień!")});
    EXPECT_EQ(bytesOf(working()), kFile);

    // A folder where the working file should be: the copy fails even for root.
    writeBytes(shipped(), kShipped);
    QFile::remove(working());
    ASSERT_TRUE(QDir().mkpath(working()));
    // Clears the earlier error, so the count below covers the second attempt only.
    app.messages.clear();
    app.answers = {mrYes};
    w.btnOryginalne->click();
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Wystąpił problem przy przywracaniu ustawień. Info:")))
        << qPrintable(Errors()[0]);
    EXPECT_GT(Errors()[0].size(), QStringLiteral("Wystąpił problem przy przywracaniu ustawień. Info:").size());
    EXPECT_TRUE(QFileInfo(working()).isDir());
}

TEST_F(VariantsEditor, AReadOnlyWorkingCopyIsNeitherSavedNorRestored)
{
    writeBytes(shipped(), kShipped);
    QFile::setPermissions(working(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    w.ecompiler->setText(QStringLiteral("php8.4"));
    w.btnOK->click();
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Nie udało się zapisać pliku sfiles.xml")));
    // The window stays with what was typed, for another try.
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.ecompiler->text(), QStringLiteral("php8.4"));

    app.answers = {mrYes};
    // The shipped file exists and the answer is Yes, so only the working copy's missing write
    // permission stands in the way. It must be respected and not bypassed by replacing the file.
    w.btnOryginalne->click();
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[1].startsWith(QStringLiteral("Wystąpił problem przy przywracaniu ustawień. Info:")));
    EXPECT_EQ(bytesOf(working()), kFile);
    // Gives write permission back, since some platforms refuse to delete a read-only file and the
    // temporary folder has to be removed.
    QFile::setPermissions(working(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(VariantsEditor, FileBoxesOfferTheirVariantsFilter)
{
    TfUstawieniaWarianty w;
    Select(w, QStringLiteral("Web::PHP"));
    struct Case {
        QString filter;
        QStringList offered;
    };
    // A filter is a row of caption and mask pairs split by bars. "Interpreter|php*" becomes
    // "Interpreter (php*)", and the mask *.* becomes *, with the mask already written in the
    // caption not repeated.
    const Case cases[] = {
        {QStringLiteral("Interpreter|php*|Wszystkie pliki (*.*)|*.*"),
         {QStringLiteral("Interpreter (php*)"), QStringLiteral("Wszystkie pliki (*)")}},
        // No pair of caption and mask: every file.
        {QStringLiteral("*.php"), {QStringLiteral("Wszystkie pliki (*)")}},
        {QString(), {QStringLiteral("Wszystkie pliki (*)")}},
    };
    for (const Case& c : cases) {
        w.ecompiler->Filter = c.filter;
        QStringList offered;
        // Captures this round's list by reference, so every round installs a new function before
        // it calls Browse().
        w.ecompiler->RunFileDialog = [&](QFileDialog& dialog) {
            offered = dialog.nameFilters();
            return QStringLiteral("/usr/bin/php");
        };
        w.ecompiler->Browse();
        EXPECT_EQ(offered, c.offered) << qPrintable(c.filter);
        EXPECT_EQ(w.ecompiler->text(), QStringLiteral("/usr/bin/php"));
    }
    // What the dialog chose is saved with the filter the box came with.
    w.ecompiler->Filter = QStringLiteral("Interpreter|php*");
    w.btnZapisz->click();
    EXPECT_EQ(StoredFields(QStringLiteral("PHP 8.3"))[0].value, QStringLiteral("/usr/bin/php"));
    EXPECT_EQ(StoredFields(QStringLiteral("PHP 8.3"))[0].filter, QStringLiteral("Interpreter|php*"));
}

}  // namespace
