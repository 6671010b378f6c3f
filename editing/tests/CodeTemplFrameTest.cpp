// The code-template frame over copies of the shipped PHP lexer's templates: the list as the
// collection holds it, names checked before anything is added or renamed (A to Z fold, other
// letters do not), the tick as Advanced, typed code stored into the template it was typed
// for when the editor is left, deleting after the question, and large collections and codes.

#include "LexerDialogsFixture.h"
#include "WhenShown.h"
#include "editing/dialogs/ecAddTemplateDlg.h"
#include "editing/dialogs/ecSyntCodeTemplFrame.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Exception.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Exercises a frame that lists code templates, edits their names and descriptions through a dialog
// and their code in an embedded editor. The fixture takes the collection from a lexer copy and
// hands it to the frame; tests then act through the buttons, rows and editor and compare the
// collection with what is shown. Selecting a row loads its code, and leaving the editor or the row
// stores typed code back. Dialog answers have to be prepared before the click that opens the
// dialog. Refused names arrive in the shared error list and must leave the collection untouched.
struct CodeTemplFrame : ::testing::Test {
    std::unique_ptr<TSyntAnalyzer> lexer = CopyOfShippedLexer(QStringLiteral("Embedded::PHP"));
    // Borrowed from the lexer, which is declared before the frame and so outlives it. Stays null
    // if the copy could not be made, which SetUp then reports.
    TCodeTemplates* templates = lexer ? lexer->CodeTemplates() : nullptr;
    TSyntCodeTemplFrame frame;
    ReportedErrors errors;

    void SetUp() override
    {
        ASSERT_TRUE(templates);
        // Tests address templates 0 to 2 directly. A fatal failure here keeps the test body from
        // running on a shorter collection.
        ASSERT_GE(templates->Count(), 3);
        frame.resize(500, 420);
        frame.SetTemplates(templates);
    }

    QStringList captions() const
    {
        // Reads the names in row order, which is sorted and so differs from the collection's
        // order.
        QStringList out;
        for (int i = 0; i < frame.lvTemplates->topLevelItemCount(); ++i)
            out << frame.lvTemplates->topLevelItem(i)->text(0);
        return out;
    }
    // Changes the row by code and leaves the keyboard focus where it is, unlike a click on the
    // list.
    void select(TCodeTemplate* t) { frame.lvTemplates->setCurrentItem(frame.ItemOfTemplate(t)); }
    // Exact, case-sensitive search; gives null when no template has that name.
    TCodeTemplate* named(const QString& name) const
    {
        for (int i = 0; i < templates->Count(); ++i)
            if (templates->Items(i)->Name() == name)
                return templates->Items(i);
        return nullptr;
    }
    // Answers the name dialog with Name and Description (OK), after checking what it shows.
    static void answerName(const QString& title, const QString& name, const QString& description,
                           QStringList* shown = nullptr)
    {
        // Call it before the button is clicked: the handler waits for the dialog to appear. It
        // runs after this function has returned, hence the capture by value; the list behind the
        // shown pointer must still exist at that time.
        WhenShown<TAddTemplateDlg>([=](TAddTemplateDlg& dlg) {
            EXPECT_EQ(dlg.windowTitle(), title);
            if (shown)
                *shown = {dlg.edName->text(), dlg.edDescription->text()};
            // The fields are read above before they are overwritten here, so the caller sees what
            // the frame had filled in.
            dlg.edName->setText(name);
            dlg.edDescription->setText(description);
            dlg.btnOK->click();
        });
    }
};

}  // namespace

