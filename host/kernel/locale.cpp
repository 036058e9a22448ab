// The user's number conventions: decimal and digit grouping separators, which tests and the
// tool set, and the format templates that take the decimal separator.
#include <string.h>

#include "kernel_state.h"

namespace {

// A separator must not be mistaken for part of a number or of a wsprintfA conversion.
bool UsableSeparator(char c)
{
    return c == 0 || (strchr("0123456789+-% \t", c) == nullptr);
}

}  // namespace

extern "C" {

int32_t OdScript_SetLocale(char decimalSeparator, char groupSeparator)
{
    if (!UsableSeparator(decimalSeparator) || !UsableSeparator(groupSeparator))
        return -1;
    odl_kernel::State().decimalSeparator = decimalSeparator;
    odl_kernel::State().groupSeparator = groupSeparator;
    return 0;
}

void ODLAPI InternationalizeFmt(char* out, const char* templ, int32_t mark, int32_t fallback)
{
    const char named = odl_kernel::State().decimalSeparator;
    const char separator = named != 0 ? named : static_cast<char>(fallback);
    for (; *templ != 0; ++templ, ++out)
        *out = *templ == static_cast<char>(mark) ? separator : *templ;
    *out = 0;
}

}  // extern "C"
