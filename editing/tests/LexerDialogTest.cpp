// The whole-lexer dialog over a library read from the shipped lexer file: filling the pages,
// writing at once and on storing, Apply, OK and Cancel, export and import (also of broken
// and hostile files), and the Grammar page's tree and completion.

#include "LexerDialogsFixture.h"
#include "WhenShown.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "editing/dialogs/ecSyntLexerDlg.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntTree.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/testing/ScriptedPrompt.h"
#include "platform/testing/Unprivileged.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// A library of its own per test: the dialog's Apply changes library lexers.
struct LexerDialog : ::testing::Test {
    // The library is created with this component as its owner. Being declared first, it is
    // destroyed last, so the dialog is gone before the library and its lexers.
    TComponent owner;
    TSyntaxManager* library = nullptr;
    TSyntAnalyzer* php = nullptr;
    std::unique_ptr<TSyntLexerDlg> dlg;
    QTemporaryDir dir;
    ScriptedPrompt prompt;

    void SetUp() override
    {
        RegisterLexerClasses();
        library = new TSyntaxManager(&owner);
        library->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"));
        // This points to a lexer inside the library, so it is valid only as long as the library
        // is. If the lookup fails, the fatal assertion in SetUp keeps the test body from running.
        php = library->FindAnalyzer(QStringLiteral("Web::PHP"));
        ASSERT_TRUE(php);
    }

    // Shows the dialog without waiting for it, so a test can work on it step by step. A second
    // call replaces the dialog, and a reference returned by an earlier call must not be used after
    // that.
    TSyntLexerDlg& Open(TSyntAnalyzer* lexer)
    {
        dlg = std::make_unique<TSyntLexerDlg>();
        dlg->SetEditedLexer(lexer);
        dlg->show();
        // Fields are stored when the focus leaves them: the dialog must hold the focus.
        QApplication::setActiveWindow(dlg.get());
        return *dlg;
    }

    // Returns the full path of the new file. The file is closed when the function ends, so its
    // content is on disk before the caller uses the path, and it goes away with the temporary
    // folder.
    QString Write(const QString& name, const QByteArray& content) const
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    // Saves the whole lexer to memory. Comparing two such results compares everything the lexer
    // stores, without naming its properties one by one.
    static QByteArray TextForm(TSyntAnalyzer* lexer)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        lexer->SaveToStream(buffer);
        return buffer.data();
    }

    // Selecting by index sends the box's change signal, as a user's pick does, but nothing is
    // signalled if the entry is already current. A missing entry fails the test but ends only this
    // helper, so the caller carries on.
    static void Choose(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }

    static void SelectRow(TSyntColFrame* frame, const QString& name)
    {
        const auto rows = frame->ListBox->findItems(name, Qt::MatchExactly);
        // The name has to match exactly one row; with duplicates it would be unclear which rule
        // the test goes on to edit.
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        frame->ListBox->setCurrentItem(rows.first());
    }
};

// A small lexer whose parts the tests can name.
std::unique_ptr<TSyntAnalyzer> SmallLexer()
{
    auto lexer = std::make_unique<TSyntAnalyzer>();
    lexer->SetLexerName(QStringLiteral("Small"));
    // A token type is stored as a position in this list: Unknown is 0, Ident 1 and Number 2.
    lexer->TokenTypeNames()->SetStrings({QStringLiteral("Unknown"), QStringLiteral("Ident"), QStringLiteral("Number")});
    for (const char* name : {"Plain", "Word", "Digits"})
        lexer->Formats()->Add()->SetDisplayName(QString::fromLatin1(name));
    TTokenRule* word = lexer->TokenRules()->Add();
    word->SetDisplayName(QStringLiteral("Word"));
    word->SetExpression(QStringLiteral("\\w+"));
    word->SetTokenType(1);
    // The style is looked up in this lexer's own list, so rule and style belong to the same lexer.
    word->SetStyle(lexer->Formats()->ItemByName(QStringLiteral("Word")));
    TTokenRule* far = lexer->TokenRules()->Add();
    far->SetDisplayName(QStringLiteral("Far"));
    far->SetExpression(QStringLiteral("\\d+"));
    // Type 7 lies beyond the three names on purpose, so tests can check how the dialog treats a
    // type it has no entry for. This rule also has no style and no parent block.
    far->SetTokenType(7);
    TBlockRuleCollection* blocks = lexer->BlockRules();
    TTagBlockCondition* block = blocks->Add();
    block->SetDisplayName(QStringLiteral("Braces"));
    word->SetBlock(block);
    lexer->SampleText()->SetStrings({QStringLiteral("abc 123")});
    return lexer;
}

}  // namespace

