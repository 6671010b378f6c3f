// The page-setup dialogs over printers on the offscreen platform: margins in units, the
// check of what is typed, the settings both ways, the completion of field names and the
// printer's modal run. Messages go to a recording fake of the main window.

#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/print/ecPageSetupDlg.h"
#include "editing/print/ecSyntPrinter.h"
#include "editing/tests/PreviewTestSupport.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/testing/FakeAppServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The override does not call the base handler: Escape closes the form passed in and other keys do
// nothing here.
struct EscapeClosesApp : FakeAppServices {
    void DefaultFormKeyDown(QWidget* form, QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            form->close();
    }
};

// The order of the members matters: app is constructed before the printer and the dialog and
// destroyed after them, so the fake services exist for as long as either of them does.
struct PageSetup : ::testing::Test {
    EscapeClosesApp app;
    TecSyntPrinter printer;
    TPageSetupEditorDlg dlg;

    void Show()
    {
        dlg.show();
        // Qt reports a focus widget only for the active window, so the tests that check focus need
        // the dialog activated, and not just shown, before they go on.
        dlg.activateWindow();
        (void)QTest::qWaitForWindowActive(&dlg);
    }
    // Returns a copy of what has been recorded so far, so a check has to call it again after each
    // step to see later messages.
    std::vector<FakeAppServices::Message> Messages() const { return app.messages; }
};

// Runs the printer's page setup and `act` on its dialog once it is up; a dialog `act`
// leaves open is cancelled, so a failing check never hangs the test.
bool RunPageSetup(TecCustomPrinter& printer, const std::function<void(TPageSetupEditorDlg&)>& act)
{
    // The shot is queued before the blocking call below and fires in the event loop that the modal
    // dialog runs. The captures are references, so it has to run before this function returns.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TPageSetupEditorDlg*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        act(*dlg);
        // A dialog that `act` accepted is already hidden. Calling reject() on it as well would
        // replace its Accepted result.
        if (dlg->isVisible())
            dlg->reject();
    });
    return printer.PageSetup();
}

}  // namespace

TEST_F(PageSetup, MarginsFollowTheChosenUnit)
{
    // The margins are set while the unit is inches and shown after a switch to millimetres: 0.5 *
    // 25.4 = 12.7, and 25.4 / 3 = 8.4667, which the box rounds to 8.467.
    printer.SetUnits(puInch);
    printer.SetMarginLeft(0.5);
    printer.SetMarginRight(1.0 / 3);
    printer.SetUnits(puMM);
    dlg.SetParams(&printer);
    EXPECT_EQ(dlg.CBUnits->currentText(), "mm");
    EXPECT_EQ(dlg.EditLeft->text(), "12.7");
    EXPECT_EQ(dlg.EditRight->text(), "8.467");

    // Each change converts what the box shows, three decimals at most.
    struct Step {
        const char* unit;
        const char* left;
        const char* right;
    };
    // The rounding carries over from step to step. The right box goes from 8.467 mm to 8.467 /
    // 25.4 * 1000 = 333.346, not 333.333, and then to 0.333 inch. The order of the two steps is
    // therefore part of the expected values.
    for (const Step& s : {Step{"0.001 Inch", "500", "333.346"}, Step{"Inch", "0.5", "0.333"}}) {
        dlg.CBUnits->setCurrentText(QString::fromLatin1(s.unit));
        EXPECT_EQ(dlg.EditLeft->text(), s.left) << s.unit;
        EXPECT_EQ(dlg.EditRight->text(), s.right) << s.unit;
    }
    // Nothing reaches the printer before OK; then the unit and the margins in it.
    EXPECT_EQ(printer.Units(), puMM);
    // The unit list stands at Inch by now, so the typed 0.75 is read as inches.
    dlg.EditTop->setText(QStringLiteral("0.75"));
    dlg.GetParams(&printer);
    EXPECT_EQ(printer.Units(), puInch);
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 0.5);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 0.75);
    EXPECT_NEAR(printer.MarginRight(), 0.333, 1e-9);  // as the box showed it
}

