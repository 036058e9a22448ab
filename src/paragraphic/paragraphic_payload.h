// The Paragraphic EQ's settings payload: twenty signed 32-bit words, 80 bytes, which the host's
// preset dialog stores, shows and hands back. The record alone, without Win32, for whatever reads
// or writes payloads outside the plug-in.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum { PARAGRAPHIC_BAND_COUNT = 4, PARAGRAPHIC_PAYLOAD_SIZE = 80 };

// The payload's text form in the host's preset store: the twenty words in record order.
#define PARAGRAPHIC_PAYLOAD_FORMAT "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d"

// Levels and gains in tenths of a dB, frequencies in Hz, widths in tenths of an octave.
struct ParagraphicSettings {
    int32_t wetLevel;                               // level of the filtered signal, 10^(wetLevel / 200)
    int32_t dryLevel;                               // level of the input added to the output; exactly -250: off
    int32_t bandGain[PARAGRAPHIC_BAND_COUNT];       // 0 switches a band off
    int32_t bandFrequency[PARAGRAPHIC_BAND_COUNT];  // centre frequency
    int32_t bandWidth[PARAGRAPHIC_BAND_COUNT];      // 3 to 25: 0.3 to 2.5 octaves
    int32_t lowShelfOn;                             // non-zero: in use (when its gain is not 0)
    int32_t lowShelfFrequency;                      // corner
    int32_t lowShelfGain;                           // -250 is shown as minus infinity and designed as -25 dB
    int32_t highShelfOn;
    int32_t highShelfFrequency;  // up to 20000, not the 15000 of the bands and the low shelf
    int32_t highShelfGain;
};

static_assert(offsetof(ParagraphicSettings, bandGain) == 8, "bandGain sits at byte 8");
static_assert(offsetof(ParagraphicSettings, bandFrequency) == 24, "bandFrequency sits at byte 24");
static_assert(offsetof(ParagraphicSettings, bandWidth) == 40, "bandWidth sits at byte 40");
static_assert(offsetof(ParagraphicSettings, lowShelfOn) == 56, "lowShelfOn sits at byte 56");
static_assert(offsetof(ParagraphicSettings, highShelfOn) == 68, "highShelfOn sits at byte 68");
static_assert(offsetof(ParagraphicSettings, highShelfGain) == 76, "highShelfGain sits at byte 76");
static_assert(sizeof(ParagraphicSettings) == PARAGRAPHIC_PAYLOAD_SIZE, "the payload is 80 bytes");