TEST_F(LexerDialog, PagesShowTheWorkingCopy)
{
    TSyntLexerDlg& d = Open(php);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Syntax Lexer"));
    EXPECT_GE(d.minimumWidth(), 415);
    EXPECT_GE(d.minimumHeight(), 400);
    EXPECT_NE(d.Synt(), php) << "the pages edit a copy";
    EXPECT_EQ(d.edLexerName->text(), QStringLiteral("Web::PHP"));
    EXPECT_EQ(d.edExtentions->text(), php->Extentions());
    EXPECT_EQ(d.SyntaxMemo1->LinesStrings(), php->SampleText()->Strings());
    EXPECT_EQ(d.mTokenTypeNames->toPlainText(), php->TokenTypeNames()->Strings().join(QLatin1Char('\n')));
    ASSERT_EQ(d.cbCharset->count(), 18);
    EXPECT_EQ(d.cbCharset->itemText(17), QStringLiteral("OEM"));
    // The entry's data holds the numeric character set; the visible text is only its name.
    EXPECT_EQ(d.cbCharset->currentData().toInt(), php->Charset().Value());
    // Style lists: "-" and then every style; each selects the style the lexer has.
    EXPECT_EQ(d.cbDefStyle->count(), php->Formats()->Count() + 1);
    EXPECT_EQ(d.cbDefStyle->itemText(0), QStringLiteral("-"));
    // Names are compared, not pointers, because the working copy has style objects of its own.
    EXPECT_EQ(TSyntLexerDlg::StyleOfEntry(d.cbMarkedBlock, d.cbMarkedBlock->currentIndex())->DisplayName(),
              php->MarkedBlock()->DisplayName());
    // The other lexers of the library, the edited one excepted.
    EXPECT_EQ(d.cbSubLexer->count(), library->AnalyzerCount() - 1);
    EXPECT_EQ(d.cbSubLexer->findText(QStringLiteral("Web::PHP")), -1);
    EXPECT_GE(d.cbSubLexer->findText(QStringLiteral("Web::HTML Documents")), 0);
    const TSubAnalyzerRule* sub = d.Synt()->SubAnalyzers()->Items(0);
    ASSERT_TRUE(sub->SyntAnalyzer());
    EXPECT_EQ(d.cbSubLexer->currentText(), sub->SyntAnalyzer()->LexerName()) << "the rule's lexer is selected";
    // The preview is analysed by the copy; the tree follows it.
    ASSERT_TRUE(d.SyntaxMemo1->Core()->SyntObj());
    // The analysis belongs to the copy, so rule edits can show in the preview while the library
    // lexer stays as it is.
    EXPECT_EQ(d.SyntaxMemo1->Core()->SyntObj()->Owner(), d.Synt());
    EXPECT_FALSE(d.SyntaxTreeView1->AutoSynchronize());
}

