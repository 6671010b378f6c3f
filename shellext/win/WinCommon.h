// What every unit of the Windows DLL shares: the SDK headers with the settings they need,
// UTF-16 strings passed between the handler rules and the API, and the server's counters.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <new>
#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows strings are UTF-16");

inline const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline const wchar_t* Wide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
inline std::u16string FromWide(std::wstring_view s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.size());
}

// Runs a COM method body; nothing may be thrown across the COM boundary into Explorer.
template <class Body>
HRESULT Guarded(Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

namespace server {
extern HINSTANCE module;
// Live handler objects; COM may unload the library only when none is left.
void ObjectCreated() noexcept;
void ObjectDestroyed() noexcept;
// The menu bitmap shared by all handlers; none when the resource cannot be loaded.
HBITMAP MenuBitmap() noexcept;
}  // namespace server
