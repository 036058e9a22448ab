// The pipeline of the two FIR processes: design, undo, filter, release.
#pragma once

#include "apply/convolve_direct.h"
#include "design/design_request.h"
#include "design/fir_kernel.h"
#include "abi/edit_context.h"
#include "abi/process_result.h"

// The pass-band ripple the pipeline asks of every design, whatever the request held.
constexpr double FIR_PASS_RIPPLE_DB = 0.5;

// The pipeline's design of `spec` for `format`: the pass-band ripple it asks of every design, the
// design progress bound to the host's display (on gProgressRecord, which the caller prepares),
// and the design front end. 0 and a kernel in `kernelSlot`, DESIGN_CANCELLED, or an error code.
int32_t DesignFirKernel(FilterDesignSpec* spec, SignalFormat format, FirKernel** kernelSlot);

// Designs `spec` for `format`, has the host record undo data for the selection and filters it in
// place. The caller brackets the call with ProgressPrepare/ProgressUnprepare on gProgressRecord.
// PROCESS_DONE, PROCESS_FILTERING_CANCELLED (the part before stays filtered), PROCESS_FAILED (out
// of memory, already reported), PROCESS_NOTHING_CHANGED, or a design error to report.
int32_t RunFirProcess(EditContext* context, SignalFormat format, FilterDesignSpec* spec, const char* title);

// Filters `length` frames from `start` with `kernel`: direct convolution up to 127 taps, the FFT
// block convolution from 128. Returns the convolver's result.
int32_t ApplyFirKernel(EditContext* context, const FirKernel* kernel, int32_t start, int32_t length, const char* title);

// The pipeline's kernel slot: holds a kernel only inside RunFirProcess, after a successful design.
FirKernel* FirKernelSlot();