TEST_F(PageSetup, AMarginThatIsNoDecimalKeepsTheDialogOpen)
{
    dlg.SetParams(&printer);
    Show();
    // Only a point counts as the decimal separator, so the comma makes this text invalid.
    dlg.EditTop->setText(QStringLiteral("1,5"));
    dlg.ButtonOK->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].body, "Niewłaściwa wartość");
    EXPECT_EQ(Messages()[0].title, "Error");
    EXPECT_EQ(Messages()[0].flags, int(MB_ICONERROR));
    EXPECT_EQ(QApplication::focusWidget(), dlg.EditTop);

    // A unit change is refused the same way, and the unit list goes back.
    const int unit = dlg.CBUnits->currentIndex();
    // This must be a real change of index. Setting the current one again emits no signal, so the
    // check would not run and the message count below would stay at 1.
    dlg.CBUnits->setCurrentIndex(puMM);
    EXPECT_EQ(dlg.CBUnits->currentIndex(), unit);
    EXPECT_EQ(dlg.FUnits, TPrintUnits(unit));
    EXPECT_EQ(dlg.EditTop->text(), "1,5");
    // One message for the OK click and one for the unit change: putting the list back to its old
    // index does not raise a third.
    EXPECT_EQ(Messages().size(), 2u);

    // The first box that fails, in the order left, right, top, bottom, gets the focus.
    dlg.EditRight->setText(QStringLiteral(""));
    // Two boxes are wrong at this point, the empty right one and the top one that still holds
    // "1,5". Right is checked before top, so it takes the focus.
    dlg.ButtonOK->click();
    EXPECT_EQ(QApplication::focusWidget(), dlg.EditRight);

    dlg.EditRight->setText(QStringLiteral("1"));
    dlg.EditTop->setText(QStringLiteral("1.5"));
    dlg.ButtonOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(PageSetup, CheckBoxesMapToThePrintOptions)
{
    struct Case {
        // A pointer to member lets one loop drive all the boxes: `dlg.*c.box` picks the box of the
        // current case.
        QCheckBox* TPageSetupEditorDlg::*box;
        TSyntMemoPrintOption flag;
        bool inverted;
    };
    const Case cases[] = {
        {&TPageSetupEditorDlg::CheckWordWrap, mpWordWrap, false},
        {&TPageSetupEditorDlg::CheckLineHL, mpLineHighlight, false},
        {&TPageSetupEditorDlg::CheckRangeHL, mpBlockHighlight, false},
        // "Transparent" means no background colour.
        {&TPageSetupEditorDlg::CheckTransparent, mpBackColor, true},
        {&TPageSetupEditorDlg::CheckHideCollapsed, mpHideCollapsed, false},
        {&TPageSetupEditorDlg::CheckPrintStaples, mpBlockStaples, false},
    };
    for (const Case& c : cases) {
        QCheckBox* box = dlg.*c.box;
        // Each case starts with no option set. SetParams() then leaves a plain box unchecked and
        // the inverted one checked, which is why the expected state equals `inverted`.
        printer.SetOptions({});
        dlg.SetParams(&printer);
        EXPECT_EQ(box->isChecked(), c.inverted) << box->objectName().toStdString();
        box->setChecked(!c.inverted);
        dlg.GetParams(&printer);
        // The whole set is compared, so a box that also switched a second option would fail. In
        // the word wrap case, for example, the transparent box stays checked and must add no
        // mpBackColor.
        EXPECT_EQ(printer.Options(), TSyntMemoPrintOptions(c.flag)) << box->objectName().toStdString();
        box->setChecked(c.inverted);
    }
}

TEST_F(PageSetup, EverySettingGoesThereAndBack)
{
    TecSyntPrinter source;
    source.SetOrientation(poLandscape);
    source.SetColorMode(cmGrayScale);
    // The leading tabs and the closing line break have to survive the trip through the band
    // editor, as the header is compared unchanged below.
    source.SetHeader(QStringLiteral("\t\t#title#\r\n"));
    source.SetFooter(QStringLiteral("#date#\tśrodek\tStrona #page#"));
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetSize(14);
    // One font object is reused with the sizes 14, 7 and 9. The three different sizes expected
    // below hold only if each setter takes a copy.
    source.SetFontHeader(&font);
    font.SetSize(7);
    source.SetFontFooter(&font);
    font.SetSize(9);
    source.SetFontLineNumders(&font);
    source.SetLineNumbersPos(lnpOddRight);
    source.SetPrintSelection(true);

    dlg.SetParams(&source);
    EXPECT_EQ(dlg.ComboBox3->currentText(), "Right on odd pages");
    EXPECT_EQ(dlg.Button4->font().family(), "DejaVu Sans");
    EXPECT_EQ(dlg.SyntaxMemo2->Core()->Font()->Size(), 7);
    dlg.GetParams(&printer);
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.ColorMode(), cmGrayScale);
    EXPECT_EQ(printer.Header(), source.Header());
    EXPECT_EQ(printer.Footer(), source.Footer());
    EXPECT_EQ(printer.FontHeader()->Size(), 14);
    EXPECT_EQ(printer.FontFooter()->Size(), 7);
    EXPECT_EQ(printer.FontLineNumders()->Size(), 9);
    EXPECT_EQ(printer.FontLineNumders()->Name(), "DejaVu Sans");
    EXPECT_EQ(printer.LineNumbersPos(), lnpOddRight);
    EXPECT_TRUE(printer.PrintSelection());
}

