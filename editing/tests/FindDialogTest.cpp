// The find window over a search component: what it shows of the options and what it gives
// back, its buttons and keys, the check of an empty text, the stored cycle choice, and how
// it is filled from the editor or from a caller's preset text.

#include "SearchWindowFixture.h"

#include "editor/ecEditsRes.h"
#include "storage/database/LumConfig.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using F = TTextFinder;

// Gives tests the two copying steps of a showing.
class FormProbe : public TSyntFindDialog {
public:
    using TSyntFindDialog::FormToOptions;
    using TSyntFindDialog::OptionsToForm;
};

TEST(FindDialog, WindowShowsTheOptionsAndGivesThemBack)
{
    struct Case {
        F::TSearchOptions flags;
        bool case1, words, regex;
        int direction, scope, start;
    };
    const Case cases[] = {
        {{}, false, false, false, 0, 0, 0},
        {F::ftCaseSensitive | F::ftBackward, true, false, false, 1, 0, 0},
        {F::ftWholeWordOnly | F::ftSelectedText, false, true, false, 0, 1, 0},
        {F::ftRegularExpr | F::ftEntireScope, false, false, true, 0, 0, 1},
    };
    FakeAppServices app;
    GuardedEditor editor;
    editor.SetText(QStringLiteral("alpha beta"));
    for (const Case& c : cases) {
        FormProbe dialog;
        dialog.SetControl(&editor);
        dialog.SetHistory({QStringLiteral("older"), QStringLiteral("oldest")});
        dialog.SetFindText(QStringLiteral("beta"));
        dialog.SetFlags(c.flags | F::ftPromtOnReplace);
        TFindTextDlg form;
        dialog.OptionsToForm(&form);
        EXPECT_EQ(SearchBoxText(form.ComboBox1), QStringLiteral("beta"));
        EXPECT_EQ(SearchBoxItems(form.ComboBox1), (QStringList{QStringLiteral("older"), QStringLiteral("oldest")}));
        EXPECT_EQ(form.CheckBox1->isChecked(), c.case1);
        EXPECT_EQ(form.CheckBox2->isChecked(), c.words);
        EXPECT_EQ(form.CheckBox3->isChecked(), c.regex);
        EXPECT_EQ(form.RadioGroup1->ItemIndex(), c.direction);
        EXPECT_EQ(form.RadioGroup2->ItemIndex(), c.scope);
        EXPECT_EQ(form.RadioGroup3->ItemIndex(), c.start);

        // Read back: the flags are rebuilt from the window alone, the text tops the history.
        SetSearchBoxText(form.ComboBox1, QStringLiteral("Older"));
        dialog.FormToOptions(&form);
        EXPECT_EQ(dialog.Flags(), c.flags);
        EXPECT_EQ(dialog.FindText(), QStringLiteral("Older"));
        EXPECT_EQ(dialog.History(), (QStringList{QStringLiteral("Older"), QStringLiteral("oldest")}));
    }
}

TEST(FindDialog, ShowingFillsFromTheEditorUnlessACallerPresetTheText)
{
    FindRig rig(QStringLiteral("first line\r\nsecond line"));
    rig.editor.SetCaretStrPos(2);
    rig.dialog.SetFindText(QStringLiteral("preset"));  // as the main window's search does
    QString shown;
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) { shown = SearchBoxText(w.ComboBox1); });
    EXPECT_EQ(rig.dialog.ShowDialog(), mrCancel);
    EXPECT_EQ(shown, QStringLiteral("preset"));

    // The next showing takes the word at the caret again.
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) { shown = SearchBoxText(w.ComboBox1); });
    rig.dialog.ShowDialog();
    EXPECT_EQ(shown, QStringLiteral("first"));

    // A selection over a line break: an empty text, the selection as the scope, searched whole.
    rig.editor.SetSelection(3, 12, false);
    int scope = -1;
    int start = -1;
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) {
        shown = SearchBoxText(w.ComboBox1);
        scope = w.RadioGroup2->ItemIndex();
        start = w.RadioGroup3->ItemIndex();
        EXPECT_FALSE(w.Button1->isEnabled());
        EXPECT_FALSE(w.Button3->isEnabled());
    });
    rig.dialog.ShowDialog();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(scope, 1);
    EXPECT_EQ(start, 1);
}

