// What the Explorer context-menu handler decides, apart from the COM and Win32 calls that
// carry it out: which selection it takes, when it offers its item, what it answers for help
// text and which command line it starts. The COM class forwards each method here.
#pragma once

#include "shellext/HResults.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shellext {

// The two things the handler needs from the system.
class ContextMenuPorts {
public:
    virtual ~ContextMenuPorts() = default;
    // The value `Path` under HKEY_CURRENT_USER\Software\Orlumen\Taldrix3, none when the key
    // or the value is missing.
    virtual std::optional<std::u16string> ReadInstallFolder() = 0;
    // Starts the command line; hr::Ok, or the failure as a result code.
    virtual HResult StartProcess(const std::u16string& commandLine) = 0;
};

struct MenuOffer {
    HResult result = hr::CommandsUsed(0);
    bool addItem = false;
};

class ContextMenuHandler {
public:
    explicit ContextMenuHandler(ContextMenuPorts& ports) : ports_(ports) {}

    // The selection: `fileCount` files, the first of them `firstFile` (read only when there is
    // exactly one). The file is kept whole, however long: a shortened path names another file.
    HResult ShellInit(std::size_t fileCount, std::u16string_view firstFile);

    // Whether to insert the item at `CmdFirst`; `result` is what QueryContextMenu returns.
    MenuOffer QueryContextMenu(std::uint32_t CmdFirst, std::uint32_t CmdLast, std::uint32_t Flags) const;

    // Copies the help text into `Name` (at most `MaxSize` characters with the terminator) for
    // the wide help-text request; other requests leave the buffer alone.
    HResult GetCommandString(std::uintptr_t Cmd, std::uint32_t Flags, char16_t* Name, std::uint32_t MaxSize) const;

    // `verb` is the verb field of the shell's command record read as a number: a text pointer
    // when its high bits are set, else the command offset.
    HResult InvokeCommand(std::uintptr_t verb);

    const std::u16string& FileName() const { return FFileName; }

private:
    ContextMenuPorts& ports_;
    std::u16string FFileName;
};

}  // namespace shellext
