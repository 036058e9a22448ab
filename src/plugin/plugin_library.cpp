// The loadable library's standard entry. On Windows the runtime's DLL entry calls DllMain after
// its own start-up and before its shut-down; the shared object's constructor and destructor play
// the same part natively, keeping the handle the loader knows the library by.
#include "abi/plugin_descriptor.h"
#include "glue/plugin_module.h"

#if defined(_WIN32)

// The mingw runtime keeps the destructors of its per-thread data (thread keys) through a TLS
// callback, and with that callback comes a TLS directory, which the older 32-bit Windows does not
// honour in a library loaded by LoadLibrary. The plug-in has no thread-local data of its own, so
// the library answers the runtime's start-up hook itself, which keeps the runtime's TLS support
// (and the directory) out of the link, and hands the loader's notifications to the thread-key
// bookkeeping from DllMain instead.
extern "C" {
extern const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback;
const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback = nullptr;
BOOL __mingw_TLScallback(HANDLE module, DWORD reason, LPVOID reserved);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        __mingw_TLScallback(module, reason, reserved);
        PluginAttach(module);
        break;
    case DLL_THREAD_DETACH:
        __mingw_TLScallback(module, reason, reserved);
        break;
    case DLL_PROCESS_DETACH:
        PluginDetach();
        __mingw_TLScallback(module, reason, reserved);
        break;
    }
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
