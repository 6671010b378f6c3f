// The handler rules' view of the system, on Windows: the registry and CreateProcess.
#pragma once

#include "shellext/ContextMenuHandler.h"
#include "shellext/Registration.h"

// Keeps no state of its own; each handler object holds one and passes it to its rules by the
// interface.
class WindowsPorts final : public shellext::ContextMenuPorts {
public:
    std::optional<std::u16string> ReadInstallFolder() override;
    shellext::HResult StartProcess(const std::u16string& commandLine) override;
};

// Reports success as a bool and drops the Windows error code. Deleting something that is not there
// returns false, so the caller decides whether that matters.
class WindowsRegistry final : public shellext::RegistryAccess {
public:
    bool SetString(shellext::RegistryRoot root, const std::u16string& key, const std::u16string& valueName,
                   const std::u16string& data) override;
    bool DeleteKey(shellext::RegistryRoot root, const std::u16string& key) override;
    bool DeleteValue(shellext::RegistryRoot root, const std::u16string& key,
                     const std::u16string& valueName) override;
};
