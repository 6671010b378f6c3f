#pragma once
// Opening or starting what a script names, the way the desktop can do it safely: web and
// mail addresses and existing documents go to their program; an existing native program
// (an ELF file, or a "#!" script with its execute bit) starts with the parameters split into
// an argument list; Windows programs, desktop launchers and other schemes are refused.
// The result follows the shell's numbers: above 32 done, 32 or less the reason.

#include <QString>

class ShellLauncher;

namespace ShellResult {
constexpr int Done = 42;
constexpr int NoSuchFile = 2;
constexpr int NoSuchFolder = 3;
constexpr int WindowsProgram = 11;
constexpr int Refused = 31;  // another verb or scheme, a launcher, a failed start
}  // namespace ShellResult

// `verb` "" or "open" opens or starts; "edit" opens documents only. A relative file is taken
// in `directory` (the current folder when empty); a bare program name is also looked for on
// the search path.
int ShellExecuteFile(ShellLauncher& launcher, const QString& verb, const QString& file, const QString& parameters,
                     const QString& directory);
