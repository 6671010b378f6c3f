// The lexer library dialog over a library read from a user's copy of the shipped lexer file,
// in temporary program and user folders: the list, every action's effect on the library and
// its Modified flag, the keys of the list, reordering, restoring the shipped library, and
// files that fail to load or save.

#include "LexerDialogsFixture.h"
#include "editing/dialogs/ecLexerLibraryDlg.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/testing/FakeEditingServices.h"
#include "platform/AppFolders.h"
#include "platform/testing/FakeAppServices.h"
#include "platform/testing/ScriptedPrompt.h"
#include "platform/testing/Unprivileged.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so a caller cannot tell a missing file from an
// empty one.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own program and user folders under one temporary directory, fake services
// and a library loaded from the user's copy. A test first prepares the library and the files, then
// calls Open, because the dialog fills its list from the library it is handed. Members are
// destroyed in reverse order, so dir, declared first, outlives everything that may still refer to
// files in it.
struct LexerLibraryDialog : ::testing::Test {
    QTemporaryDir dir;
    // Taken while the fixture is constructed, before SetUp points the global folders into dir, so
    // TearDown has the real ones to put back.
    AppFolders previousFolders = Folders();
    FakeAppServices app;
    ScriptedPrompt prompt;
    FakeEditingServices editing;
    TComponent owner;
    TSyntaxManager* library = nullptr;
    std::unique_ptr<TLexerLibraryDlg> dlg;

    // The copy in the program folder, which a restore reads; working() is the user's copy, which a
    // restore overwrites.
    QString shipped() const { return dir.filePath(QStringLiteral("prog/data/LexLib.lxl")); }
    QString working() const { return dir.filePath(QStringLiteral("user/data/lexers/LexLib.lxl")); }

    void SetUp() override
    {
        RegisterLexerClasses();
        AppFolders folders;
        folders.programFolder = dir.filePath(QStringLiteral("prog/"));
        folders.dataFolder = dir.filePath(QStringLiteral("user/"));
        SetFolders(folders);
        // QFile::copy does not create missing folders, so both must exist before the library is
        // copied into them.
        QDir().mkpath(dir.filePath(QStringLiteral("prog/data")));
        QDir().mkpath(dir.filePath(QStringLiteral("user/data/lexers")));
        QFile::copy(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"), shipped());
        QFile::copy(QStringLiteral(TALDRIX_SOURCE_DIR "/data/LexLib.lxl"), working());
        library = new TSyntaxManager(&owner);
        library->LoadFromFile(working());
        // The library is loaded directly here and not through the dialog, so the application's
        // record of the open file has to be set by hand. The captions and the file dialog's
        // starting folder are checked against it.
        app.syntaxManagerFileName = working();
    }
    void TearDown() override
    {
        // The dialog holds a pointer to the library, so it goes first, while the library and the
        // temporary folders are still in place.
        dlg.reset();
        SetFolders(previousFolders);
    }

    // Shows a new dialog over the fixture's library. A second call in the same test replaces the
    // first dialog, so references from an earlier call are then dangling.
    TLexerLibraryDlg& Open()
    {
        dlg = std::make_unique<TLexerLibraryDlg>();
        dlg->SetLexLib(library);
        dlg->show();
        return *dlg;
    }

    QStringList LibraryNames() const
    {
        QStringList names;
        for (int i = 0; i < library->AnalyzerCount(); ++i)
            names << library->Items(i)->LexerName();
        return names;
    }
    // Read from the widget itself and not from the library, so comparing it with LibraryNames
    // shows whether the list has kept up with the library's order and content.
    QStringList RowNames() const
    {
        QStringList names;
        for (int i = 0; i < dlg->lvLexers->topLevelItemCount(); ++i)
            names << dlg->lvLexers->topLevelItem(i)->text(TLexerLibraryDlg::colName);
        return names;
    }
    void Select(int row) { dlg->lvLexers->setCurrentItem(dlg->lvLexers->topLevelItem(row)); }

    // Creates or overwrites a file below dir and returns its full path. The folder in name must
    // already exist, since opening a file does not create one.
    QString Write(const QString& name, const QByteArray& content) const
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    // The list's handler of a drop, reached as the drag manager reaches it.
    struct ListAccess : TLexerListView {
        using TLexerListView::dropEvent;
    };
    // Sends the list a drop at the centre of Row and returns whether the handler left the event
    // accepted, which is how the tests tell a taken drop from a refused one.
    static bool Drop(TLexerListView* list, int Row, const QMimeData& mime)
    {
        // The rectangle below is in viewport coordinates, so a row scrolled out of sight would
        // give a point outside the visible list.
        list->scrollToItem(list->topLevelItem(Row));
        const QPoint at = list->visualItemRect(list->topLevelItem(Row)).center();
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // dropEvent is made reachable by the using-declaration in ListAccess, yet the pointer
        // still has the type of a TLexerListView member. It can therefore be called on a plain
        // list without casting it to ListAccess, and virtual dispatch still applies.
        void (TLexerListView::*handler)(QDropEvent*) = &ListAccess::dropEvent;
        (list->*handler)(&drop);
        return drop.isAccepted();
    }
    // A drop of the list's own rows at the middle of Row.
    bool DropOn(int Row)
    {
        QMimeData mime;
        // This is the format Qt's item views give their own drags. The payload stays empty: the
        // format marks the drop as the list's own, and the row to move is the selected one.
        mime.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
        return Drop(dlg->lvLexers, Row, mime);
    }
};

}  // namespace

