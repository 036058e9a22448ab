// The one way this tree chooses between its SIMD paths, in both builds (the native one and the
// 32-bit Windows DLLs, whose doubles are SSE2 too).
//
// Floor: SSE2, for every double. Nothing here or anywhere else falls back to x87 arithmetic,
// whose wider registers round differently wherever the compiler spills them.
//
// Paths: two encodings, SSE2 and AVX. A routine is written once, either as one body whose AVX
// copy is the same operations in the three-operand (VEX) encoding (WidestEncoding), or over a
// lane type (base/simd_lanes.h: Sse2Lanes, two doubles to a register, and AvxLanes, four) and
// instantiated for both (ByEncoding<F<Sse2Lanes>, F<AvxLanes>>). Each lane computes the same IEEE
// operations in the same order and none is fused (odl_float_model), so both paths give the same
// results bit for bit; only the speed differs. A routine bound by its arithmetic may add a third
// path in AVX-512 (eight doubles to a register, and 32 registers natively), chosen by
// ByEncodingWithAvx512; everywhere else a machine with AVX-512 takes the AVX paths.
//
// Choice: ActiveEncoding(), made once per library at its first SIMD call. AVX where the
// processor has it and the system saves the upper register halves on a task switch (the
// processor's AVX flag and, through OSXSAVE and XGETBV, the system's), AVX-512 where it also has
// the foundation, DQ, BW and VL parts and the system saves the mask and 512-bit registers; SSE2
// everywhere else, and wherever the environment variable
//
//     ODL_SIMD=sse2
//
// is set when the library starts, so that the SSE2 paths can run (and be tested) on a machine
// with AVX; ODL_SIMD=avx holds it to AVX in the same way. Any other value, or none, takes the
// widest encoding the machine has.
//
// AVX entries: ODL_AVX_ENTRY marks the function where a path enters AVX code. Everything it
// calls is compiled into it (flatten), so the lane-generic code it reaches runs in its encoding;
// helpers that take or return 256-bit values are marked ODL_AVX_CODE. The 32-bit Windows
// convention keeps the stack only 4-byte aligned at a call, so there an entry realigns its own
// frame (force_align_arg_pointer) before it spills a 256-bit register, whoever called it.
//
// The lane-generic bodies are functions of the default target that take 256-bit values; only
// compiled into their AVX entry do they pass those in registers as the lane operations do. So
// the AVX paths exist only where the compiler inlines (an optimised GCC build: the sanitized tree
// is built with -O1 for this); an unoptimised build, and clang (the fuzz tree), which rejects
// such bodies outright, run every path in SSE2.
#pragma once

#if !defined(__SSE2__) || (defined(__i386__) && !defined(__SSE2_MATH__))
#error "odlflt computes in SSE2 doubles: build 32-bit x86 with -msse2 -mfpmath=sse"
#endif

#include <cpuid.h>
// GCC 12 takes the undefined pass-through values of its own AVX-512 intrinsics for uninitialised
// ones once they are inlined; the warning is about the compiler's header, not this tree's code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#include <stdlib.h>
#include <string.h>

#if !defined(__clang__) && defined(__OPTIMIZE__)
#define ODL_AVX_DISPATCH 1
// A lane-generic body instantiated for AvxLanes takes 256-bit values in a function of the
// default target, whose calling convention GCC warns would differ; such a body only ever runs
// compiled into an AVX entry.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#define ODL_AVX512_TARGET "avx2,avx512f,avx512dq,avx512bw,avx512vl"
#if defined(__i386__)
#define ODL_AVX_ENTRY __attribute__((target("avx"), force_align_arg_pointer, flatten))
#define ODL_AVX512_ENTRY __attribute__((target(ODL_AVX512_TARGET), force_align_arg_pointer, flatten))
#else
#define ODL_AVX_ENTRY __attribute__((target("avx"), flatten))
#define ODL_AVX512_ENTRY __attribute__((target(ODL_AVX512_TARGET), flatten))
#endif
#define ODL_AVX_CODE __attribute__((target("avx")))
#define ODL_AVX512_CODE __attribute__((target(ODL_AVX512_TARGET)))

