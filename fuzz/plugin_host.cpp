#include "plugin_host.h"

#include <stdio.h>
#include <stdlib.h>

#include "headless_script.h"
#include "host_scripts.h"
#include "loaded_plugin.h"
#include "glue/plugin_module.h"

void AttachPluginModule()
{
    static LoadedPlugin* plugin = nullptr;  // lives as long as the fuzzing process
    if (plugin)
        return;
    plugin = new LoadedPlugin;
    if (!plugin->Loaded()) {
        fprintf(stderr, "cannot load the plug-in: %s\n", plugin->Error().c_str());
        abort();
    }
    PluginAttach(static_cast<HINSTANCE>(plugin->Handle()));
}

// Every target that links this file has the module attached before its first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AttachPluginModule();
    return 0;
}

void ResetHost()
{
    ResetHostScripts();
    HeadlessHeapFailRequest(0);
}

uint64_t LiveHeapBlocks()
{
    return HeadlessHeapLiveBlocks();
}
