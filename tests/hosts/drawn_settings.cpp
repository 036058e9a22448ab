#include "drawn_settings.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <random>

namespace {

constexpr int kDrawsPerProcess = 6;

struct Picked {
    const char* label;
    std::vector<std::pair<const char*, int32_t>> values;  // by control name, in payload units; the rest defaults
};

// A low-pass of accuracy high from 2000 Hz, its stop edge at f2: 128 taps at 44100 Hz with f2 at
// 2464, 127 with 2468; at 48000 Hz 128 with 2505 and 127 with 2508.
Picked LowPassTo(const char* label, int32_t f2)
{
    return {label, {{"style", 1}, {"f1", 2000}, {"f2", f2}, {"reject", -300}, {"accuracy", 2}}};
}

std::vector<Picked> PickedParametric()
{
    return {
        LowPassTo("128 taps at 44100 Hz", 2464),
        LowPassTo("127 taps at 44100 Hz", 2468),
        LowPassTo("128 taps at 48000 Hz", 2505),
        LowPassTo("127 taps at 48000 Hz", 2508),
        {"a high-pass just below half of 44100 Hz", {{"style", 0}, {"f1", 21700}, {"f2", 22049}, {"reject", -600}}},
        {"a band-reject to just below half of 48000 Hz (at 44100 Hz too narrow: refused)",
         {{"style", 3}, {"f1", 19000}, {"f2", 21000}, {"f3", 22500}, {"f4", 23999}, {"reject", -600}}},
        {"the lowest edges, 20 dB of gain", {{"f1", 1}, {"f2", 15}, {"f3", 30}, {"f4", 45}, {"gain", 200}}},
        {"a band-pass 60 dB down", {{"gain", -600}, {"reject", 0}}},
        {"refused: no reject, no gain", {{"reject", 0}, {"gain", 0}}},
    };
}

std::vector<Picked> PickedGraphic()
{
    return {
        {"every band at +20 dB",
         {{"band1", 200},
          {"band2", 200},
          {"band3", 200},
          {"band4", 200},
          {"band5", 200},
          {"band6", 200},
          {"band7", 200},
          {"band8", 200},
          {"band9", 200},
          {"band10", 200}}},
        {"the lowest band at -60 dB", {{"band1", -600}, {"accuracy", 2}}},
        {"the 16 kHz band at +20 dB", {{"band10", 200}, {"accuracy", 0}}},
        {"refused: flat", {}},
    };
}

std::vector<Picked> PickedParagraphic()
{
    return {
        {"the narrowest band at 20 Hz, +25 dB, wet and dry at +25 dB",
         {{"band1.gain", 250}, {"band1.width", 3}, {"band1.freq", 20}, {"wet", 250}, {"dry", 250}}},
        {"the widest band at 15 kHz, -25 dB, shelves at their ends",
         {{"band4.gain", -250},
          {"band4.width", 25},
          {"band4.freq", 15000},
          {"lowshelf", 1},
          {"lowshelf.freq", 15000},
          {"lowshelf.gain", -250},
          {"highshelf", 1},
          {"highshelf.freq", 20000},
          {"highshelf.gain", 250}}},
        {"wet at -25 dB, bands at their lowest frequency", {{"wet", -250}, {"band2.gain", 120}, {"band2.freq", 20}}},
    };
}

std::vector<Picked> PickedOf(EqProcess process)
{
    switch (process) {
    case EqProcess::Parametric:
        return PickedParametric();
    case EqProcess::Graphic:
        return PickedGraphic();
    default:
        return PickedParagraphic();
    }
}

EqPayload Defaults(const EqProcessView& view)
{
    EqPayload values;
    for (const EqControl& control : view.controls)
        values.push_back(control.def);
    return values;
}

// A whole number in [low, high], the same on every machine (the standard distributions are not).
int32_t Uniform(std::mt19937& random, int32_t low, int32_t high)
{
    return low + static_cast<int32_t>(random() % static_cast<uint32_t>(high - low + 1));
}

// Frequencies spread evenly on a logarithmic scale, as the ports show them.
int32_t LogUniform(std::mt19937& random, int32_t low, int32_t high)
{
    const double share = random() / 4294967296.0;
    const double value = exp(log(low) + share * (log(high) - log(low)));
    return std::min(high, std::max(low, static_cast<int32_t>(lround(value))));
}

// Frequencies are drawn below half the lower rate, where a person sets them for these rates
// (above it the normalisation moves every edge to the same few values).
constexpr int32_t kHighestDrawnFrequency = 22050;

EqPayload Draw(const EqProcessView& view, std::mt19937& random)
{
    EqPayload values;
    for (const EqControl& control : view.controls)
        values.push_back(control.logarithmic
                             ? LogUniform(random, control.min, std::min(control.max, kHighestDrawnFrequency))
                             : Uniform(random, control.min, control.max));
    if (view.process == EqProcess::Parametric) {
        // The edges in order, as a person sets them (the normalisation orders them otherwise).
        std::vector<int32_t> edges;
        for (size_t k = 0; k < view.controls.size(); ++k)
            if (view.controls[k].unit == EqUnit::Hertz)
                edges.push_back(values[k]);
        std::sort(edges.begin(), edges.end());
        size_t next = 0;
        for (size_t k = 0; k < view.controls.size(); ++k)
            if (view.controls[k].unit == EqUnit::Hertz)
                values[k] = edges[next++];
    }
    return values;
}

// A value as a person types it, for odlflt and for a port alike: levels in dB and widths in
// octaves to a tenth, the rest whole (hertz, a choice's number, a toggle's 0 or 1).
std::string ValueText(const EqControl& control, int32_t value)
{
    char text[32];
    if (control.unit == EqUnit::TenthsDb || control.unit == EqUnit::TenthsOctave)
        snprintf(text, sizeof text, "%.1f", value / 10.0);
    else
        snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

std::vector<DrawnSettings> DrawnSettingsOf(EqProcess process)
{
    const EqProcessView& view = EqProcessViewOf(process);
    std::vector<DrawnSettings> all;
    for (const Picked& picked : PickedOf(process)) {
        DrawnSettings settings{process, picked.label, Defaults(view)};
        for (const auto& [name, value] : picked.values)
            for (size_t k = 0; k < view.controls.size(); ++k)
                if (view.controls[k].name == name)
                    settings.values[k] = value;
        all.push_back(settings);
    }
    std::mt19937 random(2027u + static_cast<uint32_t>(process));
    for (int k = 1; k <= kDrawsPerProcess; ++k)
        all.push_back({process, "draw " + std::to_string(k), Draw(view, random)});
    return all;
}

std::vector<std::string> ToolSettings(const DrawnSettings& settings)
{
    const EqProcessView& view = EqProcessViewOf(settings.process);
    std::vector<std::string> args;
    for (size_t k = 0; k < view.controls.size(); ++k)
        args.push_back(view.controls[k].name + "=" + ValueText(view.controls[k], settings.values[k]));
    return args;
}

std::vector<std::pair<std::string, std::string>> PortSettings(const DrawnSettings& settings)
{
    const EqProcessView& view = EqProcessViewOf(settings.process);
    std::vector<std::pair<std::string, std::string>> ports;
    for (size_t k = 0; k < view.controls.size(); ++k)
        ports.emplace_back(view.controls[k].symbol, ValueText(view.controls[k], settings.values[k]));
    return ports;
}