// In order of width: a wider encoding runs every narrower one's code.
enum class Encoding { Sse2, Avx, Avx512 };

// Asked of the processor here, at the first SIMD call, rather than through the compiler's
// run-time library, whose processor model is a constructor of every library that uses it: at
// start-up it would run a score of CPUID instructions in each of them, which under a hypervisor
// cost microseconds apiece, for a choice most runs never need.
// The register state the system saves on a task switch (XCR0); call only where OSXSAVE is set.
inline unsigned SavedRegisterState()
{
    unsigned low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return low;
}

inline bool MachineHasAvx()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((ecx & (osxsave | avx)) != (osxsave | avx))
        return false;
    const unsigned sseAndAvxState = 0x6;
    return (SavedRegisterState() & sseAndAvxState) == sseAndAvxState;
}

// The parts of AVX-512 the paths use (foundation, DQ, BW, VL), with the mask registers and all
// 512 bits of the vector registers saved by the system; call only where MachineHasAvx().
inline bool MachineHasAvx512()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return false;
    const unsigned parts = (1u << 16) | (1u << 17) | (1u << 30) | (1u << 31);
    const unsigned opmaskAndZmmState = 0xe0;
    return (ebx & parts) == parts && (SavedRegisterState() & opmaskAndZmmState) == opmaskAndZmmState;
}

inline Encoding ChooseEncoding()
{
    const char* asked = getenv("ODL_SIMD");
    if (asked && strcmp(asked, "sse2") == 0)
        return Encoding::Sse2;
#if defined(ODL_AVX_DISPATCH)
    if (MachineHasAvx())
        return !(asked && strcmp(asked, "avx") == 0) && MachineHasAvx512() ? Encoding::Avx512 : Encoding::Avx;
#endif
    return Encoding::Sse2;
}

inline Encoding ActiveEncoding()
{
    static const Encoding encoding = ChooseEncoding();
    return encoding;
}

// `Body` compiled, inlined whole, for SSE2.
template <auto Body, typename... Args>
__attribute__((flatten)) auto InSse2(Args... args)
{
    return Body(args...);
}

#if defined(ODL_AVX_DISPATCH)
// `Body` compiled, inlined whole, for AVX.
template <auto Body, typename... Args>
ODL_AVX_ENTRY auto InAvx(Args... args)
{
    return Body(args...);
}

// `Body` compiled, inlined whole, for AVX-512.
template <auto Body, typename... Args>
ODL_AVX512_ENTRY auto InAvx512(Args... args)
{
    return Body(args...);
}
#endif

// Sse2Body, or AvxBody where the active encoding is AVX or wider.
template <auto Sse2Body, auto AvxBody, typename... Args>
auto ByEncoding(Args... args)
{
#if defined(ODL_AVX_DISPATCH)
    if (ActiveEncoding() >= Encoding::Avx)
        return InAvx<AvxBody, Args...>(args...);
#endif
    return InSse2<Sse2Body, Args...>(args...);
}

// ByEncoding, with Avx512Body where the active encoding is AVX-512.
template <auto Sse2Body, auto AvxBody, auto Avx512Body, typename... Args>
auto ByEncodingWithAvx512(Args... args)
{
#if defined(ODL_AVX_DISPATCH)
    if (ActiveEncoding() == Encoding::Avx512)
        return InAvx512<Avx512Body, Args...>(args...);
#endif
    return ByEncoding<Sse2Body, AvxBody, Args...>(args...);
}

// One body in the widest encoding the active one allows.
template <auto Body, typename... Args>
auto WidestEncoding(Args... args)
{
    return ByEncoding<Body, Body, Args...>(args...);
}
