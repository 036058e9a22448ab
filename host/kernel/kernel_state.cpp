#include "kernel_state.h"
#include "sample_store.h"

namespace odl_kernel {

namespace {

#if defined(_WIN32)
bool gScripted = false;
#else
bool gScripted = true;
#endif

}  // namespace

bool MessagesWaitForPerson()
{
    return !gScripted;
}

KernelState& State()
{
    static KernelState state;
    return state;
}

}  // namespace odl_kernel

extern "C" {

// Sounds and open streams are the caller's and survive; everything the kernel was told or saw
// starts afresh.
void OdScript_Reset(void)
{
    odl_kernel::State() = odl_kernel::KernelState{};
    odl_kernel::gScripted = true;
    OdScript_SetStoreLimits(0, 0);
    odl_store::FailWritesFrom(0, 0);
}

void OdScript_SetStoreLimits(uint32_t diskFromBytes, uint32_t viewLimitBytes)
{
    odl_store::SetDiskStoreFrom(diskFromBytes);
    odl_store::SetViewLimit(viewLimitBytes);
}

}  // extern "C"
