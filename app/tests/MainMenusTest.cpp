// The main window's menus as a user meets them: the menu bar's order and words, every item
// of the editor actions chosen by its caption and seen to act on the active document (the
// command that reaches its editor, the window that opens), the states without a document,
// with a read-only one, with the focus in a find box or a second tab set and behind a modal
// window, the customisation items that wait for their dialogs, the shortcuts against the
// shared key map, the export's question before it replaces a file, and the settings window.

#include "app/MenuCaptions.h"
#include "app/tests/MainMenusRig.h"
#include "editing/commands/CommandItems.h"
#include "editing/actions/ecActionsBase.h"
#include "editing/commands/KeyMapping.h"
#include "editing/commands/KeyStrokes.h"
#include "editing/search/ecFindDialog.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecEdits.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/testing/FakeEditingServices.h"
#include "workspace/AssociationsPage.h"
#include "workspace/testing/XdgFolders.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace {

using MainMenus = MainMenusRig;

// Takes its argument by value, so the caller's caption keeps its mnemonic mark: "&Plik" gives
// "Plik". Captions have to pass through here before they are compared with words on the screen.
QString Plain(QString text) { return text.remove(u'&'); }

// Every item of a menu and its submenus, depth first.
void Walk(QMenu* menu, const std::function<void(QMenu*, QAction*)>& visit)
{
    // The action that opens a submenu is visited before the submenu's own items, with the menu
    // that holds it as the first argument. Separators are handed over too, so a visitor that reads
    // captions has to skip them itself.
    for (QAction* a : menu->actions()) {
        visit(menu, a);
        if (a->menu())
            Walk(a->menu(), visit);
    }
}

// The commands that reach an editor, in order.
struct CommandLog {
    // Filled while an item is triggered. Reading it with value(0) gives 0 when nothing arrived, so
    // a missing command shows up as a failed comparison and not as an access outside the list.
    QList<int> commands;
    explicit CommandLog(TSyntMemoCore* core)
    {
        // The handler takes the place of whatever the core had and keeps a pointer to this log.
        // The core outlives the log in the tests below, so they set OnExecuteCommand back to
        // nullptr before the log goes out of scope.
        core->OnExecuteCommand = [this](QObject*, int command, void*, bool&) { commands << command; };
    }
};

const char kText[] = "<?php\nfunction alfa($x) {\n    return $x + 1;\n}\n$beta = alfa(2);\necho $beta;\n";

}  // namespace

