// The key-map editor and its hot-key box on the offscreen platform: the command tree, the
// stroke actions, and Customize's dialog with its duplicate check. Messages go to a
// recording exception report.

#include "editing/commands/KeyMapping.h"
#include "editing/commands/KeyMappingServices.h"
#include "editing/actions/ecHotKey.h"
#include "editing/actions/ecKeyMappingEditor.h"
#include "platform/Action.h"
#include "platform/ExceptionReport.h"
#include "platform/WidgetSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Collects the program's reported messages for as long as the object lives, then puts the earlier
// handler back. The handler holds this object's address, so the object must stay where it was
// built. Nested instances have to end in reverse order, as locals do, or the wrong handler is
// restored.
struct ReportedMessages {
    QStringList messages;
    ExceptionReportHandler previous;
    ReportedMessages()
    {
        // Installing a handler returns the one it replaces, which the destructor needs.
        previous = SetExceptionReportHandler([this](const QString& message) { messages << message; });
    }
    ~ReportedMessages() { SetExceptionReportHandler(previous); }
};

QStringList TopLevelTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Selects a command's node as a click would.
void SelectCommand(TecKeyMappingEditor& editor, TSyntKeyMapping& mapping, int command)
{
    // A hidden command has no node. The assertion leaves only this helper, so after such a failure
    // the calling test goes on with the old selection.
    QTreeWidgetItem* node = editor.NodeOf(mapping.CommandByID(command));
    ASSERT_NE(node, nullptr) << command;
    editor.TV->setCurrentItem(node);
}

void PressInto(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

bool RunAction(TecKeyMappingEditor& editor, TAction* action)
{
    // The enabled states are worked out from the current selection and key box only when the
    // actions are updated. They are refreshed here so that Execute works on the state the test has
    // just set up.
    editor.ActionList1->UpdateActions();
    return action->Execute();
}

QPushButton* DialogButton(QWidget* dialog, const QString& text)
{
    // The text must match exactly, and the first match in the dialog's widget tree wins. The
    // result is null if there is none.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Runs Customize, through the editor registered as the program does at start-up, with `act`
// on the editor once the dialog is up. A dialog that `act` leaves open is forced shut (the
// check dropped), so a failing check never hangs the test.
bool RunCustomize(TSyntKeyMapping& mapping, const std::function<void(QDialog&, TecKeyMappingEditor&)>& act)
{
    RegisterKeyMappingEditor();
    bool shown = false;
    // The zero timer cannot fire before an event loop runs, which here is the dialog's own loop
    // inside Customize(). Customize() returns only after the dialog has closed, so the locals
    // captured by reference are still alive when the callback uses them.
    QTimer::singleShot(0, [&] {
        shown = true;
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* editor = dialog ? dialog->findChild<TecKeyMappingEditor*>() : nullptr;
        // Also covers the case of no modal dialog at all. If there is a dialog without an editor,
        // it is rejected so that Customize() can return.
        if (!editor) {
            ADD_FAILURE() << "no key-map editor";
            if (dialog)
                dialog->reject();
            return;
        }
        act(*dialog, *editor);
        if (dialog->isVisible()) {
            // The close query goes first, because a duplicate stroke left in the map would make it
            // refuse the reject and the dialog would stay open.
            SetControlDialogCloseQuery(dialog, {});
            dialog->reject();
        }
    });
    const bool ok = mapping.Customize();
    // Without this, a dialog that never opened would skip every check in `act` and the test could
    // still pass.
    EXPECT_TRUE(shown);
    // The registration outlives this call, so it is taken back to leave later tests without a
    // registered editor.
    RegisterKeyMappingServices(nullptr);
    return ok;
}

// The editor works directly on this mapping, not on a copy, so tests can look for its edits in
// `mapping`. The mapping is declared first and therefore destroyed last, which keeps it valid for
// the editor's whole life.
struct EditorFixture {
    TSyntKeyMapping mapping;
    TecKeyMappingEditor editor;
    EditorFixture()
    {
        mapping.AddDefaultCommands();
        editor.SetKeyMapping(&mapping);
    }
};

}  // namespace

TEST(HotKey, EveryKeyBecomesTheHotKeyAndStaysInTheBox)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    };
    // The cases share one box and run in this order. The two lone modifiers at the end expect
    // "Alt+F3" only because the case before them left it there.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Escape, Qt::NoModifier, "Esc"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "Shift+Ctrl+A"},
        {Qt::Key_F3, Qt::AltModifier, "Alt+F3"},
        // A lone modifier keeps the key before it.
        {Qt::Key_Shift, Qt::ShiftModifier, "Alt+F3"},
        {Qt::Key_Control, Qt::ControlModifier, "Alt+F3"},
    };
    auto* frame = new QWidget;
    frame->resize(200, 60);
    auto* box = new TecHotKey(frame);
    // A second widget that can take focus. If the box let Tab through, the focus would move here,
    // and an Escape that got through would close the dialog. Both are checked after every key.
    auto* other = new QLineEdit(frame);
    other->move(0, 30);
    std::unique_ptr<QDialog> dialog(CreateControlDialog(frame, QStringLiteral("Keys"), 0));
    dialog->show();
    // QApplication::focusWidget() reports a widget only in the active window, so the dialog is
    // made active before the box takes the focus.
    QApplication::setActiveWindow(dialog.get());
    box->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        PressInto(box, c.key, c.modifiers);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        // The stored value is checked against the value read back from the displayed text, so the
        // box's text and its hot key cannot drift apart.
        EXPECT_EQ(box->HotKey(), TextToShortCut(QString::fromLatin1(c.shown)));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    EXPECT_TRUE(other->text().isEmpty());
}