TEST_F(CodeTemplFrame, ListsEveryTemplateSortedByNameWithItsTick)
{
    templates->Items(1)->SetAdvanced(true);
    templates->Add()->SetName(QStringLiteral("Zeta"));
    templates->Add()->SetName(QStringLiteral("alfa"));
    // Handing over the same collection again must rebuild the rows, with the two added templates
    // and the changed tick.
    frame.SetTemplates(templates);

    ASSERT_EQ(frame.lvTemplates->topLevelItemCount(), templates->Count());
    QStringList sorted = captions();
    // Sorting a list that is already in order changes nothing, and the stable sort leaves names
    // that differ only in case as they stood. Folding matters here: "alfa" must come before
    // "Zeta", though by character code 'Z' is lower than 'a'.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(captions(), sorted);
    for (int i = 0; i < templates->Count(); ++i) {
        TCodeTemplate* t = templates->Items(i);
        QTreeWidgetItem* row = frame.ItemOfTemplate(t);
        ASSERT_TRUE(row) << t->Name().toStdString();
        // Rows and templates must map to each other in both directions, since selection, ticks and
        // deletion start from a row.
        EXPECT_EQ(frame.TemplateOfItem(row), t);
        EXPECT_EQ(row->text(0), t->Name());
        EXPECT_EQ(row->text(1), t->Description());
        EXPECT_EQ(row->checkState(0) == Qt::Checked, t->Advanced());
    }

    // Nothing selected: nothing to edit or delete, and nowhere to type code.
    EXPECT_EQ(frame.Selected(), nullptr);
    EXPECT_FALSE(frame.btnEdit->isEnabled());
    EXPECT_FALSE(frame.btnDelete->isEnabled());
    EXPECT_TRUE(frame.btnAdd->isEnabled());
    EXPECT_TRUE(frame.SyntaxMemo1->Text().isEmpty());
    EXPECT_TRUE(frame.SyntaxMemo1->ReadOnly());

    select(templates->Items(0));
    EXPECT_TRUE(frame.btnEdit->isEnabled());
    EXPECT_TRUE(frame.btnDelete->isEnabled());
    EXPECT_EQ(frame.SyntaxMemo1->LinesStrings(), templates->Items(0)->Code()->Strings());
    // Loading code into the editor must not count as typing, or just looking at a template would
    // write it back.
    EXPECT_FALSE(frame.SyntaxMemo1->Modified());
    // Dropping the selection has to empty the editor too, so no code stays on view without a
    // template.
    frame.lvTemplates->clearSelection();
    EXPECT_TRUE(frame.SyntaxMemo1->Text().isEmpty());
    EXPECT_FALSE(frame.btnEdit->isEnabled());

    // Null is a valid argument: it leaves an empty list and nothing to add to.
    frame.SetTemplates(nullptr);
    EXPECT_EQ(frame.lvTemplates->topLevelItemCount(), 0);
    EXPECT_FALSE(frame.btnAdd->isEnabled());
}