// Gathers the key map's own words first, then walks the menus looking for them, and last checks
// the mnemonic letters, each menu as a scope of its own.
TEST_F(MainMenus, BarReadsInOrderInPolishWithOneLetterPerItem)
{
    QStringList bar;
    for (QAction* a : window->menuBar()->actions())
        bar << Plain(a->text());
    // The comparison covers number, order and wording at once, so a menu added to or moved within
    // the bar has to be entered here as well.
    EXPECT_EQ(bar, (QStringList{"Plik", "Edycja", "Szukaj", "Widok", "Dokument", "Projekt", "Narzędzia", "Opcje", "Okno", "Pomoc"}));

    // The words of the default command table are the key-map editor's; none reaches a menu.
    std::set<QString> english;
    TecCommandItems* commands = DefaultKeyMapping()->Items();
    // Both the caption and the display name are gathered, in lower case, because either could turn
    // up in a menu. The lookups below lower their text too, so a difference in case does not hide
    // a match.
    for (int i = 0; i < commands->Count(); ++i) {
        english.insert(Plain(commands->Items(i)->Caption()).toLower());
        english.insert(commands->Items(i)->GetDisplayName().toLower());
    }
    // A command without a caption leaves an empty string in the set. The tool bar loop below does
    // not skip separators, whose text is empty, so they would count as matches if it stayed.
    english.erase(QString());
    QList<QMenu*> menus;
    for (QAction* a : window->menuBar()->actions())
        menus << a->menu();
    // These two are added directly, because the loop above takes just the menus that hang from the
    // bar itself.
    menus << window->popupGlobal << window->mnStronaKodowa;
    for (QMenu* menu : menus)
        Walk(menu, [&](QMenu* in, QAction* a) {
            // A separator has no text and would fail the check for an empty caption below.
            if (a->isSeparator())
                return;
            const QString text = Plain(a->text());
            EXPECT_FALSE(text.isEmpty()) << qPrintable(in->title());
            EXPECT_EQ(english.count(text.toLower()), 0u) << qPrintable(text);
        });
    for (QAction* a : window->toolBarHome->actions())
        EXPECT_EQ(english.count(Plain(a->text()).toLower()), 0u) << qPrintable(a->text());

    // Alt with a letter opens one menu; a letter in an open menu picks one item.
    auto letters = [](const QList<QAction*>& items, const QString& where) {
        // Maps a letter to the caption that took it first, so that a clash can name both items in
        // its message.
        QMap<QChar, QString> taken;
        for (QAction* a : items) {
            // The mnemonic is the character after the first "&": for "&Plik" the mark is at 0 and
            // the letter is "p". A caption without a mark, or with one as its last character,
            // claims no letter.
            const qsizetype amp = a->text().indexOf(u'&');
            if (amp < 0 || amp + 1 >= a->text().size())
                continue;
            // Lower case, since Alt with a letter makes no difference between "P" and "p".
            const QChar letter = a->text().at(amp + 1).toLower();
            EXPECT_FALSE(taken.contains(letter)) << qPrintable(where) << ": " << qPrintable(a->text()) << " and "
                                                << qPrintable(taken.value(letter));
            taken.insert(letter, a->text());
        }
    };
    letters(window->menuBar()->actions(), QStringLiteral("menu bar"));
    for (QMenu* menu : {window->mnPlik, window->mnEdycja, window->mnSzukaj, window->mnWidok, window->mnNarzedziaGlowne,
                        window->mnOpcje}) {
        // Walk reports the items inside this menu but never the menu itself, so its direct items
        // are checked here and those of its submenus in the visitor below. The same letter may be
        // used again in another menu.
        letters(menu->actions(), menu->title());
        Walk(menu, [&](QMenu*, QAction* a) {
            if (a->menu())
                letters(a->menu()->actions(), a->text());
        });
    }

    // The table the captions come from names every editor action the menus show.
    for (const MenuCaption& c : MenuCaptions()) {
        const QString name = QString::fromLatin1(c.name);
        // A bookmark row stands for a group of numbered actions, such as ecBookmarkGoto3, so its
        // bare name is not looked up as an action.
        if (name.startsWith(QLatin1String("ec")) && !name.startsWith(QLatin1String("ecBookmark"))) {
            EXPECT_NE(window->EditorAction(name), nullptr) << c.name;
        }
    }
}