TEST_F(LexerLibraryDialog, ListsEveryLexerInLibraryOrderTickedUnlessInternal)
{
    TSyntAnalyzer* internal = library->Items(2);
    // Set before the dialog opens, so that the first filling of the list has an internal lexer to
    // show unticked.
    internal->SetInternal(true);
    TLexerLibraryDlg& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Biblioteka Lexer - ") + working());
    // Fatal on a mismatch, because the loop below uses one index for both the rows and the
    // library.
    ASSERT_EQ(RowNames(), LibraryNames());
    for (int i = 0; i < library->AnalyzerCount(); ++i) {
        const QTreeWidgetItem* row = d.lvLexers->topLevelItem(i);
        EXPECT_EQ(d.LexerOfRow(i), library->Items(i));
        EXPECT_EQ(row->text(TLexerLibraryDlg::colExtentions), library->Items(i)->Extentions());
        // The tick is the inverse of the flag: a ticked row is a lexer that is not internal.
        EXPECT_EQ(row->checkState(0) == Qt::Checked, !library->Items(i)->Internal()) << i;
    }
    EXPECT_EQ(d.lvLexers->topLevelItem(2)->checkState(0), Qt::Unchecked);

    // Nothing selected: only the actions on the whole library.
    EXPECT_EQ(d.SelectedRow(), -1);
    for (QAction* a : {d.acLexerProps, d.acCopyLexer, d.acExportLexer, d.acDeleteLexer})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(d.acClear->isEnabled());
    Select(4);
    for (QAction* a : {d.acLexerProps, d.acCopyLexer, d.acExportLexer, d.acDeleteLexer})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (QAction* a : d.ToolBar1->actions())
        EXPECT_EQ(a->toolTip(), a->text());
    EXPECT_EQ(d.btnRestore->toolTip(), QStringLiteral("Przywróć oryginalny Lexer"));

    // The selected lexer stays selected when the list is filled again in another order.
    TSyntAnalyzer* selected = d.SelectedLexer();
    // Moves the lexer in the library alone; the rows are out of date until FillList. The selection
    // has to follow the lexer and not the row number, so it goes from row 4 to row 0.
    library->Move(4, 0);
    d.FillList();
    EXPECT_EQ(d.SelectedLexer(), selected);
    EXPECT_EQ(d.SelectedRow(), 0);

    // "Pokaż szczegóły" shows the four counts and hides them again.
    EXPECT_FALSE(d.DetailsShown());
    d.miShowDetails->trigger();
    EXPECT_TRUE(d.miShowDetails->isChecked());
    // Relies on the count columns having consecutive numbers from colStyles to colSubLexers.
    for (int column = TLexerLibraryDlg::colStyles; column <= TLexerLibraryDlg::colSubLexers; ++column) {
        EXPECT_FALSE(d.lvLexers->isColumnHidden(column));
        EXPECT_EQ(d.lvLexers->columnWidth(column), 30);
    }
    // Row 0 is the right one to read because the selected lexer was moved there above.
    EXPECT_EQ(d.lvLexers->topLevelItem(0)->text(TLexerLibraryDlg::colStyles),
              QString::number(selected->Formats()->Count()));
    d.miShowDetails->trigger();
    EXPECT_FALSE(d.miShowDetails->isChecked());
    for (int column = TLexerLibraryDlg::colStyles; column <= TLexerLibraryDlg::colSubLexers; ++column)
        EXPECT_TRUE(d.lvLexers->isColumnHidden(column));
}

