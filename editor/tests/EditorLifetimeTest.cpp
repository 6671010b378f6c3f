// The editor, the objects it refers to and the add-ons attached to it, destroyed in any
// order: no reference is left dangling and nothing calls into what is gone.

#include "EditorCoreTestSupport.h"
#include "editing/commands/KeyMapping.h"
#include "editor/ecSyntMemoPlugin.h"
#include "engine/ecSyntAnal_finish.h"
#include "engine/testing/BraceLexer.h"
#include "engine/testing/FixtureLexers.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

TEST(EditorLifetime, DestroyedLexerTakesTheOwnAnalysisAndRepaints)
{
    HostedCore e;
    auto* lexer = new TSyntAnalyzer();
    e->SetText(QStringLiteral("a b c"));
    e->SetSyntaxAnalyzer(lexer);
    ASSERT_NE(e->SyntObj(), nullptr);
    // Counted after the lexer is attached, so the increase checked below comes from its
    // destruction.
    const int invalidations = e.Invalidations();
    delete lexer;
    EXPECT_EQ(e->SyntObj(), nullptr);
    EXPECT_EQ(e->SyntaxAnalyzer(), nullptr);
    EXPECT_GT(e.Invalidations(), invalidations);
    // Setting a text now would reach a destroyed lexer or analysis if a pointer to either had been
    // kept.
    e->SetText(QStringLiteral("still editable"));
}

TEST(EditorLifetime, LexerGoingWithTheEditorDoesNotRepaint)
{
    HostedCore e;
    auto* lexer = new TSyntAnalyzer();
    lexer->setParent(e.core.get());  // destroyed after the editor's own destructor ran
    e->SetSyntaxAnalyzer(lexer);
    // QObject deletes its children in the base destructor, when the editor's own members are
    // already gone. A repaint asked for at that point would work on destroyed state, so the number
    // of host calls must not change.
    const int calls = int(e.host.calls.size());
    e.core.reset();
    EXPECT_EQ(int(e.host.calls.size()), calls);
}

TEST(EditorLifetime, DestroyedSourceBringsTheOwnTextBack)
{
    HostedCore e;
    // This text stays behind the shared one while the source is attached, and has to come back
    // unchanged when the source goes.
    e->SetText(QStringLiteral("own"));
    auto source = std::make_unique<TSyntTextSource>();
    source->Lines()->SetTextStr(QStringLiteral("shared\ntext"));
    e->SetTextSource(source.get());
    e->SetCaretPos(TCaretPos{2, 1});
    source.reset();
    EXPECT_EQ(e->TextSource(), nullptr);
    EXPECT_EQ(e->Lines(), e->OwnLines());
    EXPECT_EQ(e->Text(), QStringLiteral("own"));
    EXPECT_EQ(e->CaretPos(), (TCaretPos{0, 0}));
}

TEST(EditorLifetime, DestroyedKeyMapAndStylesAreForgotten)
{
    HostedCore e;
    auto keys = std::make_unique<TSyntKeyMapping>();
    auto styles = std::make_unique<TSyntStyles>();
    e->SetKeyMapping(keys.get());
    e->SetUserStyles(styles.get());
    EXPECT_EQ(e->KeyMapping(), keys.get());
    // The styles are referred to in two places, the editor and its owner object, and both have to
    // let go when they are destroyed.
    EXPECT_EQ(e->EditorOwner()->UserStyles(), styles->Styles());
    keys.reset();
    styles.reset();
    EXPECT_EQ(e->KeyMapping(), nullptr);
    EXPECT_EQ(e->UserStyles(), nullptr);
    EXPECT_EQ(e->EditorOwner()->UserStyles(), nullptr);
}

