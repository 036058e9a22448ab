// The Graphic EQ's controls: ten octave-band faders, band1 at 31.25 Hz up to band10 at 16 kHz,
// and the accuracy list.
#include <stddef.h>

#include "graphic_settings.h"
#include "base/parameter_table.h"

namespace {

#define WORD_OF(field) static_cast<uint32_t>(offsetof(GraphicSettings, field) / 4)
#define BAND_WORD(k) (WORD_OF(bandLevel) + (k))

const ParameterWord kAccuracyWords[] = {
    {"low", GRAPHIC_ACCURACY_LOW},
    {"medium", GRAPHIC_ACCURACY_MEDIUM},
    {"high", GRAPHIC_ACCURACY_HIGH},
};

// `note`: the rates below which the band is dropped (GraphicBandAvailable), as a person reads it.
#define BAND(k, centre, note)                                                                                          \
    {                                                                                                                  \
        "band" #k, BAND_WORD((k)-1), PARAMETER_TENTH_DB, -600, 200, 0, nullptr, 0,                                     \
            "gain of the octave band centred on " centre note, false                                                   \
    }

const ParameterSpec kControls[] = {
    BAND(1, "31.25 Hz", ""),
    BAND(2, "62.5 Hz", ""),
    BAND(3, "125 Hz", ""),
    BAND(4, "250 Hz", ""),
    BAND(5, "500 Hz", ""),
    BAND(6, "1 kHz", ""),
    BAND(7, "2 kHz", ""),
    BAND(8, "4 kHz", " (dropped at rates below 11025 Hz)"),
    BAND(9, "8 kHz", " (dropped at rates below 22050 Hz)"),
    BAND(10, "16 kHz", " (dropped at rates below 37800 Hz)"),
    {"accuracy", WORD_OF(accuracy), PARAMETER_CHOICE, 0, 2, 1, kAccuracyWords, 3,
     "filter length: low 500 taps, medium 1000, high 2000 (better low bands)", false},
};

const ParameterTable kTable = {"graphic", "Graphic EQ", kControls, sizeof kControls / sizeof kControls[0],
                               sizeof(GraphicSettings) / 4};

}  // namespace

const ParameterTable& GraphicParameters()
{
    return kTable;
}
