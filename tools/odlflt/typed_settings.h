// Settings typed by name on the command line, NAME=VALUE after the options, each checked
// against the process's parameter table before anything is read or written.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "base/parameter_table.h"

struct ParameterAssignment {
    const ParameterSpec* control = nullptr;
    int32_t value = 0;  // payload units, inside the control's range
};

// Whether a command-line word is NAME=VALUE rather than a file: a name of letters, digits,
// dots, '-' and '_' before the first '='. (A file whose name holds '=' is given with a folder,
// "./a=b.wav".)
bool LooksLikeAssignment(const std::string& word);

// Reads every NAME=VALUE of `words` for the process `process`. False with a one-line error for
// an unknown process or control (with the nearest names), a value it refuses, or a control set
// twice.
bool ParseAssignments(const std::string& process, const std::vector<std::string>& words,
                      std::vector<ParameterAssignment>& assignments, std::string& error);

// The table's names nearest to `name`, closest first (at most three; none when nothing is close).
std::vector<std::string> NearestNames(const ParameterTable& table, const std::string& name);

// Sets each assignment's word in `payload` (the settings record's bytes).
void ApplyAssignments(const std::vector<ParameterAssignment>& assignments, std::vector<uint8_t>& payload);
