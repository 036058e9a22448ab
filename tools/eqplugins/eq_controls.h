// The three EQs as other hosts see them: each process's controls as its parameter table
// (base/parameter_table.h) gives them, the settings payload they make up, and its built-in
// presets as payloads. The LV2 and LADSPA plug-ins and the LV2 bundle's description are all made
// from this one view of the tables.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum class EqProcess : int32_t { Parametric = 0, Graphic = 1, Paragraphic = 2 };
constexpr int32_t kEqProcessCount = 3;

enum class EqUnit : int32_t { Choice, Hertz, TenthsDb, TenthsOctave, Toggle };

// A word a control takes for one of its values ("high-pass", "off", "-inf").
struct EqChoice {
    std::string word;
    int32_t value;
};

// One control of a process: the payload word it sets, in payload units.
struct EqControl {
    std::string symbol;  // the name as a C identifier: band1_gain for band1.gain
    std::string name;    // the table's name
    std::string meaning;
    int32_t word;
    EqUnit unit;
    int32_t min, max, def;
    std::vector<EqChoice> choices;  // the values of a choice; the named ends of a level
    bool logarithmic;
};

// A payload as its 32-bit words.
using EqPayload = std::vector<int32_t>;

struct EqPreset {
    std::string name;
    EqPayload payload;
};

struct EqProcessView {
    EqProcess process;
    std::string id;    // parametric, graphic, paragraphic
    std::string name;  // "Parametric EQ"
    int32_t payloadWords;
    std::vector<EqControl> controls;
    std::vector<EqPreset> presets;  // the named built-in presets, in table order
    EqPayload defaults;
};

const EqProcessView& EqProcessViewOf(EqProcess process);

// The port value that shows a payload value: tenths of a dB and of an octave as dB and octaves.
double EqPortValue(const EqControl& control, int32_t payloadValue);
// The payload value a port value sets: rounded to the nearest step of the payload's unit (whole
// hertz, tenths of a dB or an octave, a choice's number), half a step away from zero, and taken
// as the nearer end of the control's range beyond it; a toggle is on above 0; not a number is the
// control's default.
int32_t EqPayloadValue(const EqControl& control, double portValue);
