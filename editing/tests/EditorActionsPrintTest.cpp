// The print actions: the page range and copies chosen in the print window, a cancelled
// window, another printer chosen, preview and page setup, the shared printer, and linked
// objects that went away before the run. Printing goes to a PDF file.

#include "ActionDialogsFake.h"
#include "ActionsFixture.h"
#include "PrintFixture.h"

#include "editing/actions/ecActionsPrint.h"
#include "editing/print/ecSyntPrinter.h"
#include "editor/ecSyntMemo.h"
#include "editor/testing/FakeEditorDialogs.h"

#include <optional>

namespace {

// A printer of a fixed number of pages that records the pages it prints.
class PagesPrinter : public TecCustomPrinter {
public:
    int pages = 5;
    int paginations = 0;
    QList<int> printed;
    bool setupAnswer = false;
    int setups = 0;

    PagesPrinter() { Refresh(); }
    int PageCount() override
    {
        UpdatePages();
        return pages;
    }
    bool PageSetup() override
    {
        ++setups;
        return setupAnswer;
    }

protected:
    void PrintPageBody(TCanvas&, int PageNo, const TPrintRect&, const TPrintRect&) override { printed << PageNo; }
    void CalcPages() override { ++paginations; }
};

class EditorActionsPrint : public ActionsFixture {
protected:
    PdfPrinterOutput pdf;
    ScriptedActionDialogs dialogs;
    int ok = 0;

    template <class T>
    T* AddCounted()
    {
        T* action = Add<T>();
        action->OnExecuteOK = [this](TAction*) { ++ok; };
        return action;
    }
};

}  // namespace