TEST_F(LexerLibraryDialog, EveryActionsEffectOnTheLibraryAndItsModifiedFlag)
{
    // The order of the cases matters: the export case writes this file and the import case reads
    // it. The save and open cases share savedAs in the same way.
    const QString exported = dir.filePath(QStringLiteral("jeden.lcf"));
    const QString savedAs = dir.filePath(QStringLiteral("zapisana.lxl"));
    // Stands for an emptied library, whatever its size was. It lies far outside the real changes
    // in the table, which run from -1 to 1.
    constexpr int kNoneLeft = -1000;
    using Check = std::function<void(TSyntAnalyzer* selected, const QStringList& before)>;
    // Serves the import case as well: the exported file was made from row 1, and row 1 is selected
    // again before the import, so the names must agree.
    const Check appendedCopy = [this](TSyntAnalyzer* selected, const QStringList&) {
        EXPECT_EQ(library->Items(library->AnalyzerCount() - 1)->LexerName(), selected->LexerName());
    };
    // Compares just the first before.size() names, so it holds both when a new lexer was appended
    // and when a cancel left the count unchanged.
    const Check askedProperties = [this](TSyntAnalyzer*, const QStringList& before) {
        EXPECT_EQ(editing.calls, QStringList{QStringLiteral("ExecuteSyntLexerDlg")});
        EXPECT_EQ(LibraryNames().mid(0, before.size()), before);
    };
    const Check named = [&](TSyntAnalyzer*, const QStringList&) { EXPECT_EQ(app.syntaxManagerFileName, savedAs); };
    const struct {
        const char* what;
        std::function<void(TLexerLibraryDlg&)> act;
        // The expected difference in the number of lexers after act, or kNoneLeft.
        int countChange;
        // The expected state of the flag after act, starting from a freshly loaded library whose
        // flag is clear.
        bool modified;
        Check check;
    } cases[] = {
        {"Nowy Lexer confirmed",
         [&](TLexerLibraryDlg& d) {
             // Scripted before the trigger, because the properties dialog is asked for while the
             // action is still running.
             editing.answers = {true};
             d.acNewLexer->trigger();
         },
         1, true,
         [&](TSyntAnalyzer* selected, const QStringList& before) {
             askedProperties(selected, before);
             EXPECT_EQ(editing.lastSubject, library->Items(library->AnalyzerCount() - 1));
         }},
        {"Nowy Lexer cancelled",
         [&](TLexerLibraryDlg& d) {
             // Cancelling a new lexer leaves the count as it was but the library flagged as
             // modified, whereas cancelling the properties of an existing lexer leaves the flag
             // clear.
             editing.answers = {false};
             d.acNewLexer->trigger();
         },
         0, true, askedProperties},
        {"Właściwości Lexer confirmed",
         [&](TLexerLibraryDlg& d) {
             editing.answers = {true};
             d.acLexerProps->trigger();
         },
         0, true, [&](TSyntAnalyzer* selected, const QStringList&) { EXPECT_EQ(editing.lastSubject, selected); }},
        {"Właściwości Lexer cancelled",
         [&](TLexerLibraryDlg& d) {
             editing.answers = {false};
             d.acLexerProps->trigger();
         },
         0, false, {}},
        {"Kopiuj aktualny Lexer", [](TLexerLibraryDlg& d) { d.acCopyLexer->trigger(); }, 1, true, appendedCopy},
        {"Eksportuj Lexer", [&](TLexerLibraryDlg& d) { ASSERT_TRUE(d.ExportLexer(exported)); }, 0, false,
         [&](TSyntAnalyzer*, const QStringList&) { EXPECT_TRUE(QFileInfo(exported).size() > 0); }},
        {"Importuj Lexer", [&](TLexerLibraryDlg& d) { ASSERT_TRUE(d.ImportLexer(exported)); }, 1, true, appendedCopy},
        {"Usuń Lexer answered Yes",
         [&](TLexerLibraryDlg& d) {
             prompt.answers = {mrYes};
             d.acDeleteLexer->trigger();
         },
         -1, true,
         [this](TSyntAnalyzer*, const QStringList& before) {
             // Row 1 is the one selected for each case, so before[1] is the name of the deleted
             // lexer.
             EXPECT_FALSE(LibraryNames().contains(before[1]));
             // Deleting through the action leaves no row selected, unlike the Delete key, which
             // selects the row that moves up.
             EXPECT_EQ(dlg->SelectedRow(), -1);
         }},
        {"Usuń Lexer answered No",
         [&](TLexerLibraryDlg& d) {
             prompt.answers = {mrNo};
             d.acDeleteLexer->trigger();
         },
         0, false, {}},
        {"Wyczyść answered No",
         [&](TLexerLibraryDlg& d) {
             prompt.answers = {mrNo};
             d.acClear->trigger();
         },
         0, false, {}},
        {"Wyczyść answered Yes",
         [&](TLexerLibraryDlg& d) {
             prompt.answers = {mrYes};
             d.acClear->trigger();
         },
         kNoneLeft, true, [this](TSyntAnalyzer*, const QStringList&) { EXPECT_FALSE(dlg->acClear->isEnabled()); }},
        {"a check box cleared",
         [](TLexerLibraryDlg& d) { d.lvLexers->topLevelItem(1)->setCheckState(0, Qt::Unchecked); }, 0, true,
         [this](TSyntAnalyzer* selected, const QStringList&) { EXPECT_TRUE(selected->Internal()); }},
        {"a row dropped on another", [this](TLexerLibraryDlg&) { ASSERT_TRUE(DropOn(3)); }, 0, true,
         [this](TSyntAnalyzer* selected, const QStringList&) {
             // The dragged lexer takes the index of the row it is dropped on: from 1 to 3, with
             // the lexers formerly at 2 and 3 each moving up by one.
             EXPECT_EQ(library->IndexOf(selected), 3);
             EXPECT_EQ(dlg->SelectedLexer(), selected);
         }},
        {"Zapisz bibliotekę", [&](TLexerLibraryDlg& d) { ASSERT_TRUE(d.SaveLibrary(savedAs)); }, 0, false, named},
        {"Otwórz bibliotekę", [&](TLexerLibraryDlg& d) { ASSERT_TRUE(d.OpenLibrary(savedAs)); }, 0, false, named},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One dialog and one library serve the whole table, so each case starts by reloading the
        // file. That undoes the previous case and clears the flag, so the flag seen after act is
        // due to act alone.
        library->LoadFromFile(working());
        ASSERT_FALSE(library->Modified());
        // Loading goes straight to the library, so the rows must be filled again before one is
        // selected and its lexer read.
        dlg->FillList();
        Select(1);
        // Remembered from before the action. Cases that delete, clear or reload lexers must not
        // use this pointer in their check, as its lexer may be gone by then; their checks leave
        // the parameter unnamed.
        TSyntAnalyzer* selected = dlg->SelectedLexer();
        const QStringList before = LibraryNames();
        // askedProperties compares the whole list of calls, so calls from earlier cases must not
        // remain in it.
        editing.calls.clear();
        c.act(*dlg);
        // With 24 lexers before, a change of 1 expects 25 and a change of -1 expects 23; kNoneLeft
        // expects 0 whatever the size was.
        EXPECT_EQ(library->AnalyzerCount(), c.countChange == kNoneLeft ? 0 : int(before.size()) + c.countChange);
        EXPECT_EQ(library->Modified(), c.modified);
        EXPECT_EQ(RowNames(), LibraryNames()) << "the list follows the library";
        // The order is compared just for cases that should change nothing, since a drop keeps the
        // count but reorders the names.
        if (c.countChange == 0 && !c.modified)
            EXPECT_EQ(LibraryNames(), before);
        if (c.countChange == 1) {
            // The new lexer's row is appended and selected.
            EXPECT_EQ(dlg->SelectedRow(), library->AnalyzerCount() - 1);
            EXPECT_EQ(dlg->SelectedLexer(), library->Items(library->AnalyzerCount() - 1));
        }
        // Cases written with {} hold an empty std::function, and calling one would throw.
        if (c.check)
            c.check(selected, before);
    }
    // The questions, exactly.
    library->LoadFromFile(working());
    dlg->FillList();
    Select(0);
    prompt.questions.clear();
    dlg->acDeleteLexer->trigger();
    dlg->acClear->trigger();
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(prompt.questions[0].message, QStringLiteral("Na pewno chcesz usunąć wybrany Lexer?"));
    EXPECT_EQ(prompt.questions[0].type, mtWarning);
    EXPECT_EQ(prompt.questions[0].buttons, mbYes | mbNo);
    EXPECT_EQ(prompt.questions[1].message, QStringLiteral("Na pewno chcesz usunąć wszystkie Lexery z tej biblioteki?"));
    EXPECT_EQ(prompt.questions[1].type, mtConfirmation);
}

