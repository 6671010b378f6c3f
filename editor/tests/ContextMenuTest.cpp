// The editor control's default context menu: its entries and captions from the key map in
// use (the built-in ones in Polish), their state when the menu opened, what a click runs, and when the control shows
// none (offscreen).
#include "editing/commands/KeyMapping.h"
#include "editor/ecSyntMemo.h"
#include "editing/commands/CommandItems.h"
#include "platform/MenuItem.h"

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
              (QStringList{QStringLiteral("&Cofnij:304:0"), QStringLiteral("&Ponów:305:0"), QStringLiteral("-"),
                           QStringLiteral("Wy&tnij:302:0"), QStringLiteral("&Kopiuj:301:0"),
                           QStringLiteral("Wk&lej:303:0"), QStringLiteral("&Usuń:307:0"), QStringLiteral("-"),
                           QStringLiteral("Zaznacz &wszystko:306:1")}));
    // The shown menu greys the same entries.
    QMenu* menu = memo.DefaultPopupMenu();
    ASSERT_TRUE(menu);
    QStringList enabled;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    EXPECT_EQ(enabled, QStringList{QStringLiteral("Zaznacz &wszystko")});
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
    keys.Add(304, QStringLiteral("Edycja"), QStringLiteral("Wstecz"), QString(), -1);
    keys.Add(306, QStringLiteral("Edycja"), QStringLiteral("Całość"), QString(), -1);
    // A built-in caption on another command is that command's own text.
    keys.Add(307, QStringLiteral("Edycja"), QStringLiteral("&Copy"), QString(), -1);
    memo.SetKeyMapping(&keys);
    memo.SetText(QStringLiteral("ąę"));
    EXPECT_EQ(Entries(memo.BuildDefaultPopup()),
              (QStringList{QStringLiteral("Wstecz:304:0"), QStringLiteral("-"), QStringLiteral("&Copy:307:0"),
                           QStringLiteral("-"), QStringLiteral("Całość:306:1")}));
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
