#pragma once
// What kind of program a file holds, from its first bytes. The Windows formats are still
// told apart so the runner can refuse them by name; on this system only ELF programs and
// scripts with a "#!" line run, and any other file is a document for the desktop to open.

#include <QString>

enum ExecutableKind {
    ekWindowsProgram = 0,     // PE, with its subsystem
    ekDosProgram = 1,         // "MZ" without a known new header
    ekWindows16 = 2,          // "NE", target system 2
    ekOtherNewExecutable = 5, // "NE", any other target system
    ekLinearExecutable = 6,   // "LE"
    ekWindowsLibrary = 7,     // PE with the library bit
    ekOs2Program = 8,         // "NE", target system 1
    ekElf = 9,
    ekScript = 10,            // begins with "#!"
    ekOther = 11,             // none of these: a document
};

struct ExecutableType {
    int kind = ekWindowsProgram;
    int subsystem = 0;  // the PE subsystem (2 window, 3 console) for ekWindowsProgram
    bool operator==(const ExecutableType&) const = default;
};

// Never fails. A damaged Windows header (too short, no executable bit) reads as a console
// Windows program; a file that cannot be opened as kind 0 with subsystem 0.
ExecutableType ProbeExecutableType(const QString& FileName);
