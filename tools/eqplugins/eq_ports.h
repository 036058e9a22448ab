// The six plug-ins (each EQ for one channel and for two) and their ports, in the same order in
// the LV2 bundle and the LADSPA library: the audio inputs, the audio outputs, the process's
// controls in its table's order, then `precision`, and the two outputs `latency` and `status`.
#pragma once

#include <stdint.h>

#include <string>

#include "eq_controls.h"
#include "eq_filter.h"

struct EqPluginKind {
    EqProcess process;
    int32_t channels;
};

constexpr int32_t kEqPluginCount = 2 * kEqProcessCount;

// Plug-in `index` (0 to 5): parametric mono and stereo, then graphic, then paragraphic.
EqPluginKind EqPluginAt(int32_t index);

std::string EqPluginUri(EqPluginKind kind);
// "parametric_mono": the LADSPA label and the stem of names.
std::string EqPluginLabel(EqPluginKind kind);
// "Parametric EQ (mono)".
std::string EqPluginName(EqPluginKind kind);
// A LADSPA unique id of the plug-in.
uint32_t EqPluginLadspaId(EqPluginKind kind);

// Port indices of a plug-in.
struct EqPortLayout {
    int32_t channels;
    int32_t firstControl;
    int32_t controlCount;
    int32_t precision;
    int32_t latency;
    int32_t status;
    int32_t portCount;

    int32_t AudioIn(int32_t c) const { return c; }
    int32_t AudioOut(int32_t c) const { return channels + c; }
};

EqPortLayout EqPortsOf(EqPluginKind kind);

// The `precision` control: 0 float (the default), 1 16-bit.
constexpr int32_t kEqPrecisionFloat = 0;
constexpr int32_t kEqPrecisionSixteen = 1;

// The settings that control values make: each control's payload word from its port (its default
// where a port value is missing, `controls[k]` null), the other words from the defaults.
EqSettings EqSettingsFromPorts(const EqProcessView& view, const float* const* controls, const float* precision);

// A payload as port values, control by control.
double EqPresetPortValue(const EqControl& control, const EqPayload& payload);