TEST(FindDialog, ButtonsAndKeysRunTheSearchOrCancel)
{
    // The search button, the all button, Enter in the box and Escape, each on a fresh window.
    struct Case {
        const char* name;
        std::function<void(TFindTextDlg&)> act;
        int result;
    };
    const Case cases[] = {
        {"search", [](TFindTextDlg& w) { w.Button1->click(); }, mrOk},
        {"all", [](TFindTextDlg& w) { w.Button3->click(); }, mrAll},
        {"enter", [](TFindTextDlg& w) { QTest::keyClick(SearchBoxKeyTarget(w.ComboBox1), Qt::Key_Return); }, mrOk},
        {"escape", [](TFindTextDlg& w) { QTest::keyClick(SearchBoxKeyTarget(w.ComboBox1), Qt::Key_Escape); }, mrCancel},
    };
    for (const Case& c : cases) {
        FindRig rig(QStringLiteral("one two"));
        rig.dialog.SetFindText(QStringLiteral("two"));
        WhenShown<TFindTextDlg>(c.act);
        EXPECT_EQ(rig.dialog.ShowDialog(), c.result) << c.name;
    }

    // Ctrl+Enter breaks the line in the box and leaves the window open.
    FindRig rig(QStringLiteral("one two"));
    rig.dialog.SetFindText(QStringLiteral("two"));
    bool open = false;
    QString text;
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) {
        QTest::keyClick(SearchBoxKeyTarget(w.ComboBox1), Qt::Key_End);
        QTest::keyClick(SearchBoxKeyTarget(w.ComboBox1), Qt::Key_Return, Qt::ControlModifier);
        open = w.isVisible();
        text = SearchBoxText(w.ComboBox1);
    });
    EXPECT_EQ(rig.dialog.ShowDialog(), mrCancel);
    EXPECT_TRUE(open);
    EXPECT_TRUE(text.startsWith(QStringLiteral("two")));
    EXPECT_GT(text.size(), 3);
}

TEST(FindDialog, EmptyTextIsRefusedAndTypingEnablesTheButtons)
{
    FindRig rig(QStringLiteral("   "));
    bool stillOpen = false;
    bool enabledAfterTyping = false;
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) {
        EXPECT_FALSE(w.Button1->isEnabled());
        w.done(mrOk);  // closed by other means than the disabled button
        stillOpen = w.isVisible();
        QTest::keyClicks(SearchBoxKeyTarget(w.ComboBox1), QStringLiteral("x"));
        enabledAfterTyping = w.Button1->isEnabled() && w.Button3->isEnabled();
    });
    EXPECT_EQ(rig.dialog.ShowDialog(), mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(enabledAfterTyping);
    EXPECT_EQ(rig.Messages(QStringLiteral("show")), QStringList{QStringLiteral("Szukany tekst nie może być pusty.")});
    // Nothing was searched and nothing was taken from the window.
    EXPECT_TRUE(rig.dialog.FindText().isEmpty());
    EXPECT_TRUE(rig.dialog.History().isEmpty());
}

TEST(FindDialog, ExpressionColouringAndTheStoredCycleChoice)
{
    QTemporaryDir dir;
    TLumConfig config(dir.filePath(QStringLiteral("config.db")), false);
    FindRig rig(QStringLiteral("abc"));
    rig.app.config = &config;
    config.SetValueBool(QStringLiteral("Search"), QStringLiteral("Cycle"), false);
    rig.dialog.SetFindText(QStringLiteral("a+"));
    bool cycleShown = true;
    WhenShown<TFindTextDlg>([&](TFindTextDlg& w) {
        cycleShown = w.cbCycle->isChecked();
        EXPECT_EQ(SearchBoxKeyMapping(w.ComboBox1), GetSyntaxEditsRes()->CtrlKeyMapping());
        EXPECT_EQ(SearchBoxLexer(w.ComboBox1), nullptr);
        w.CheckBox3->setChecked(true);
        EXPECT_EQ(SearchBoxLexer(w.ComboBox1), GetSyntaxEditsRes()->Lex_RegExpressions());
        w.cbCycle->setChecked(true);
        w.Button2->click();  // even a cancelled window keeps the choice
    });
    rig.dialog.ShowDialog();
    EXPECT_FALSE(cycleShown);
    EXPECT_TRUE(config.GetValueBool(QStringLiteral("Search"), QStringLiteral("Cycle"), false));
    EXPECT_FALSE(rig.dialog.Flags().testFlag(F::ftRegularExpr));  // cancelled: options unchanged
}

TEST(FindDialog, ExecuteSearchesWhatTheWindowConfirmed)
{
    FindRig rig(QStringLiteral("cat dog cat dog"));
    rig.dialog.SetAutoFill(false);
    WhenShown<TFindTextDlg>([](TFindTextDlg& w) {
        SetSearchBoxText(w.ComboBox1, QStringLiteral("dog"));
        w.RadioGroup3->SetItemIndex(1);
        w.Button3->click();
    });
    rig.dialog.Execute();
    EXPECT_EQ(rig.dialog.SearchCount(), 2);
    EXPECT_EQ(rig.dialog.History(), QStringList{QStringLiteral("dog")});

    // An expression that does not compile: the engine's message, no not-found report.
    WhenShown<TFindTextDlg>([](TFindTextDlg& w) {
        SetSearchBoxText(w.ComboBox1, QStringLiteral("d(o"));
        w.CheckBox3->setChecked(true);
        w.Button1->click();
    });
    rig.dialog.Execute();
    EXPECT_EQ(rig.Messages(QStringLiteral("error")).size(), 1);
    EXPECT_TRUE(rig.Messages(QStringLiteral("box")).isEmpty());
}

}  // namespace
