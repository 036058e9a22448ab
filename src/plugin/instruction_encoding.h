// Running a routine in the widest instruction encoding the processor offers, with the same
// operations: natively, where the processor has AVX, its three-operand (VEX) encoding of the SSE2
// operations drops the register copies SSE2's two-operand form needs. A routine may also check
// HasAvx() and call a 256-bit path of its own (a function marked target("avx")). No operation
// changes and none is fused (odl_float_model), so the results are those of the SSE2 code bit for
// bit. The Windows build keeps SSE2.
#pragma once

#if defined(__x86_64__) && !defined(_WIN32)
#define ODL_AVX_DISPATCH 1
#endif

// `Body` compiled, inlined whole, once for each encoding.
template <auto Body, typename... Args>
__attribute__((flatten)) void InSse2(Args... args)
{
    Body(args...);
}

#if defined(ODL_AVX_DISPATCH)
template <auto Body, typename... Args>
__attribute__((target("avx"), flatten)) void InAvx(Args... args)
{
    Body(args...);
}

inline bool HasAvx()
{
    static const bool avx = __builtin_cpu_supports("avx");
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