// Runs one table of cases through the same steps: reset the text, prepare the state the item
// needs, refresh the actions, trigger the item found by its caption, then compare the commands and
// windows that came out with the table.
TEST_F(MainMenus, EveryItemRunsOnTheActiveDocument)
{
    // Registered for the whole test, so the print, save and preview requests are recorded here and
    // answered as cancelled.
    RecordedActionDialogs actionDialogs;
    // Opened first so that the second document ends up active. Its editor is logged too, which
    // shows a command sent to the wrong document.
    TfOkno* other = openPhp(QStringLiteral("inny.php"));
    TfOkno* okno = openPhp();
    ASSERT_TRUE(other && okno);
    ASSERT_EQ(window->DocumentEditor(), okno->Edytor);
    TSyntMemoCore* core = okno->Edytor->Core();
    auto* find = qobject_cast<TSyntFindDialog*>(window->SyntFindDialog.data());

    // The state a case needs before its item can be enabled or have an effect. Redo, for example,
    // needs an edit that was already undone, and paste needs something on the clipboard.
    enum Prepare { Nothing, Edited, Undone, Selected, Copied, Searched, InWord, OnLine5, Bookmarked };
    struct Case {
        const char* path;
        const char* action;
        Prepare prepare;
        int command;          // the command that reaches the active document's editor; 0 none
        const char* window;   // the window that opens, by class; "" none
        // Optional. It runs after the common checks, for effects that neither the command number
        // nor the window's class can show.
        std::function<void()> check = {};
    };
    const QString line5 = QStringLiteral("$beta = alfa(2);");
    // The four lines before it take 6, 20, 19 and 2 characters with their line ends, so this is
    // 47. "alfa" in that line then starts at 47 + 8 = 55.
    const int line5Start = QString::fromLatin1(kText).indexOf(line5);
    // A case can expect both a command and a window, as "Zamień..." does with 610 and
    // TReplaceTextDlg. A command of 0 means that the log must stay empty, not that the number goes
    // unchecked.
    const Case cases[] = {
        {"Edycja/Cofnij", "ecUndo", Edited, 304, ""},
        {"Edycja/Ponów", "ecRedo", Undone, 305, ""},
        {"Edycja/Wytnij", "ecCut", Selected, 302, ""},
        {"Edycja/Kopiuj", "ecCopy", Selected, 301, ""},
        {"Edycja/Wklej", "ecPaste", Copied, 303, ""},
        {"Edycja/Usuń", "ecClear", Selected, 307, ""},
        {"Edycja/Zaznacz wszystko", "ecSelectAll", Nothing, 306, ""},
        {"Edycja/Zakładki/Ustaw zakładkę/Zakładka 3", "ecBookmarkToggle3", OnLine5, 0, "",
         [&] { EXPECT_EQ(core->StrPosToCaretPos(TextPos(core->GetBookmark(3))).Y, 4); }},
        {"Edycja/Zakładki/Skocz do zakładki/Zakładka 3 (linia 5)", "ecBookmarkGoto3", Bookmarked, 0, "",
         [&] { EXPECT_EQ(core->CaretPos().Y, 4); }},
        {"Edycja/Oznaczanie kodu/Pogrubienie", "ecFormattingBold", Selected, 0, "",
         [&] {
             // The action's checked state is worked out when the actions are updated, so without
             // this call it would still describe the text before the formatting.
             update();
             EXPECT_TRUE(action("ecFormattingBold")->Checked()) << "the selection is bold now";
         }},
        {"Szukaj/Znajdź...", "ecSearch", Nothing, 0, "TFindTextDlg"},
        {"Szukaj/Zamień...", "ecReplace", Nothing, 610, "TReplaceTextDlg"},
        {"Szukaj/Znajdź następny", "ecSearchNext", Searched, 601, ""},
        {"Szukaj/Znajdź poprzedni", "ecSearchPrior", Searched, 602, ""},
        {"Szukaj/Szukaj ponownie", "ecSearchAgain", Searched, 606, ""},
        {"Szukaj/Szukanie przyrostowe", "ecIncrementalSearch", Nothing, 550, ""},
        {"Szukaj/Następne wystąpienie słowa", "ecFindCurrentWordNext", InWord, 607, ""},
        {"Szukaj/Poprzednie wystąpienie słowa", "ecFindCurrentWordPrior", InWord, 608, ""},
        {"Szukaj/Przejdź do linii...", "ecGotoLine", Nothing, 564, "TecGotoLineDlg"},
        {"Widok/Zawijanie linii", "ecToggleWordWrap", Nothing, 531, "", [&] { EXPECT_TRUE(okno->Edytor->WordWrap()); }},
        {"Widok/Numery linii", "ecToggleLineNumbersVisible", Nothing, 533, ""},
        {"Widok/Znaki specjalne", "ecToggleNonPrinted", Nothing, 530, ""},
        {"Widok/Zwijanie/Zwiń wszystkie bloki", "ecFullCollapse", Nothing, 523, ""},
        {"Plik/Eksportuj do HTML...", "ecExportHTML", Nothing, 0, "save"},
        {"Plik/Eksportuj do RTF...", "ecExportRTF", Nothing, 0, "save"},
        {"Plik/Drukuj...", "ecPrint", Nothing, 0, "print"},
        {"Plik/Podgląd wydruku", "ecPrintPreview", Nothing, 0, "preview"},
        {"Plik/Ustawienia strony...", "ecPageSetup", Nothing, 0, "TPageSetupEditorDlg"},
        {"Narzędzia/Multi-Replace...", "ecMultiReplaceSelectExecute", Nothing, 0, "TMultiReplaceSelectDlg"},
        {"Narzędzia/Ustawienia Multi-Replace", "acUstawieniaMultiReplace", Nothing, 0, "TMultiReplaceDlg"},
        {"Opcje/Skróty klawiszowe...", "ecCustomizeKeyMapping", Nothing, 0, "TecKeyMappingEditor"},
        {"Opcje/Ustawienia Auto-Replace...", "ecCustomizeAutoReplace", Nothing, 0, "TAutoReplDlg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The text and the caret are put back first, because earlier cases cut, paste and reformat
        // the same document.
        core->SetText(QString::fromLatin1(kText));
        core->SetCaretStrPos(0);
        switch (c.prepare) {
        case Nothing: break;
        case Edited: core->InsertText(QStringLiteral("x")); break;
        case Undone:
            // The edit is undone again with the undo command, 304, which leaves one step for redo.
            core->InsertText(QStringLiteral("x"));
            core->ExecCommand(304);
            break;
        case Copied:
            // Copies "$beta" (47, length 5) to the clipboard, then falls through to select "alfa"
            // (55, length 4), so that paste finds both a text and a selection to replace.
            core->SetSelection(line5Start, 5, false);
            core->ExecCommand(301);
            [[fallthrough]];
        case Selected: core->SetSelection(line5Start + 8, 4, false); break;
        case Searched:
            // The text goes straight into the find dialog object, so the search items have
            // something to look for without a window opening. The caret stays at 0, ahead of both
            // occurrences.
            find->SetFindText(QStringLiteral("alfa"));
            break;
        case InWord:
        // Position 56 lies one character inside "alfa" and also on the fifth line, so it serves
        // the word search and the bookmark case alike.
        case OnLine5: core->SetCaretStrPos(line5Start + 9); break;
        // Set at 47, on the fifth line, which is where the "(linia 5)" in the expected caption
        // comes from.
        case Bookmarked: core->SetBookmark(3, line5Start); break;
        }
        // Has to come after the preparation and before the lookup: the item is found by a caption
        // that may carry the bookmark's line, and it must already be enabled.
        update();
        // The new variable hides the rig's method of the same name within its own initializer,
        // hence the explicit this.
        QAction* item = this->item(QString::fromUtf8(c.path));
        ASSERT_NE(item, nullptr);
        TAction* named = window->EditorAction(QString::fromLatin1(c.action));
        ASSERT_NE(named, nullptr);
        // Compares the pointers, not the captions: the menu has to hold the very QAction whose
        // enabled and checked states the named action drives.
        EXPECT_EQ(item, named->Action()) << "the item is the action's own";
        ASSERT_TRUE(item->isEnabled());

        // The logs are attached only now, so the copy and undo commands run while preparing are
        // not counted.
        CommandLog otherLog(other->Edytor->Core());
        CommandLog log(core);
        // An item that opens a modal window does not return from trigger() until the window
        // closes. The catcher's timer fires inside that window's event loop and closes it, which
        // lets the test go on.
        ModalCatcher modals;
        actionDialogs.shown.clear();
        item->trigger();
        settle();
        if (c.command) {
            // Just the first command is compared; others that follow from it are allowed.
            EXPECT_EQ(log.commands.value(0), c.command);
        } else {
            EXPECT_TRUE(log.commands.isEmpty()) << log.commands.value(0);
        }
        EXPECT_TRUE(otherLog.commands.isEmpty()) << "the other document is left alone";
        const QStringList opened = modals.shown + actionDialogs.shown;
        if (*c.window) {
            ASSERT_EQ(opened.size(), 1) << qPrintable(opened.join(u','));
            // The end of the text is compared because a dialog built around one control is
            // recorded as "QDialog/" followed by the control's class.
            EXPECT_TRUE(opened[0].endsWith(QString::fromLatin1(c.window))) << qPrintable(opened[0]);
        } else {
            EXPECT_TRUE(opened.isEmpty()) << qPrintable(opened.join(u','));
        }
        if (c.check)
            c.check();
        // Both logs end with this pass while the editors live on, so their handlers are taken off
        // first.
        core->OnExecuteCommand = nullptr;
        other->Edytor->Core()->OnExecuteCommand = nullptr;
    }
    EXPECT_TRUE(actionDialogs.saveOptions.testFlag(ofOverwritePrompt)) << "exports ask before replacing";
}

TEST_F(MainMenus, WithoutDocumentEditorItemsAreDisabledAndTheKeyboardWalksThrough)
{
    update();
    // Counts the editor items the walk met. Without the lower limit checked after it, a walk that
    // found none would pass unnoticed.
    int document = 0;
    for (QAction* a : window->menuBar()->actions())
        Walk(a->menu(), [&](QMenu*, QAction* item) {
            // An editor action is the parent of its menu item, which tells these items from the
            // window's own. The key mapping item is left out because it needs no document.
            auto* owner = qobject_cast<TecBaseMemoAction*>(item->parent());
            if (!owner || owner == action("ecCustomizeKeyMapping"))
                return;
            ++document;
            EXPECT_FALSE(item->isEnabled()) << qPrintable(owner->objectName());
            EXPECT_FALSE(item->isChecked()) << qPrintable(owner->objectName());
        });
    EXPECT_GT(document, 60);
    EXPECT_FALSE(action("acUstawieniaMultiReplace")->Enabled());

    // Alt with the menu's letter, then down the items with Enter on each: disabled items are
    // passed over, and nothing runs without a document to run on.
    ModalCatcher modals;
    for (const char* letter : {"E", "S", "W", "N"}) {
        const QKeySequence alt(QStringLiteral("Alt+") + QLatin1String(letter));
        QMenu* menu = nullptr;
        // Finds the menu by the key Qt derives from its caption, so "&Edycja" answers to Alt+E and
        // a changed mnemonic fails the test.
        for (QAction* a : window->menuBar()->actions())
            if (QKeySequence::mnemonic(a->text()) == alt)
                menu = a->menu();
        ASSERT_NE(menu, nullptr) << letter;
        // Each round opens the menu afresh and goes one step further: round 0 presses Enter at
        // once, round 2 presses Down twice first. The number of actions includes separators and
        // disabled items, so it is enough to reach the last enabled one.
        for (int steps = 0; steps < menu->actions().size(); ++steps) {
            window->menuBar()->setActiveAction(menu->menuAction());
            settle();
            for (int i = 0; i < steps; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            settle();
            // Enter may have opened a submenu or left the menu open; it is closed so that the next
            // round starts from the bar.
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
    EXPECT_TRUE(modals.shown.isEmpty()) << qPrintable(modals.shown.join(u','));
    EXPECT_EQ(window->Documents().MDITabSet()->count(), 0);
}

// Gives the two documents and a separate edit box different undo states, then moves the focus
// between them. Whether undo is enabled shows which editor the actions are following.
TEST_F(MainMenus, ActionsFollowTheDocumentEditor)
{
    // The mode is changed before the documents are opened, since one of them is moved to a second
    // tab set afterwards.
    window->TrybZakladkowy = true;
    static_cast<GlownyDocumentHost&>(window->Documents()).ApplyMode();
    TfOkno* left = openPhp(QStringLiteral("lewy.php"));
    TfOkno* right = openPhp(QStringLiteral("prawy.php"));
    ASSERT_TRUE(left && right);
    window->MoveToSecondTabSet(right);
    settle();
    // Only the left document has something to undo.
    const QString leftText = left->Edytor->Text();
    // The text was read before this edit, so the undo at the end can be checked against it.
    left->Edytor->Core()->InsertText(QStringLiteral("§"));
    TAction* undo = action("ecUndo");

    right->Edytor->setFocus();
    // Focus changes arrive through the event loop, so they are let through before the actions are
    // updated.
    settle();
    ASSERT_EQ(window->DocumentEditor(), right->Edytor) << "the focus is in the second tab set";
    update();
    EXPECT_FALSE(undo->Enabled());
    left->Edytor->setFocus();
    settle();
    update();
    EXPECT_TRUE(undo->Enabled());

    // A find box is an editor control too; the commands stay with the document.
    QWidget box;
    auto* edit = new TSyntaxEdit(&box);
    new QVBoxLayout(&box);
    box.layout()->addWidget(edit);
    edit->SetText(QStringLiteral("szukany"));
    // Gives the box an undo step of its own. If the undo command went to the box, its text would
    // fall back from "!szukany" to "szukany".
    edit->Core()->InsertText(QStringLiteral("!"));
    box.show();
    QApplication::setActiveWindow(&box);
    edit->setFocus();
    settle();
    // The focus may rest on the control itself or on a widget inside it; either counts as being in
    // the box.
    ASSERT_EQ(QApplication::focusWidget() == edit || edit->isAncestorOf(QApplication::focusWidget()), true);
    // With the focus outside the main window, lastOkno decides which document is meant. The right
    // one has no edit, so undo must be off even though the focused box could undo.
    window->lastOkno = right;
    update();
    EXPECT_EQ(window->DocumentEditor(), right->Edytor);
    EXPECT_FALSE(undo->Enabled()) << "the box's undo is not the document's";
    window->lastOkno = left;
    update();
    ASSERT_TRUE(undo->Enabled());
    undo->Action()->trigger();
    EXPECT_EQ(edit->Text(), QStringLiteral("!szukany")) << "the box is left alone";
    EXPECT_EQ(left->Edytor->Text(), leftText) << "the document's edit is undone";

    // A read-only document offers copying, not cutting, pasting or deleting.
    QApplication::setActiveWindow(window.get());
    left->Edytor->setFocus();
    settle();
    TSyntMemoCore* core = left->Edytor->Core();
    // With a selection and a filled clipboard, cut, paste and delete have what they need, so the
    // read-only state is what turns them off. Lifting it below brings them back.
    core->SetSelection(0, 5, false);
    core->ExecCommand(301);
    core->SetReadOnly(true);
    update();
    EXPECT_TRUE(action("ecCopy")->Enabled());
    for (const char* name : {"ecCut", "ecPaste", "ecClear"})
        EXPECT_FALSE(action(name)->Enabled()) << name;
    core->SetReadOnly(false);
    update();
    for (const char* name : {"ecCut", "ecPaste", "ecClear"})
        EXPECT_TRUE(action(name)->Enabled()) << name;
}

// Checks the same actions before, during and after a modal window, so that the disabled state is
// tied to the window and not to the document.
TEST_F(MainMenus, ModalWindowStopsThem)
{
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    okno->Edytor->Core()->SetSelection(0, 5, false);
    update();
    EXPECT_TRUE(action("ecCopy")->Enabled());
    EXPECT_TRUE(action("ecCustomizeKeyMapping")->Enabled());

    // Shown with show() and not exec(), so the test keeps control while the window is open. No
    // catcher is used here, as it would close the window.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    settle();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    update();
    EXPECT_FALSE(action("ecCopy")->Enabled());
    EXPECT_FALSE(action("ecCustomizeKeyMapping")->Enabled());
    CommandLog log(okno->Edytor->Core());
    // Calls the action directly, past the menu item whose disabled state would already stop a
    // click. The empty log shows that the action itself refuses to run.
    action("ecCopy")->Execute();
    EXPECT_TRUE(log.commands.isEmpty()) << "nothing runs behind the modal window";

    dialog.close();
    settle();
    update();
    EXPECT_TRUE(action("ecCopy")->Enabled());
    okno->Edytor->Core()->OnExecuteCommand = nullptr;
}

TEST_F(MainMenus, CustomisationWaitsForItsDialog)
{
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    const char* waiting[] = {"ecCustomizeSyntaxHighlighting", "ecCustomizeLexerProperties", "ecCustomizeLexerLib",
                             "ecCustomizeUserStyles", "ecCustomizeEditorOptions"};
    update();
    for (const char* name : waiting)
        EXPECT_FALSE(action(name)->Enabled()) << name << ": its dialog is not in the program";
    EXPECT_TRUE(action("ecCustomizeKeyMapping")->Enabled());
    EXPECT_TRUE(action("ecCustomizeAutoReplace")->Enabled());

    // Once the dialogs are there, the same items come alive and open them.
    FakeEditingServices dialogs;
    // The items pick up the newly registered services at the next update, not at the moment of
    // registration.
    update();
    for (const char* name : waiting)
        EXPECT_TRUE(action(name)->Enabled()) << name;
    item(QStringLiteral("Opcje/Opcje edytora..."))->trigger();
    item(QStringLiteral("Opcje/Kolorowanie składni..."))->trigger();
    EXPECT_EQ(dialogs.calls, (QStringList{"ExecuteCustSyntMemoDlg", "ExecuteCustomSyntDlg"}));
    // The highlighting dialog was called last, so this is its subject. It is compared by address:
    // an equal lexer that is a different object would not do.
    EXPECT_EQ(dialogs.lastSubject, static_cast<const void*>(okno->Edytor->Core()->SyntObj()->Owner()))
        << "the document's own lexer";
}

TEST_F(MainMenus, ShortcutsAreTheSharedKeyMapsAndStealNothing)
{
    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    update();
    TSyntKeyMapping* map = DefaultKeyMapping();
    for (const MenuCaption& c : MenuCaptions()) {
        if (c.command == 0)
            continue;
        // The rows 401 and 411 each stand for a group of bookmark commands, and digit 3 is taken
        // as the sample: 401 + 3 = 404 for ecBookmarkGoto3 and 411 + 3 = 414 for
        // ecBookmarkToggle3.
        const int command = c.command == 401 || c.command == 411 ? c.command + 3 : c.command;
        const QString name = c.command == 401   ? QStringLiteral("ecBookmarkGoto3")
                             : c.command == 411 ? QStringLiteral("ecBookmarkToggle3")
                                                : QString::fromLatin1(c.name);
        const TecCommandItem* item = map->CommandByID(command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_EQ(window->EditorAction(name)->ShortCut(), item->GetMenuShortCut()) << qPrintable(name);
    }
    // A fixed expectation beside the comparison with the map, which would also hold if both sides
    // had no shortcut.
    EXPECT_EQ(ShortCutToText(action("ecSearch")->ShortCut()), QStringLiteral("Ctrl+F"));

    // A window shortcut is taken before the editor sees the key: it may only be a key the
    // map gives to the same command, or the first key of the map's key sequences (Ctrl+O
    // and Ctrl+K start them: the editor holds such a key back for the rest of a sequence),
    // and otherwise only the window's own keys.
    std::map<TShortCut, std::set<int>> singleKeys;
    std::set<TShortCut> sequenceStarts;
    for (int i = 0; i < map->Items()->Count(); ++i) {
        const TecCommandItem* command = map->Items()->Items(i);
        for (int s = 0; s < command->KeyStrokes()->Count(); ++s) {
            const TKeyDefs* keys = command->KeyStrokes()->Items(s)->KeyDefs();
            // A key maps to a set because the map may bind it to several commands. Of a longer
            // sequence just the first key matters here, and it is kept apart from the single keys.
            if (keys->Count() == 1)
                singleKeys[keys->Items(0)->ShortCut()].insert(command->Command());
            else if (keys->Count() > 1)
                sequenceStarts.insert(keys->Items(0)->ShortCut());
        }
    }
    // Shows that the loop did find sequences, so the set is not empty by mistake.
    ASSERT_EQ(sequenceStarts.count(TextToShortCut(u"Ctrl+O")), 1u);
    // The command an editor action runs, from the table (a bookmark's by its digit).
    auto commandOf = [](const QString& name) {
        for (const MenuCaption& c : MenuCaptions()) {
            const QString row = QString::fromLatin1(c.name);
            if (row == name)
                return c.command;
            // The digit after the row's name is added to its command, so a name ending in 7 under
            // row 401 gives 408. A name that matches no row gives 0.
            if ((c.command == 401 || c.command == 411) && name.startsWith(row))
                return c.command + name.mid(row.size()).toInt();
        }
        return 0;
    };
    // The keys the window takes from the editor on purpose.
    // Ctrl+J and Shift+Ctrl+Space run the editor's own template and parameter popups; Ctrl+I
    // joins lines.
    const std::set<QString> windowKeys = {"Ctrl+N", "Ctrl+S", "Ctrl+W", "Ctrl+Tab",
                                          "Ctrl+I", "Ctrl+J", "Ctrl+Shift+Space", "Shift+Ctrl+Space"};
    for (TActionList* list : window->ActionLists())
        for (int i = 0; i < list->ActionCount(); ++i) {
            TAction* a = list->Actions(i);
            const TShortCut key = a->ShortCut();
            if (!key)
                continue;
            SCOPED_TRACE(qPrintable(a->objectName() + u' ' + ShortCutToText(key)));
            const auto bound = singleKeys.find(key);
            // A key the map does not bind by itself passes, and so does one of the window's own
            // keys. Any other must run one of the commands the map gives that key to.
            if (bound != singleKeys.end() && !windowKeys.count(ShortCutToText(key))) {
                EXPECT_EQ(bound->second.count(commandOf(a->objectName())), 1u)
                    << "takes the editor's key for another command";
            }
        }

    // A key changed in the shared map is the key the menu shows.
    std::unique_ptr<TSyntKeyMapping> saved = std::make_unique<TSyntKeyMapping>();
    // The default map is shared, so a copy is kept and assigned back below; otherwise the changed
    // key would stay in force after this test.
    saved->Assign(map);
    TKeyStrokes* strokes = map->CommandByID(301)->KeyStrokes();
    strokes->Items(0)->KeyDefs()->Items(0)->SetShortCut(TextToShortCut(u"Ctrl+Shift+K"));
    update();
    // ShortCutToText writes Shift before Ctrl, so the text differs in order from the one the key
    // was made from.
    EXPECT_EQ(ShortCutToText(action("ecCopy")->ShortCut()), QStringLiteral("Shift+Ctrl+K"));
    map->Assign(saved.get());
    update();
    EXPECT_EQ(ShortCutToText(action("ecCopy")->ShortCut()), QStringLiteral("Ctrl+C"));
}

TEST_F(MainMenus, ExportAsksBeforeReplacingAFile)
{
    QTranslator polish;
    ASSERT_TRUE(polish.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&polish);
    // Looks up Qt's own wording of the question, so the test holds no Polish copy of it. The check
    // below catches a catalogue that loaded without this entry.
    const QString question = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    ASSERT_NE(question, QStringLiteral("%1 already exists.\nDo you want to replace it?")) << "Polish text";

    TfOkno* okno = openPhp();
    ASSERT_TRUE(okno);
    const QString page = dir.filePath(QStringLiteral("strona.html"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("moja strona");
    }
    update();
    // "No" has to come first, since it checks that the old content is still there and "Yes"
    // overwrites it.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QStringList asked;
        ModalCatcher modals;
        modals.Answer = [&](QWidget* w) {
            if (auto* files = qobject_cast<QFileDialog*>(w)) {
                // The user picks the existing page; at a No the window stays for another name.
                if (asked.isEmpty()) {
                    files->selectFile(page);
                    // Accepting is queued so that the catcher's handler returns first: accept
                    // opens the question in an event loop of its own, and the catcher has to be
                    // free to see and answer it.
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                    return true;
                }
                // After a "No" the file window is the active modal window again and comes here a
                // second time. Returning false leaves it to the catcher, which rejects it and so
                // ends the export.
                return false;
            }
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                asked << box->text();
                box->button(answer)->click();
                return true;
            }
            return false;
        };
        SCOPED_TRACE(answer == QMessageBox::No ? "No" : "Yes");
        QAction* exportItem = item(QStringLiteral("Plik/Eksportuj do HTML..."));
        update();
        ASSERT_TRUE(exportItem->isEnabled());
        exportItem->trigger();
        settle();
        ASSERT_EQ(asked.size(), 1) << qPrintable(modals.shown.join(u','));
        // The question names the file without its folder, so just "strona.html" is put in place of
        // %1.
        EXPECT_EQ(asked[0], question.arg(QStringLiteral("strona.html")));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        if (answer == QMessageBox::No)
            EXPECT_EQ(written, QByteArray("moja strona")) << "kept as it was";
        else
            EXPECT_TRUE(written.contains("alfa")) << "the export replaced it";
    }
    // The translator is a local object and its texts would change the captions of Qt's windows in
    // later tests, so it is taken out again.
    QCoreApplication::removeTranslator(&polish);
}

TEST_F(MainMenus, CaretLineSwitchOffersItselfWhereItShows)
{
    // A plain text has no caret-line style of its own: the switch paints and clears it.
    TfOkno* notes = openPhp(QStringLiteral("notatki.txt"));
    ASSERT_TRUE(notes);
    TSyntaxFormat* style = notes->Edytor->Core()->DefaultStyles()->CurrentLine();
    // The starting state is read and not assumed; the checks below compare with it, and the second
    // trigger puts it back.
    const bool before = style->Enabled();
    QAction* item = this->item(QStringLiteral("Widok/Podświetlanie aktywnej linii"));
    ASSERT_NE(item, nullptr);
    update();
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->isChecked(), before);
    item->trigger();
    update();
    EXPECT_EQ(style->Enabled(), !before);
    EXPECT_EQ(item->isChecked(), !before);
    EXPECT_NE(style->BgColor(), clNone) << "a switched-on line has a colour to show";
    item->trigger();
    update();
    EXPECT_EQ(style->Enabled(), before);

    // A PHP page shows its lexer's caret-line style, which this switch cannot change.
    TfOkno* page = openPhp();
    ASSERT_TRUE(page);
    ASSERT_NE(page->Edytor->Core()->SyntObj(), nullptr);
    update();
    // The item belongs to the window and not to a document, so the same pointer is still valid and
    // now reflects the PHP page.
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
}

// "Ustawienia programu" opens the settings window over the main window, the association
// group on its "Integracja z systemem" page and the autostart box beside it.
TEST_F(MainMenus, SettingsItemOpensTheAssociationsPage)
{
    XdgFolders xdg;
    QAction* settings = item(QStringLiteral("Opcje/Ustawienia programu..."));
    ASSERT_NE(settings, nullptr);
    update();
    ASSERT_TRUE(settings->isEnabled());
    ModalCatcher modals;
    QStringList seen;
    // The window runs through the main window's dialog runner: shown modally here.
    const TfGlowny::DialogRunner rigRunner = TfGlowny::SetDialogRunner([](QDialog& dialog) { return dialog.exec(); });
    // Looks at the window while it is open, then returns false so that the catcher rejects it.
    // That ends exec() and lets the trigger below return.
    modals.Answer = [&](QWidget* shown) {
        auto* page = shown->findChild<AssociationsPage*>();
        auto* tabs = shown->findChild<QTabWidget*>();
        // If either control is missing, nothing is noted and the comparison at the end fails,
        // without a null pointer being used here.
        if (page && tabs) {
            // Index 4 is the fifth tab. It is made current first because a tab widget hides its
            // other pages, and isVisibleTo would then report 0.
            tabs->setCurrentIndex(4);
            seen << tabs->tabText(4) << page->title() << QString::number(page->listExt->count())
                 << QString::number(page->isVisibleTo(shown))
                 << QString::number(shown->findChild<QCheckBox*>(QStringLiteral("cbOpcAutoStart")) != nullptr);
        }
        EXPECT_EQ(shown->parentWidget(), window.get());
        return false;
    };
    settings->trigger();
    settle();
    // The runner is a static setting that would outlast this test, so the one returned when it was
    // replaced is put back.
    TfGlowny::SetDialogRunner(rigRunner);
    EXPECT_EQ(modals.shown, QStringList{QStringLiteral("TfUstawienia")});
    EXPECT_EQ(seen, (QStringList{"&Integracja z systemem", " Skojarzenie plików z Taldrix ", "15", "1", "1"}));
}
