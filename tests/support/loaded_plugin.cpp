#include "loaded_plugin.h"

#if defined(_WIN32)
#include <windows.h>

LoadedPlugin::LoadedPlugin()
{
    HMODULE module = LoadLibraryA("ODLFLT32.dll");
    if (!module) {
        error_ = "LoadLibraryA(ODLFLT32.dll) failed: " + std::to_string(GetLastError());
        return;
    }
    handle_ = module;
    entry_ = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "OndrelPlugIn")));
    if (!entry_)
        error_ = "ODLFLT32.dll does not export OndrelPlugIn undecorated";
}

LoadedPlugin::~LoadedPlugin()
{
    if (handle_)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

#else
#include <dlfcn.h>

LoadedPlugin::LoadedPlugin()
{
    handle_ = dlopen(ODL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = dlerror();
        return;
    }
    entry_ = reinterpret_cast<Entry>(dlsym(handle_, "OndrelPlugIn"));
    if (!entry_)
        error_ = "OndrelPlugIn is not exported";
}

LoadedPlugin::~LoadedPlugin()
{
    if (handle_)
        dlclose(handle_);
}
#endif
