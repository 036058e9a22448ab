#include "paragraphic_text.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

constexpr int kWordCount = PARAGRAPHIC_PAYLOAD_SIZE / 4;

const char* SkipBlanks(const char* text)
{
    while (isspace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

// The payload's words in record order.
void ToWords(const ParagraphicSettings& settings, int32_t words[kWordCount])
{
    int n = 0;
    words[n++] = settings.wetLevel;
    words[n++] = settings.dryLevel;
    for (int32_t value : settings.bandGain)
        words[n++] = value;
    for (int32_t value : settings.bandFrequency)
        words[n++] = value;
    for (int32_t value : settings.bandWidth)
        words[n++] = value;
    words[n++] = settings.lowShelfOn;
    words[n++] = settings.lowShelfFrequency;
    words[n++] = settings.lowShelfGain;
    words[n++] = settings.highShelfOn;
    words[n++] = settings.highShelfFrequency;
    words[n++] = settings.highShelfGain;
}

void FromWords(const int32_t words[kWordCount], ParagraphicSettings* settings)
{
    int n = 0;
    settings->wetLevel = words[n++];
    settings->dryLevel = words[n++];
    for (int32_t& value : settings->bandGain)
        value = words[n++];
    for (int32_t& value : settings->bandFrequency)
        value = words[n++];
    for (int32_t& value : settings->bandWidth)
        value = words[n++];
    settings->lowShelfOn = words[n++];
    settings->lowShelfFrequency = words[n++];
    settings->lowShelfGain = words[n++];
    settings->highShelfOn = words[n++];
    settings->highShelfFrequency = words[n++];
    settings->highShelfGain = words[n++];
}

}  // namespace

void FormatParagraphicText(const ParagraphicSettings& settings, char* text, size_t capacity)
{
    int32_t w[kWordCount];
    ToWords(settings, w);
    snprintf(text, capacity, PARAGRAPHIC_PAYLOAD_FORMAT, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9],
             w[10], w[11], w[12], w[13], w[14], w[15], w[16], w[17], w[18], w[19]);
}

ParagraphicTextResult ParseParagraphicText(const char* text, ParagraphicSettings* settings)
{
    int32_t words[kWordCount];
    const char* cursor = SkipBlanks(text);
    for (int n = 0; n < kWordCount; ++n) {
        if (*cursor == '\0')
            return ParagraphicTextResult::TooFew;
        const char* digits = (*cursor == '-' || *cursor == '+') ? cursor + 1 : cursor;
        if (!isdigit(static_cast<unsigned char>(*digits)))
            return ParagraphicTextResult::NotANumber;
        char* end = nullptr;
        errno = 0;
        const long long value = strtoll(cursor, &end, 10);
        if (*end != '\0' && !isspace(static_cast<unsigned char>(*end)))
            return ParagraphicTextResult::NotANumber;
        if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
            return ParagraphicTextResult::OutOfRange;
        words[n] = static_cast<int32_t>(value);
        cursor = SkipBlanks(end);
    }
    if (*cursor != '\0') {
        const char* digits = (*cursor == '-' || *cursor == '+') ? cursor + 1 : cursor;
        return isdigit(static_cast<unsigned char>(*digits)) ? ParagraphicTextResult::TooMany
                                                            : ParagraphicTextResult::NotANumber;
    }
    FromWords(words, settings);
    return ParagraphicTextResult::Ok;
}