TEST(KeyMappingEditor, DefaultTableAndEdgeCases)
{
    struct Case {
        const char* name;
        std::function<void(EditorFixture&, ReportedMessages&)> run;
    };
    // Each case gets its own fixture and message list from the loop below, so strokes added by one
    // case cannot be duplicates in another.
    const Case cases[] = {
        {"categories in table order, hidden commands left out",
         [](EditorFixture& f, ReportedMessages&) {
             const QStringList categories = TopLevelTexts(f.editor.TV);
             ASSERT_EQ(categories.size(), 18);
             EXPECT_EQ(categories.first(), "Navigation, no select");
             EXPECT_EQ(categories.at(8), "Selection modes");
             EXPECT_EQ(categories.last(), "Tools");
             EXPECT_FALSE(categories.contains("[No Category]"));
             for (int command : {17, 117, 217, 341, 342})
                 EXPECT_EQ(f.editor.NodeOf(f.mapping.CommandByID(command)), nullptr) << command;
             // The counterpart to the loop above: a NodeOf() that returned null for everything
             // would pass the loop but fails here.
             EXPECT_NE(f.editor.NodeOf(f.mapping.CommandByID(1)), nullptr);
         }},
        {"a two-key stroke is listed with its separator",
         [](EditorFixture& f, ReportedMessages&) {
             SelectCommand(f.editor, f.mapping, 374);
             EXPECT_EQ(ListTexts(f.editor.LB), QStringList{"Ctrl+O · K"});
             // Choosing a command also selects its first stroke, so the stroke actions have
             // something to work on straight away.
             EXPECT_EQ(f.editor.LB->currentRow(), 0);
         }},
        {"a new stroke extended with a second key",
         [](EditorFixture& f, ReportedMessages&) {
             SelectCommand(f.editor, f.mapping, 7);  // no strokes yet
             // The first key becomes a stroke of its own through NewKeyStroke. B then replaces it
             // in the key box, and ExtendKeystroke adds B to the selected stroke. The result is
             // one stroke with two keys, not two strokes.
             PressInto(f.editor.KeyEdit, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
             ASSERT_TRUE(RunAction(f.editor, f.editor.NewKeyStroke));
             PressInto(f.editor.KeyEdit, Qt::Key_B);
             ASSERT_TRUE(RunAction(f.editor, f.editor.ExtendKeystroke));
             EXPECT_EQ(ListTexts(f.editor.LB), QStringList{"Shift+Ctrl+A · B"});
             EXPECT_EQ(f.mapping.CommandByID(7)->KeyStrokes()->Items(0)->KeyDefs()->Count(), 2);
         }},
        {"duplicate stroke refuses the close and points at the later command",
         [](EditorFixture& f, ReportedMessages& report) {
             SelectCommand(f.editor, f.mapping, 1);
             // Ctrl+Left already belongs to command 5, so giving it to command 1 makes a duplicate
             // across two commands.
             PressInto(f.editor.KeyEdit, Qt::Key_Left, Qt::ControlModifier);
             ASSERT_TRUE(RunAction(f.editor, f.editor.NewKeyStroke));
             EXPECT_FALSE(f.editor.CanClose());
             // The refused close moves the selection from command 1, which was just edited, to
             // command 5, the later holder of the stroke. The message names command 5 as well.
             EXPECT_EQ(f.editor.CurCommand(), f.mapping.CommandByID(5));
             EXPECT_EQ(f.editor.LB->currentItem()->text(), "Ctrl+Left");
             EXPECT_EQ(report.messages,
                       QStringList{"Command \"Move cursor left one word\" has duplicated keystroke \"Ctrl+Left\""});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        ReportedMessages report;
        c.run(f, report);
    }
}

TEST(KeyMappingEditor, OddMapsBuildATree)
{
    TSyntKeyMapping mapping;
    // The last argument is the stroke value: 0 adds no stroke and 0x4041 is Ctrl+A (0x4000 for
    // Ctrl, 0x41 for A). The -1 used for "Hidden" marks a command that cannot be customized, which
    // keeps it out of the tree.
    mapping.Add(0, "", "", "No number", 0);
    mapping.Add(50, "Editing", "", "First", 0x4041);
    mapping.Add(51, "", "", "Loose", 0);
    mapping.Add(52, "EDITING", "", "Same category", 0);
    mapping.Add(53, "Other", "", "Hidden", -1);
    // Registration values hold at most two keys, so a five-key stroke has to be built key by key.
    TKeyStroke* five = mapping.CommandByID(52)->KeyStrokes()->Add();
    for (char key : {'A', 'B', 'C', 'D', 'E'})
        five->KeyDefs()->Add()->SetShortCut(MakeShortCut(quint8(key)));
    // The numbers run from 1000 to 10999, clear of those above, and i % 7 spreads the commands
    // over seven categories, "Bulk 0" to "Bulk 6".
    for (int i = 0; i < 10000; ++i)
        mapping.Add(1000 + i, QStringLiteral("Bulk %1").arg(i % 7), "", QStringLiteral("Bulk command %1").arg(i), 0);

    TecKeyMappingEditor editor;
    editor.SetKeyMapping(&mapping);
    const QStringList categories = TopLevelTexts(editor.TV);
    // Nine nodes: "Editing", the seven bulk categories and "[No Category]".
    ASSERT_EQ(categories.size(), 9);
    EXPECT_EQ(categories.first(), "Editing");  // one node for both spellings, named as first met
    EXPECT_EQ(editor.TV->topLevelItem(0)->childCount(), 2);
    EXPECT_FALSE(categories.contains("Other"));  // its only command is hidden
    EXPECT_EQ(categories.last(), "[No Category]");
    // The two commands added with an empty category, numbers 0 and 51.
    EXPECT_EQ(editor.TV->topLevelItem(8)->childCount(), 2);

    SelectCommand(editor, mapping, 52);
    EXPECT_EQ(ListTexts(editor.LB), QStringList{"A · B · C · D · E"});
    SelectCommand(editor, mapping, 0);
    // Number 0 is an ordinary command number here and must select its own item. Its stroke list is
    // empty but enabled, unlike the list under a category node.
    EXPECT_EQ(editor.CurCommand(), mapping.Items()->Items(0));
    EXPECT_TRUE(editor.LB->isEnabled());
    EXPECT_EQ(editor.LB->count(), 0);
}

TEST(KeyMappingEditor, CategoryNodeDisablesTheStrokesAndClearsTheKey)
{
    EditorFixture f;
    SelectCommand(f.editor, f.mapping, 374);
    // Command 374 has a stroke and the box now holds a key, so all three actions have what they
    // need.
    PressInto(f.editor.KeyEdit, Qt::Key_X, Qt::ControlModifier);
    f.editor.ActionList1->UpdateActions();
    EXPECT_TRUE(f.editor.NewKeyStroke->Enabled());
    EXPECT_TRUE(f.editor.ExtendKeystroke->Enabled());
    EXPECT_TRUE(f.editor.DeleteKeystroke->Enabled());

    // A top-level node is a category and stands for no command.
    f.editor.TV->setCurrentItem(f.editor.TV->topLevelItem(2));
    f.editor.ActionList1->UpdateActions();
    EXPECT_EQ(f.editor.CurCommand(), nullptr);
    EXPECT_FALSE(f.editor.LB->isEnabled());
    EXPECT_FALSE(f.editor.KeyEdit->isEnabled());
    EXPECT_TRUE(f.editor.KeyEdit->text().isEmpty());
    EXPECT_EQ(f.editor.LB->count(), 0);
    EXPECT_FALSE(f.editor.NewKeyStroke->Enabled());
    EXPECT_FALSE(f.editor.ExtendKeystroke->Enabled());
    EXPECT_FALSE(f.editor.DeleteKeystroke->Enabled());

    // Back on a command the box is empty until a key is pressed: nothing to add yet.
    SelectCommand(f.editor, f.mapping, 301);
    f.editor.ActionList1->UpdateActions();
    EXPECT_FALSE(f.editor.NewKeyStroke->Enabled());
    // Deleting needs only a selected stroke, not a key in the box, and command 301 comes with
    // strokes of its own.
    EXPECT_TRUE(f.editor.DeleteKeystroke->Enabled());
}

TEST(KeyMappingEditor, DeletingAStrokeSelectsTheOneNowAtItsPlace)
{
    EditorFixture f;
    SelectCommand(f.editor, f.mapping, 301);  // Ctrl+C, Ctrl+Ins
    PressInto(f.editor.KeyEdit, Qt::Key_F5);
    ASSERT_TRUE(RunAction(f.editor, f.editor.NewKeyStroke));
    EXPECT_EQ(f.editor.LB->currentRow(), 2);
    // Row 1 is Ctrl+Ins. Once it is deleted, F5 moves up from row 2 to row 1 and becomes the
    // selected stroke. Deleting at row 1 again leaves only Ctrl+C, so the selection falls back to
    // row 0.
    f.editor.LB->setCurrentRow(1);
    ASSERT_TRUE(RunAction(f.editor, f.editor.DeleteKeystroke));
    EXPECT_EQ(ListTexts(f.editor.LB), (QStringList{"Ctrl+C", "F5"}));
    EXPECT_EQ(f.editor.LB->currentRow(), 1);
    ASSERT_TRUE(RunAction(f.editor, f.editor.DeleteKeystroke));
    EXPECT_EQ(f.editor.LB->currentRow(), 0);  // past the end: the first
    ASSERT_TRUE(RunAction(f.editor, f.editor.DeleteKeystroke));
    EXPECT_EQ(f.editor.LB->count(), 0);
    f.editor.ActionList1->UpdateActions();
    EXPECT_FALSE(f.editor.DeleteKeystroke->Enabled());
    EXPECT_FALSE(f.editor.ExtendKeystroke->Enabled());
    // F5 is still in the key box, since neither adding nor deleting a stroke clears it, so a new
    // stroke can be made even with an empty list.
    EXPECT_TRUE(f.editor.NewKeyStroke->Enabled());
}

TEST(KeyMappingEditor, ExpandedCategoriesAndSelectionSurviveARebuild)
{
    EditorFixture f;
    f.editor.TV->topLevelItem(1)->setExpanded(true);
    f.editor.TV->topLevelItem(8)->setExpanded(true);
    SelectCommand(f.editor, f.mapping, 374);
    // Assigning the map again rebuilds every node.
    f.editor.SetKeyMapping(&f.mapping);
    for (int i = 0; i < f.editor.TV->topLevelItemCount(); ++i)
        EXPECT_EQ(f.editor.TV->topLevelItem(i)->isExpanded(), i == 1 || i == 8) << i;
    EXPECT_EQ(f.editor.CurCommand(), f.mapping.CommandByID(374));
    // The node is looked up again after the rebuild, because a node pointer taken before it would
    // no longer belong to the tree.
    EXPECT_EQ(f.editor.TV->currentItem(), f.editor.NodeOf(f.mapping.CommandByID(374)));
    EXPECT_EQ(ListTexts(f.editor.LB), QStringList{"Ctrl+O · K"});
}

TEST(KeyMappingEditor, CustomizeCancelDiscardsEveryChange)
{
    TSyntKeyMapping mapping;
    mapping.AddDefaultCommands();
    // The text form of the whole map serves as a snapshot, so a change left behind in another
    // command would show up as well.
    const QString before = mapping.AsString();
    ReportedMessages report;
    const bool ok = RunCustomize(mapping, [&](QDialog& dialog, TecKeyMappingEditor& editor) {
        EXPECT_EQ(dialog.windowTitle(), "Customize Key Mapping");
        EXPECT_EQ(dialog.size(), QSize(539, 273));
        EXPECT_NE(editor.KeyMapping(), &mapping);  // a copy
        // Commands are looked up in the editor's own map. The items of `mapping` are different
        // objects, and the tree has no nodes for them.
        SelectCommand(editor, *editor.KeyMapping(), 301);
        ASSERT_TRUE(RunAction(editor, editor.DeleteKeystroke));
        SelectCommand(editor, *editor.KeyMapping(), 7);
        PressInto(editor.KeyEdit, Qt::Key_F9, Qt::ControlModifier);
        ASSERT_TRUE(RunAction(editor, editor.NewKeyStroke));
        DialogButton(&dialog, "Cancel")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(mapping.AsString(), before);
    EXPECT_TRUE(report.messages.isEmpty());
}

TEST(KeyMappingEditor, CustomizeDuplicateBlocksOkAndCancelUntilRemoved)
{
    TSyntKeyMapping mapping;
    mapping.AddDefaultCommands();
    ReportedMessages report;
    const bool ok = RunCustomize(mapping, [&](QDialog& dialog, TecKeyMappingEditor& editor) {
        TSyntKeyMapping& copy = *editor.KeyMapping();
        SelectCommand(editor, copy, 7);
        PressInto(editor.KeyEdit, Qt::Key_Home, Qt::ShiftModifier);  // command 118 has it
        ASSERT_TRUE(RunAction(editor, editor.NewKeyStroke));
        // Cancel goes through the same duplicate check as OK, so both clicks are refused and each
        // reports one message, which gives the two counted below.
        for (const char* button : {"OK", "Cancel"}) {
            SCOPED_TRACE(button);
            DialogButton(&dialog, button)->click();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(editor.CurCommand(), copy.CommandByID(118));
        }
        EXPECT_EQ(report.messages.size(), 2);
        // Taken off the command the check pointed at, the stroke is no longer shared.
        ASSERT_TRUE(RunAction(editor, editor.DeleteKeystroke));
        DialogButton(&dialog, "OK")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(ok);
    // Command 7 started without strokes and keeps the new one, while command 118 has lost its only
    // stroke. OK has therefore carried both the addition and the removal back from the copy.
    EXPECT_EQ(mapping.CommandByID(7)->KeyStrokes()->Count(), 1);
    EXPECT_EQ(mapping.CommandByID(118)->KeyStrokes()->Count(), 0);
}