TEST_F(LexerLibraryDialog, ACheckBoxMakesTheLexerInternalSoNoFileGetsItAndTickingUndoesIt)
{
    TLexerLibraryDlg& d = Open();
    TSyntAnalyzer* php = library->FindAnalyzer(QStringLiteral("Web::PHP"));
    // Fatal if PHP does not get the file to begin with, since the later comparisons would then say
    // nothing about the check box.
    ASSERT_EQ(library->AnalyzerForFile(QStringLiteral("sklep.php")), php);
    QTreeWidgetItem* row = d.lvLexers->topLevelItem(library->IndexOf(php));
    row->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(php->Internal());
    // Requires just that PHP no longer gets the file; another lexer may claim it, or none.
    EXPECT_NE(library->AnalyzerForFile(QStringLiteral("sklep.php")), php);
    row->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(php->Internal());
    EXPECT_EQ(library->AnalyzerForFile(QStringLiteral("sklep.php")), php);
}

TEST_F(LexerLibraryDialog, DeleteKeySelectsTheRowThatMovesIntoThePlace)
{
    TLexerLibraryDlg& d = Open();
    const int last = library->AnalyzerCount() - 1;
    // After Yes on row 3 the lexer from row 4 becomes row 3 and is selected. After Yes on the last
    // row nothing moves into its place, so no row is selected. No keeps both the lexer and the
    // selection.
    const struct {
        const char* what;
        int row;
        int answer;
        int selectedAfter;
    } cases[] = {
        {"a middle row, Yes", 3, mrYes, 3},
        {"a middle row, No", 3, mrNo, 3},
        {"the last row, Yes", last, mrYes, -1},
        {"the last row, No", last, mrNo, last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        library->LoadFromFile(working());
        d.FillList();
        Select(c.row);
        // Both lexers are read before the key press, while the old row numbers still hold. For the
        // last row there is none below, and that value is not used, because the expected selection
        // is then -1.
        TSyntAnalyzer* below = d.LexerOfRow(c.row + 1);
        TSyntAnalyzer* same = d.LexerOfRow(c.row);
        prompt.answers = {c.answer};
        QTest::keyClick(d.lvLexers, Qt::Key_Delete);
        EXPECT_EQ(prompt.questions.back().message, QStringLiteral("Na pewno chcesz usunąć wybrany Lexer?"));
        EXPECT_EQ(d.SelectedRow(), c.selectedAfter);
        if (c.selectedAfter >= 0)
            EXPECT_EQ(d.SelectedLexer(), c.answer == mrYes ? below : same);
        EXPECT_EQ(RowNames(), LibraryNames());
    }
    // A modifier makes it no deletion.
    library->LoadFromFile(working());
    d.FillList();
    Select(0);
    const int count = library->AnalyzerCount();
    // Yes stands ready, so if Shift+Delete did ask, the lexer would be deleted and the count would
    // show it.
    prompt.answers = {mrYes};
    QTest::keyClick(d.lvLexers, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(library->AnalyzerCount(), count);
}

TEST_F(LexerLibraryDialog, TheOnlyLexerDeletedOrClearedLeavesAnEmptyListAndTheActionsOff)
{
    // Both ways of emptying the library must leave the dialog in the same state. The second round
    // opens a new dialog over the same library.
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "Wyczyść" : "Delete");
        library->Clear();
        library->AddAnalyzer()->SetLexerName(QStringLiteral("Jedyny"));
        TLexerLibraryDlg& d = Open();
        Select(0);
        EXPECT_TRUE(d.acClear->isEnabled());
        prompt.answers = {mrYes};
        if (clear)
            d.acClear->trigger();
        else
            QTest::keyClick(d.lvLexers, Qt::Key_Delete);
        EXPECT_EQ(library->AnalyzerCount(), 0);
        EXPECT_EQ(d.lvLexers->topLevelItemCount(), 0);
        EXPECT_EQ(d.SelectedRow(), -1);
        for (QAction* a : {d.acClear, d.acLexerProps, d.acCopyLexer, d.acExportLexer, d.acDeleteLexer})
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        // Delete on the empty list asks nothing.
        prompt.questions.clear();
        QTest::keyClick(d.lvLexers, Qt::Key_Delete);
        EXPECT_TRUE(prompt.questions.empty());
    }
}

