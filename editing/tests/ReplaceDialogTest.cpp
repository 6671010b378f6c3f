// The replace window over the replace component, and the question window asked before
// each replacement: where it stands, what its buttons answer, and a run cancelled in it.

#include "SearchWindowFixture.h"

#include "editor/ecEditsRes.h"
#include "editing/search/ecReplacePromptWindow.h"
#include "editing/search/ecReplaceTextDlg.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

using F = TTextFinder;

// Makes the two copying steps between the component and its window callable, so they can be tested
// without running the window modally.
class ReplaceProbe : public TSyntReplaceDialog {
public:
    using TSyntReplaceDialog::FormToOptions;
    using TSyntReplaceDialog::OptionsToForm;
};

TEST(ReplaceDialog, WindowShowsTheReplacementAndItsOptionsAndGivesThemBack)
{
    FakeAppServices app;
    GuardedEditor editor;
    editor.SetText(QStringLiteral("a-b"));
    // The third set has the template flag without the expression flag: its box must be checked but
    // disabled, and the flag must survive the round trip.
    for (F::TSearchOptions flags : {F::TSearchOptions{}, F::ftPromtOnReplace | F::ftRegularExpr | F::ftReplaceTemplate,
                                    F::TSearchOptions(F::ftReplaceTemplate)}) {
        // A new component for each set of flags, so the history always starts with just "x".
        ReplaceProbe dialog;
        dialog.SetControl(&editor);
        dialog.SetFindText(QStringLiteral("(a)"));
        dialog.SetReplaceText(QStringLiteral("\\1\\1"));
        dialog.SetReplaceHistory({QStringLiteral("x")});
        dialog.SetFlags(flags);
        TReplaceTextDlg form;
        dialog.OptionsToForm(&form);
        EXPECT_EQ(SearchBoxText(form.ComboBox2), QStringLiteral("\\1\\1"));
        EXPECT_EQ(SearchBoxItems(form.ComboBox2), QStringList{QStringLiteral("x")});
        EXPECT_EQ(form.CheckBox4->isChecked(), flags.testFlag(F::ftPromtOnReplace));
        EXPECT_EQ(form.CheckBox5->isChecked(), flags.testFlag(F::ftReplaceTemplate));
        // The template option and its colouring only go with an expression search.
        EXPECT_EQ(form.CheckBox5->isEnabled(), flags.testFlag(F::ftRegularExpr));
        const bool templ = flags.testFlag(F::ftRegularExpr) && flags.testFlag(F::ftReplaceTemplate);
        EXPECT_EQ(SearchBoxLexer(form.ComboBox2), templ ? GetSyntaxEditsRes()->Lex_SubstituteTempl() : nullptr);

        SetSearchBoxText(form.ComboBox2, QStringLiteral("y"));
        dialog.FormToOptions(&form);
        EXPECT_EQ(dialog.ReplaceText(), QStringLiteral("y"));
        // The accepted text goes to the front. The replacement set earlier, "\1\1", is absent
        // because only the text standing in the box at the end is recorded.
        EXPECT_EQ(dialog.ReplaceHistory(), (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
        EXPECT_EQ(dialog.Flags(), flags);
    }

    // Clearing the expression option drops the template's colouring at once.
    TReplaceTextDlg form;
    form.CheckBox3->setChecked(true);
    form.CheckBox5->setChecked(true);
    EXPECT_EQ(SearchBoxLexer(form.ComboBox2), GetSyntaxEditsRes()->Lex_SubstituteTempl());
    form.CheckBox3->setChecked(false);
    EXPECT_FALSE(form.CheckBox5->isEnabled());
    EXPECT_EQ(SearchBoxLexer(form.ComboBox2), nullptr);
}

TEST(ReplaceDialog, ReplaceAllFromTheWindowIsOneUndoStep)
{
    ReplaceRig rig(QStringLiteral("k1=v1; k2=v2"), QString(), QString());
    rig.dialog.SetAutoFill(false);
    // Has to be registered before Execute, which doesn't return until the window closes; the
    // callback fills the window in and presses the button that ends it.
    WhenShown<TReplaceTextDlg>([](TReplaceTextDlg& w) {
        SetSearchBoxText(w.ComboBox1, QStringLiteral("(\\w+)=(\\w+)"));
        w.CheckBox3->setChecked(true);
        // Swaps the two groups, so k1=v1 becomes v1=k1. This only works with both the expression
        // and the template box checked.
        SetSearchBoxText(w.ComboBox2, QStringLiteral("\\2=\\1"));
        w.CheckBox5->setChecked(true);
        w.RadioGroup3->SetItemIndex(1);
        w.Button3->click();
    });
    rig.dialog.Execute();
    EXPECT_EQ(rig.Text(), QStringLiteral("v1=k1; v2=k2"));
    EXPECT_EQ(rig.dialog.ReplacedCount(), 2);
    // A single Undo must bring back both pairs, so the whole run has to be one group in the undo
    // list.
    rig.editor.Undo();
    EXPECT_EQ(rig.Text(), QStringLiteral("k1=v1; k2=v2"));
}

// Answers the question window with one button and records where it stood.
struct PromptProbe {
    // Its Runner holds a pointer to this probe, so a probe must not be copied or moved.
    TReplacePromptWindow window;
    // Answers still to give, taken from the front, one per question.
    std::vector<QMessageBox::StandardButton> presses;
    std::vector<QRect> places;
    QStringList texts;

    PromptProbe()
    {
        // Stands in for running the message box: it notes position, size and text, then returns a
        // button at once, so no test waits for a user.
        window.Runner = [this](QMessageBox& box) {
            places.push_back(QRect(box.pos(), box.size()));
            texts << box.text();
            // When the answers run out the question is cancelled, so an unexpected extra question
            // ends the run and never reads the front of an empty list. The cast keeps both returns
            // of the lambda at type int.
            if (presses.empty())
                return int(QMessageBox::Cancel);
            const int pressed = presses.front();
            presses.erase(presses.begin());
            return pressed;
        };
    }
};

TEST(ReplaceDialog, QuestionWindowAnswersAndCancelStopsTheRun)
{
    // Each button of the window gives its answer to the run.
    struct Case {
        std::vector<QMessageBox::StandardButton> presses;
        QString text;
    };
    // With "a a a", Yes, No, Yes changes the first and third match. No followed by YesToAll keeps
    // the first and changes the other two, the last without a question.
    const Case cases[] = {
        {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes}, QStringLiteral("b a b")},
        {{QMessageBox::No, QMessageBox::YesToAll}, QStringLiteral("a b b")},
        // Cancel on the second question: the first replacement stays, nothing else runs.
        {{QMessageBox::Yes, QMessageBox::Cancel}, QStringLiteral("b a a")},
    };
    for (const Case& c : cases) {
        ReplaceRig rig(QStringLiteral("a a a"), QStringLiteral("a"), QStringLiteral("b"),
                       F::ftPromtOnReplace | F::ftEntireScope);
        PromptProbe probe;
        probe.presses = c.presses;
        rig.dialog.SetPrompt(&probe.window);
        rig.dialog.SetReplacePrompt(QStringLiteral("Zastąpić '%s'?"));
        rig.dialog.Execute(true);
        EXPECT_EQ(rig.Text(), c.text);
        // The %s in the question is filled with the matched text. value(0) gives an empty string
        // if nothing was asked, so the check fails without reading outside the list.
        EXPECT_EQ(probe.texts.value(0), QStringLiteral("Zastąpić 'a'?"));
        // Even a cancelled run is one undo step: the single Undo takes back the replacement made
        // before Cancel.
        rig.editor.Undo();
        EXPECT_EQ(rig.Text(), QStringLiteral("a a a"));
    }
}

TEST(ReplaceDialog, QuestionWindowStandsNextToTheMatchOnTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    PromptProbe probe;
    // Three answers for four questions: the last one falls back to Cancel, which doesn't matter
    // because only the window's place is examined.
    probe.presses = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
    // Low on the screen: above the match. At the top: below its line. At the right edge:
    // pulled in to end at the edge. Without placing: centred.
    const QPoint low(area.left() + 100, area.bottom() - 50);
    // Only 2 pixels of screen are left above this point, so the window can't go there and has to
    // stand under the 16-pixel line.
    const QPoint top(area.left() + 100, area.top() + 2);
    const QPoint right(area.right() - 5, area.center().y());
    probe.window.AskReplace(QStringLiteral("?"), low, 16, true);
    probe.window.AskReplace(QStringLiteral("?"), top, 16, true);
    probe.window.AskReplace(QStringLiteral("?"), right, 16, true);
    probe.window.AskReplace(QStringLiteral("?"), top, 16, false);
    ASSERT_EQ(probe.places.size(), 4u);
    // QRect::bottom is the last row inside the rectangle, hence the + 1: the window ends right
    // above the match without covering it.
    EXPECT_EQ(probe.places[0].bottom() + 1, low.y());
    EXPECT_EQ(probe.places[0].left(), low.x());
    EXPECT_EQ(probe.places[1].top(), top.y() + 16);
    EXPECT_EQ(probe.places[2].right(), area.right());
    // Centres of odd and even sizes round differently, by up to a pixel in each direction, so a
    // distance of 2 is accepted.
    EXPECT_LE((probe.places[3].center() - area.center()).manhattanLength(), 2);
    for (const QRect& r : probe.places)
        EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y();
}

}  // namespace
