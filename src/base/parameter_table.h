// The controls of the three processes by name: for each, the payload word it sets, its unit, its
// range and default, the words it takes and what it means. Every front end reads these tables
// (the command line, its help, the README's tables, the LV2 and LADSPA ports), so that names,
// ranges and defaults cannot drift apart. Nothing here needs Win32 or a host library.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum ParameterUnit : uint32_t {
    PARAMETER_CHOICE,        // one of the control's words, no unit
    PARAMETER_HERTZ,         // whole hertz
    PARAMETER_TENTH_DB,      // tenths of a decibel: 60 is 6.0 dB
    PARAMETER_TENTH_OCTAVE,  // tenths of an octave: 10 is 1.0 octave
    PARAMETER_TOGGLE,        // 0 off, 1 on
};

// A word a control takes in place of a number, as the dialog shows it ("high-pass", "on", "-inf").
struct ParameterWord {
    const char* word;
    int32_t value;  // in payload units
};

// One control of a process's dialog.
struct ParameterSpec {
    const char* name;      // short, stable, lower case: "f1", "band3.width", "lowshelf.gain"
    uint32_t payloadWord;  // index of the 32-bit word it sets in the settings record
    ParameterUnit unit;
    int32_t minimum;  // range and default in payload units, as the dialog offers them
    int32_t maximum;
    int32_t defaultValue;        // equals the process's default payload (preset row 0)
    const ParameterWord* words;  // the words it takes, `wordCount` of them (may be none)
    uint32_t wordCount;
    const char* meaning;  // one line
    bool logarithmic;     // a frequency best shown on a logarithmic scale
};

// One process's controls, in the dialog's order.
struct ParameterTable {
    const char* process;  // "parametric", "graphic", "paragraphic"
    const char* title;    // "Parametric EQ"
    const ParameterSpec* controls;
    uint32_t controlCount;
    uint32_t payloadWords;  // size of the settings record in 32-bit words
};

// The tables, one per process (defined beside each process's settings). The processes' descriptors
// name them: plugin/process_parameters.h finds them by index or by process.
const ParameterTable& ParametricParameters();
const ParameterTable& GraphicParameters();
const ParameterTable& ParagraphicParameters();

// The control named `name` (exactly), or null.
const ParameterSpec* FindParameter(const ParameterTable& table, const char* name);

// The word's value when `word` is one of the control's words (exactly, lower case).
bool FindParameterWord(const ParameterSpec& control, const char* word, int32_t* value);

// The control's word for `value`, or null when no word names it.
const char* ParameterWordFor(const ParameterSpec& control, int32_t value);

// Whether `value` lies inside the control's range.
inline bool ParameterInRange(const ParameterSpec& control, int32_t value)
{
    return value >= control.minimum && value <= control.maximum;
}

// The settings record's words, `table.payloadWords` of them at `payload`, all set to the
// controls' defaults. Every word of every record belongs to one control.
void FillParameterDefaults(const ParameterTable& table, uint32_t* payload);

// Control `control`'s value in / into the record at `payload` (its words as signed values).
int32_t ReadParameter(const ParameterSpec& control, const uint32_t* payload);
void WriteParameter(const ParameterSpec& control, int32_t value, uint32_t* payload);
