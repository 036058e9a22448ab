// The switch that the runs of every kernel test lean on: with ODL_SIMD=sse2 the dispatch holds
// every routine to its SSE2 path, so that the NAME_sse2 runs test those paths on a machine with
// AVX, and with ODL_SIMD=avx to its AVX paths (the NAME_avx runs, on a machine with AVX-512);
// without it, a machine takes the widest paths it has.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include "base/instruction_encoding.h"

TEST(InstructionEncoding, FollowsTheSwitchAndTheMachine)
{
    const char* asked = getenv("ODL_SIMD");
    if (asked && strcmp(asked, "sse2") == 0) {
        EXPECT_EQ(ActiveEncoding(), Encoding::Sse2);
        return;
    }
#if defined(ODL_AVX_DISPATCH)
    // The compiler's own reading of the machine.
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    if (__builtin_cpu_supports("avx")) {
        const bool heldToAvx = asked && strcmp(asked, "avx") == 0;
        EXPECT_EQ(ActiveEncoding(), avx512 && !heldToAvx ? Encoding::Avx512 : Encoding::Avx);
        return;
    }
#endif
    EXPECT_EQ(ActiveEncoding(), Encoding::Sse2);
}
