#include "fir_kernel.h"

#include "base/heap_block.h"

void ReleaseKernel(FirKernel** kernelSlot)
{
    FirKernel* kernel = *kernelSlot;
    if (!kernel)
        return;
    FreeHeapBlock(kernel->floatTaps);
    FreeHeapBlock(kernel->intTaps);
    FreeHeapBlock(kernel);
    *kernelSlot = nullptr;
}
