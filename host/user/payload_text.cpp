#include "payload_text.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "odl_ui_script.h"

namespace {

enum class Conversion { Signed, Unsigned, Hex, AnyBase };

// One conversion of the format: "%d" "%i" "%u" "%x", each optionally with 'l'. Advances `format`
// past it; false for anything else.
bool ReadConversion(const char*& format, Conversion* conversion)
{
    const char* cursor = format + 1;
    if (*cursor == 'l')
        ++cursor;
    switch (*cursor) {
    case 'd':
        *conversion = Conversion::Signed;
        break;
    case 'i':
        *conversion = Conversion::AnyBase;
        break;
    case 'u':
        *conversion = Conversion::Unsigned;
        break;
    case 'x':
    case 'X':
        *conversion = Conversion::Hex;
        break;
    default:
        return false;
    }
    format = cursor + 1;
    return true;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Reads one number for `conversion` at `text` (leading blanks skipped, as scanf does).
PayloadTextResult ReadNumber(const char*& text, Conversion conversion, uint32_t* word)
{
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '\0')
        return PayloadTextResult::TooFew;
    const char* cursor = text;
    const bool isSigned = conversion == Conversion::Signed || conversion == Conversion::AnyBase;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-') {
        negative = *cursor == '-';
        ++cursor;
    }
    if (negative && !isSigned)
        return PayloadTextResult::NoMatch;
    int base = conversion == Conversion::Hex ? 16 : 10;
    if ((conversion == Conversion::Hex || conversion == Conversion::AnyBase) && cursor[0] == '0' &&
        (cursor[1] == 'x' || cursor[1] == 'X') && DigitValue(cursor[2]) < 16) {
        cursor += 2;
        base = 16;
    } else if (conversion == Conversion::AnyBase && cursor[0] == '0') {
        base = 8;
    }
    if (DigitValue(*cursor) >= base)
        return PayloadTextResult::NoMatch;
    uint64_t magnitude = 0;
    for (; DigitValue(*cursor) < base; ++cursor) {
        magnitude = magnitude * base + DigitValue(*cursor);
        if (magnitude > 0xFFFFFFFFull)
            return PayloadTextResult::OutOfRange;
    }
    if (isSigned && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return PayloadTextResult::OutOfRange;
    const uint32_t value = static_cast<uint32_t>(magnitude);
    *word = negative ? 0u - value : value;
    text = cursor;
    return PayloadTextResult::Ok;
}

bool IsBlank(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

PayloadTextResult ParsePayloadText(const char* format, const char* text, void* payload, int32_t payloadSize)
{
    if (!format || !text || !payload)
        return PayloadTextResult::BadFormat;
    std::vector<uint32_t> words;
    while (*format) {
        if (IsBlank(*format)) {  // a blank in the format takes any run of blanks, or none
            while (IsBlank(*format))
                ++format;
            while (IsBlank(*text))
                ++text;
        } else if (format[0] == '%' && format[1] == '%') {
            while (IsBlank(*text))
                ++text;
            if (*text != '%')
                return *text ? PayloadTextResult::NoMatch : PayloadTextResult::TooFew;
            format += 2;
            ++text;
        } else if (*format == '%') {
            Conversion conversion;
            if (!ReadConversion(format, &conversion))
                return PayloadTextResult::BadFormat;
            uint32_t word = 0;
            const PayloadTextResult read = ReadNumber(text, conversion, &word);
            if (read != PayloadTextResult::Ok)
                return read;
            words.push_back(word);
        } else {  // a literal, which may follow blanks the format does not write
            while (IsBlank(*text))
                ++text;
            if (*text != *format)
                return *text ? PayloadTextResult::NoMatch : PayloadTextResult::TooFew;
            ++format;
            ++text;
        }
    }
    while (IsBlank(*text))
        ++text;
    if (*text)
        return PayloadTextResult::TooMany;
    if (static_cast<int64_t>(words.size()) * 4 > payloadSize)
        return PayloadTextResult::PayloadTooSmall;
    memcpy(payload, words.data(), words.size() * 4);
    return PayloadTextResult::Ok;
}

bool FormatPayloadText(const char* format, const void* payload, int32_t payloadSize, std::string* text)
{
    if (!format || !payload || !text)
        return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(payload);
    int32_t wordIndex = 0;
    bool lastWasConversion = false;
    text->clear();
    while (*format) {
        if (format[0] == '%' && format[1] == '%') {
            *text += '%';
            format += 2;
            lastWasConversion = false;
            continue;
        }
        if (*format != '%') {
            *text += *format++;
            lastWasConversion = false;
            continue;
        }
        Conversion conversion;
        if (!ReadConversion(format, &conversion))
            return false;
        if ((wordIndex + 1) * 4 > payloadSize)
            return false;
        uint32_t word;
        memcpy(&word, bytes + wordIndex * 4, 4);
        ++wordIndex;
        char number[16];
        if (conversion == Conversion::Unsigned)
            snprintf(number, sizeof number, "%u", static_cast<unsigned>(word));
        else if (conversion == Conversion::Hex)
            snprintf(number, sizeof number, "0x%x", static_cast<unsigned>(word));
        else
            snprintf(number, sizeof number, "%d", static_cast<int>(static_cast<int32_t>(word)));
        if (lastWasConversion)
            *text += ' ';
        *text += number;
        lastWasConversion = true;
    }
    return true;
}

extern "C" {

ODLUSR_API int32_t ODLAPI OdUi_ParsePayloadText(const char* format, const char* text, void* payload,
                                                int32_t payloadSize)
{
    return ParsePayloadText(format, text, payload, payloadSize) == PayloadTextResult::Ok ? 0 : -1;
}

ODLUSR_API int32_t ODLAPI OdUi_FormatPayloadText(const char* format, const void* payload, int32_t payloadSize,
                                                 char* text, int32_t capacity)
{
    std::string formatted;
    if (!FormatPayloadText(format, payload, payloadSize, &formatted))
        return -1;
    if (!text || static_cast<int64_t>(formatted.size()) + 1 > capacity)
        return -1;
    memcpy(text, formatted.c_str(), formatted.size() + 1);
    return static_cast<int32_t>(formatted.size());
}

}  // extern "C"
