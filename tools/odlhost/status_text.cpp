#include "status_text.h"

#include <stdio.h>

#include "abi/process_result.h"

std::string Sentence(const char* format, const std::string& a, const std::string& b)
{
    char text[512];
    snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WindowTitle(const std::string& path, bool modified)
{
    if (path.empty())
        return "odlhost";
    return (modified ? "*" : "") + FileNameOf(path) + " - odlhost";
}

std::string FrameText(const char* label, int32_t frames, uint32_t sampleRate)
{
    char text[96];
    const double seconds = sampleRate ? static_cast<double>(frames) / sampleRate : 0.0;
    snprintf(text, sizeof text, "%s %ld (%.3f s)", label, static_cast<long>(frames), seconds);
    return text;
}

std::string ChannelText(ChannelChoice choice, int32_t channelCount)
{
    if (channelCount != 2)
        return "Mono";
    switch (choice) {
    case ChannelChoice::Left:
        return "Left channel";
    case ChannelChoice::Right:
        return "Right channel";
    default:
        return "Both channels";
    }
}

std::string FormatText(uint32_t sampleRate, int32_t channelCount)
{
    char text[64];
    snprintf(text, sizeof text, "%lu Hz, 16-bit, %s", static_cast<unsigned long>(sampleRate),
             channelCount == 2 ? "stereo" : "mono");
    return text;
}

std::string OutcomeText(const char* menuItem, int32_t result, bool changed)
{
    std::string name = menuItem ? menuItem : "";
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    switch (result) {
    case PROCESS_DONE:
        return name + " done";
    case PROCESS_FILTERING_CANCELLED:
    case PROCESS_STREAM_CANCELLED:
        return name + " cancelled: the part filtered so far is changed";
    case PROCESS_NOTHING_CHANGED:
        return name + " cancelled: nothing changed";
    case PROCESS_FAILED:
        if (!changed)
            return name + " cancelled";
        break;
    }
    return name + " ended with code " + std::to_string(result) + (changed ? "" : ": nothing changed");
}

std::string MegabytesText(int64_t bytes)
{
    return std::to_string((bytes + 999999) / 1000000) + " MB";
}
