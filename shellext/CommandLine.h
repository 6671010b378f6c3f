// The command line that starts the editor with the chosen file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shellext {

// CreateProcess takes at most this many characters, the terminator included.
inline constexpr std::size_t kMaxCommandLine = 32767;

// One argument as the Windows C runtime (and CommandLineToArgvW) splits it back: always in
// double quotes, with quotes and the backslashes before them escaped, so blanks or quotes in a
// file name can never turn into further arguments.
std::u16string QuoteArgument(std::u16string_view argument);

// The quoted program, `"<installFolder>\Taldrix.exe"`. No value, an empty one, or one the
// program token cannot hold (a quote ends it early, NUL ends the string) gives nothing: a
// command line naming `\Taldrix.exe` in whatever folder Explorer stands in must never run.
std::optional<std::u16string> PathToTaldrix(const std::optional<std::u16string>& installFolder);

// The quoted program, one blank, the quoted file. Nothing when the program is unusable, the
// file is empty or holds NUL, or the whole would not fit CreateProcess's limit.
std::optional<std::u16string> EditorCommandLine(const std::optional<std::u16string>& installFolder,
                                                std::u16string_view file);

}  // namespace shellext
