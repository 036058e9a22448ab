// The x87 control word a call into the plug-in computes under.
//
// The 32-bit build does its own arithmetic in SSE2, but the runtime's maths (pow, cos, log ...)
// run on the x87 unit, whose precision and rounding are the caller's to set: a host that left
// 24-bit precision behind would get other designs and other samples. Every entry from the host
// that computes (the process functions, the dialog procedures, the response view's painting)
// holds one of these for the length of the call: 53-bit mantissas and rounding to nearest, the
// exception masks as the caller has them, and the caller's control word back on the way out.
#pragma once

#include <stdint.h>

class HostCallPrecision {
public:
#if defined(__i386__)
    HostCallPrecision()
    {
        asm volatile("fnstcw %0" : "=m"(callers_) : : "memory");
        const uint16_t ours = static_cast<uint16_t>((callers_ & ~kPrecisionAndRounding) | kDoubleToNearest);
        asm volatile("fldcw %0" : : "m"(ours) : "memory");
    }
    ~HostCallPrecision()
    {
        asm volatile("fldcw %0" : : "m"(callers_) : "memory");
    }
#else
    // Elsewhere the runtime's maths run in SSE2, which no caller's x87 setting reaches.
    HostCallPrecision() {}
#endif
    HostCallPrecision(const HostCallPrecision&) = delete;
    HostCallPrecision& operator=(const HostCallPrecision&) = delete;

private:
#if defined(__i386__)
    static constexpr uint16_t kPrecisionAndRounding = 0x0F00;  // precision bits 8-9, rounding 10-11
    static constexpr uint16_t kDoubleToNearest = 0x0200;       // 53-bit precision, round to nearest
    uint16_t callers_;
#endif
};