TEST_F(LexerDialog, CharacterSetsOutsideTheListShowNoEntryAndChoosingOneKeepsAnEditedPreview)
{
    auto small = SmallLexer();
    small->SetCharset(TFontCharset(163));
    TSyntLexerDlg& d = Open(small.get());
    // With a value the list does not offer, the box shows nothing at all rather than some other
    // entry that could be stored by mistake.
    EXPECT_EQ(d.cbCharset->currentIndex(), -1);

    Choose(d.cbCharset, QStringLiteral("EASTEUROPE"));
    // The choice takes effect at once in three places: the copy, the preview and the grammar
    // editor.
    EXPECT_EQ(d.Synt()->Charset().Value(), 238);
    EXPECT_EQ(d.SyntaxMemo1->Charset().Value(), 238);
    EXPECT_EQ(d.mGramma->Charset().Value(), 238);
    // Not edited: the preview shows the sample again; edited: the user's text stays.
    EXPECT_EQ(d.SyntaxMemo1->Text(), QStringLiteral("abc 123"));
    // The caret goes to the start so that the inserted word lands in front of the sample. From
    // this edit on, the preview holds the user's text, which the next choice of character set must
    // not replace.
    d.SyntaxMemo1->Core()->SetCaretStrPos(0);
    d.SyntaxMemo1->Core()->InsertText(QStringLiteral("zmiana "));
    Choose(d.cbCharset, QStringLiteral("RUSSIAN"));
    EXPECT_EQ(d.SyntaxMemo1->Text(), QStringLiteral("zmiana abc 123"));
    EXPECT_EQ(small->Charset().Value(), 163) << "only the copy changes before Apply";
}

TEST_F(LexerDialog, TokenRuleFieldsWriteTheCopy)
{
    auto small = SmallLexer();
    TSyntLexerDlg& d = Open(small.get());
    // A field on a hidden page cannot take the focus, and the storing checked below depends on
    // focus moving between fields, so the page is shown first.
    d.PageControl1->setCurrentIndex(TSyntLexerDlg::pgParser);
    // Both pointers lead into the working copy. The fields show the first rule without any row
    // having been selected.
    TTokenRule* word = d.Synt()->TokenRules()->Items(0);
    TTokenRule* far = d.Synt()->TokenRules()->Items(1);
    EXPECT_EQ(d.cbTokenType->currentText(), QStringLiteral("Ident"));
    EXPECT_EQ(d.cbTokenStyle->currentText(), QStringLiteral("Word"));
    EXPECT_EQ(d.cbTokenParent->currentText(), QStringLiteral("Braces"));
    EXPECT_EQ(d.edRuleExpr->Text(), QStringLiteral("\\w+"));

    // "-" clears the style and the parent block.
    Choose(d.cbTokenStyle, QStringLiteral("-"));
    Choose(d.cbTokenParent, QStringLiteral("-"));
    EXPECT_EQ(word->Style(), nullptr);
    EXPECT_EQ(word->Block(), nullptr);

    // A token type beyond the names shows no entry and keeps its value until one is picked.
    SelectRow(d.SyntColFrameTokens, QStringLiteral("Far"));
    EXPECT_EQ(d.cbTokenType->currentIndex(), -1);
    EXPECT_EQ(far->TokenType(), 7);
    Choose(d.cbTokenType, QStringLiteral("Number"));
    // "Number" is the third name, so its position 2 is stored in place of 7.
    EXPECT_EQ(far->TokenType(), 2);

    // A typed expression is stored when the field is left; a broken one turns the rule red.
    d.edRuleExpr->setFocus();
    d.edRuleExpr->SetText(QStringLiteral("(\\d+"));
    // Marks the text set by code as edited, as typing would. The rule still has its old expression
    // on the next line, because the field has not been left yet.
    d.edRuleExpr->SetModified(true);
    EXPECT_EQ(far->Expression(), QStringLiteral("\\d+"));
    d.seColumnFrom->setFocus();
    EXPECT_EQ(far->Expression(), QStringLiteral("(\\d+"));
    // The opening bracket is never closed, so the expression cannot compile. It is stored all the
    // same and the rule is flagged, so the user's text is not lost.
    EXPECT_TRUE(far->GetIsInvalid());
    EXPECT_EQ(small->TokenRules()->Items(1)->Expression(), QStringLiteral("\\d+"));
}

