// The stand-in host as the plug-in's fuzz targets use it: the real plug-in module loaded and
// attached once (the page templates and strings come from it), and every script of the host back
// to its defaults before each input.
#pragma once

#include <stdint.h>

// Aborts when the module does not load: no input can be tried without it. LLVMFuzzerInitialize
// (defined with it) calls it once.
void AttachPluginModule();
void ResetHost();
// Heap blocks of the headless global heap that are live now.
uint64_t LiveHeapBlocks();
