/*
 * Builds the text that starts the editor, or nothing when a part of it is unusable.
 * EditorCommandLine checks the file, takes the quoted program from PathToTaldrix and appends the
 * file through QuoteArgument. The length is checked last, because escaping can make the file
 * longer.
 */
#include "shellext/CommandLine.h"

#include "shellext/ShellExtNames.h"

namespace shellext {

std::u16string QuoteArgument(std::u16string_view argument)
{
    std::u16string out;
    out.reserve(argument.size() + 2);
    out += u'"';
    // The current run of backslashes is held back until the next character shows whether it must
    // double.
    std::size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only in front of a quote: there each one needs a partner, and the
        // quote itself one more.
        const std::size_t n = c == u'"' ? backslashes * 2 + 1 : backslashes;
        // For \" the run is 1, so three backslashes go out before the quote.
        out.append(n, u'\\');
        out += c;
        backslashes = 0;
    }
    // Trailing backslashes stand before the closing quote, so they double too.
    out.append(backslashes * 2, u'\\');
    out += u'"';
    return out;
}

std::optional<std::u16string> PathToTaldrix(const std::optional<std::u16string>& installFolder)
{
    if (!installFolder || installFolder->empty())
        return std::nullopt;
    // The explicit length 2 keeps NUL in the search set; without it the set would end after the
    // quote.
    if (installFolder->find_first_of(std::u16string_view(u"\"\0", 2)) != std::u16string::npos)
        return std::nullopt;
    std::u16string program;
    // 14 is the 12 characters of kProgramFile plus two quotes.
    program.reserve(installFolder->size() + 14);
    program += u'"';
    program += *installFolder;
    program += kProgramFile;
    program += u'"';
    return program;
}

std::optional<std::u16string> EditorCommandLine(const std::optional<std::u16string>& installFolder,
                                                std::u16string_view file)
{
    if (file.empty() || file.find(u'\0') != std::u16string_view::npos)
        return std::nullopt;
    std::optional<std::u16string> line = PathToTaldrix(installFolder);
    if (!line)
        return std::nullopt;
    *line += u' ';
    *line += QuoteArgument(file);
    if (line->size() + 1 > kMaxCommandLine)
        return std::nullopt;
    return line;
}

}  // namespace shellext
