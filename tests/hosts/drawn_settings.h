// Settings no preset holds, for the hosts to be held to odlflt run with: the ends of each
// process's parameter table picked by hand (extreme gains, the narrowest and widest bands,
// frequencies at the band edges and near half the rate, Parametric kernels on both sides of 128
// taps at each rate, settings the design refuses) and values drawn from the table with a fixed
// seed. Each is given to odlflt as NAME=VALUE and to a host as port values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "eq_controls.h"

struct DrawnSettings {
    EqProcess process;
    std::string label;
    EqPayload values;  // one a control, in the table's order, in payload units
};

std::vector<DrawnSettings> DrawnSettingsOf(EqProcess process);

// odlflt's NAME=VALUE arguments for them.
std::vector<std::string> ToolSettings(const DrawnSettings& settings);
// The same values as port values, a symbol and its value a control.
std::vector<std::pair<std::string, std::string>> PortSettings(const DrawnSettings& settings);
