// The pipeline of the two FIR processes: design, undo, filter, release.
#pragma once

#include "apply/convolve_direct.h"
#include "design/design_request.h"
#include "design/fir_kernel.h"
#include "abi/edit_context.h"

// The pass-band ripple the pipeline asks of every design, whatever the request held.
constexpr double FIR_PASS_RIPPLE_DB = 0.5;

// The pipeline's status besides 0, 1, -1 and the design's error codes: the user cancelled the
// design or the undo step abandoned the process, before any sample changed.
enum { FIR_ABANDONED = -21 };

// Designs `spec` for `format`, has the host record undo data for the selection and filters it in
// place. The caller brackets the call with ProgressPrepare/ProgressUnprepare on gProgressRecord.
// 0 filtered; 1 filtering cancelled (the part before stays filtered); -1 out of memory (already
// reported); -21 nothing changed; any other code is a design error to report.
int32_t RunFirProcess(EditContext* context, SignalFormat format, FilterDesignSpec* spec, const char* title);

// Filters `length` frames from `start` with `kernel`: direct convolution up to 127 taps, the FFT
// block convolution from 128. Returns the convolver's result.
int32_t ApplyFirKernel(EditContext* context, const FirKernel* kernel, int32_t start, int32_t length, const char* title);

// The pipeline's kernel slot: holds a kernel only inside RunFirProcess, after a successful design.
FirKernel* FirKernelSlot();