TEST_F(LexerDialog, TokenTypeNamesAreStoredWhenLeftAndEmptyingThemKeepsTheRulesTypes)
{
    auto small = SmallLexer();
    TSyntLexerDlg& d = Open(small.get());
    d.PageControl1->setCurrentIndex(TSyntLexerDlg::pgCommon);
    d.mTokenTypeNames->setFocus();
    d.mTokenTypeNames->selectAll();
    d.mTokenTypeNames->insertPlainText(QStringLiteral("A\nB"));
    d.edLexerName->setFocus();
    EXPECT_EQ(d.Synt()->TokenTypeNames()->Strings(), (QStringList{"A", "B"}));
    EXPECT_EQ(d.cbTokenType->count(), 2);
    // The rule's stored type is still 1, and position 1 now carries the name "B".
    EXPECT_EQ(d.cbTokenType->currentText(), QStringLiteral("B")) << "the shown rule again";

    d.mTokenTypeNames->setFocus();
    d.mTokenTypeNames->selectAll();
    d.mTokenTypeNames->textCursor().removeSelectedText();
    d.edLexerName->setFocus();
    EXPECT_EQ(d.cbTokenType->count(), 0);
    // An empty box has no current entry, index -1. Refilling it must not write that back, so the
    // types 1 and 7 stay although no name is left for them.
    EXPECT_EQ(d.Synt()->TokenRules()->Items(0)->TokenType(), 1);
    EXPECT_EQ(d.Synt()->TokenRules()->Items(1)->TokenType(), 7);
}

TEST_F(LexerDialog, ApplyChangesTheLibraryLexerAndCancelAfterwardsKeepsIt)
{
    // Clears the flag first, so that finding it set at the end is proof that Apply marked the
    // library as changed.
    library->SetModified(false);
    // Execute does not return until the dialog closes, so the steps are handed over beforehand and
    // run once the dialog is up.
    WhenShown<TSyntLexerDlg>([](TSyntLexerDlg& d) {
        d.edExtentions->setText(QStringLiteral("php phtml xphp"));
        d.btnApply->click();
        // Typed after Apply, so Cancel has to drop it; only the value applied before may reach the
        // library lexer.
        d.edExtentions->setText(QStringLiteral("never"));
        d.btnCancel->click();
    });
    // The result tells how the dialog was closed, not whether anything changed: it is false here
    // although Apply has already altered the lexer.
    EXPECT_FALSE(TSyntLexerDlg::Execute(php));
    EXPECT_EQ(php->Extentions(), QStringLiteral("php phtml xphp"));
    EXPECT_TRUE(library->Modified());
}

TEST_F(LexerDialog, OkStoresFieldsNotYetLeftAndCompilesAChangedGrammar)
{
    auto small = SmallLexer();
    WhenShown<TSyntLexerDlg>([](TSyntLexerDlg& d) {
        QApplication::setActiveWindow(&d);
        d.PageControl1->setCurrentIndex(TSyntLexerDlg::pgParser);
        // Typed but never left: OK pressed by its shortcut leaves the focus in the field.
        d.edRuleExpr->setFocus();
        d.edRuleExpr->SetText(QStringLiteral("[a-z]+"));
        d.edRuleExpr->SetModified(true);
        // The compile button is not pressed. OK alone has to store this text and compile it, which
        // the rule count below confirms.
        d.mGramma->SetText(QStringLiteral("Root = <Ident> ;"));
        d.mGramma->SetModified(true);
        d.mNotes->insertPlainText(QStringLiteral("Notatka"));
        d.seFullRefreshSize->setValue(2000);
        // Like its shortcut, a click this way leaves the focus in the field.
        d.btnOK->click();
    });
    EXPECT_TRUE(TSyntLexerDlg::Execute(small.get()));
    EXPECT_EQ(small->TokenRules()->Items(0)->Expression(), QStringLiteral("[a-z]+"));
    EXPECT_EQ(small->Gramma()->Gramma(), QStringLiteral("Root = <Ident> ;"));
    ASSERT_EQ(small->Gramma()->GrammaCount(), 1);
    EXPECT_EQ(small->Gramma()->GrammaRules(0)->Name(), QStringLiteral("Root"));
    EXPECT_EQ(small->Notes()->Strings(), QStringList{QStringLiteral("Notatka")});
    EXPECT_EQ(small->FullRefreshSize(), 2000);
}

