/*
 * Fixes how plug-ins are numbered and named and in what order their ports come, and converts
 * between port values and payloads. EqInstance routes its connections by EqPortsOf and builds its
 * settings with EqSettingsFromPorts, so the two must agree on the order of the controls.
 */
#include "eq_ports.h"

namespace {

const char* const kChannelWords[] = {"mono", "stereo"};

}  // namespace

EqPluginKind EqPluginAt(int32_t index)
{
    // Mono and stereo alternate within each process: index 3 is Graphic (3 / 2 = 1) with 3 % 2 + 1
    // = 2 channels.
    return {static_cast<EqProcess>(index / 2), index % 2 + 1};
}

std::string EqPluginLabel(EqPluginKind kind)
{
    return EqProcessViewOf(kind.process).id + "_" + kChannelWords[kind.channels - 1];
}

std::string EqPluginUri(EqPluginKind kind)
{
    return "urn:odlflt:lv2:" + EqPluginLabel(kind);
}

std::string EqPluginName(EqPluginKind kind)
{
    return EqProcessViewOf(kind.process).name + " (" + kChannelWords[kind.channels - 1] + ")";
}

uint32_t EqPluginLadspaId(EqPluginKind kind)
{
    // Equals 4910 plus the index EqPluginAt takes: Graphic stereo is 4910 + 2 + 1 = 4913.
    // Reordering EqProcess would change the ids.
    return 4910u + 2u * static_cast<uint32_t>(kind.process) + static_cast<uint32_t>(kind.channels - 1);
}

EqPortLayout EqPortsOf(EqPluginKind kind)
{
    // With 2 channels and 10 controls: audio 0 to 3, controls 4 to 13, precision 14, latency 15,
    // status 16, 17 ports in all.
    EqPortLayout ports{};
    ports.channels = kind.channels;
    ports.firstControl = 2 * kind.channels;
    ports.controlCount = static_cast<int32_t>(EqProcessViewOf(kind.process).controls.size());
    ports.precision = ports.firstControl + ports.controlCount;
    ports.latency = ports.precision + 1;
    ports.status = ports.precision + 2;
    ports.portCount = ports.precision + 3;
    return ports;
}

EqSettings EqSettingsFromPorts(const EqProcessView& view, const float* const* controls, const float* precision)
{
    EqSettings settings{};
    settings.wordCount = view.payloadWords;
    // Defaults go in first, so a word that no control sets still holds a valid value. payloadWords
    // must not exceed kMaxWords.
    for (int32_t w = 0; w < view.payloadWords; ++w)
        settings.words[w] = view.defaults[static_cast<size_t>(w)];
    for (size_t k = 0; k < view.controls.size(); ++k) {
        const EqControl& control = view.controls[k];
        settings.words[control.word] = controls[k] ? EqPayloadValue(control, *controls[k]) : control.def;
    }
    // An unconnected port or a NaN fails the test and gives Float.
    settings.precision = precision && *precision >= 0.5f ? StreamPrecision::Sixteen : StreamPrecision::Float;
    return settings;
}

double EqPresetPortValue(const EqControl& control, const EqPayload& payload)
{
    return EqPortValue(control, payload[static_cast<size_t>(control.word)]);
}
