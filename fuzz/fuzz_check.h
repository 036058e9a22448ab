// A property of a fuzz target that does not hold: said on standard error, then abort(), which
// libFuzzer records as a crash and keeps the input of.
#pragma once

#include <stdio.h>
#include <stdlib.h>

[[noreturn]] inline void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
    abort();
}

#define FUZZ_CHECK(condition) ((condition) ? (void)0 : FuzzCheckFailed(#condition, __FILE__, __LINE__))