TEST_F(LexerDialog, ExportHoldsTheShownFieldsAndImportReadsItBack)
{
    TSyntLexerDlg& d = Open(php);
    d.edLineComment->setText(QStringLiteral("#"));
    d.edLexerName->setText(QStringLiteral("PHP wyeksportowany"));
    const QString file = dir.filePath(QStringLiteral("php.lcf"));
    // The two fields above were set without the focus leaving them, so the export has to store the
    // shown fields before it writes; the line comment checked in the copy shows that it did.
    ASSERT_TRUE(d.ExportTo(file));
    // Taken now because opening the second dialog destroys this one together with its copy.
    const QByteArray exported = TextForm(d.Synt());
    EXPECT_EQ(d.Synt()->LineComment(), QStringLiteral("#"));

    // The new dialog starts from the library lexer again, so the exported values can only come
    // from the file.
    auto& again = Open(php);
    EXPECT_EQ(again.edLexerName->text(), QStringLiteral("Web::PHP"));
    ASSERT_TRUE(again.ImportFrom(file));
    EXPECT_EQ(again.edLexerName->text(), QStringLiteral("PHP wyeksportowany"));
    EXPECT_EQ(again.edLineComment->text(), QStringLiteral("#"));
    EXPECT_EQ(TextForm(again.Synt()), exported);
    // Import and Cancel: the library lexer never saw the file.
    again.reject();
    EXPECT_EQ(php->LexerName(), QStringLiteral("Web::PHP"));
}

TEST_F(LexerDialog, AFailedImportLeavesTheCopyAndThePages)
{
    // Builds 40 item lists nested in one another and none of them closed, to check that deep
    // nesting ends in a reported error.
    QByteArray deep = "object X: TSyntAnalyzer\n  TokenRules = <\n";
    for (int i = 0; i < 40; ++i)
        deep += "item\n  ConditionList = <\n";
    // The cases fail for different reasons: no file, a lexer cut after 900 bytes, plain text, a
    // well-formed file of another kind, and excessive nesting.
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.lcf"))},
        {"truncated", Write(QStringLiteral("cut.lcf"), TextForm(php).left(900))},
        {"not a lexer", Write(QStringLiteral("text.lcf"), "Zażółć gęślą jaźń\n")},
        {"a library", QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl")},
        {"40 levels deep", Write(QStringLiteral("deep.lcf"), deep)},
    };
    TSyntLexerDlg& d = Open(php);
    d.edLineComment->setText(QStringLiteral("//"));
    // Stores the changed field first, so the reference text already includes it and a later
    // difference can only come from the import.
    d.StoreChanges();
    const QByteArray before = TextForm(d.Synt());
    const int componentsBefore = int(owner.Components().size());
    for (const auto& c : cases) {
        // Created anew for each case, so the count of one message belongs to this import alone.
        ReportedErrors errors;
        EXPECT_FALSE(d.ImportFrom(c.file)) << c.what;
        EXPECT_EQ(errors.messages.size(), 1) << c.what;
        EXPECT_EQ(TextForm(d.Synt()), before) << c.what;
        EXPECT_EQ(d.edLexerName->text(), QStringLiteral("Web::PHP")) << c.what;
        EXPECT_EQ(int(owner.Components().size()), componentsBefore) << c.what << ": nothing left in the library";
    }
    // OK copies the unchanged copy back, not a half-read file.
    d.accept();
    php->Assign(d.Synt());
    EXPECT_EQ(php->LexerName(), QStringLiteral("Web::PHP"));
    EXPECT_EQ(php->TokenRules()->Count(), d.Synt()->TokenRules()->Count());
}

