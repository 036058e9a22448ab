// The Parametric EQ's controls: the dialog's style list, four edge frequencies, the reject and
// total gain faders and the accuracy list.
#include <stddef.h>

#include "parametric_settings.h"
#include "base/parameter_table.h"

namespace {

#define WORD_OF(field) static_cast<uint32_t>(offsetof(ParametricSettings, field) / 4)

const ParameterWord kStyleWords[] = {
    {"high-pass", PARAMETRIC_HIGH_PASS},
    {"low-pass", PARAMETRIC_LOW_PASS},
    {"band-pass", PARAMETRIC_BAND_PASS},
    {"band-reject", PARAMETRIC_BAND_REJECT},
};

const ParameterWord kAccuracyWords[] = {
    {"low", PARAMETRIC_ACCURACY_LOW},
    {"medium", PARAMETRIC_ACCURACY_MEDIUM},
    {"high", PARAMETRIC_ACCURACY_HIGH},
};

// The dialog never lets f4 above 48000 Hz; the lower edges stay below it. At a given rate each
// edge is also kept below half the rate and the edges in order, as a run normalises them.
const int32_t kHighestEdge = 48000;

const ParameterSpec kControls[] = {
    {"style", WORD_OF(style), PARAMETER_CHOICE, 0, 3, 2, kStyleWords, 4,
     "filter style: which edges pass and which reject", false},
    {"f1", WORD_OF(f1), PARAMETER_HERTZ, 1, kHighestEdge, 250, nullptr, 0,
     "first edge frequency (from 1 Hz, at least 300 Hz below half the rate)", true},
    {"f2", WORD_OF(f2), PARAMETER_HERTZ, 15, kHighestEdge, 600, nullptr, 0,
     "second edge frequency, above f1 (from 15 Hz, below half the rate)", true},
    {"f3", WORD_OF(f3), PARAMETER_HERTZ, 30, kHighestEdge, 700, nullptr, 0,
     "third edge frequency, above f2 (band styles only)", true},
    {"f4", WORD_OF(f4), PARAMETER_HERTZ, 45, kHighestEdge, 2000, nullptr, 0,
     "fourth edge frequency, above f3 (band styles only)", true},
    {"reject", WORD_OF(reject), PARAMETER_TENTH_DB, -600, 0, -40, nullptr, 0, "level of the rejected frequencies",
     false},
    {"gain", WORD_OF(gain), PARAMETER_TENTH_DB, -600, 200, 0, nullptr, 0, "total gain of the filter", false},
    {"accuracy", WORD_OF(accuracy), PARAMETER_CHOICE, 0, 2, 1, kAccuracyWords, 3,
     "filter length: low is fast, high is slow and sharp at low frequencies", false},
};

const ParameterTable kTable = {"parametric", "Parametric EQ", kControls, sizeof kControls / sizeof kControls[0],
                               sizeof(ParametricSettings) / 4};

}  // namespace

const ParameterTable& ParametricParameters()
{
    return kTable;
}