TEST_F(EditorActionsPrint, PrintsTheChosenRangeOnceForEveryCopy)
{
    struct Case {
        int from, to, copies;
        QList<int> printed;
    };
    const Case cases[] = {
        {1, 5, 1, {1, 2, 3, 4, 5}},
        {2, 3, 3, {2, 3, 2, 3, 2, 3}},
        {4, 4, 2, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        PagesPrinter printer;
        ok = 0;
        dialogs.printQuestions.clear();
        dialogs.printAnswers = {ScriptedActionDialogs::PrintAnswer{c.from, c.to, c.copies, {}}};
        auto* print = AddCounted<TecPrintAction>();
        print->SetSyntPrinter(&printer);
        EXPECT_TRUE(print->Execute());
        EXPECT_EQ(printer.printed, c.printed);
        EXPECT_EQ(ok, 1);
        // The window offered every page of the pagination, with page numbers to choose.
        ASSERT_EQ(dialogs.printQuestions.size(), 1u);
        const auto& q = dialogs.printQuestions[0];
        EXPECT_EQ((QList<int>{q.minPage, q.maxPage, q.fromPage, q.toPage}), (QList<int>{1, 5, 1, 5}));
        EXPECT_EQ(q.options, poPageNums | poWarning);
        // The window made for the run is gone, and the printer keeps its own copies.
        EXPECT_TRUE(q.dialog.isNull());
        EXPECT_EQ(printer.Copies(), 1);
        EXPECT_EQ(printer.paginations, 1);
        delete print;
    }
    EXPECT_TRUE(pdf.Exists());
}

TEST_F(EditorActionsPrint, CancelledPrintWindowPrintsNothing)
{
    PagesPrinter printer;
    TPrintDialog own;
    auto* print = AddCounted<TecPrintAction>();
    print->SetSyntPrinter(&printer);
    print->SetPrintDialog(&own);
    dialogs.printAnswers = {std::nullopt};
    EXPECT_TRUE(print->Execute());
    ASSERT_EQ(dialogs.printQuestions.size(), 1u);
    EXPECT_EQ(dialogs.printQuestions[0].dialog, &own);
    EXPECT_TRUE(printer.printed.isEmpty());
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(pdf.Exists());
}

// The user picks another printer in the window: the pages are counted again for it, and a
// range beyond its last page stops there.
TEST_F(EditorActionsPrint, AnotherPrinterChosenPaginatesAgain)
{
    QTemporaryDir other;
    PagesPrinter printer;
    auto* print = AddCounted<TecPrintAction>();
    print->SetSyntPrinter(&printer);
    ScriptedActionDialogs::PrintAnswer answer{1, 5, 1, {}};
    answer.whileShown = [&] {
        ecSystemPrinter::Printer().setOutputFileName(other.filePath(QStringLiteral("other.pdf")));
        printer.pages = 2;
    };
    dialogs.printAnswers = {answer};
    EXPECT_TRUE(print->Execute());
    EXPECT_EQ(printer.paginations, 2);
    EXPECT_EQ(printer.printed, (QList<int>{1, 2}));
    EXPECT_EQ(ok, 1);

    // The same printer again: one pagination, no more.
    printer.Refresh();
    printer.printed.clear();
    dialogs.printAnswers = {ScriptedActionDialogs::PrintAnswer{1, 2, 1, {}}};
    EXPECT_TRUE(print->Execute());
    EXPECT_EQ(printer.paginations, 3);
    EXPECT_EQ(printer.printed, (QList<int>{1, 2}));
}

TEST_F(EditorActionsPrint, LinkedObjectsGoneBeforeTheRun)
{
    // The print window went: the action asks with a window of its own.
    PagesPrinter printer;
    auto* own = new TPrintDialog;
    auto* print = AddCounted<TecPrintAction>();
    print->SetSyntPrinter(&printer);
    print->SetPrintDialog(own);
    delete own;
    EXPECT_EQ(print->PrintDialog(), nullptr);
    dialogs.printAnswers = {ScriptedActionDialogs::PrintAnswer{1, 1, 1, {}}};
    EXPECT_TRUE(print->Execute());
    ASSERT_EQ(dialogs.printQuestions.size(), 1u);
    EXPECT_EQ(dialogs.printQuestions[0].options, poPageNums | poWarning);
    EXPECT_EQ(printer.printed, QList<int>{1});

    // The printer went after the update enabled the action: with no editor focused there is
    // nothing to work on, and nothing happens.
    auto* gone = new PagesPrinter;
    auto* setup = AddCounted<TecPageSetupAction>();
    auto* print2 = AddCounted<TecPrintAction>();
    setup->SetSyntPrinter(gone);
    print2->SetSyntPrinter(gone);
    Focus(other);
    EXPECT_TRUE(setup->Enabled());
    EXPECT_TRUE(print2->Enabled());
    delete gone;
    EXPECT_FALSE(setup->Execute());
    EXPECT_FALSE(print2->Execute());
    EXPECT_EQ(dialogs.printQuestions.size(), 1u);
    EXPECT_EQ(ok, 1);
}

TEST_F(EditorActionsPrint, PreviewAndPageSetupOfTheLinkedPrinter)
{
    PagesPrinter printer;
    auto* preview = AddCounted<TecPreviewAction>();
    preview->SetSyntPrinter(&printer);
    EXPECT_TRUE(preview->Execute());
    ASSERT_EQ(dialogs.previews.size(), 1u);
    EXPECT_EQ(dialogs.previews[0], &printer);
    EXPECT_EQ(ok, 1);

    // A cancelled page setup fires nothing.
    auto* setup = AddCounted<TecPageSetupAction>();
    setup->SetSyntPrinter(&printer);
    for (bool answer : {false, true}) {
        printer.setupAnswer = answer;
        EXPECT_TRUE(setup->Execute());
    }
    EXPECT_EQ(printer.setups, 2);
    EXPECT_EQ(ok, 2);
}

// The editor has a printer client that is no editor printer (so its print commands are
// enabled): the preview falls back to the shared printer, the page setup never does.
TEST_F(EditorActionsPrint, PageSetupNeverFallsBackToTheSharedPrinter)
{
    first->SetText(QStringLiteral("alfa"));
    FakePrinterClient client;
    first->Core()->AddClient(&client);

    auto* setup = AddCounted<TecPageSetupAction>();
    setup->SetSyntMemo(first);
    EXPECT_TRUE(setup->Execute());
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(client.calls.isEmpty());
    EXPECT_NE(TecBasePrintAction::SharedPrinter()->SyntMemo(), first);

    int gotPrinter = 0;
    setup->OnGetPrinter = [&](TecBasePrintAction*, TecCustomPrinter*& Printer) {
        ++gotPrinter;
        EXPECT_EQ(Printer, nullptr);
    };
    EXPECT_TRUE(setup->Execute());
    EXPECT_EQ(gotPrinter, 1);
    EXPECT_EQ(ok, 0);

    auto* preview = AddCounted<TecPreviewAction>();
    preview->SetSyntMemo(first);
    EXPECT_TRUE(preview->Execute());
    ASSERT_EQ(dialogs.previews.size(), 1u);
    EXPECT_EQ(dialogs.previews[0], TecBasePrintAction::SharedPrinter());
    EXPECT_EQ(TecBasePrintAction::SharedPrinter()->SyntMemo(), first);
    EXPECT_EQ(ok, 1);
    first->Core()->RemoveClient(&client);
}

// An editor printer attached to the editor takes the editor's own command.
TEST_F(EditorActionsPrint, AnEditorWithItsOwnPrinterGetsTheCommand)
{
    FakeEditorDialogs editorDialogs;
    first->SetText(QStringLiteral("alfa"));
    TecSyntPrinter own;
    own.SetSyntMemo(first);
    auto* preview = AddCounted<TecPreviewAction>();
    Focus(first);
    EXPECT_TRUE(preview->Enabled());
    EXPECT_TRUE(preview->Execute());
    EXPECT_EQ(editorDialogs.calls, QStringList{QStringLiteral("Preview(printer)")});
    EXPECT_TRUE(dialogs.previews.empty());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(preview->SyntMemo(), nullptr);
}