TEST(CodeTemplateNames, AreCheckedInOrderAndOnlyAToZFold)
{
    TCodeTemplates templates;
    TCodeTemplate* ab = templates.Add();
    ab->SetName(QStringLiteral("ab"));
    // Paired with the upper-case form in the table: in "ĄB" the B folds onto b but Ą does not fold
    // onto ą, so that name counts as free.
    templates.Add()->SetName(u"ąb"_qs);
    const QString empty = QStringLiteral("Shortcut name can not be empty");
    const QString blanks = QStringLiteral("Shortcut name can not contain Space charecters");
    const struct {
        QString name;
        // The template being renamed, left out of the duplicate check. So "aB" is accepted for the
        // template named "ab", while "AB" with no such template is refused.
        const TCodeTemplate* self;
        QString error;  // empty: accepted
    } cases[] = {
        {QString(), nullptr, empty},
        {QStringLiteral(" "), nullptr, blanks},
        {QStringLiteral("a\tb"), nullptr, blanks},
        {QStringLiteral("ab\n"), nullptr, blanks},
        {QStringLiteral("ab"), nullptr, QStringLiteral("Shortcut name \"ab\" is already used")},
        {QStringLiteral("AB"), nullptr, QStringLiteral("Shortcut name \"AB\" is already used")},
        {QStringLiteral("aB"), ab, QString()},
        {u"ĄB"_qs, nullptr, QString()},
        {u"ąb"_qs, nullptr, u"Shortcut name \"ąb\" is already used"_qs},
        {QStringLiteral("abc"), nullptr, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Stays empty if nothing is thrown, which is how the table marks an accepted name.
        QString error;
        try {
            TSyntCodeTemplFrame::CheckTemplateName(&templates, c.name, c.self);
        } catch (const Exception& e) {
            error = e.Message();
        }
        // The whole message is compared, so it must quote the name as typed, "AB", and not the
        // stored "ab".
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(CodeTemplFrame, AddAppendsASelectedTemplateOrReportsAndChangesNothing)
{
    const int count = templates->Count();
    QStringList shown;
    // Takes the description with letters outside Latin-1, which must come back unchanged.
    answerName(QStringLiteral("Add Code Template"), QStringLiteral("nowy"), u"Opis ąę"_qs, &shown);
    frame.btnAdd->click();
    EXPECT_EQ(shown, (QStringList{QString(), QString()}));
    ASSERT_EQ(templates->Count(), count + 1);
    // A new template goes to the end of the collection, so its index is the old count, wherever
    // its row is sorted.
    TCodeTemplate* added = templates->Items(count);
    EXPECT_EQ(added->Name(), QStringLiteral("nowy"));
    EXPECT_EQ(added->Description(), u"Opis ąę"_qs);
    EXPECT_TRUE(added->Code()->Strings().isEmpty());
    EXPECT_FALSE(added->Advanced());
    // The new template becomes the selected one, ready for its code to be typed.
    EXPECT_EQ(frame.Selected(), added);
    EXPECT_EQ(frame.lvTemplates->topLevelItemCount(), count + 1);
    EXPECT_TRUE(errors.messages.isEmpty());

    // The same name in other letters is refused after the dialog, with the name typed.
    answerName(QStringLiteral("Add Code Template"), QStringLiteral("NOWY"), QString());
    frame.btnAdd->click();
    EXPECT_EQ(errors.messages, QStringList{QStringLiteral("Shortcut name \"NOWY\" is already used")});
    EXPECT_EQ(templates->Count(), count + 1);
    EXPECT_EQ(frame.lvTemplates->topLevelItemCount(), count + 1);

    // Cancelled: nothing.
    WhenShown<TAddTemplateDlg>([](TAddTemplateDlg& dlg) {
        dlg.edName->setText(QStringLiteral("inny"));
        // A name was typed before cancelling, so the unchanged count shows that the button decides
        // and not the field's content.
        dlg.btnCancel->click();
    });
    frame.btnAdd->click();
    EXPECT_EQ(templates->Count(), count + 1);
}

TEST_F(CodeTemplFrame, EditKeepsItsOwnNameAndRefusesAnotherOne)
{
    TCodeTemplate* first = templates->Items(0);
    TCodeTemplate* second = templates->Items(1);
    const QString firstName = first->Name();
    const QString secondName = second->Name();
    select(first);

    QStringList shown;
    // Keeps the name and changes the description: a template's own name must not be reported as
    // already used.
    answerName(QStringLiteral("Edit Code Template"), firstName, QStringLiteral("nowy opis"), &shown);
    frame.btnEdit->click();
    // value(0) gives an empty string if the dialog never came up, so the check fails instead of
    // reading past the end of the list.
    EXPECT_EQ(shown.value(0), firstName);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join(u'\n').toStdString();
    EXPECT_EQ(first->Description(), QStringLiteral("nowy opis"));
    EXPECT_EQ(frame.ItemOfTemplate(first)->text(1), QStringLiteral("nowy opis"));

    const struct {
        QString name;
        QString error;
    } refused[] = {
        {secondName.toUpper(), QStringLiteral("Shortcut name \"%1\" is already used").arg(secondName.toUpper())},
        {QStringLiteral("a\tb"), QStringLiteral("Shortcut name can not contain Space charecters")},
        {QString(), QStringLiteral("Shortcut name can not be empty")},
    };
    // The reasons are a name taken by the second template in other letters, a tab inside the name,
    // and an empty name.
    for (const auto& r : refused) {
        errors.messages.clear();
        answerName(QStringLiteral("Edit Code Template"), r.name, QStringLiteral("zmieniony"));
        frame.btnEdit->click();
        EXPECT_EQ(errors.messages, QStringList{r.error});
        EXPECT_EQ(first->Name(), firstName);
        // The description typed along with the refused name must be dropped as well: an edit is
        // taken whole or not at all.
        EXPECT_EQ(first->Description(), QStringLiteral("nowy opis"));
    }

    // A new name moves the row to its place.
    errors.messages.clear();
    answerName(QStringLiteral("Edit Code Template"), QStringLiteral("zzz_last"), QStringLiteral("d"));
    frame.btnEdit->click();
    EXPECT_EQ(first->Name(), QStringLiteral("zzz_last"));
    EXPECT_EQ(captions().last(), QStringLiteral("zzz_last"));
    // Moving the row must not lose the selection, or the editor and buttons would part from the
    // renamed template.
    EXPECT_EQ(frame.Selected(), first);
}

TEST_F(CodeTemplFrame, TickingARowSwitchesAdvancedOfThatTemplateOnly)
{
    TCodeTemplate* t = templates->Items(1);
    // Must start unticked, otherwise ticking the row would change nothing and prove nothing.
    ASSERT_FALSE(t->Advanced());
    // Remembers all the flags first, so a tick that reached a wrong template shows up at its
    // index.
    QList<bool> before;
    for (int i = 0; i < templates->Count(); ++i)
        before << templates->Items(i)->Advanced();
    frame.ItemOfTemplate(t)->setCheckState(0, Qt::Checked);
    for (int i = 0; i < templates->Count(); ++i)
        EXPECT_EQ(templates->Items(i)->Advanced(), i == 1 ? true : before[i]) << i;
    frame.ItemOfTemplate(t)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(t->Advanced());
}

TEST_F(CodeTemplFrame, TypedCodeIsStoredWhenTheEditorIsLeftForAnotherRow)
{
    frame.show();
    // Keyboard focus needs an active window; without it the focus check below would fail.
    QApplication::setActiveWindow(&frame);
    TCodeTemplate* a = templates->Items(0);
    TCodeTemplate* b = templates->Items(1);
    const QStringList bCode = b->Code()->Strings();
    select(a);
    frame.SyntaxMemo1->setFocus();
    ASSERT_TRUE(frame.SyntaxMemo1->hasFocus());
    frame.SyntaxMemo1->SetText(QString());
    QTest::keyClicks(frame.SyntaxMemo1, QStringLiteral("if"));
    // Tab has to go into the code as a character and not move the focus to the next control,
    // giving "if\tx".
    QTest::keyClick(frame.SyntaxMemo1, Qt::Key_Tab);
    QTest::keyClicks(frame.SyntaxMemo1, QStringLiteral("x"));
    ASSERT_TRUE(frame.SyntaxMemo1->Modified());
    EXPECT_NE(a->Code()->Strings(), QStringList{QStringLiteral("if\tx")}) << "not before the editor is left";

    // A click on the other row takes the focus first, then selects.
    QTreeWidgetItem* rowB = frame.ItemOfTemplate(b);
    const QRect rect = frame.lvTemplates->visualItemRect(rowB);
    // The item's rectangle is in viewport coordinates, so the click is sent to the viewport and
    // not to the tree widget.
    QTest::mouseClick(frame.lvTemplates->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.center().x() + 40, rect.center().y()));
    EXPECT_EQ(frame.Selected(), b);
    EXPECT_EQ(a->Code()->Strings(), QStringList{QStringLiteral("if\tx")});
    // The order counts here: the typed text must be stored before the new row becomes current, or
    // it would end up in b.
    EXPECT_EQ(b->Code()->Strings(), bCode);
    EXPECT_EQ(frame.SyntaxMemo1->LinesStrings(), bCode);
    EXPECT_FALSE(frame.SyntaxMemo1->Modified());

    // Moved away without the editor losing the focus: the code still reaches its own template.
    frame.SyntaxMemo1->setFocus();
    QTest::keyClicks(frame.SyntaxMemo1, QStringLiteral("y"));
    const QStringList typed = frame.SyntaxMemo1->LinesStrings();
    // Changes the row by code alone, so storing cannot depend on the editor losing the focus.
    select(a);
    EXPECT_EQ(b->Code()->Strings(), typed);
    EXPECT_EQ(a->Code()->Strings(), QStringList{QStringLiteral("if\tx")});
}

TEST_F(CodeTemplFrame, DeleteAsksFirst)
{
    const int count = templates->Count();
    TCodeTemplate* doomed = templates->Items(2);
    // Copied now because the template is gone after the second answer, and the pointer must not be
    // used from then on.
    const QString name = doomed->Name();
    select(doomed);
    // No comes first. The same row must stay selected after it, since the second click relies on
    // it to delete this template.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString title, text;
        // Captures by reference are fine here because the click below returns only after the
        // dialog has been answered, within the same loop pass.
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            box.button(answer)->click();
        });
        frame.btnDelete->click();
        EXPECT_EQ(title, QStringLiteral("Confirmation"));
        EXPECT_EQ(text, QStringLiteral("Do you want to Delete this Code Template?"));
    }
    // Two questions and one template fewer: a refusal must not delete anything.
    EXPECT_EQ(templates->Count(), count - 1);
    EXPECT_EQ(templates->FindTemplate(name), nullptr);
    EXPECT_EQ(frame.lvTemplates->topLevelItemCount(), count - 1);
    EXPECT_FALSE(captions().contains(name));
    // The list may move the selection to a neighbour: the editor then shows that one's code.
    TCodeTemplate* now = frame.Selected();
    EXPECT_EQ(frame.SyntaxMemo1->LinesStrings(), now ? now->Code()->Strings() : QStringList());
    EXPECT_EQ(frame.btnDelete->isEnabled(), now != nullptr);
}

