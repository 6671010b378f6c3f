// The registry entries that make Explorer load the handler, as data, and the two runs over
// them that DllRegisterServer and DllUnregisterServer perform.
#pragma once

#include "shellext/HResults.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shellext {

enum class RegistryRoot { ClassesRoot, LocalMachine };

// Sets a REG_SZ value, creating the key (and the keys above it) when missing. An empty
// `valueName` is the key's default value.
struct RegistryWrite {
    RegistryRoot root;
    std::u16string key;
    std::u16string valueName;
    std::u16string data;
};

// Deletes a key (which must have no subkeys left), or only the named value when one is given.
struct RegistryRemoval {
    RegistryRoot root;
    std::u16string key;
    std::optional<std::u16string> valueName;
};

class RegistryAccess {
public:
    virtual ~RegistryAccess() = default;
    virtual bool SetString(RegistryRoot root, const std::u16string& key, const std::u16string& valueName,
                           const std::u16string& data) = 0;
    virtual bool DeleteKey(RegistryRoot root, const std::u16string& key) = 0;
    virtual bool DeleteValue(RegistryRoot root, const std::u16string& key, const std::u16string& valueName) = 0;
};

// The library file as the loader reports it, and its 8.3 form (empty when there is none).
struct ModulePaths {
    std::u16string full;
    std::u16string shortForm;
};

// In the order they are written: the standard in-process class entries, the handler's own
// description and server path, the handler under all files and under its own file class, and
// last the approval under HKEY_LOCAL_MACHINE.
std::vector<RegistryWrite> RegistrationEntries(const ModulePaths& module);

// In the order they are removed; the class key goes after its subkey.
std::vector<RegistryRemoval> UnregistrationEntries();

// Registration stops at the first entry that cannot be written and answers hr::Fail (what
// was written stays). Unregistration passes over what is missing or cannot be removed.
HResult UpdateRegistry(RegistryAccess& registry, bool Register, const ModulePaths& module);

}  // namespace shellext
