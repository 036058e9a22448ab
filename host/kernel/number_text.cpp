// Whole numbers as the user reads and types them: digits grouped in threes by the locale's
// separator ("22,050"). PrettyNumber writes that form; myatow and myatoi read it back, and plain
// digits too, and refuse everything else without storing.
#include <string.h>

#include "kernel_state.h"

namespace {

// Large enough to hold any answer of either reader and to tell an overflow, small enough never
// to wrap while digits keep coming.
constexpr uint64_t kMagnitudeCap = 1ull << 40;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

const char* ReadDigits(const char* p, uint64_t& magnitude, int& digits)
{
    for (; IsDigit(*p); ++p, ++digits) {
        if (magnitude < kMagnitudeCap)
            magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
    }
    return p;
}

// A group is the separator and exactly three digits, with no fourth digit after them.
bool IsGroupAt(const char* p, char separator)
{
    return separator != 0 && p[0] == separator && IsDigit(p[1]) && IsDigit(p[2]) && IsDigit(p[3]) && !IsDigit(p[4]);
}

// The number's digits: one run, or a lead of one to three digits followed by groups.
const char* ReadMagnitude(const char* p, uint64_t& magnitude, int& digits)
{
    p = ReadDigits(p, magnitude, digits);
    const char separator = odl_kernel::State().groupSeparator;
    if (digits == 0 || digits > 3)
        return p;
    while (IsGroupAt(p, separator))
        p = ReadDigits(p + 1, magnitude, digits);
    return p;
}

struct NumberText {
    bool negative = false;
    uint64_t magnitude = 0;
};

int32_t ParseNumberText(const char* text, bool allowSign, NumberText& number)
{
    if (text == nullptr)
        return ODL_NUMBER_NOT_A_NUMBER;
    const char* p = SkipBlanks(text);
    if (allowSign && (*p == '-' || *p == '+'))
        number.negative = *p++ == '-';
    int digits = 0;
    p = SkipBlanks(ReadMagnitude(p, number.magnitude, digits));
    if (digits == 0 || *p != 0)
        return ODL_NUMBER_NOT_A_NUMBER;
    return 0;
}

void InsertGroupSeparators(char* digits, char separator)
{
    const size_t length = strlen(digits);
    char grouped[64];
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0)
            grouped[out++] = separator;
        grouped[out++] = digits[i];
    }
    grouped[out] = 0;
    memcpy(digits, grouped, out + 1);
}

}  // namespace

extern "C" {

void ODLAPI PrettyNumber(char* text)
{
    const char separator = odl_kernel::State().groupSeparator;
    if (text == nullptr || separator == 0)
        return;
    char* digits = text[0] == '-' ? text + 1 : text;
    const size_t length = strlen(digits);
    // Only what "%u" or "%d" writes is rewritten; any other text is left as it is.
    if (length == 0 || length > 20 || strspn(digits, "0123456789") != length)
        return;
    InsertGroupSeparators(digits, separator);
}

int32_t ODLAPI myatow(const char* text, uint32_t* value)
{
    NumberText number;
    if (const int32_t status = ParseNumberText(text, false, number))
        return status;
    if (number.magnitude > 0xFFFFFFFFull)
        return ODL_NUMBER_OUT_OF_RANGE;
    *value = static_cast<uint32_t>(number.magnitude);
    return 0;
}

int32_t ODLAPI myatoi(const char* text, int32_t* value)
{
    NumberText number;
    if (const int32_t status = ParseNumberText(text, true, number))
        return status;
    const uint64_t limit = number.negative ? 2147483648ull : 2147483647ull;
    if (number.magnitude > limit)
        return ODL_NUMBER_OUT_OF_RANGE;
    const int64_t signedValue =
        number.negative ? -static_cast<int64_t>(number.magnitude) : static_cast<int64_t>(number.magnitude);
    *value = static_cast<int32_t>(signedValue);
    return 0;
}

}  // extern "C"