TEST_F(LexerLibraryDialog, CtrlKCopiesAnHtmlTableRowPerLexerWithItsCellsEscaped)
{
    library->Clear();
    // The last "::" divides group from name: "A::B::C" gives the name C in the group A::B, and
    // "Pascal" has no group. The entry "::" has neither. The names and extensions with <, > and &
    // need escaping, both in a whole name and after a group.
    const struct {
        const char* name;
        const char* extentions;
    } lexers[] = {
        {"HTML::PHP", "php php3"}, {"Pascal", "pas"}, {"Tekst", ""}, {"A::B::C", "c"}, {"::", ""},
        {"<b>", "a&b"},            {"Web::<i>", ">"},
    };
    for (const auto& l : lexers) {
        TSyntAnalyzer* lexer = library->AddAnalyzer();
        lexer->SetLexerName(QString::fromUtf8(l.name));
        lexer->SetExtentions(QString::fromUtf8(l.extentions));
    }
    TLexerLibraryDlg& d = Open();
    // Emptied first, so that text left by an earlier test cannot pass for the result.
    QApplication::clipboard()->clear();
    QTest::keyClick(d.lvLexers, Qt::Key_K, Qt::ControlModifier);
    // The cells are name, group and extensions, in that order. An empty cell becomes &nbsp;, and
    // each row ends with a line break, the last one included.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("<tr><td>PHP</td><td>HTML</td><td>php php3</td></tr>\n"
                             "<tr><td>Pascal</td><td>&nbsp;</td><td>pas</td></tr>\n"
                             "<tr><td>Tekst</td><td>&nbsp;</td><td>&nbsp;</td></tr>\n"
                             "<tr><td>C</td><td>A::B</td><td>c</td></tr>\n"
                             "<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>\n"
                             "<tr><td>&lt;b&gt;</td><td>&nbsp;</td><td>a&amp;b</td></tr>\n"
                             "<tr><td>&lt;i&gt;</td><td>Web</td><td>&gt;</td></tr>\n"));
}