TEST_F(PageSetup, FontButtonsTakeTheChosenFont)
{
    dlg.SetParams(&printer);
    // FontPicker() hands out a reference to a static hook shared by all dialogs, so the original
    // is kept here and put back before the test ends.
    auto saved = TPageSetupBaseDlg::FontPicker();
    bool confirm = true;
    TPageSetupBaseDlg::FontPicker() = [&](QFont& f, QWidget*) {
        // The fake writes the font even when it reports a cancel, so the second click shows that
        // the dialog drops the result rather than relying on an untouched argument.
        f = QFont(QStringLiteral("DejaVu Serif"), 16);
        return confirm;
    };
    dlg.Button4->click();
    EXPECT_EQ(dlg.Button4->font().family(), "DejaVu Serif");
    EXPECT_EQ(dlg.SyntaxMemo1->Core()->Font()->Name(), "DejaVu Serif");
    EXPECT_NE(dlg.SyntaxMemo2->Core()->Font()->Name(), "DejaVu Serif");
    confirm = false;
    dlg.Button3->click();
    EXPECT_NE(dlg.Button3->font().family(), "DejaVu Serif");
    TPageSetupBaseDlg::FontPicker() = saved;
    dlg.GetParams(&printer);
    EXPECT_EQ(printer.FontHeader()->Name(), "DejaVu Serif");
    EXPECT_EQ(printer.FontHeader()->Size(), 16);
}

TEST_F(PageSetup, FieldNamesCompleteInTheFocusedBandEditor)
{
    // The field is given as name=value, and only the part before "=" is offered in the list, after
    // the built-in names.
    printer.SetFields({QStringLiteral("Klient=Kowalski")});
    dlg.SetParams(&printer);
    Show();
    // Focus decides which band editor the shared completion list serves, so it has to move before
    // the list is opened.
    dlg.SyntaxMemo2->setFocus();
    ASSERT_EQ(dlg.AutoComplete->SyntMemo(), dlg.SyntaxMemo2);
    dlg.SyntaxMemo2->SetText(QStringLiteral("Strona "));
    TSyntMemoCore* core = dlg.SyntaxMemo2->Core();
    // "Strona " is 7 characters long, so the caret stands at its end and the "#" is added there.
    core->SetCaretStrPos(7);
    core->InsertText(QStringLiteral("#"));
    ASSERT_TRUE(dlg.AutoComplete->Execute());
    QStringList shown;
    for (int i = 0; i < dlg.AutoComplete->ListBox()->Count(); ++i)
        shown << dlg.AutoComplete->DisplayItems().at(dlg.AutoComplete->ListItemIndex(i));
    EXPECT_EQ(shown, (QStringList{"PAGE", "TITLE", "DATE", "TIME", "DATETIME", "PAGECOUNT", "Klient"}));

    // Typing on narrows the open list. "PAGEC" rules out PAGE and leaves PAGECOUNT, which Enter
    // then inserts with the closing "#".
    core->InsertText(QStringLiteral("PAGEC"));
    ASSERT_EQ(dlg.AutoComplete->ListBox()->Count(), 1);
    QTest::keyClick(dlg.SyntaxMemo2, Qt::Key_Return);
    EXPECT_EQ(dlg.SyntaxMemo2->Text(), "Strona #PAGECOUNT#");
    EXPECT_TRUE(dlg.isVisible());  // Enter went to the list, not to the OK button
}

TEST(PageSetupRun, OkTakesTheSettingsCancelAndEscapeLeaveThePrinter)
{
    EscapeClosesApp app;
    // PageSetup() gets its dialog from a registered class, so this has to come before the first
    // run.
    RegisterPageSetupDialog();
    TecSyntPrinter printer;
    printer.SetHeader(QStringLiteral("#title#"));
    const double left = printer.MarginLeft();

    auto edit = [](TPageSetupEditorDlg& dlg) {
        dlg.EditLeft->setText(QStringLiteral("1"));
        dlg.SyntaxMemo1->SetText(QStringLiteral("zmieniony"));
        dlg.CheckTransparent->setChecked(true);
    };
    EXPECT_FALSE(RunPageSetup(printer, [&](TPageSetupEditorDlg& dlg) {
        edit(dlg);
        dlg.ButtonCancel->click();
    }));
    EXPECT_FALSE(RunPageSetup(printer, [&](TPageSetupEditorDlg& dlg) {
        // The same edits are made in all three runs. The first two must leave the printer
        // untouched, so that the last one alone accounts for the new values.
        edit(dlg);
        QTest::keyClick(dlg.EditLeft, Qt::Key_Escape);
    }));
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), left);
    EXPECT_EQ(printer.Header(), "#title#");
    EXPECT_TRUE(printer.Options().testFlag(mpBackColor));

    EXPECT_TRUE(RunPageSetup(printer, [&](TPageSetupEditorDlg& dlg) {
        edit(dlg);
        dlg.ButtonOK->click();
    }));
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 1.0);
    EXPECT_EQ(printer.Header(), "zmieniony");
    EXPECT_FALSE(printer.Options().testFlag(mpBackColor));
    // The registration is static and would outlast this test, so it is cleared at the end.
    TecSyntPrinter::RegisterSetupDialogClass({});
}
