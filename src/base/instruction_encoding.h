// Running a routine in the widest instruction encoding the processor offers, with the same
// operations: where the processor has AVX, its three-operand (VEX) encoding of the SSE2
// operations drops the register copies SSE2's two-operand form needs, and its memory operands
// need no alignment. A routine may also check HasAvx() and call a 256-bit path of its own (a
// function marked ODL_AVX_ENTRY). No operation changes and none is fused (odl_float_model), so the
// results are those of the SSE2 code bit for bit.
//
// Both builds dispatch: the native one and the 32-bit Windows one, whose doubles are SSE2 too.
// HasAvx() asks for AVX the way the compiler's run-time library does (libgcc's cpu model): the
// processor's AVX flag and, through OSXSAVE and XGETBV, an operating system that saves the upper
// register halves on a task switch; on an SSE2-only processor or system every routine stays SSE2.
//
// The 32-bit Windows convention keeps the stack only 4-byte aligned at a call. An AVX entry
// realigns its own frame (force_align_arg_pointer) before it spills a vector, whoever called it,
// so that it does not depend on the compiler's default for the target (which realigns wherever
// a frame needs it, and emits unaligned moves to the stack besides).
#pragma once

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2_MATH__))
#define ODL_AVX_DISPATCH 1
#endif

#if defined(__i386__)
#define ODL_AVX_ENTRY __attribute__((target("avx"), force_align_arg_pointer))
#else
#define ODL_AVX_ENTRY __attribute__((target("avx")))
#endif

// `Body` compiled, inlined whole, once for each encoding.
template <auto Body, typename... Args>
__attribute__((flatten)) void InSse2(Args... args)
{
    Body(args...);
}

#if defined(ODL_AVX_DISPATCH)
template <auto Body, typename... Args>
ODL_AVX_ENTRY __attribute__((flatten)) void InAvx(Args... args)
{
    Body(args...);
}

inline bool HasAvx()
{
    static const bool avx = [] {
        __builtin_cpu_init();  // in case a constructor asks before the library's own has run
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}

template <auto Body, typename... Args>
void WidestEncoding(Args... args)
{
    (HasAvx() ? InAvx<Body, Args...> : InSse2<Body, Args...>)(args...);
}
#else
template <auto Body, typename... Args>
void WidestEncoding(Args... args)
{
    InSse2<Body, Args...>(args...);
}
#endif
