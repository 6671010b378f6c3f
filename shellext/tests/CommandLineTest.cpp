/*
 * Checks the command line by reading it back. The tests build lines with EditorCommandLine and
 * compare them either with literal text or, through splitLikeTheCRuntime, with the program and
 * file that went in. Other cases expect no value: unusable folders, unusable files and a line one
 * character too long.
 */
#include "shellext/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace shellext;

namespace {

const std::optional<std::u16string> kFolder = u"C:\\Program Files\\Taldrix";
const std::u16string kProgram = u"C:\\Program Files\\Taldrix\\Taldrix.exe";

// Splits a command line back the way the started program's C runtime does: the program
// token runs from quote to quote; in the arguments 2n backslashes before a quote give n and
// toggle quoting, 2n+1 give n and a literal quote, other backslashes stand as they are.
std::vector<std::u16string> splitLikeTheCRuntime(const std::u16string& line)
{
    std::vector<std::u16string> argv;
    std::size_t i = 0;
    const std::size_t n = line.size();
    std::u16string program;
    if (i < n && line[i] == u'"') {
        // Backslashes have no special meaning in the program token, so the next quote ends it.
        // Without a closing quote the rest of the line is the program.
        const std::size_t end = line.find(u'"', 1);
        program = line.substr(1, end == std::u16string::npos ? std::u16string::npos : end - 1);
        i = end == std::u16string::npos ? n : end + 1;
    } else {
        while (i < n && line[i] != u' ' && line[i] != u'\t')
            program += line[i++];
    }
    argv.push_back(program);
    for (;;) {
        while (i < n && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        // Blanks at the end of the line do not make an empty argument.
        if (i >= n)
            break;
        std::u16string arg;
        bool quoted = false;
        while (i < n) {
            std::size_t b = 0;
            while (i < n && line[i] == u'\\') {
                ++b;
                ++i;
            }
            if (i < n && line[i] == u'"') {
                // Three backslashes and a quote give 3 / 2 = 1 backslash, and the odd one left
                // makes the quote literal. With two, one backslash stays and the quote switches
                // quoting instead.
                arg.append(b / 2, u'\\');
                if (b % 2)
                    arg += u'"';
                else
                    quoted = !quoted;
                ++i;
                continue;
            }
            // Added before the end check, so backslashes that finish the line are not lost.
            arg.append(b, u'\\');
            if (i >= n || (!quoted && (line[i] == u' ' || line[i] == u'\t')))
                break;
            arg += line[i++];
        }
        argv.push_back(arg);
    }
    return argv;
}

}  // namespace

TEST(EditorCommandLine, ProgramAndFileEachStandWholeInTheirOwnQuotes)
{
    EXPECT_EQ(EditorCommandLine(kFolder, u"C:\\Moje dokumenty\\plan lekcji.txt"),
              u"\"C:\\Program Files\\Taldrix\\Taldrix.exe\" \"C:\\Moje dokumenty\\plan lekcji.txt\"");
    EXPECT_EQ(EditorCommandLine(u"D:\\T", u"D:\\Użytkownicy\\Zażółć gęślą jaźń.txt"),
              u"\"D:\\T\\Taldrix.exe\" \"D:\\Użytkownicy\\Zażółć gęślą jaźń.txt\"");
}

TEST(EditorCommandLine, NoFileNameCanAddArguments)
{
    const std::u16string files[] = {
        u"C:\\a b\\c.txt",
        u"C:\\x\" --new-window \"y.txt",
        u"C:\\tail\\\"",
        u"C:\\dir\\",
        u"C:\\dir\\\\\\",
        u"\\\\serwer\\udział\\a\\\\\"b",
        u"C:\\tab\there.txt",
        u"\"",
        u"C:\\ąę\\日本語\\😀.txt",
    };
    for (const std::u16string& file : files) {
        const std::optional<std::u16string> line = EditorCommandLine(kFolder, file);
        ASSERT_TRUE(line.has_value());
        // Comparing the whole vector also proves that no third argument appeared.
        EXPECT_EQ(splitLikeTheCRuntime(*line), (std::vector<std::u16string>{kProgram, file})) << ::testing::PrintToString(*line);
    }
}

TEST(EditorCommandLine, NoUsableProgramFolderGivesNoCommand)
{
    // The explicit length 6 in the last entry keeps the NUL and the x after it; without it the
    // string would be the usable folder C:\T.
    const std::optional<std::u16string> folders[] = {
        std::nullopt,
        u"",
        u"C:\\Taldrix\" \"C:\\evil",
        std::u16string(u"C:\\T\0x", 6),
    };
    for (const auto& folder : folders)
        EXPECT_EQ(EditorCommandLine(folder, u"C:\\a.txt"), std::nullopt);
}

TEST(EditorCommandLine, RefusesAnEmptyFileOrOneHoldingNul)
{
    EXPECT_EQ(EditorCommandLine(kFolder, u""), std::nullopt);
    // Nine characters, counting the NUL in the middle.
    EXPECT_EQ(EditorCommandLine(kFolder, std::u16string(u"C:\\a\0.txt", 9)), std::nullopt);
}

TEST(EditorCommandLine, LongPathsStayWholeUpToTheCreateProcessLimit)
{
    // `"<folder>\Taldrix.exe" "<file>"` plus the terminator.
    const std::size_t overhead = 1 + kFolder->size() + 12 + 1 + 1 + 1 + 1 + 1;
    // The folder has 24 characters, so the overhead is 42 and the file gets 32767 - 42 = 32725:
    // the 3 of the drive prefix and 32722 of filler.
    const std::u16string fits = u"C:\\" + std::u16string(kMaxCommandLine - overhead - 3, u'ż');
    const std::optional<std::u16string> line = EditorCommandLine(kFolder, fits);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->size() + 1, kMaxCommandLine);
    EXPECT_EQ(splitLikeTheCRuntime(*line).back(), fits);

    // One character more makes 32768 with the terminator, just over the limit.
    EXPECT_EQ(EditorCommandLine(kFolder, fits + u"x"), std::nullopt);
}