// Lexer, text source and editor (attached to the source, with an own analysis by the same
// lexer and the source analysed by it), destroyed in each of the six orders; after each
// step the survivors still work.
TEST(EditorLifetime, LexerSourceAndEditorGoInEveryOrder)
{
    // next_permutation reaches all six orders because it starts from the sorted one. 0 stands for
    // the lexer, 1 for the source and 2 for the editor.
    std::array<int, 3> order{0, 1, 2};
    do {
        SCOPED_TRACE(QStringLiteral("order %1 %2 %3").arg(order[0]).arg(order[1]).arg(order[2]).toStdString());
        FakeEditorHost host;
        auto lexer = std::make_unique<BraceLexer>();
        auto source = std::make_unique<TSyntTextSource>();
        auto editor = std::make_unique<TSyntMemoCore>();
        editor->SetHost(&host);
        source->Lines()->SetTextStr(QStringLiteral("{\na;\n}\n"));
        source->SetSyntaxAnalyzer(lexer->lexer);
        editor->SetSyntaxAnalyzer(lexer->lexer);
        editor->SetTextSource(source.get());
        source->SyntObj()->Analyze();
        for (int which : order) {
            if (which == 0)
                lexer.reset();
            else if (which == 1)
                source.reset();
            else
                editor.reset();
            // The inserts and the refresh make the survivors use whatever references they still
            // hold. Once the source is gone, Lines() is the editor's own text again.
            if (editor) {
                editor->Lines()->InsertTxt(QStringLiteral("x"), 0);
                editor->RefreshSyntax();
            }
            if (source)
                source->Lines()->InsertTxt(QStringLiteral("y"), 0);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(EditorLifetime, EditorDestroyedWhileAFinishingPassRuns)
{
    BraceLexer l;
    FakeEditorHost host;
    auto editor = std::make_unique<TSyntMemoCore>();
    editor->SetHost(&host);
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("{\na;\n}\n");
    editor->SetText(text);
    editor->SetSyntaxAnalyzer(l.lexer);
    // Both flags are written by the probe during the pass and read by the test thread, hence
    // atomic.
    std::atomic<bool> entered{false};
    std::atomic<bool> cancelled{false};
    editor->SyntObj()->SetFinishProbe([&](const TSyntFinishThread& pass, TFinishStage) {
        // exchange lets just the first call stay in the loop below; later calls return at once and
        // do not hold up the pass again.
        if (entered.exchange(true))
            return;
        // Held inside the pass until the editor's destruction cancels it.
        QDeadlineTimer deadline(60000);
        while (!pass.Terminated() && !deadline.hasExpired())
            std::this_thread::yield();
        cancelled = pass.Terminated();
    });
    editor->SyntObj()->Analyze();
    // Destroying the editor before the pass has reached the probe would not test a running pass,
    // so wait for it here. The limit of 60 seconds turns a hang into a failure.
    QDeadlineTimer deadline(60000);
    while (!entered.load() && !deadline.hasExpired())
        std::this_thread::yield();
    ASSERT_TRUE(entered.load());
    editor.reset();
    // The probe stores this after leaving its loop, so finding it true here needs the destructor
    // both to cancel the pass and to wait for it.
    EXPECT_TRUE(cancelled.load());
}

namespace {

class Plugin : public TSyntMemoPlugin {
public:
    using TSyntMemoPlugin::TSyntMemoPlugin;
};

}  // namespace

TEST(EditorLifetime, AddOnJoinsOnceAndLetsGoWhenEitherSideGoes)
{
    auto editor = std::make_unique<TSyntMemoCore>();
    Plugin plugin;
    plugin.SetSyntMemo(editor.get());
    // A repeated call with the same editor must not register the add-on twice.
    plugin.SetSyntMemo(editor.get());
    EXPECT_EQ(editor->ClientCount(), 1);
    editor.reset();
    EXPECT_EQ(plugin.SyntMemo(), nullptr);

    TSyntMemoCore a, b;
    auto moving = std::make_unique<Plugin>();
    moving->SetSyntMemo(&a);
    // Moving on to b has to sign off from a, or a would keep a reference to an add-on that is
    // destroyed before it.
    moving->SetSyntMemo(&b);
    EXPECT_EQ(a.ClientCount(), 0);
    EXPECT_EQ(b.ClientCount(), 1);
    moving.reset();
    EXPECT_EQ(b.ClientCount(), 0);
}
