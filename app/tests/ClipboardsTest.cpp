/*
 * Checks the numbered clipboard slots and their files: the file name, the coding kept or changed
 * by a load and save, files that cannot be read or written, and the hint and blank test of a
 * slot's text. The file tests compare raw bytes in a temporary folder, since marks, coding and
 * line ends are what they are about.
 */
#include "app/ClipboardSlots.h"
#include "platform/Exception.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Clipboards, FileNamesFollowTheSlotNumber)
{
    EXPECT_EQ(ClipboardSlots::FileName(QStringLiteral("/u/"), 3), QStringLiteral("/u/data/clipboard3.txt"));
}

TEST(Clipboards, SlotsKeepTheirMarkAndTurnAnsiIntoUtf8WithMark)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("slot.txt"));
    // A save ends the last line with CR LF if it had no end: the 4 bytes of the utf16be case grow
    // to 8. The UTF-16 arrays state their length because a zero byte would end a C string.
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray written;  // after load and save
    } cases[] = {
        // "Zażółć" in code page 1250, no mark: read as ANSI, written as UTF-8 with a mark.
        {"ansi", QByteArray("Za\xBF\xF3\xB3\xE6\r\nb"), kUtf8Mark + QByteArray("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\nb\r\n")},
        {"utf8", kUtf8Mark + "a\nb\n", kUtf8Mark + "a\r\nb\r\n"},
        {"utf16le", QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8), QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8)},
        {"utf16be", QByteArray("\xFE\xFF\x01\x05", 4), QByteArray("\xFE\xFF\x01\x05\0\r\0\n", 8)},
    };
    for (const Case& c : cases) {
        writeBytes(name, c.file);
        ClipboardSlots slots;
        slots.Load(2, name);
        // After a full read the slot does not hold its file back, so the save below may write.
        EXPECT_FALSE(slots.KeepsFile(2)) << c.what;
        slots.Save(2, name);
        EXPECT_EQ(bytesOf(name), c.written) << c.what;
    }
}

TEST(Clipboards, UnreadableBytesKeepTheFileUntilTheSlotIsRefilled)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("slot.txt"));
    // C3 opens a two-byte UTF-8 sequence, but 28 is "(" and cannot continue it.
    const QByteArray broken = kUtf8Mark + "ok \xC3\x28 end";
    writeBytes(name, broken);

    ClipboardSlots slots;
    // Load raises and still leaves the slot filled with what it could read. KeepsFile then makes
    // the next Save do nothing, without raising, so the partial text never replaces the file.
    EXPECT_THROW(slots.Load(0, name), Exception);
    EXPECT_TRUE(slots.KeepsFile(0));
    EXPECT_TRUE(slots.Text(0).startsWith(QStringLiteral("ok "))) << "what could be read is shown";
    slots.Save(0, name);
    EXPECT_EQ(bytesOf(name), broken) << "the user's bytes stay";

    // New text from the user ends the hold: the next save replaces the broken file.
    slots.SetText(0, QStringLiteral("nowy ą"));
    slots.Save(0, name);
    EXPECT_EQ(bytesOf(name), kUtf8Mark + "nowy \xC4\x85\r\n");

    ClipboardSlots missing;
    EXPECT_THROW(missing.Load(1, dir.filePath(QStringLiteral("none.txt"))), Exception);
    EXPECT_TRUE(missing.KeepsFile(1));
}

TEST(Clipboards, FailedSaveRaisesAndLeavesTheFile)
{
    QTemporaryDir dir;
    ClipboardSlots slots;
    slots.SetText(5, QStringLiteral("new"));

    // A folder that is a file cannot take the slot at all.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // The parent "folder" in the path below is an ordinary file, so nothing can be created under
    // it, whatever the user's rights.
    writeBytes(blocker, "old");
    EXPECT_THROW(slots.Save(5, blocker + QStringLiteral("/slot.txt")), Exception);
    EXPECT_EQ(bytesOf(blocker), "old");
}

TEST(Clipboards, FailedSaveIntoAReadOnlyFolderRaisesAndLeavesTheFile)
{
    // Permission bits do not stop root, for whom the save below would succeed.
    TALDRIX_UNPRIVILEGED_ONLY();
    QTemporaryDir dir;
    ClipboardSlots slots;
    slots.SetText(5, QStringLiteral("new"));
    const QString sub = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString name = sub + QStringLiteral("/slot.txt");
    writeBytes(name, "old");
    // Only the folder loses its write permission; slot.txt keeps its own, so it is the folder that
    // makes the save fail.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(slots.Save(5, name), Exception);
    EXPECT_EQ(bytesOf(name), "old");
    // Without write permission restored, the temporary folder could not be removed with its
    // contents.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Clipboards, HintsCutFrom200CharactersAndBlankSlotsHaveNoContent)
{
    // The dots come from 200 characters on, even at exactly 200, where no character is dropped.
    // Length is counted with CR LF breaks: the two-line text has 199 characters as set and 200 in
    // the hint.
    struct Case {
        QString text;
        QString hint;
    } cases[] = {
        {QString(199, u'x'), QString(199, u'x')},
        {QString(200, u'x'), QString(200, u'x') + QStringLiteral("...")},
        {QString(201, u'x'), QString(200, u'x') + QStringLiteral("...")},
        // The line break counts: 99 + CR LF + 99 = 200.
        {QString(99, u'a') + QStringLiteral("\n") + QString(99, u'b'),
         QString(99, u'a') + QStringLiteral("\r\n") + QString(99, u'b') + QStringLiteral("...")},
        {QString(), QString()},
    };
    ClipboardSlots slots;
    for (const Case& c : cases) {
        slots.SetText(4, c.text);
        EXPECT_EQ(slots.Hint(4), c.hint) << c.text.size();
    }

    // Blanks, line breaks and control characters such as \x01 do not count as content; one visible
    // character on any line does.
    const std::pair<QString, bool> contents[] = {
        {QString(), false},
        {QStringLiteral(" \t\r\n \x01\n"), false},
        {QStringLiteral("  x  "), true},
        {QStringLiteral("\nż"), true},
    };
    for (const auto& [text, has] : contents) {
        slots.SetText(7, text);
        EXPECT_EQ(slots.HasContent(7), has) << qPrintable(text);
    }
}
