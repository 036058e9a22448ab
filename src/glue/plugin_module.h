// The library's module handle: kept on process attach, cleared on detach.
#pragma once

#include <windows.h>

// The module the host loads the plug-in's dialog templates, strings and bitmaps from.
HINSTANCE PluginModule();

// The plug-in's own attach and detach handler, run by the library's standard entry after the
// runtime's start-up and before its shut-down. Always succeeds.
void PluginAttach(HINSTANCE module);
void PluginDetach();
