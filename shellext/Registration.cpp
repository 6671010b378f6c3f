/*
 * Describes the handler's registry entries as ordered lists and applies them through
 * RegistryAccess. RegistrationEntries and UnregistrationEntries only build data; UpdateRegistry
 * walks one of them and does the calls. Both lists take their key paths from the same small
 * helpers, so what is removed matches what was written.
 */
#include "shellext/Registration.h"

#include "shellext/ShellExtNames.h"

namespace shellext {

namespace {
std::u16string classKey() { return u"CLSID\\" + ClassIdText(CLSID_TaldrixContextMenu); }
std::u16string allFilesHandlerKey() { return std::u16string(u"*\\shellex\\ContextMenuHandlers\\") + kHandlerName; }
std::u16string ownShellexKey() { return std::u16string(kOwnFileClass) + u"\\shellex"; }
std::u16string ownHandlersKey() { return ownShellexKey() + u"\\ContextMenuHandlers"; }
std::u16string ownHandlerKey() { return ownHandlersKey() + u"\\" + kOwnHandlerName; }
}  // namespace

std::vector<RegistryWrite> RegistrationEntries(const ModulePaths& module)
{
    const RegistryRoot hkcr = RegistryRoot::ClassesRoot;
    const std::u16string clsid = ClassIdText(CLSID_TaldrixContextMenu);
    const std::u16string cls = classKey();
    const bool blank = module.full.find(u' ') != std::u16string::npos;
    // The short form is used only when the full path holds a blank and a short form exists;
    // otherwise the full path stands, blank or not.
    const std::u16string& standardPath = blank && !module.shortForm.empty() ? module.shortForm : module.full;
    // The order decides the result. Registry key names ignore case, so both spellings of the
    // server subkey name one key, and the later writes replace the earlier: the class ends up with
    // kClassDescription and module.full.
    return {
        {hkcr, cls, u"", kFactoryDescription},
        {hkcr, cls + u"\\InprocServer32", u"", standardPath},
        {hkcr, cls + u"\\InprocServer32", u"ThreadingModel", kThreadingModel},
        {hkcr, cls, u"", kClassDescription},
        {hkcr, cls + u"\\InProcServer32", u"", module.full},
        {hkcr, cls + u"\\InProcServer32", u"ThreadingModel", kThreadingModel},
        {hkcr, allFilesHandlerKey(), u"", clsid},
        {hkcr, ownShellexKey(), u"", u""},
        {hkcr, ownHandlersKey(), u"", u""},
        {hkcr, ownHandlerKey(), u"", clsid},
        {RegistryRoot::LocalMachine, kApprovedKey, clsid, kHandlerName},
    };
}

std::vector<RegistryRemoval> UnregistrationEntries()
{
    const RegistryRoot hkcr = RegistryRoot::ClassesRoot;
    const std::u16string cls = classKey();
    // Subkeys go before their parents, since a key with subkeys cannot be deleted. The approval is
    // removed as a single value because other extensions keep theirs under the same key.
    return {
        {hkcr, ownHandlerKey(), std::nullopt},
        {hkcr, ownHandlersKey(), std::nullopt},
        {hkcr, ownShellexKey(), std::nullopt},
        {hkcr, allFilesHandlerKey(), std::nullopt},
        {RegistryRoot::LocalMachine, kApprovedKey, ClassIdText(CLSID_TaldrixContextMenu)},
        {hkcr, cls + u"\\InprocServer32", std::nullopt},
        {hkcr, cls, std::nullopt},
    };
}

HResult UpdateRegistry(RegistryAccess& registry, bool Register, const ModulePaths& module)
{
    if (Register) {
        // The HKEY_LOCAL_MACHINE entry is last, so a refusal there gives hr::Fail with the ten
        // entries before it already written.
        for (const RegistryWrite& w : RegistrationEntries(module))
            if (!registry.SetString(w.root, w.key, w.valueName, w.data))
                return hr::Fail;
        return hr::Ok;
    }
    // The results of the deletes are ignored, so a second run over an already removed registration
    // also answers hr::Ok.
    for (const RegistryRemoval& r : UnregistrationEntries()) {
        if (r.valueName)
            registry.DeleteValue(r.root, r.key, *r.valueName);
        else
            registry.DeleteKey(r.root, r.key);
    }
    return hr::Ok;
}

}  // namespace shellext
