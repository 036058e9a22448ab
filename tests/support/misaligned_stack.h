// Calling a routine the way a 32-bit Windows caller may: with the stack only 4-byte aligned. Code
// that spills a vector to a slot it assumes aligned faults there (or, with unaligned moves,
// merely runs slower); code that realigns its own frame gives the same results at every offset.
#pragma once

#include <stdint.h>

#if defined(__i386__)
#define ODL_MISALIGNED_CALLS 1

// Calls fn(arg) with the stack pointer `offset` bytes (a multiple of 4 below 32) past a 32-byte
// boundary at the call instruction.
__attribute__((naked, noinline)) static void CallAtStackOffset(void (*)(void*), void*, int32_t)
{
    asm("pushl %ebp\n\t"
        "movl %esp, %ebp\n\t"
        "movl 8(%ebp), %eax\n\t"   // fn
        "movl 12(%ebp), %ecx\n\t"  // arg
        "movl 16(%ebp), %edx\n\t"  // offset
        "andl $-32, %esp\n\t"
        "subl $64, %esp\n\t"
        "addl %edx, %esp\n\t"
        "movl %ecx, (%esp)\n\t"
        "call *%eax\n\t"
        "movl %ebp, %esp\n\t"
        "popl %ebp\n\t"
        "ret");
}

// `call()` with the stack `offset` bytes past a 32-byte boundary.
template <typename Call>
void RunAtStackOffset(Call& call, int32_t offset)
{
    CallAtStackOffset([](void* c) { (*static_cast<Call*>(c))(); }, &call, offset);
}

// The offsets from a 32-byte boundary that a 4-byte aligned caller can leave.
constexpr int32_t kStackOffsets[] = {0, 4, 8, 12, 16, 20, 24, 28};
#endif
