// The command search of the key-map editor: its scopes over the default table, the checks
// of its options window, and searching again.

#include "SearchWindowFixture.h"

#include "editing/commands/KeyMapping.h"
#include "editing/actions/ecFindInCmdTreeDlg.h"
#include "editing/actions/ecKeyMappingEditor.h"
#include "platform/ExceptionReport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

struct CommandTreeRig {
    FakeAppServices app;
    QStringList reported;
    ExceptionReportHandler previous;
    TSyntKeyMapping mapping;
    TecKeyMappingEditor editor;

    CommandTreeRig()
    {
        previous = SetExceptionReportHandler([this](const QString& message) { reported << message; });
        mapping.AddDefaultCommands();
        editor.SetKeyMapping(&mapping);
    }
    ~CommandTreeRig() { SetExceptionReportHandler(previous); }

    // "Search ..." with `text` in scope `scope`; `stillOpen` tells whether OK left the
    // window up.
    void Search(int scope, const QString& text, bool* stillOpen = nullptr)
    {
        WhenShown<TFindTextInCmdTreeDlg>([=](TFindTextInCmdTreeDlg& w) {
            EXPECT_EQ(w.windowTitle(), "Find Command");
            EXPECT_FALSE(w.Button3->isVisibleTo(&w));
            SetSearchBoxText(w.ComboBox1, text);
            w.RadioGroup4->SetItemIndex(scope);
            // From the top: a fresh tree has no node selected to start after.
            w.RadioGroup3->SetItemIndex(1);
            w.Button1->click();
            if (stillOpen)
                *stillOpen = w.isVisible();
        });
        editor.Search1->trigger();
    }

    QString Current() const { return editor.TV->currentItem() ? editor.TV->currentItem()->text(0) : QString(); }
};

}  // namespace

TEST(CommandTreeFind, ScopesFindTheirCommandOrKeepTheWindowOpen)
{
    struct Case {
        const char* name;
        int scope;
        QString text;
        int command;     // the command selected; 0: refused
        QString report;  // the message of a refused text
    };
    const Case cases[] = {
        {"a key of a stroke", 1, "Ctrl+C", 301, {}},
        {"the second key of a sequence", 1, "K", 374, {}},
        {"a command number", 2, "374", 374, {}},
        {"a caption", 0, "absolute end", 16, {}},
        {"a modifier without a key", 1, "Ctrl+", 0, "Invalid shortcut."},
        {"letters for a number", 2, "abc", 0, "'abc' is not a valid integer value"},
        {"a number beyond 32 bits", 2, "99999999999", 0, "'99999999999' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandTreeRig rig;
        bool stillOpen = false;
        rig.Search(c.scope, c.text, &stillOpen);
        EXPECT_EQ(stillOpen, c.command == 0);
        if (c.command) {
            EXPECT_EQ(rig.editor.CurCommand(), rig.mapping.CommandByID(c.command));
            EXPECT_TRUE(rig.reported.isEmpty());
        } else {
            EXPECT_EQ(rig.editor.TV->currentItem(), nullptr);  // no search ran
            EXPECT_EQ(rig.reported, QStringList{c.report});
        }
    }
}

TEST(CommandTreeFind, SearchAgainGoesOnFromTheFoundCommand)
{
    CommandTreeRig rig;
    // Nothing searched yet: the window comes up.
    rig.Search(0, QStringLiteral("clipboard"));
    const QString first = rig.Current();
    EXPECT_TRUE(first.contains(QStringLiteral("clipboard"))) << first.toStdString();
    rig.editor.SearchAgain1->trigger();
    EXPECT_TRUE(rig.Current().contains(QStringLiteral("clipboard")));
    EXPECT_NE(rig.Current(), first);

    // A found command shows its strokes like a clicked one.
    rig.Search(1, QStringLiteral("Ctrl+Left"));
    EXPECT_EQ(rig.editor.CurCommand(), rig.mapping.CommandByID(5));
    ASSERT_EQ(rig.editor.LB->count(), 1);
    EXPECT_EQ(rig.editor.LB->item(0)->text(), "Ctrl+Left");
}
