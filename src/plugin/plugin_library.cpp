// The loadable library's standard entry. On Windows the runtime's DLL entry calls DllMain after
// its own start-up and before its shut-down; the shared object's constructor and destructor play
// the same part natively, keeping the handle the loader knows the library by.
#include "plugin_descriptor.h"
#include "plugin_module.h"

#if defined(_WIN32)

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
        PluginAttach(module);
    else if (reason == DLL_PROCESS_DETACH)
        PluginDetach();
    return TRUE;
}

#else

#include <dlfcn.h>

namespace {

// The handle of this shared object, as dlopen knows it. Opening it again without loading takes a
// reference, which is given back at once: the library stays loaded for as long as its host keeps
// it, and the handle stays the same.
HINSTANCE OwnHandle()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OndrelPlugIn), &info) || !info.dli_fname)
        return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return reinterpret_cast<HINSTANCE>(handle);
}

__attribute__((constructor)) void OnLibraryLoad()
{
    PluginAttach(OwnHandle());
}

__attribute__((destructor)) void OnLibraryUnload()
{
    PluginDetach();
}

}  // namespace

#endif
