// The settings payload as text: the twenty numbers of PARAGRAPHIC_PAYLOAD_FORMAT, in record order.
#pragma once

#include <stddef.h>

#include "paragraphic_settings.h"

enum { PARAGRAPHIC_TEXT_CAPACITY = 20 * 12 + 1 };  // twenty signed 32-bit numbers and blanks

// Writes the text form into `text` (at least PARAGRAPHIC_TEXT_CAPACITY bytes).
void FormatParagraphicText(const ParagraphicSettings& settings, char* text, size_t capacity);

enum class ParagraphicTextResult {
    Ok,
    NotANumber,  // something other than a decimal integer between blanks
    TooFew,      // fewer than twenty numbers
    TooMany,     // more than twenty numbers
    OutOfRange,  // a number beyond the signed 32-bit range
};

// Reads twenty decimal integers separated by white space (leading and trailing white space
// allowed). `settings` is written only on Ok; values are taken as they are (normalisation is
// the caller's).
ParagraphicTextResult ParseParagraphicText(const char* text, ParagraphicSettings* settings);
