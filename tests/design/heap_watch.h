// What the tests can see of the global heap: natively the headless layer counts live blocks and
// refuses requests on demand; Windows' own heap offers neither.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define ODL_HEAP_SCRIPT 0
inline uint64_t LiveHeapBlocks()
{
    return 0;
}
#else
#define ODL_HEAP_SCRIPT 1
#include "headless_script.h"
inline uint64_t LiveHeapBlocks()
{
    return HeadlessHeapLiveBlocks();
}
#endif
