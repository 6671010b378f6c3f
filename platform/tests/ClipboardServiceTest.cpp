// The clipboard service: brackets, registration, and the desktop clipboard behind it.

#include "platform/SystemClipboard.h"
#include "platform/testing/FakeClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

// Drives a fake clipboard, then the real desktop one, through the same Open, Write and Close
// calls. Writes made between the outermost Open and its Close gather in one set of formats, which
// Data shows at once and which goes out whole at that Close; HeldData shows what went out last. A
// fake is also what Clipboard() returns while it lives, so nested scopes decide which one answers.
TEST(ClipboardService, NestedBracketsGoOutOnceAndReplaceWhatWasHeld)
{
    FakeClipboard clipboard;
    clipboard.Put({{QStringLiteral("text/rtf"), "{\\rtf1}"}});
    clipboard.Close();  // no bracket open: nothing happens
    EXPECT_EQ(clipboard.publishCount, 0);

    clipboard.Open();
    clipboard.WriteText(QStringLiteral("ab"));
    clipboard.Open();
    clipboard.Write(QStringLiteral("x-kind"), "\x02");
    clipboard.Close();
    EXPECT_EQ(clipboard.publishCount, 0);
    EXPECT_EQ(clipboard.Data()->text(), QStringLiteral("ab"));  // reads see the open bracket
    EXPECT_TRUE(clipboard.HeldData()->hasFormat(QStringLiteral("text/rtf")));
    clipboard.Close();
    EXPECT_EQ(clipboard.publishCount, 1);
    EXPECT_FALSE(clipboard.IsOpen());
    const QMimeData* held = clipboard.HeldData();
    EXPECT_EQ(held->text(), QStringLiteral("ab"));
    EXPECT_EQ(held->data(QStringLiteral("x-kind")), QByteArray("\x02"));
    EXPECT_FALSE(held->hasFormat(QStringLiteral("text/rtf")));

    // With no bracket open, this write goes out at once and replaces the whole set, so the text
    // "ab" is gone too.
    clipboard.Write(QStringLiteral("x-kind"), "\x03");  // a bracket of its own
    EXPECT_EQ(clipboard.publishCount, 2);
    EXPECT_FALSE(clipboard.HeldData()->hasText());
}

TEST(ClipboardService, ARegisteredServiceGivesBackTheOneBefore)
{
    ClipboardService* const before = &Clipboard();
    {
        FakeClipboard outer;
        EXPECT_EQ(&Clipboard(), &outer);
        {
            FakeClipboard inner;
            EXPECT_EQ(&Clipboard(), &inner);
        }
        EXPECT_EQ(&Clipboard(), &outer);
    }
    EXPECT_EQ(&Clipboard(), before);
}

TEST(SystemClipboard, WritesReachTheDesktopClipboard)
{
    SystemClipboard system;
    system.Open();
    system.WriteText(QStringLiteral("Zażółć"));
    system.Write(QStringLiteral("application/x-taldrix-blocktype"), "\x01");
    system.Close();
    // Reads Qt's clipboard directly, so that the writes are seen to have left the service.
    const QMimeData* desktop = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->text(), QStringLiteral("Zażółć"));
    EXPECT_EQ(desktop->data(QStringLiteral("application/x-taldrix-blocktype")), QByteArray("\x01"));
    EXPECT_EQ(system.Data()->text(), QStringLiteral("Zażółć"));
    // The desktop clipboard outlives the test, so its content is removed.
    QGuiApplication::clipboard()->clear();
}
