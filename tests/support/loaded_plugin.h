// The real plug-in library, loaded the way the host loads it.
#pragma once

#include <stdint.h>

#include <string>

#include "abi/plugin_descriptor.h"

class LoadedPlugin {
public:
    LoadedPlugin();
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    bool Loaded() const { return handle_ != nullptr && entry_ != nullptr; }
    const std::string& Error() const { return error_; }
    void* Handle() const { return handle_; }
    intptr_t Call(int32_t code, intptr_t arg = 0) const { return entry_(code, arg, 0, 0); }
    const PluginDescriptor* Descriptor() const
    {
        return reinterpret_cast<const PluginDescriptor*>(Call(PLUGIN_CODE_QUERY));
    }

private:
    using Entry = intptr_t(ODLAPI*)(int32_t, intptr_t, intptr_t, intptr_t);
    void* handle_ = nullptr;
    Entry entry_ = nullptr;
    std::string error_;
};
