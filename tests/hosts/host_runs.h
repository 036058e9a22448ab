// The real hosts that load the plug-ins, run as a person runs them over sound files, and what
// they leave: the recordings they are fed, the commands of each host, and sound files read back
// as samples on the 16-bit scale.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "eq_ports.h"

// A program found on PATH, or empty.
std::string FindProgram(const std::string& name);

// A sound file's samples times 32768, channel by channel; empty when it cannot be read.
struct SoundSamples {
    int32_t rate = 0;
    std::vector<std::vector<double>> channels;
    size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};
SoundSamples ReadSound(const std::string& path);
// Writes samples on the 16-bit scale as a WAV of `format` (libsndfile's SF_FORMAT_* subtype).
bool WriteSound(const std::string& path, const SoundSamples& sound, int format);
// Two channels of white noise within +-`peak` on the 16-bit scale, at 44100 Hz.
SoundSamples StereoNoise(size_t frames, int peak, unsigned seed);

// Speech from espeak-ng over the sample sound's music: a second of 16-bit sound at `rate` with
// `channels`, written to `path`; the scratch files go to `folder`. Answers what went wrong, or "".
std::string MakeSpeechOverMusic(const std::string& folder, int32_t rate, int32_t channels, const std::string& path);

// The delays of a plug-in set as preset `row` at `rate`, from the kernel `odlflt taps` designs.
struct EqDelays {
    int32_t taps = 0;         // the kernel's length (0: the Paragraphic EQ's recurrences)
    int32_t blockDelay = 0;   // the FFT blocks' delay, in frames
    int32_t linearPhase = 0;  // the kernel's own delay, which the reported latency adds
    int32_t Latency() const { return blockDelay + linearPhase; }
};
// Answers what went wrong, or "".
std::string EqDelaysOf(EqPluginKind kind, size_t row, int32_t rate, EqDelays& delays);

// Settings as a host is given them: every control by symbol with its port value, `precision`
// last, and for the hosts that load a preset by name, the name of the built-in preset they make
// (empty for settings no preset holds).
struct HostSettings {
    std::string presetName;
    std::vector<std::pair<std::string, std::string>> controls;
};

// One host's run of a plug-in. `compensates`: the host removes the reported latency (its output
// lines up with the input); otherwise the FFT block delay shows.
struct HostRun {
    std::string name;
    std::string program;  // looked up on PATH
    bool compensates;
    // The arguments for input files (16-bit and float WAV of the same samples) and output.
    std::function<std::vector<std::string>(EqPluginKind kind, const HostSettings& settings, const std::string& in16,
                                           const std::string& inFloat, const std::string& out)>
        arguments;
};

// lv2file at three block sizes, lv2apply, ffmpeg's lv2 and ladspa filters, sox's ladspa effect
// and applyplugin, each with the precision set to 16-bit.
std::vector<HostRun> AllHostRuns();

// The controls of a plug-in set as preset `row` (0: the defaults), with precision 16-bit, in the
// form each host takes them.
std::vector<std::pair<std::string, std::string>> PresetControls(EqPluginKind kind, size_t row);
// The same with the preset's name (row 1 on).
HostSettings PresetSettings(EqPluginKind kind, size_t row);

// The tap count of the kernel `odlflt taps` designs for a FIR process set as preset `row`, for a
// sound of `channels` at `rate`; 0, with the tool's error in `failure`, when it fails. The FFT
// blocks (128 taps and more) delay the plug-ins' output by taps - 1 frames.
int32_t PresetTapCount(EqProcess process, size_t row, int32_t rate, int32_t channels, std::string& failure);
constexpr int32_t kFirstBlockTapCount = 128;

// `count` jobs on as many threads as the machine has processors, or on `threads` when it is not 0.
void RunInParallel(size_t count, const std::function<void(size_t)>& job, unsigned threads = 0);