TEST_F(LexerLibraryDialog, ADropIsTakenOnlyOnAnotherRowWithOneSelected)
{
    TLexerLibraryDlg& d = Open();
    const QStringList before = LibraryNames();
    // Refused although the data is the list's own, because there is no selected row to move.
    EXPECT_FALSE(DropOn(2)) << "nothing selected";
    Select(2);
    EXPECT_FALSE(DropOn(2)) << "the selected row itself";
    EXPECT_EQ(LibraryNames(), before);
    EXPECT_FALSE(library->Modified());
    // Files dragged in from elsewhere are no reordering.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(working())});
    // Row 2 is still selected and the target is another row, so the kind of data is the one thing
    // that can refuse this drop.
    EXPECT_FALSE(Drop(d.lvLexers, 0, files));
    EXPECT_EQ(LibraryNames(), before);
    // Upwards and downwards.
    EXPECT_TRUE(DropOn(0));
    EXPECT_EQ(LibraryNames().first(), before[2]);
    EXPECT_EQ(d.SelectedRow(), 0);
    EXPECT_TRUE(DropOn(5));
    // The first drop put the lexer from row 2 at the top. Moving it from 0 to 5 gives the old rows
    // 0, 1, 3, 4, 5, 2, with the rest from 6 on unchanged.
    EXPECT_EQ(LibraryNames(), before.mid(0, 2) + before.mid(3, 3) + QStringList{before[2]} +
                                  before.mid(6));
    EXPECT_EQ(RowNames(), LibraryNames());
}

