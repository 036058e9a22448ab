// wsprintfA: the Windows formatter with its own small set of conversions.
//
// Conversions: %c %d %i %u %x %X %s and %%, with the flags '-', '0' and '#', a width, a
// precision (the most characters of %s, the fewest digits of a number) and the size letters
// 'l' and 'h'. As on Windows `long` is 32 bits: %ld and %lu read a 32-bit argument. The output
// holds at most 1023 characters and its terminator.
#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

const size_t kOutputLimit = 1024;

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    bool shortSize = false;
};

std::string Digits(uint32_t value, unsigned base, bool upper)
{
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    do {
        digits.insert(digits.begin(), symbols[value % base]);
        value /= base;
    } while (value != 0);
    return digits;
}

// Sign or prefix, then zeros up to the precision, then padding to the width.
std::string Number(const Conversion& conversion, const std::string& prefix, std::string digits)
{
    if (conversion.precision >= 0 && digits.size() < size_t(conversion.precision))
        digits.insert(0, size_t(conversion.precision) - digits.size(), '0');
    size_t length = prefix.size() + digits.size();
    size_t padding = conversion.width > 0 && length < size_t(conversion.width) ? size_t(conversion.width) - length : 0;
    if (conversion.leftAlign)
        return prefix + digits + std::string(padding, ' ');
    if (conversion.zeroPad)
        return prefix + std::string(padding, '0') + digits;
    return std::string(padding, ' ') + prefix + digits;
}

std::string Padded(const Conversion& conversion, std::string text)
{
    size_t padding =
        conversion.width > 0 && text.size() < size_t(conversion.width) ? size_t(conversion.width) - text.size() : 0;
    return conversion.leftAlign ? text + std::string(padding, ' ') : std::string(padding, ' ') + text;
}

const char* ReadConversion(const char* at, Conversion& conversion)
{
    for (;; ++at) {
        if (*at == '-')
            conversion.leftAlign = true;
        else if (*at == '0')
            conversion.zeroPad = true;
        else if (*at == '#')
            conversion.alternate = true;
        else
            break;
    }
    while (*at >= '0' && *at <= '9')
        conversion.width = conversion.width * 10 + (*at++ - '0');
    if (*at == '.') {
        conversion.precision = 0;
        for (++at; *at >= '0' && *at <= '9'; ++at)
            conversion.precision = conversion.precision * 10 + (*at - '0');
    }
    if (*at == 'l') {
        ++at;
    } else if (*at == 'h') {
        conversion.shortSize = true;
        ++at;
    }
    return at;
}

std::string Convert(char type, const Conversion& conversion, va_list& arguments)
{
    switch (type) {
    case 'c':
        return Padded(conversion, std::string(1, static_cast<char>(va_arg(arguments, int))));
    case 'd':
    case 'i': {
        int32_t value = va_arg(arguments, int32_t);
        if (conversion.shortSize)
            value = static_cast<int16_t>(value);
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        return Number(conversion, value < 0 ? "-" : "", Digits(magnitude, 10, false));
    }
    case 'u':
    case 'x':
    case 'X': {
        uint32_t value = va_arg(arguments, uint32_t);
        if (conversion.shortSize)
            value = static_cast<uint16_t>(value);
        if (type == 'u')
            return Number(conversion, "", Digits(value, 10, false));
        std::string prefix = conversion.alternate && value != 0 ? (type == 'x' ? "0x" : "0X") : "";
        return Number(conversion, prefix, Digits(value, 16, type == 'X'));
    }
    case 's': {
        const char* text = va_arg(arguments, const char*);
        std::string value = text ? text : "(null)";
        if (conversion.precision >= 0 && value.size() > size_t(conversion.precision))
            value.resize(size_t(conversion.precision));
        return Padded(conversion, value);
    }
    }
    // An unknown conversion letter stands for itself.
    return std::string(1, type);
}

}  // namespace

extern "C" {

int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments)
{
    if (!buffer || !format)
        return 0;
    va_list copy;
    va_copy(copy, arguments);
    std::string out;
    for (const char* at = format; *at && out.size() < kOutputLimit; ++at) {
        if (*at != '%') {
            out += *at;
            continue;
        }
        if (at[1] == '%') {
            out += '%';
            ++at;
            continue;
        }
        Conversion conversion;
        at = ReadConversion(at + 1, conversion);
        if (!*at)
            break;
        out += Convert(*at, conversion, copy);
    }
    va_end(copy);
    if (out.size() > kOutputLimit - 1)
        out.resize(kOutputLimit - 1);
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    return length;
}

}  // extern "C"
