// The symbol table and the font list: the table's rows, the grid, what a double click
// inserts into the last active document (an HTML or a LaTeX one), and the font list's
// replacement of the active document's selection.

#include "document/Okno.h"
#include "document/testing/FakeDocumentHost.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/testing/FakeAppServices.h"
#include "workspace/SymbolTable.h"
#include "workspace/TfCzcionka.h"
#include "workspace/TfWstawSymbol.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Searches linearly and returns the first row whose entity matches, or -1 when none does. Most
// callers use the result as a table index without checking it, so the entity passed must be
// spelled exactly as in the table, "&" and ";" included.
int IndexOf(const char16_t* entity)
{
    const auto table = SymbolTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].entity == QStringView(entity))
            return int(i);
    return -1;
}

TEST(SymbolTable, EveryEntityStandsForTheCharacterItsCellShows)
{
    const auto table = SymbolTable();
    ASSERT_EQ(table.size(), 192u);
    // Three names no browser knows: shown as the characters they were meant for. Qt's own
    // entity table gives "&and;" and "&or;" as the up and right tacks; browsers give the
    // logical and and or, as the grid does.
    const QStringList unknown = {"&brkbar;", "&die;", "&hibar;", "&and;", "&or;"};
    for (const SymbolRow& row : table) {
        if (unknown.contains(row.entity.toString()))
            continue;
        // Qt's HTML parser serves as the independent reference: it decodes the entity, and the
        // result must equal the row's character. toPlainText() turns a no-break space into an
        // ordinary one, so the expected side gets the same replacement, or "&nbsp;" would fail.
        QTextDocument document;
        document.setHtml(row.entity.toString());
        EXPECT_EQ(document.toPlainText(), QString(row.shown).replace(QChar(0xA0), u' ')) << row.entity.toString().toStdString();
    }
    EXPECT_EQ(table[size_t(IndexOf(u"&brkbar;"))].shown, QChar(0xA6));
    EXPECT_EQ(table[size_t(IndexOf(u"&die;"))].shown, QChar(0xA8));
    EXPECT_EQ(table[size_t(IndexOf(u"&hibar;"))].shown, QChar(0xAF));
    EXPECT_EQ(table[size_t(IndexOf(u"&and;"))].shown, QChar(0x2227));
    EXPECT_EQ(table[size_t(IndexOf(u"&or;"))].shown, QChar(0x2228));
    // These two pin the row order, not just the content: 23 is used as a bare index by the grid
    // tests below, and 191 is the last of the 192 rows.
    EXPECT_EQ(IndexOf(u"&Omega;"), 23);
    EXPECT_EQ(IndexOf(u"&yuml;"), 191);

    // LaTeX forms that inserted another symbol or text that does not compile.
    const struct {
        const char16_t* entity;
        // Empty means the symbol has no LaTeX form, as for "&oline;".
        const char16_t* latex;
    } corrected[] = {
        {u"&omicron;", u"o"},   {u"&oline;", u""},  {u"&empty;", u"\\emptyset"}, {u"&prop;", u"\\propto"},
        {u"&amp;", u"\\&"},     {u"&ndash;", u"--"}, {u"&mdash;", u"---"},        {u"&nbsp;", u"~"},
        {u"&iexcl;", u"\\textexclamdown"},
    };
    for (const auto& c : corrected)
        EXPECT_EQ(table[size_t(IndexOf(c.entity))].latex, QStringView(c.latex)) << QStringView(c.entity).toString().toStdString();
}

class SymbolPickers : public ::testing::Test {
protected:
    // The fakes are members, so they exist before this body creates the document on top of them.
    SymbolPickers()
    {
        okno = new TfOkno(documents, &documents.Window, false, TfOkno::TypOsadzony);
        okno->Edytor->Core()->SetText(QStringLiteral("ab cd"));
    }
    // The body runs before the members are destroyed, so the document goes while its host still
    // exists.
    ~SymbolPickers() override { delete okno; }

    // Sets the last document and its editor together; a case without a document leaves both null.
    void lastDocument(const QString& syntax)
    {
        okno->fSyntax = syntax;
        workspace.last = okno;
        workspace.lastEditor = okno->Edytor;
    }
    QString text() const { return okno->Edytor->Core()->Lines()->Text(); }
    // No event loop runs in these tests, so an object waiting for deferred deletion would stay
    // alive. This delivers those pending deletions at once, for all objects of the thread.
    static void freeClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakeAppServices app;
    FakeWorkspaceHost workspace;
    FakeDocumentHost documents;
    TfOkno* okno = nullptr;
};

