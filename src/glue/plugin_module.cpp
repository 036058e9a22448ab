#include "plugin_module.h"

namespace {
HINSTANCE gModule = nullptr;
}

HINSTANCE PluginModule()
{
    return gModule;
}

void PluginAttach(HINSTANCE module)
{
    gModule = module;
}

void PluginDetach()
{
    gModule = nullptr;
}
