#include "fir_process.h"

#include "abi/host_kernel.h"

int32_t FinishFirRun(EditContext* context, int32_t result, FirRefusedRun refusedRun)
{
    if (IsFirRefusal(result)) {
        ReportFirRefusal(result);
        if (refusedRun == FirRefusedRun::LeftAlone)
            return result;
    }
    GetSampleValue16(context, 0, 0, 1);  // the end-of-run call the host expects
    if (result != PROCESS_NOTHING_CHANGED)
        context->resultFlags = FIR_RESULT_FLAGS;
    return result;
}
