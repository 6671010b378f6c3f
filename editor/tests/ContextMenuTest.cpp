// The editor control's default context menu: its entries and captions from the key map in
// use, their state when the menu opened, what a click runs, and when the control shows
// none (offscreen).
#include "editor/ecSyntMemo.h"
#include "editing/commands/CommandItems.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <gtest/gtest.h>

namespace {

// "Caption:tag:enabled" per entry, "-" for a separator.
QStringList Entries(const TMenuItem* model)
{
    QStringList out;
    for (int i = 0; i < model->Count(); ++i) {
        const TMenuItem* entry = model->Items(i);
        out << (entry->IsLine() ? QStringLiteral("-")
                                : QStringLiteral("%1:%2:%3").arg(entry->Caption()).arg(entry->Tag()).arg(entry->Enabled()));
    }
    return out;
}

void OpenMenu(TCustomSyntaxMemo& memo)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), memo.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(memo.viewport(), &event);
}

}  // namespace

TEST(ContextMenu, EntriesFollowTheDefaultMapAndTheStateWhenOpened)
{
    TSyntaxMemo memo;
    memo.SetText(QStringLiteral("abc"));
    OpenMenu(memo);
    ASSERT_TRUE(memo.DefaultPopupModel());
    EXPECT_EQ(Entries(memo.DefaultPopupModel()),
              (QStringList{QStringLiteral("&Undo:304:0"), QStringLiteral("&Redo:305:0"), QStringLiteral("-"),
                           QStringLiteral("Cu&t:302:0"), QStringLiteral("&Copy:301:0"),
                           QStringLiteral("&Paste:303:0"), QStringLiteral("&Delete:307:0"), QStringLiteral("-"),
                           QStringLiteral("Select &All:306:1")}));
    // The shown menu greys the same entries.
    QMenu* menu = memo.DefaultPopupMenu();
    ASSERT_TRUE(menu);
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    EXPECT_EQ(enabled, QStringList{QStringLiteral("Select &All")});
    menu->close();

    // Opened again after a change, it is built anew.
    memo.Core()->SelectAll();
    OpenMenu(memo);
    EXPECT_TRUE(memo.DefaultPopupModel()->Items(4)->Enabled());  // copy
    memo.DefaultPopupMenu()->close();
}

TEST(ContextMenu, ClickRunsTheEntrysCommand)
{
    TSyntaxMemo memo;
    memo.SetText(QStringLiteral("abc"));
    OpenMenu(memo);
    QMenu* menu = memo.DefaultPopupMenu();
    const QList<QAction*> actions = menu->actions();
    actions.last()->trigger();  // select all
    EXPECT_EQ(memo.Core()->SelLength(), 3);
    menu->close();
}

TEST(ContextMenu, OwnKeyMapCaptionsAndLeavesOutWhatItLacks)
{
    TSyntaxMemo memo;
    TSyntKeyMapping keys;
    keys.Add(304, QStringLiteral("Edycja"), QStringLiteral("&Cofnij"), QString(), -1);
    keys.Add(306, QStringLiteral("Edycja"), QStringLiteral("Zaznacz &wszystko"), QString(), -1);
    memo.SetKeyMapping(&keys);
    memo.SetText(QStringLiteral("ąę"));
    EXPECT_EQ(Entries(memo.BuildDefaultPopup()),
              (QStringList{QStringLiteral("&Cofnij:304:0"), QStringLiteral("-"), QStringLiteral("-"),
                           QStringLiteral("Zaznacz &wszystko:306:1")}));
    memo.SetKeyMapping(nullptr);
}

TEST(ContextMenu, NoneWithoutDefaultPopup)
{
    TSyntaxMemo memo;
    memo.SetDefaultPopup(false);
    OpenMenu(memo);
    EXPECT_EQ(memo.DefaultPopupModel(), nullptr);
    EXPECT_EQ(memo.DefaultPopupMenu(), nullptr);
}
