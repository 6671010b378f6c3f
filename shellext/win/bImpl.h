// The Explorer context-menu handler: a COM object over the handler rules, one per menu.
#pragma once

#include "shellext/ContextMenuHandler.h"
#include "shellext/win/WinCommon.h"
#include "shellext/win/WinPorts.h"

// Lives by its reference count: the factory creates it, clients share it through COM pointers, and
// the last Release deletes it. Being alive, it also keeps the library loaded.
class TTaldrixContextMenu final : public IShellExtInit, public IContextMenu {
public:
    TTaldrixContextMenu() noexcept;
    TTaldrixContextMenu(const TTaldrixContextMenu&) = delete;
    TTaldrixContextMenu& operator=(const TTaldrixContextMenu&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IShellExtInit
    HRESULT STDMETHODCALLTYPE Initialize(PCIDLIST_ABSOLUTE Folder, IDataObject* DataObject, HKEY ProgID) override;

    // IContextMenu
    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU Menu, UINT Index, UINT CmdFirst, UINT CmdLast,
                                               UINT Flags) override;
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* CommandInfo) override;
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR Cmd, UINT Flags, UINT* Reserved, CHAR* Name,
                                               UINT MaxSize) override;

private:
    // Private, so that only Release can destroy the object and none can be placed on the stack.
    ~TTaldrixContextMenu();
    HRESULT ShellInit(IDataObject* DataObject);

    // Starts at 1 for the creator, who must call Release once.
    LONG refs_ = 1;
    // Must stay declared before handler_, which is constructed with a reference to it; members are
    // built in this order and destroyed in reverse.
    WindowsPorts ports_;
    shellext::ContextMenuHandler handler_;
};
