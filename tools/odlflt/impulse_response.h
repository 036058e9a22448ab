// A process's impulse response, measured the way a person would: the process runs through the
// plug-in, with its preset dialog answered as a run's is, over a sound holding one impulse.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "plugin_loader.h"

// The sound the impulse is measured on is mono.
constexpr int32_t kResponseChannels = 1;

struct ImpulseResponse {
    uint32_t sampleRate = 0;
    int32_t amplitude = 0;         // of the impulse at frame 0
    std::vector<int16_t> samples;  // the processed sound, from frame 0
};

// Runs `process` over a mono sound of `sampleRate` with an impulse at frame 0, as loud as the
// filter allows without saturating the output. False with a one-line error when the process
// refuses (its own message has already gone to standard error).
bool MeasureImpulseResponse(const ToolOptions& options, const PluginLibrary& plugin, const PluginProcess& process,
                            uint32_t sampleRate, ImpulseResponse& response, std::string& error);

// The magnitude in dB of the response at `frequency` hertz: the transform of the output over
// the impulse, evaluated directly.
double MagnitudeDb(const ImpulseResponse& response, double frequency);
