// Names and texts the shell extension shows, reads and registers. Windows strings are
// UTF-16, so they are kept as char16_t here and handed to the API unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace shellext {

inline constexpr char16_t kMenuText[] = u"Edytuj w Taldrix";
inline constexpr char16_t kHelpText[] = u"Edytuj pliki za pomocą programu Taldrix";

// Where the installer leaves the program folder (HKEY_CURRENT_USER), without a trailing "\".
inline constexpr char16_t kTaldrixKey[] = u"Software\\Orlumen\\Taldrix3";
inline constexpr char16_t kPathValue[] = u"Path";
inline constexpr char16_t kProgramFile[] = u"\\Taldrix.exe";

inline constexpr char16_t kFactoryDescription[] = u"Taldrix 2013";
inline constexpr char16_t kClassDescription[] = u"Taldrix Context Menu Shell Extension";
inline constexpr char16_t kHandlerName[] = u"Taldrix 2013 32bit";
inline constexpr char16_t kOwnFileClass[] = u"TaldrixSE";
inline constexpr char16_t kOwnHandlerName[] = u"ContMenu";
inline constexpr char16_t kThreadingModel[] = u"Apartment";
inline constexpr char16_t kApprovedKey[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved";

// A class id in the field layout of a Windows GUID.
struct ClassId {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::array<std::uint8_t, 8> data4;
};

// Fixed for good: installed registrations and both DLL builds refer to it.
inline constexpr ClassId CLSID_TaldrixContextMenu{
    0xBF2E41D0, 0x055F, 0x4167, {0x98, 0xCD, 0xD3, 0x9D, 0xD5, 0x9F, 0xD2, 0x45}};

// The registry text form: braces, upper-case hexadecimal digits, groups 8-4-4-4-12.
std::u16string ClassIdText(const ClassId& id);

}  // namespace shellext
