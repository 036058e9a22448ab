// A settings payload as text: a scanf-like format whose conversions are the payload's 32-bit
// words in order. The user-preset store and the settings text of the preset dialog use it.
#pragma once

#include <stdint.h>

#include <string>

enum class PayloadTextResult { Ok, BadFormat, NoMatch, TooFew, TooMany, OutOfRange, PayloadTooSmall };

// Fills `payload` only on Ok.
PayloadTextResult ParsePayloadText(const char* format, const char* text, void* payload, int32_t payloadSize);
// False when the format asks for more words than the payload holds or is not understood.
bool FormatPayloadText(const char* format, const void* payload, int32_t payloadSize, std::string* text);