TEST_F(LexerDialog, AnImportedRunawayExpressionTurnsRedInsteadOfHangingThePreview)
{
    auto hostile = SmallLexer();
    // The nested repetitions can split a run of x in a number of ways that grows exponentially
    // with its length. When no y follows, a backtracking matcher tries them one after another, and
    // the sample has a run of 1000.
    hostile->TokenRules()->Items(1)->SetExpression(QStringLiteral("(x+x+)+y"));
    hostile->SampleText()->SetStrings({QString(1000, QLatin1Char('x')) + QStringLiteral(" xxy")});
    const QString file = dir.filePath(QStringLiteral("runaway.lcf"));
    hostile->SaveToFile(file);

    auto small = SmallLexer();
    TSyntLexerDlg& d = Open(small.get());
    ASSERT_TRUE(d.ImportFrom(file));
    // Runs the analysis to its end here, so the check below does not depend on how far the preview
    // had got.
    d.SyntaxMemo1->Core()->SyntObj()->CompleteAnalysis();
    // The expression is well formed, so it is not flagged for its syntax; it is given up because
    // of what running it costs.
    EXPECT_TRUE(d.Synt()->TokenRules()->Items(1)->GetIsInvalid());
}

TEST_F(LexerDialog, ExportWhereNoFileCanBeWrittenReportsAndWritesNothing)
{
    // An ordinary file stands where the path needs a folder. Opening the target therefore fails
    // whatever rights the user has, so this test needs no restriction to unprivileged users.
    const QString notAFolder = Write(QStringLiteral("plik"), "tekst");
    const QString target = notAFolder + QStringLiteral("/php.lcf");
    TSyntLexerDlg& d = Open(php);
    ReportedErrors errors;
    EXPECT_FALSE(d.ExportTo(target));
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(target));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file in the way must keep its content as well; a failed export may not overwrite it.
    EXPECT_EQ(file.readAll(), QByteArray("tekst"));
}

