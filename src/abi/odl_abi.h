// Calling conventions and layout checks shared by the plug-in and the host libraries.
//
// The 32-bit Windows build is the ABI: its records match the host's byte tables exactly, and
// every record header asserts its offsets there (ODL_WIN32_OFFSET). The native 64-bit build keeps
// field order and every 32-bit field but widens pointer fields to pointer size, so offsets after a
// pointer move; nothing is asserted there.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define ODLAPI __stdcall
#else
#define ODLAPI
#endif

#if defined(_WIN32) && !defined(_WIN64)
#define ODL_ABI_WIN32 1
#define ODL_WIN32_OFFSET(type, field, offset)                                                                          \
    static_assert(offsetof(type, field) == (offset), #type "." #field " must sit at byte " #offset)
#define ODL_WIN32_SIZE(type, size) static_assert(sizeof(type) == (size), #type " must be " #size " bytes")
#else
#define ODL_ABI_WIN32 0
#define ODL_WIN32_OFFSET(type, field, offset) static_assert(true, "")
#define ODL_WIN32_SIZE(type, size) static_assert(true, "")
#endif

// Host libraries mark what they export with ODL_HOST_EXPORT when they build themselves.
#if defined(_WIN32)
#define ODL_DLL_EXPORT __declspec(dllexport)
#define ODL_DLL_IMPORT __declspec(dllimport)
#else
#define ODL_DLL_EXPORT __attribute__((visibility("default")))
#define ODL_DLL_IMPORT
#endif
