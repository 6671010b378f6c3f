// The in-process COM server: library start and end, the class object and the four exports.

#include "shellext/HResults.h"
#include "shellext/Registration.h"
#include "shellext/ShellExtNames.h"
#include "shellext/win/WinCommon.h"
#include "shellext/win/WinPorts.h"
#include "shellext/win/bImpl.h"

#include <olectl.h>

// The handler rules speak these numbers without the SDK; they must be the SDK's.
static_assert(sizeof(HRESULT) == sizeof(shellext::HResult));
static_assert(shellext::hr::Ok == S_OK && shellext::hr::False == S_FALSE);
static_assert(shellext::hr::Fail == E_FAIL && shellext::hr::InvalidArg == E_INVALIDARG);
static_assert(shellext::hr::NoInterface == E_NOINTERFACE && shellext::hr::Pointer == E_POINTER);
static_assert(shellext::hr::OutOfMemory == E_OUTOFMEMORY);
static_assert(shellext::hr::ClassNotAvailable == CLASS_E_CLASSNOTAVAILABLE);
static_assert(shellext::hr::NoAggregation == CLASS_E_NOAGGREGATION);
// With success severity and facility 0 only the code remains, so one used command gives the plain
// number 1.
static_assert(shellext::hr::CommandsUsed(1) == MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1));
static_assert(shellext::cmf::DefaultOnly == CMF_DEFAULTONLY);
static_assert(shellext::gcs::HelpTextW == GCS_HELPTEXTW && shellext::gcs::VerbW == GCS_VERBW);
static_assert(shellext::gcs::HelpTextA == GCS_HELPTEXTA && shellext::gcs::VerbA == GCS_VERBA);

namespace {

// Copies field by field instead of casting, so the two structures need not share a layout.
constexpr GUID toGuid(const shellext::ClassId& id)
{
    return GUID{id.data1, id.data2, id.data3,
                {id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6], id.data4[7]}};
}

const CLSID CLSID_TaldrixContextMenu = toGuid(shellext::CLSID_TaldrixContextMenu);

// Live handlers and LockServer calls. Both are changed with interlocked operations, since COM
// calls may come from several threads, and DllCanUnloadNow reads them.
LONG objects = 0;
LONG locks = 0;
// Filled on first use by MenuBitmap and owned by the library, not by the menus that show it.
HBITMAP menuBitmap = nullptr;

// The full path of this DLL, or an empty string on failure. The buffer grows from 260 to 520 and
// so on to 16640 characters; the next size, 33280, passes the bound and ends the loop.
std::wstring modulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    while (path.size() <= 32768) {
        const DWORD n = GetModuleFileNameW(server::module, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A path that was cut returns the buffer size itself, so only a smaller number means that
        // it fitted.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);  // cut to fit: ask again with more room
    }
    return {};
}

// The short form of the path, empty on failure. UpdateRegistry tests only the full path for
// emptiness, so a missing short form does not stop it here.
std::wstring shortPath(const std::wstring& path)
{
    const DWORD need = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (need == 0)
        return {};
    std::wstring result(need, L'\0');
    // The first call counts the terminating null and a successful second one does not. A result of
    // need or more means the path grew in between.
    const DWORD n = GetShortPathNameW(path.c_str(), result.data(), need);
    if (n == 0 || n >= need)
        return {};
    result.resize(n);
    return result;
}

// The class object: one for the library's life, so its references are only counted.
class TContextMenuFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (!IsEqualIID(riid, __uuidof(IUnknown)) && !IsEqualIID(riid, __uuidof(IClassFactory))) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // The count starts at 0 and reaching it again destroys nothing, as the factory is a static
    // object. It only tells DllCanUnloadNow whether a client still holds the factory.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&refs_)); }

    // Each request makes a new handler.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* handler = new (std::nothrow) TTaldrixContextMenu;
        if (!handler)
            return E_OUTOFMEMORY;
        // The new handler starts with one reference. QueryInterface raises it to 2 and Release
        // brings it back to 1, owned by the caller. For an unsupported interface Release takes it
        // from 1 to 0 and the handler deletes itself.
        const HRESULT result = handler->QueryInterface(riid, object);
        handler->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            InterlockedIncrement(&locks);
        else
            InterlockedDecrement(&locks);
        return S_OK;
    }

    // Building the paths may throw, so the work runs in Guarded and the exported functions get an
    // HRESULT in every case.
    HRESULT UpdateRegistry(bool Register)
    {
        return Guarded([&]() -> HRESULT {
            const std::wstring full = modulePath();
            if (full.empty())
                return E_FAIL;
            const shellext::ModulePaths paths{FromWide(full), FromWide(shortPath(full))};
            WindowsRegistry registry;
            return shellext::UpdateRegistry(registry, Register, paths);
        });
    }

    // Comparing with 0 and exchanging for 0 changes nothing; it is an atomic read. The cast is
    // there because the function takes a pointer to a non-const value.
    bool Referenced() const { return InterlockedCompareExchange(const_cast<LONG*>(&refs_), 0, 0) != 0; }

private:
    LONG refs_ = 0;
};

TContextMenuFactory factory;

}  // namespace

namespace server {

// Set by DllMain on attach; modulePath and MenuBitmap depend on it to find this DLL rather than
// the host program.
HINSTANCE module = nullptr;

void ObjectCreated() noexcept { InterlockedIncrement(&objects); }
void ObjectDestroyed() noexcept { InterlockedDecrement(&objects); }

HBITMAP MenuBitmap() noexcept
{
    // Loaded on first use rather than while the loader lock is held; the colour of the top-left
    // pixel is turned into the menu's background colour so the picture sits on it unframed.
    auto* slot = reinterpret_cast<PVOID volatile*>(&menuBitmap);
    if (PVOID loaded = InterlockedCompareExchangePointer(slot, nullptr, nullptr))
        return static_cast<HBITMAP>(loaded);
    auto* fresh = static_cast<HBITMAP>(LoadImageW(module, L"IKONA", IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT));
    if (!fresh)
        return nullptr;
    // Stores the new bitmap only if the slot is still null. When two threads load at once, the
    // loser deletes its own copy and both return the same handle.
    if (PVOID other = InterlockedCompareExchangePointer(slot, fresh, nullptr)) {
        DeleteObject(fresh);  // another thread was first
        return static_cast<HBITMAP>(other);
    }
    return fresh;
}

}  // namespace server

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        server::module = instance;
        // DllMain does nothing for thread starts and ends, so it asks not to be told of them.
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr && menuBitmap) {
        // Unloaded by FreeLibrary: give the bitmap back. At process exit the system takes it.
        DeleteObject(menuBitmap);
        menuBitmap = nullptr;
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_TaldrixContextMenu))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory checks the interface, adds the reference for the caller and leaves the pointer
    // null when it refuses.
    return factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    // Each of the three keeps code or data of this library in use: a live handler, a server lock,
    // or a held class object.
    const bool busy = InterlockedCompareExchange(&objects, 0, 0) != 0 || InterlockedCompareExchange(&locks, 0, 0) != 0 ||
                      factory.Referenced();
    return busy ? S_FALSE : S_OK;
}

STDAPI DllRegisterServer() { return factory.UpdateRegistry(true); }

STDAPI DllUnregisterServer() { return factory.UpdateRegistry(false); }
