// The switch that the runs of every kernel test lean on: with ODL_SIMD=sse2 the dispatch holds
// every routine to its SSE2 path, so that the NAME_sse2 runs test those paths on a machine with
// AVX; without it, a machine with AVX takes the AVX paths.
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
    if (__builtin_cpu_supports("avx")) {  // the compiler's own reading of the machine
        EXPECT_EQ(ActiveEncoding(), Encoding::Avx);
        return;
    }
#endif
    EXPECT_EQ(ActiveEncoding(), Encoding::Sse2);
}
