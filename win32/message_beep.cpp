// MessageBeep makes no sound here; it is counted so that a test can see that it happened.
#include <windows.h>

#include <atomic>

#include "headless_script.h"

namespace {
std::atomic<uint64_t> beeps{0};
}

extern "C" {

BOOL WINAPI MessageBeep(UINT type)
{
    ++beeps;
    return TRUE;
}

uint64_t HeadlessBeepCount(void)
{
    return beeps;
}

}  // extern "C"