TEST_F(LexerDialog, ExportIntoAFolderWithoutWritePermissionReportsAndWritesNothing)
{
    // Folder permissions do not stop a privileged user, for whom the export would succeed.
    TALDRIX_UNPRIVILEGED_ONLY();
    const QString locked = dir.filePath(QStringLiteral("zablokowany"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Read and execute rights let the folder be entered and listed, but no file can be created in
    // it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString target = locked + QStringLiteral("/php.lcf");
    TSyntLexerDlg& d = Open(php);
    ReportedErrors errors;
    EXPECT_FALSE(d.ExportTo(target));
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(target));
    // Hidden files are listed too, so a temporary file with a leading dot left by the failed
    // export would be noticed.
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Gives the write permission back so that the temporary folder can be cleared even if
    // something was left inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(LexerDialog, AMegabyteSampleGoesBackWhole)
{
    auto small = SmallLexer();
    QStringList lines;
    // Each line is padded to 63 characters; with a line break that makes 64, and 16384 × 64 is 1
    // 048 576. The running number makes a lost or swapped line show up.
    for (int i = 0; i < 16384; ++i)
        lines << QStringLiteral("linia %1 ").arg(i).leftJustified(63, QLatin1Char('x'));
    small->SampleText()->SetStrings(lines);
    // Nothing is edited: OK alone sends the sample through the copy and the preview and back.
    WhenShown<TSyntLexerDlg>([](TSyntLexerDlg& d) { d.btnOK->click(); });
    EXPECT_TRUE(TSyntLexerDlg::Execute(small.get()));
    EXPECT_EQ(small->SampleText()->Strings(), lines);
}

TEST_F(LexerDialog, GrammarTreeShowsRulesBranchesAndItemsWithInvalidOnesRed)
{
    auto small = SmallLexer();
    TSyntLexerDlg& d = Open(small.get());
    d.PageControl1->setCurrentIndex(TSyntLexerDlg::pgGrammar);
    // "Call" has one branch of four items. "Args" has two branches: a number followed by a
    // repeated group, and a name for which there is no rule.
    d.mGramma->SetText(QStringLiteral("Call = <Ident> '(' Args? ')' ;\nArgs = <Number> (',' <Number>)* | Missing ;"));
    d.mGramma->SetModified(true);
    d.btnCompileGramma->click();
    ASSERT_EQ(d.tvGramma->topLevelItemCount(), 2);
    QTreeWidgetItem* call = d.tvGramma->topLevelItem(0);
    EXPECT_EQ(call->text(0), QStringLiteral("Call"));
    ASSERT_EQ(call->childCount(), 1);
    QTreeWidgetItem* branch = call->child(0);
    EXPECT_EQ(branch->text(0), QStringLiteral("Branch #1"));
    QStringList items;
    for (int i = 0; i < branch->childCount(); ++i)
        items << branch->child(i)->text(0);
    // The pair behind a name is the least and greatest number of repetitions: "Args?" gives (0;
    // 1), an item without a mark (1; 1).
    EXPECT_EQ(items, (QStringList{"Ident (1; 1)", "( (1; 1)", "Args (0; 1)", ") (1; 1)"}));

    QTreeWidgetItem* args = d.tvGramma->topLevelItem(1);
    ASSERT_EQ(args->childCount(), 2);
    QTreeWidgetItem* nested = args->child(0)->child(1);
    // The star gives (0; -1), where -1 means no upper limit. Only the last two space-separated
    // parts are compared, so the check does not depend on the name shown for the nested group.
    EXPECT_EQ(nested->text(0).section(QLatin1Char(' '), -2), QStringLiteral("(0; -1)"));
    ASSERT_EQ(nested->childCount(), 1) << "the nested rule's alternatives";
    EXPECT_EQ(nested->child(0)->text(0), QStringLiteral("Branch #1"));
    // "Missing" names no rule: it and what holds it are red; the valid ones are not.
    QTreeWidgetItem* missing = args->child(1)->child(0);
    EXPECT_EQ(missing->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(args->foreground(0).color(), QColor(Qt::red));
    // "Call" refers to "Args" but does not contain it. Red spreads from an item to the branch and
    // rule that hold it, not to rules that mention it.
    EXPECT_NE(call->foreground(0).color(), QColor(Qt::red));
}

TEST_F(LexerDialog, GrammarCompletionOffersTokenTypesAfterABracketAndRuleNamesOtherwise)
{
    auto small = SmallLexer();
    TSyntLexerDlg& d = Open(small.get());
    d.mGramma->SetText(QStringLiteral("Call = <Ident> Args ;\n// Skip = x ;\nArgs = <Number> ;"));
    QStringList items, display;
    d.GrammaCompletionList(QStringLiteral("<Id"), items, display);
    // The typed "Id" does not narrow the list; the bracket alone selects token types. Entries to
    // insert carry both brackets, while the displayed names have none.
    EXPECT_EQ(items, (QStringList{"<Unknown>", "<Ident>", "<Number>"}));
    EXPECT_EQ(display, (QStringList{"Unknown", "Ident", "Number"}));
    d.GrammaCompletionList(QStringLiteral("Ar"), items, display);
    // "Ar" does not filter either, so "Call" is offered too, in the order of the text. "Skip" is
    // missing because its line is a comment.
    EXPECT_EQ(items, (QStringList{"Call", "Args"}));
    EXPECT_EQ(d.GrammaHighlighter()->LexerName(), QStringLiteral("Highlighter for gramma editor"));
}
