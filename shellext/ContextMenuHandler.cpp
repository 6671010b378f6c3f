/*
 * Remembers one selected file and turns it into a menu item and a process start. ShellInit stores
 * the name; QueryContextMenu and InvokeCommand each build the command line anew from it and a
 * freshly read install folder.
 */
#include "shellext/ContextMenuHandler.h"

#include "shellext/CommandLine.h"
#include "shellext/ShellExtNames.h"

#include <algorithm>
#include <iterator>

namespace shellext {

HResult ContextMenuHandler::ShellInit(std::size_t fileCount, std::u16string_view firstFile)
{
    // Returning before the assignment keeps the earlier file name.
    if (fileCount != 1 || firstFile.empty())
        return hr::Fail;
    FFileName.assign(firstFile);
    return hr::Ok;
}

MenuOffer ContextMenuHandler::QueryContextMenu(std::uint32_t CmdFirst, std::uint32_t CmdLast,
                                               std::uint32_t Flags) const
{
    // A default-only request asks for the double-click verb; an extra item does not belong there.
    if (Flags & cmf::DefaultOnly)
        return {};
    if (CmdFirst > CmdLast)
        return {};
    // An item that could not start the editor is not offered at all.
    if (!EditorCommandLine(ports_.ReadInstallFolder(), FFileName))
        return {};
    // The one identifier taken is offset 0, the only one the other methods accept.
    return {hr::CommandsUsed(1), true};
}

HResult ContextMenuHandler::GetCommandString(std::uintptr_t Cmd, std::uint32_t Flags, char16_t* Name,
                                             std::uint32_t MaxSize) const
{
    if (Cmd != 0)
        return hr::InvalidArg;
    if (Flags == gcs::HelpTextW && Name && MaxSize > 0) {
        const std::u16string_view text(kHelpText);
        // MaxSize of 6 copies five characters and puts the terminator at index 5. The test for
        // MaxSize above 0 keeps the subtraction from wrapping.
        const std::size_t n = std::min<std::size_t>(text.size(), MaxSize - 1);
        std::copy_n(text.begin(), n, Name);
        Name[n] = u'\0';
    }
    return hr::Ok;
}

HResult ContextMenuHandler::InvokeCommand(std::uintptr_t verb)
{
    // Must come first: a pointer such as 0x00400000 has zero low bits and would otherwise pass as
    // offset 0.
    if ((verb >> 16) != 0)
        return hr::Fail;
    if ((verb & 0xFFFF) != 0)
        return hr::InvalidArg;
    const std::optional<std::u16string> line = EditorCommandLine(ports_.ReadInstallFolder(), FFileName);
    if (!line)
        return hr::Fail;
    return ports_.StartProcess(*line);
}

}  // namespace shellext
