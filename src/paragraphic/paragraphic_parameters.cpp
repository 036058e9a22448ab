// The Paragraphic EQ's controls: the wet and dry faders, four peaking bands and the two shelves.
#include <stddef.h>

#include "paragraphic_payload.h"
#include "base/parameter_table.h"

namespace {

#define WORD_OF(field) static_cast<uint32_t>(offsetof(ParagraphicSettings, field) / 4)
#define BAND_WORD(field, k) (WORD_OF(field) + (k))

// The dialog labels the bottom of the dry fader "off" and of the shelf gains minus infinity: a
// dry level of -250 removes the dry path, a shelf gain of -250 is designed as -25 dB.
const int32_t kLowestLevel = -250;
const int32_t kHighestLevel = 250;

const ParameterWord kDryWords[] = {{"off", kLowestLevel}};
const ParameterWord kShelfGainWords[] = {{"-inf", kLowestLevel}};
const ParameterWord kToggleWords[] = {{"off", 0}, {"on", 1}};

#define BAND(k, frequency)                                                                                             \
    {"band" #k ".gain",                                                                                                \
     BAND_WORD(bandGain, (k)-1),                                                                                       \
     PARAMETER_TENTH_DB,                                                                                               \
     kLowestLevel,                                                                                                     \
     kHighestLevel,                                                                                                    \
     0,                                                                                                                \
     nullptr,                                                                                                          \
     0,                                                                                                                \
     "gain of peaking band " #k " at its centre; 0 switches the band off",                                             \
     false},                                                                                                           \
        {"band" #k ".width",                                                                                           \
         BAND_WORD(bandWidth, (k)-1),                                                                                  \
         PARAMETER_TENTH_OCTAVE,                                                                                       \
         3,                                                                                                            \
         25,                                                                                                           \
         10,                                                                                                           \
         nullptr,                                                                                                      \
         0,                                                                                                            \
         "width of peaking band " #k " (0.3 to 2.5 octaves)",                                                          \
         false},                                                                                                       \
    {                                                                                                                  \
        "band" #k ".freq", BAND_WORD(bandFrequency, (k)-1), PARAMETER_HERTZ, 20, 15000, frequency, nullptr, 0,         \
            "centre frequency of peaking band " #k, true                                                               \
    }

const ParameterSpec kControls[] = {
    {"wet", WORD_OF(wetLevel), PARAMETER_TENTH_DB, kLowestLevel, kHighestLevel, 0, nullptr, 0,
     "level of the filtered signal in the output", false},
    {"dry", WORD_OF(dryLevel), PARAMETER_TENTH_DB, kLowestLevel, kHighestLevel, kLowestLevel, kDryWords, 1,
     "level of the unfiltered input added to the output; off at the bottom", false},
    BAND(1, 100),
    BAND(2, 300),
    BAND(3, 1000),
    BAND(4, 5000),
    {"lowshelf", WORD_OF(lowShelfOn), PARAMETER_TOGGLE, 0, 1, 0, kToggleWords, 2, "whether the low shelf is in use",
     false},
    {"lowshelf.freq", WORD_OF(lowShelfFrequency), PARAMETER_HERTZ, 20, 15000, 300, nullptr, 0,
     "corner frequency of the low shelf", true},
    {"lowshelf.gain", WORD_OF(lowShelfGain), PARAMETER_TENTH_DB, kLowestLevel, kHighestLevel, 0, kShelfGainWords, 1,
     "gain of the low shelf below its corner; 0 leaves it out", false},
    {"highshelf", WORD_OF(highShelfOn), PARAMETER_TOGGLE, 0, 1, 0, kToggleWords, 2, "whether the high shelf is in use",
     false},
    {"highshelf.freq", WORD_OF(highShelfFrequency), PARAMETER_HERTZ, 20, 20000, 5000, nullptr, 0,
     "corner frequency of the high shelf", true},
    {"highshelf.gain", WORD_OF(highShelfGain), PARAMETER_TENTH_DB, kLowestLevel, kHighestLevel, 0, kShelfGainWords, 1,
     "gain of the high shelf above its corner; 0 leaves it out", false},
};

const ParameterTable kTable = {"paragraphic", "Paragraphic EQ", kControls, sizeof kControls / sizeof kControls[0],
                               sizeof(ParagraphicSettings) / 4};

}  // namespace

const ParameterTable& ParagraphicParameters()
{
    return kTable;
}
