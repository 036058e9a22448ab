// A control's value as a person types and reads it: numbers in the control's own unit (hertz,
// decibels, octaves) with or without the unit, and the control's words.
#pragma once

#include <stdint.h>

#include <string>

#include "base/parameter_table.h"

// Reads `text` as a value of `control` into payload units. A value off the control's grid
// (0.1 dB, 0.1 octave, whole hertz) or outside its range is refused, never rounded or clamped.
// False with a one-line error that names the control, the range and the unit.
bool ParseParameterValue(const ParameterSpec& control, const std::string& text, int32_t* value, std::string& error);

// The value as it is shown and can be typed back: "250 Hz", "-4.0 dB", "1.0 oct", "band-pass",
// "off". A level that a word names is shown as the word.
std::string FormatParameterValue(const ParameterSpec& control, int32_t value);

// The unit as a person reads it: "Hz", "dB", "oct", "choice", "on/off".
const char* ParameterUnitName(ParameterUnit unit);

// "-60.0 to 0.0 dB", "1 to 48000 Hz", "high-pass | low-pass | band-pass | band-reject"; with the
// words a numeric control also takes: "-25.0 to +25.0 dB, or off".
std::string FormatParameterRange(const ParameterSpec& control);
