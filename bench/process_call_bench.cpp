// The cost per frame of each process call as a host makes it, built in both trees so that the
// shipped Windows DLL under Wine and the native library can be set side by side
// (bench/wine_vs_native.sh): the plug-in is loaded as the host loads it (LoadLibrary or dlopen,
// OndrelPlugIn code 100), and each row of its process table is called on the host's sound with
// the preset dialog answered by the host's script, as OK would answer it. A call is the whole
// process: dialog, design, undo copy, filtering.
//
// Under Wine the host's preset dialog is a real window with its controls, which costs tens of
// milliseconds a call whatever the length, and more or less as the machine is loaded. So the
// cost of a frame is taken from the host's own clock on the call's last progress phase (the
// filtering, from ProgressInitEx to ProgressEnd, its progress display included), and the whole
// call is reported beside it. No Google Benchmark here, since the cross build has none: each
// call runs `rounds` times and the medians count.
//
//   process_call_bench [SECONDS] [ROUNDS] [NAME]   prints two lines per call:
//       NAME NANOSECONDS-PER-FRAME                   (of the filtering phase)
//       NAME, whole call ms MILLISECONDS
//   (NAME: only the calls whose name contains it)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_signals.h"
#include "host_scripts.h"
#include "loaded_plugin.h"
#include "odl_host_sound.h"

namespace {

// A call: the process table's row by menu item, the settings the dialog is given, the channels.
struct ProcessCall {
    const char* name;
    const char* menuItem;
    const char* settings;
    uint32_t channelSelect;
};

// 39 and 125 taps take the direct convolution, 273 and 2000 the FFT; the Paragraphic rows have
// every section in use, as bench/paragraphic_vs_sox.sh sets them.
const ProcessCall kCalls[] = {
    {"graphic fft 2000 taps", "Graphic...", "2 0 15 60 15 0 0 0 0 0 0", 2},
    {"parametric fft 273 taps", "Parametric...", "3, 1200 1400 1600 1800, -250 0 2", 2},
    {"parametric direct 125 taps", "Parametric...", "1, 4000 4476 6001 6668, -300 0 2", 2},
    {"parametric direct 39 taps", "Parametric...", "2, 250 600 700 2000, -250 0 1", 2},
    {"paragraphic both channels", "Paragraphic...",
     "0 -250 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 50 1 6000 -70", 2},
    {"paragraphic one channel", "Paragraphic...",
     "0 -250 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 50 1 6000 -70", 0},
};

ProcessFunction FindProcess(const PluginDescriptor* descriptor, const char* menuItem)
{
    for (uint32_t i = 0; i < descriptor->processCount; ++i)
        if (strcmp(descriptor->processes[i].menuItem, menuItem) == 0)
            return descriptor->processes[i].process;
    return nullptr;
}

// The host's time for the last progress phase of the call, in seconds.
double FilteringSeconds()
{
    OdUiProgressPhase phase = {};
    const int32_t count = OdUiScript_ProgressPhaseCount();
    return count > 0 && OdUiScript_GetProgressPhase(count - 1, &phase) ? phase.seconds : 0.0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class Bench {
public:
    Bench(int32_t frames, int rounds)
        : frames_(frames), rounds_(rounds), noise_(NoiseSamples(2 * static_cast<size_t>(frames), 12000))
    {
    }

    // The medians over the rounds of one process call on a fresh copy of the sound; false when
    // the call did not filter.
    bool Time(const ProcessCall& call, ProcessFunction process)
    {
        std::vector<double> filtering, whole;
        for (int r = 0; r < rounds_; ++r) {
            ResetHostScripts();  // the undo copies of the round before go with the script
            OdHostSound* sound = OdHostSound_Create(2, 44100, frames_, noise_.data());
            EditContext* ctx = OdHostSound_Context(sound);
            ctx->channelSelect = call.channelSelect;
            OdUiScript_PresetChooseText(call.settings);
            const auto start = std::chrono::steady_clock::now();
            const int32_t result = process(ctx);
            whole.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            filtering.push_back(FilteringSeconds());
            OdHostSound_Destroy(sound);
            if (result != 0) {
                fprintf(stderr, "%s: the process returned %d\n", call.name, result);
                return false;
            }
        }
        printf("%-36s %9.2f\n", call.name, Median(filtering) * 1e9 / frames_);
        printf("%-36s %9.2f\n", (std::string(call.name) + ", whole call ms").c_str(), Median(whole) * 1e3);
        fflush(stdout);
        return true;
    }

private:
    int32_t frames_;
    int rounds_;
    std::vector<int16_t> noise_;
};

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 20.0;
    const int rounds = argc > 2 ? atoi(argv[2]) : 5;
    const char* only = argc > 3 ? argv[3] : "";
    if (!(seconds > 0 && seconds <= 600) || rounds < 1) {
        fprintf(stderr, "usage: process_call_bench [SECONDS] [ROUNDS] [NAME]\n");
        return 2;
    }
    LoadedPlugin plugin;
    if (!plugin.Loaded()) {
        fprintf(stderr, "process_call_bench: %s\n", plugin.Error().c_str());
        return 1;
    }
    const PluginDescriptor* descriptor = plugin.Descriptor();
    Bench bench(static_cast<int32_t>(seconds * 44100), rounds);
    int status = 0;
    for (const ProcessCall& call : kCalls) {
        if (!strstr(call.name, only))
            continue;
        const ProcessFunction process = FindProcess(descriptor, call.menuItem);
        if (!process || !bench.Time(call, process)) {
            fprintf(stderr, "process_call_bench: %s did not run\n", call.name);
            status = 1;
        }
    }
    return status;
}