TEST(CodeTemplFrameLarge, TenThousandTemplatesAndALongCode)
{
    TCodeTemplates templates;
    // Names run backwards, padded to five digits: index 0 becomes "t09999" and index 9999
    // "t00000". The list therefore has to reverse the whole collection.
    for (int i = 0; i < 10000; ++i)
        templates.Add()->SetName(QStringLiteral("t%1").arg(9999 - i, 5, 10, QLatin1Char('0')));
    QStringList code;
    for (int i = 0; i < 100000; ++i)
        code << QStringLiteral("line %1").arg(i);
    templates.Items(0)->Code()->SetStrings(code);

    TSyntCodeTemplFrame frame;
    frame.SetTemplates(&templates);
    ASSERT_EQ(frame.lvTemplates->topLevelItemCount(), 10000);
    EXPECT_EQ(frame.lvTemplates->topLevelItem(0)->text(0), QStringLiteral("t00000"));
    // Template 0 has the highest name, so this selects the last row, the one with the long code.
    frame.lvTemplates->setCurrentItem(frame.ItemOfTemplate(templates.Items(0)));
    EXPECT_EQ(frame.SyntaxMemo1->LinesStrings().size(), 100000);
    // Shown, not changed: stored back only when typed into.
    frame.lvTemplates->setCurrentItem(frame.ItemOfTemplate(templates.Items(1)));
    // Changing rows without typing must leave all 100000 lines as they were.
    EXPECT_EQ(templates.Items(0)->Code()->Strings(), code);
}

TEST(CodeTemplFrameLifetime, ACollectionThatGoesEmptiesTheList)
{
    // The frame is declared outside the block, so here the collection dies first, the reverse of
    // the other tests.
    TSyntCodeTemplFrame frame;
    {
        TCodeTemplates templates;
        templates.Add()->SetName(QStringLiteral("a"));
        frame.SetTemplates(&templates);
        frame.lvTemplates->setCurrentItem(frame.lvTemplates->topLevelItem(0));
        // Leaves text in the editor that the template does not hold, so the collection goes away
        // with the editor filled and a row selected.
        frame.SyntaxMemo1->SetText(QStringLiteral("x"));
    }
    // The frame must have let go of the collection by itself; a kept pointer would now lead to a
    // destroyed object.
    EXPECT_EQ(frame.Templates(), nullptr);
    EXPECT_EQ(frame.lvTemplates->topLevelItemCount(), 0);
    EXPECT_FALSE(frame.btnAdd->isEnabled());
}