TEST_F(LexerLibraryDialog, RestoreCopiesTheShippedLibraryOverTheWorkingOneAfterYes)
{
    // An empty library saved over the working file makes it differ from the shipped one, so both a
    // refused and a completed restore can be told from the file's bytes.
    library->Clear();
    library->SaveToFile(working());
    const QByteArray changed = Bytes(working());
    // A different open file, so that the test can see the restore switch the application back to
    // the working library.
    app.syntaxManagerFileName = dir.filePath(QStringLiteral("inna.lxl"));
    TLexerLibraryDlg& d = Open();

    // No: nothing at all.
    app.answers = {mrNo};
    d.btnRestore->click();
    // The restore question goes through the application's message service, whereas deleting and
    // clearing ask through the prompt.
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].body, QStringLiteral("Na pewno chcesz przywrócić oryginalną bibliotekę Lexera?"));
    EXPECT_EQ(app.messages[0].title, QStringLiteral("Uwaga!"));
    EXPECT_EQ(Bytes(working()), changed);
    EXPECT_EQ(library->AnalyzerCount(), 0);
    EXPECT_EQ(app.syntaxManagerFileName, dir.filePath(QStringLiteral("inna.lxl")));

    app.answers = {mrYes};
    d.btnRestore->click();
    EXPECT_EQ(Bytes(working()), Bytes(shipped()));
    // The number of lexers in the shipped library file; adding or removing one there means
    // changing this count and the row count below.
    EXPECT_EQ(library->AnalyzerCount(), 24);
    EXPECT_EQ(d.lvLexers->topLevelItemCount(), 24);
    EXPECT_FALSE(library->Modified());
    EXPECT_EQ(app.syntaxManagerFileName, working());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Biblioteka Lexer - ") + working());

    // Without a shipped library nothing is asked.
    QFile::remove(shipped());
    app.messages.clear();
    d.btnRestore->click();
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(LexerLibraryDialog, AFailedRestoreCopyIsShownAndNothingIsReloaded)
{
    // The working name taken by a folder: the copy cannot be put there.
    library->Items(0)->SetLexerName(QStringLiteral("Zmieniony"));
    // The file has to go first, since a folder cannot be created under a name a file already
    // holds.
    ASSERT_TRUE(QFile::remove(working()));
    QDir().mkpath(working());
    // Keeps the folder from being empty, so it cannot simply be removed to make room for the copy.
    // The text is read back at the end to show that nothing inside was touched.
    const QString inside = Write(QStringLiteral("user/data/lexers/LexLib.lxl/moje.txt"), "zostaje");
    TLexerLibraryDlg& d = Open();
    app.answers = {mrYes};
    d.btnRestore->click();
    // The question comes first and the error second.
    ASSERT_EQ(app.messages.size(), 2u);
    EXPECT_EQ(app.messages[1].kind, QStringLiteral("error"));
    EXPECT_TRUE(app.messages[1].body.contains(QStringLiteral("Nie udało się przywrócić")));
    // The new name exists in memory alone, so loading a library file again would have lost it.
    EXPECT_EQ(library->Items(0)->LexerName(), QStringLiteral("Zmieniony")) << "nothing reloaded";
    EXPECT_TRUE(library->Modified());
    EXPECT_EQ(Bytes(inside), QByteArray("zostaje"));

}

