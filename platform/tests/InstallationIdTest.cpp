/*
 * Checks that an installation id is taken from the first line of a file or, when that line is
 * unusable, made anew and written back. The shape test draws ids straight from the generator; the
 * table test prepares a temporary folder per case and compares both the returned id and the bytes
 * left on disk. Each generator has a fixed seed, so a failing run can be repeated.
 */
#include "platform/InstallationId.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QRegularExpression kIdShape(QStringLiteral("^[a-o](\\d{3})[A-Q](\\d{3})$"));

// ASSERT leaves this helper, not the calling test, so a caller's loop goes on after a mismatch.
void expectNewId(const QString& id)
{
    const auto m = kIdShape.match(id);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(id);
    for (int g : {1, 2}) {
        const int n = m.captured(g).toInt();
        EXPECT_GE(n, 100);
        EXPECT_LE(n, 998);
    }
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, which matches no expected content in the table,
    // so the comparison fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(InstallationId, NewIdsHaveTheirFixedShape)
{
    QRandomGenerator rng(7);
    for (int i = 0; i < 2000; ++i)
        expectNewId(NewInstallationId(rng));
}

TEST(InstallationId, KeepsUsableFirstLineAndReplacesOthers)
{
    // The rows sit on both sides of the length limits: 4 and 15 characters are refused, 5 and 14
    // are kept.
    struct Case {
        const char* name;
        QByteArray content;  // empty name of file = missing
        bool missing;
        const char* kept;    // null: a new id must replace it
    } cases[] = {
        {"four characters", "abcd\r\n", false, nullptr},
        {"five characters", "abcde\r\nignored", false, "abcde"},
        {"fourteen characters", "abcdefghijklmn\n", false, "abcdefghijklmn"},
        {"fifteen characters", "abcdefghijklmno\r\n", false, nullptr},
        {"empty file", "", false, nullptr},
        {"missing file", "", true, nullptr},
        {"binary garbage", QByteArray("\x01\xff\xfe\x00\x02\x03\x04\x05", 8), false, nullptr},
        {"invalid utf-8", "ab\xc3\x28xyz\r\n", false, nullptr},
        {"polish letters", "zażółć\r\n", false, "zażółć"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        const QString path = folder + QStringLiteral("tx3uniq.id");
        if (!c.missing) {
            // The end of this block closes the file, so its bytes are on disk before the id is
            // read.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        QRandomGenerator rng(1);
        const QString id = ReadOrCreateInstallationId(folder, rng);
        if (c.kept) {
            EXPECT_EQ(id, QString::fromUtf8(c.kept)) << c.name;
            EXPECT_EQ(readAll(path), c.content) << c.name << ": a good file is not rewritten";
        } else {
            expectNewId(id);
            EXPECT_EQ(readAll(path), id.toUtf8() + "\r\n") << c.name;
        }
    }
}

TEST(InstallationId, UnwritableFolderStillGivesAnId)
{
    QRandomGenerator rng(3);
    const QString id = ReadOrCreateInstallationId(QStringLiteral("/nonexistent-folder/x/"), rng);
    expectNewId(id);
}