TEST_F(SymbolPickers, TheGridShowsTheTableInFifteenColumns)
{
    TfWstawSymbol window;
    QTableWidget* grid = window.Lista;
    EXPECT_EQ(grid->columnCount(), 15);
    // 192 symbols at 15 to a row fill 12 rows and 12 cells of a thirteenth.
    EXPECT_EQ(grid->rowCount(), 13);
    EXPECT_TRUE(grid->horizontalHeader()->isHidden());
    EXPECT_TRUE(grid->verticalHeader()->isHidden());
    EXPECT_EQ(grid->columnWidth(3), 20);
    EXPECT_EQ(grid->rowHeight(3), 20);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Opacity may be rounded to a step of 1/255, about 0.004, which the tolerance covers.
    EXPECT_NEAR(window.windowOpacity(), 220.0 / 255.0, 0.01);
    // A cell's index is row * 15 + column, here 1 * 15 + 8.
    EXPECT_EQ(grid->item(1, 8)->text(), QString(QChar(0x3A9)));  // index 23, Omega
    EXPECT_EQ(grid->item(12, 11)->text(), QString(QChar(0xFF)));  // index 191
    // Cells 192 to 194 lie past the table but still hold items with empty text; item() would
    // return null for a cell without one.
    for (int column = 12; column < 15; ++column)
        EXPECT_TRUE(grid->item(12, column)->text().isEmpty());
}

TEST_F(SymbolPickers, ADoubleClickInsertsTheEntityOrTheLatexFormAndCloses)
{
    const struct {
        const char* syntax;  // of the last document; null: none
        int index;
        bool readOnly;
        const char* inserted;  // the document's text after
        // Closing doesn't depend on text being inserted: a read-only document or a symbol without
        // a LaTeX form still closes the window, while an empty cell or no document leaves it open.
        bool closed;
    } cases[] = {
        {"html", 23, false, "&Omega;ab cd", true},
        {"latex", 23, false, "\\Omegaab cd", true},
        {"LaTeX", 23, false, "\\Omegaab cd", true},
        {"latex", IndexOf(u"&Agrave;"), false, "ab cd", true},
        {"html", 192, false, "ab cd", false},  // an empty cell
        {"html", 194, false, "ab cd", false},
        {nullptr, 23, false, "ab cd", false},
        {"html", 23, true, "ab cd", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.syntax ? c.syntax : "(none)") + " " + std::to_string(c.index));
        okno->Edytor->Core()->SetText(QStringLiteral("ab cd"));
        // With the caret at the start, the inserted text lands in front of "ab cd".
        okno->Edytor->Core()->SetCaretStrPos(0);
        okno->Edytor->SetReadOnly(c.readOnly);
        workspace.last = nullptr;
        workspace.lastEditor = nullptr;
        if (c.syntax)
            lastDocument(QString::fromLatin1(c.syntax));
        // The window is on the heap because closing it deletes it; the QPointer then turns null,
        // which is how the test sees the closing.
        QPointer<TfWstawSymbol> window = new TfWstawSymbol;
        window->show();
        // The reverse of the index formula: 194 gives row 12, column 14, the last cell.
        window->Lista->setCurrentCell(c.index / 15, c.index % 15);
        window->ListaDblClick();
        // Must come before the isNull() check, since a closed window is only deleted here.
        freeClosed();
        EXPECT_EQ(text(), QString::fromUtf8(c.inserted));
        EXPECT_EQ(window.isNull(), c.closed);
        // Frees a window that stayed open; for one already deleted this is a null pointer and does
        // nothing.
        delete window.data();
    }
    okno->Edytor->SetReadOnly(false);
}

TEST_F(SymbolPickers, TheFontListReplacesTheActiveDocumentsSelection)
{
    // The font list works on the active document, not on the last one the symbol grid uses.
    workspace.active = okno;
    TfCzcionka list;
    ASSERT_GE(list.ListBox->count(), 1);
    EXPECT_TRUE(list.ListBox->item(0)->text().isEmpty());
    // One more than the installed families, for the blank row at the top.
    EXPECT_EQ(list.ListBox->count(), QFontDatabase::families().size() + 1);

    // Start 3 and length 2 select "cd"; the blank row replaces it with nothing, leaving "ab ".
    okno->Edytor->Core()->SetSelection(3, 2, false);
    list.show();
    list.ListBox->setCurrentRow(0);
    list.ListBoxDblClick();
    EXPECT_EQ(text(), QStringLiteral("ab "));
    // Unlike the symbol grid, the list stays open after an insertion.
    EXPECT_TRUE(list.isVisible());

    // A machine without fonts has only the blank row. Otherwise "ab" is replaced in the "ab " left
    // above, so the family name is followed by the remaining space.
    if (list.ListBox->count() > 1) {
        okno->Edytor->Core()->SetSelection(0, 2, false);
        list.ListBox->setCurrentRow(1);
        list.ListBoxDblClick();
        EXPECT_EQ(text(), list.ListBox->item(1)->text() + QStringLiteral(" "));
    }
    // Without an active document nothing happens.
    workspace.active = nullptr;
    list.ListBoxDblClick();
    EXPECT_TRUE(list.isVisible());
}

}  // namespace
