// The last-error word, module handles, MulDiv and the ANSI string helpers.
#include <windows.h>

#include <dlfcn.h>

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstring>

namespace {
thread_local DWORD lastError = 0;
}

extern "C" {

DWORD WINAPI GetLastError(void)
{
    return lastError;
}

void WINAPI SetLastError(DWORD error)
{
    lastError = error;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    void* handle = dlopen(moduleName, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // A handle of a loaded module stays valid while the module is loaded; drop the reference
    // that RTLD_NOLOAD added so that the count is what it was.
    dlclose(handle);
    return static_cast<HMODULE>(handle);
}

int WINAPI MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    // Rounds half away from zero, as Windows does.
    int64_t half = (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t quotient = magnitude / (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
    int64_t result = negative ? -quotient : quotient;
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return static_cast<int>(result);
}

int WINAPI lstrlenA(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR WINAPI lstrcpyA(LPSTR destination, LPCSTR source)
{
    return std::strcpy(destination, source);
}

LPSTR WINAPI lstrcpynA(LPSTR destination, LPCSTR source, int capacity)
{
    if (capacity <= 0)
        return destination;
    int i = 0;
    for (; i < capacity - 1 && source[i]; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
    return destination;
}

LPSTR WINAPI lstrcatA(LPSTR destination, LPCSTR source)
{
    return std::strcat(destination, source);
}

int WINAPI lstrcmpA(LPCSTR first, LPCSTR second)
{
    int order = std::strcmp(first ? first : "", second ? second : "");
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int WINAPI lstrcmpiA(LPCSTR first, LPCSTR second)
{
    int order = strcasecmp(first ? first : "", second ? second : "");
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // extern "C"