TEST_F(LexerLibraryDialog, ARestoreIntoAReadOnlyFolderKeepsTheWorkingFileByteForByte)
{
    // Folder permissions do not hold back root, so the failure set up below can be produced just
    // for an ordinary user.
    TALDRIX_UNPRIVILEGED_ONLY();
    library->Items(0)->SetLexerName(QStringLiteral("Zmieniony"));
    // The library was already loaded in SetUp, so this file need not be a valid one; its text is
    // there for the byte comparison.
    Write(QStringLiteral("user/data/lexers/LexLib.lxl"), "moja biblioteka");
    TLexerLibraryDlg& d = Open();
    // Without write permission on the folder no file in it can be created, renamed or removed,
    // while the working file itself stays writable. A restore that wrote straight into that file
    // would succeed and be caught by the byte comparison.
    QFile::setPermissions(dir.filePath(QStringLiteral("user/data/lexers")), QFile::ReadOwner | QFile::ExeOwner);
    app.answers = {mrYes};
    d.btnRestore->click();
    // Given back before the checks, because QTemporaryDir needs write permission to delete the
    // folder's content.
    QFile::setPermissions(dir.filePath(QStringLiteral("user/data/lexers")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Bytes(working()), QByteArray("moja biblioteka"));
    EXPECT_EQ(library->Items(0)->LexerName(), QStringLiteral("Zmieniony"));
}

TEST_F(LexerLibraryDialog, FilesThatFailLeaveTheLibraryItsNameAndItsFlag)
{
    TSyntAnalyzer* php = library->FindAnalyzer(QStringLiteral("Web::PHP"));
    QBuffer phpText;
    phpText.open(QIODevice::WriteOnly);
    php->SaveToStream(phpText);
    const QString single = Write(QStringLiteral("php.lcf"), phpText.data());
    // Keeps the true beginning of a library and cuts it off, so loading starts on plausible data
    // and fails part way.
    const QString truncatedLibrary = Write(QStringLiteral("cut.lxl"), Bytes(working()).left(5000));
    const QString text = Write(QStringLiteral("tekst.lxl"), "Zażółć gęślą jaźń\n");
    const QString empty = Write(QStringLiteral("pusty.lxl"), "");
    TLexerLibraryDlg& d = Open();
    Select(0);
    // Set on purpose, so that a failed open or save that wrongly cleared the flag would show.
    library->SetModified(true);
    const QStringList before = LibraryNames();
    // The library's owner is counted too, since a lexer created for a failed load could remain
    // there without appearing in the library.
    const int components = int(owner.Components().size());

    const struct {
        const char* what;
        std::function<bool()> run;
    } cases[] = {
        {"open: missing", [&] { return d.OpenLibrary(dir.filePath(QStringLiteral("brak.lxl"))); }},
        {"open: truncated", [&] { return d.OpenLibrary(truncatedLibrary); }},
        {"open: not a library", [&] { return d.OpenLibrary(text); }},
        {"open: a single lexer", [&] { return d.OpenLibrary(single); }},
        {"open: empty", [&] { return d.OpenLibrary(empty); }},
        {"import: missing", [&] { return d.ImportLexer(dir.filePath(QStringLiteral("brak.lcf"))); }},
        {"import: truncated", [&] { return d.ImportLexer(Write(QStringLiteral("cut.lcf"), phpText.data().left(900))); }},
        {"import: not a lexer", [&] { return d.ImportLexer(text); }},
        {"import: a library", [&] { return d.ImportLexer(working()); }},
        {"save: a folder that is not there", [&] { return d.SaveLibrary(dir.filePath(QStringLiteral("brak/b.lxl"))); }},
        {"save: onto a folder", [&] { return d.SaveLibrary(dir.filePath(QStringLiteral("user"))); }},
        {"export: onto a folder", [&] { return d.ExportLexer(dir.filePath(QStringLiteral("user"))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one case, collecting its messages and then putting the previous handler back.
        ReportedErrors errors;
        EXPECT_FALSE(c.run());
        // A failure may be told through the exception report or through a message box, but it must
        // be told exactly once, so the two are added up.
        EXPECT_EQ(errors.messages.size() + app.messages.size(), 1u);
        app.messages.clear();
        EXPECT_EQ(LibraryNames(), before);
        EXPECT_EQ(RowNames(), before);
        EXPECT_TRUE(library->Modified());
        EXPECT_EQ(int(owner.Components().size()), components) << "no half-made lexer left";
        EXPECT_EQ(app.syntaxManagerFileName, working());
    }
    // The same file imported whole becomes the last lexer.
    EXPECT_TRUE(d.ImportLexer(single));
    EXPECT_EQ(library->Items(library->AnalyzerCount() - 1)->LexerName(), QStringLiteral("Web::PHP"));
}

TEST_F(LexerLibraryDialog, AnEmptyAndALargeLibrary)
{
    library->Clear();
    TLexerLibraryDlg& d = Open();
    EXPECT_EQ(d.lvLexers->topLevelItemCount(), 0);
    EXPECT_FALSE(d.acClear->isEnabled());
    QTest::keyClick(d.lvLexers, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString());

    for (int i = 0; i < 500; ++i)
        library->AddAnalyzer()->SetLexerName(QStringLiteral("Grupa::L%1").arg(i));
    d.FillList();
    EXPECT_EQ(d.lvLexers->topLevelItemCount(), 500);
    Select(499);
    // Moves a row across the whole list, from 499 to 0. Selecting the last row may have scrolled
    // the first out of view, which Drop makes up for by scrolling to its target.
    EXPECT_TRUE(DropOn(0));
    EXPECT_EQ(library->Items(0)->LexerName(), QStringLiteral("Grupa::L499"));
    EXPECT_EQ(RowNames(), LibraryNames());
}

TEST_F(LexerLibraryDialog, OpenAndSaveStartAtTheLibraryFileAndRebuildTheCaption)
{
    TLexerLibraryDlg& d = Open();
    QString folder, preset, title;
    // Queued before the action is triggered, because the file dialog is modal and trigger does not
    // return until it closes. The timer fires inside the dialog's own event loop, reads what it
    // shows and then cancels it. The locals captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(files);
        title = files->windowTitle();
        folder = files->directory().absolutePath();
        preset = files->selectedFiles().value(0);
        files->reject();
    });
    app.syntaxManagerFileName = working();
    // A stale caption, so that the last check can tell a rebuilt title from one that was never
    // touched.
    d.setWindowTitle(QStringLiteral("stary"));
    d.acOpenLib->trigger();
    EXPECT_EQ(title, QStringLiteral("Open Lexer Library"));
    EXPECT_EQ(folder, QFileInfo(working()).absolutePath());
    EXPECT_EQ(QFileInfo(preset).fileName(), QStringLiteral("LexLib.lxl"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Biblioteka Lexer - ") + working()) << "rebuilt after a cancel too";
}
