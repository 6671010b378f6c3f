/*
 * Translates between the shell's COM calls and the handler rules. Initialize takes the dropped
 * file list out of the data object and gives the rules the count and, for a single file, its path.
 * QueryContextMenu then inserts the item if the rules offer one, and InvokeCommand and
 * GetCommandString pass the shell's later requests on. Calls into the rules run inside Guarded, so
 * an exception becomes an HRESULT.
 */
#include "shellext/win/bImpl.h"

#include "shellext/ShellExtNames.h"

TTaldrixContextMenu::TTaldrixContextMenu() noexcept : handler_(ports_) { server::ObjectCreated(); }

TTaldrixContextMenu::~TTaldrixContextMenu() { server::ObjectDestroyed(); }

HRESULT TTaldrixContextMenu::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // Both bases derive from IUnknown, so a plain cast would be ambiguous. COM compares IUnknown
    // pointers to identify an object, so this request must give the same base each time.
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IShellExtInit)))
        *object = static_cast<IShellExtInit*>(this);
    else if (IsEqualIID(riid, __uuidof(IContextMenu)))
        *object = static_cast<IContextMenu*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG TTaldrixContextMenu::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG TTaldrixContextMenu::Release()
{
    // The new count is kept in a local, because refs_ is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT TTaldrixContextMenu::Initialize(PCIDLIST_ABSOLUTE, IDataObject* DataObject, HKEY)
{
    return Guarded([&] { return ShellInit(DataObject); });
}

HRESULT TTaldrixContextMenu::ShellInit(IDataObject* DataObject)
{
    if (!DataObject)
        return E_INVALIDARG;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    const HRESULT got = DataObject->GetData(&format, &medium);
    if (FAILED(got))
        return got;

    // Releases the medium on every way out, the out-of-memory one included.
    struct Medium {
        // Must stay declared before drop, whose initializer reads it. The destructor unlocks the
        // memory before the medium is released.
        STGMEDIUM& m;
        HDROP drop = static_cast<HDROP>(GlobalLock(m.hGlobal));
        ~Medium()
        {
            if (drop)
                GlobalUnlock(m.hGlobal);
            ReleaseStgMedium(&m);
        }
    } held{medium};
    if (!held.drop)
        return E_FAIL;

    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(held.drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring first;
    if (count == 1) {
        // Asked for its length first: a fixed buffer would cut a long path and open another file.
        const UINT length = DragQueryFileW(held.drop, 0, nullptr, 0);
        first.assign(static_cast<std::size_t>(length) + 1, L'\0');
        // The length leaves out the terminating null, so one more character is offered. For
        // C:\\a.txt the buffer has 9 characters and the returned 8 trims it to the name.
        first.resize(DragQueryFileW(held.drop, 0, first.data(), length + 1));
    }
    return handler_.ShellInit(count, FromWide(first));
}

HRESULT TTaldrixContextMenu::QueryContextMenu(HMENU Menu, UINT Index, UINT CmdFirst, UINT CmdLast, UINT Flags)
{
    return Guarded([&]() -> HRESULT {
        const shellext::MenuOffer offer = handler_.QueryContextMenu(CmdFirst, CmdLast, Flags);
        if (!offer.addItem)
            return offer.result;
        // The item gets the first id of the shell's range, which the shell later reports as
        // command offset 0.
        if (!InsertMenuW(Menu, Index, MF_STRING | MF_BYPOSITION, CmdFirst, Wide(shellext::kMenuText)))
            return HRESULT_FROM_WIN32(GetLastError());
        // The picture is optional: without it the item still appears with its text. Destroying a
        // menu does not destroy such bitmaps, so all menus can share one.
        if (HBITMAP bitmap = server::MenuBitmap())
            SetMenuItemBitmaps(Menu, Index, MF_BYPOSITION, bitmap, bitmap);
        return offer.result;
    });
}

HRESULT TTaldrixContextMenu::InvokeCommand(CMINVOKECOMMANDINFO* CommandInfo)
{
    if (!CommandInfo)
        return E_INVALIDARG;
    // lpVerb holds either a command offset or a pointer to a verb's text, so it goes to the rules
    // as a plain number.
    return Guarded([&] { return handler_.InvokeCommand(reinterpret_cast<UINT_PTR>(CommandInfo->lpVerb)); });
}

HRESULT TTaldrixContextMenu::GetCommandString(UINT_PTR Cmd, UINT Flags, UINT*, CHAR* Name, UINT MaxSize)
{
    // For the wide requests the shell's buffer holds wide characters despite its declared type.
    return Guarded([&] {
        return handler_.GetCommandString(Cmd, Flags, reinterpret_cast<char16_t*>(Name), MaxSize);
    });
}
