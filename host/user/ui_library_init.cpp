// Loading and unloading ODLUSR32: the host control classes exist while the library is loaded.
#include "host_controls.h"
#include "ui_look.h"
#include "ui_module.h"

namespace {

HINSTANCE gUiModule = nullptr;

void OnLoad(HINSTANCE module)
{
    gUiModule = module;
    RegisterHostControlClasses(module);
    RegisterPresetFrameClass(module);
}

void OnUnload()
{
    UnregisterPresetFrameClass(gUiModule);
    UnregisterHostControlClasses(gUiModule);
    ReleaseUiFonts();
    gUiModule = nullptr;
}

}  // namespace

HINSTANCE UiModule()
{
    return gUiModule;
}

#if defined(_WIN32)

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        OnLoad(module);
    if (reason == DLL_PROCESS_DETACH)
        OnUnload();
    return TRUE;
}

#else

#include <dlfcn.h>

namespace {

// The module handle of a shared object is its dlopen handle.
HINSTANCE ThisSharedObject()
{
    Dl_info info = {};
    if (!dladdr(reinterpret_cast<void*>(&ThisSharedObject), &info) || !info.dli_fname)
        return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);  // NOLOAD still counted a reference
    return static_cast<HINSTANCE>(handle);
}

__attribute__((constructor)) void LoadUiLibrary()
{
    OnLoad(ThisSharedObject());
}

__attribute__((destructor)) void UnloadUiLibrary()
{
    OnUnload();
}

}  // namespace

#endif
