/*
 * Carries out the handler rules' requests with the Windows API: it reads the install folder from
 * the user's registry, starts a process, and writes or deletes registry entries. Failures come
 * back as an empty optional, an HRESULT or false. The registry methods open and close their own
 * key handle or need none, so nothing stays open between calls.
 */
#include "shellext/win/WinPorts.h"

#include "shellext/ShellExtNames.h"
#include "shellext/win/WinCommon.h"

#include <cwchar>

std::optional<std::u16string> WindowsPorts::ReadInstallFolder()
{
    // The value may change between asking its size and reading it; a few rounds settle that.
    DWORD bytes = 0;
    // The first round offers one character, so a longer value answers ERROR_MORE_DATA with the
    // bytes it needs. If that is 10, the next buffer has 10 / 2 + 1 = 6 characters.
    for (int round = 0; round < 4; ++round) {
        std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, Wide(shellext::kTaldrixKey),
                                            Wide(shellext::kPathValue), RRF_RT_REG_SZ, nullptr,
                                            buffer.data(), &size);
        if (status == ERROR_MORE_DATA) {
            bytes = size;
            continue;
        }
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        // The buffer is larger than the text, so it is cut at the first null; otherwise the nulls
        // would become part of the path.
        buffer.resize(wcsnlen(buffer.data(), buffer.size()));
        return FromWide(buffer);
    }
    return std::nullopt;
}

shellext::HResult WindowsPorts::StartProcess(const std::u16string& commandLine)
{
    std::wstring line(Wide(commandLine), commandLine.size());  // CreateProcessW may write to it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // With no application name, Windows takes the program from the command line, so the caller
    // must quote a path with spaces. Explorer's handles are not inherited.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return HRESULT_FROM_WIN32(GetLastError());
    // Explorer lives long; every handle kept here would stay open in it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return S_OK;
}

namespace {
// Every root but ClassesRoot maps to the machine root, so a further root would need its own case.
HKEY rootKey(shellext::RegistryRoot root)
{
    return root == shellext::RegistryRoot::ClassesRoot ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
}
}  // namespace

bool WindowsRegistry::SetString(shellext::RegistryRoot root, const std::u16string& key,
                                const std::u16string& valueName, const std::u16string& data)
{
    HKEY handle = nullptr;
    // Opens the key or creates it, missing parent keys included.
    if (RegCreateKeyExW(rootKey(root), Wide(key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and counts the terminating null: "Apartment" has 9 characters and takes
    // 20 bytes.
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(handle, valueName.empty() ? nullptr : Wide(valueName), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(Wide(data)), bytes);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

bool WindowsRegistry::DeleteKey(shellext::RegistryRoot root, const std::u16string& key)
{
    // Windows refuses to delete a key that still has subkeys, so children must be deleted before
    // their parent.
    return RegDeleteKeyW(rootKey(root), Wide(key)) == ERROR_SUCCESS;
}

bool WindowsRegistry::DeleteValue(shellext::RegistryRoot root, const std::u16string& key,
                                  const std::u16string& valueName)
{
    HKEY handle = nullptr;
    // Opens without creating, so deleting from a missing key leaves no empty key behind.
    if (RegOpenKeyExW(rootKey(root), Wide(key), 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
        return false;
    const LSTATUS status = RegDeleteValueW(handle, Wide(valueName));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}
