#include "output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

#include "sndfile_library.h"
#include "subtype_traits.h"

namespace {

struct NamedFormat {
    const char* extension;
    int format;  // major, or major | subtype where the extension also names the codec
};

// Extensions of formats libsndfile writes, and what they name.
constexpr NamedFormat kWritableExtensions[] = {
    {"wav", SF_FORMAT_WAV},
    {"wave", SF_FORMAT_WAV},
    {"aif", SF_FORMAT_AIFF},
    {"aiff", SF_FORMAT_AIFF},
    {"aifc", SF_FORMAT_AIFF},
    {"au", SF_FORMAT_AU},
    {"snd", SF_FORMAT_AU},
    {"avr", SF_FORMAT_AVR},
    {"caf", SF_FORMAT_CAF},
    {"flac", SF_FORMAT_FLAC},
    {"htk", SF_FORMAT_HTK},
    {"iff", SF_FORMAT_SVX},
    {"svx", SF_FORMAT_SVX},
    {"mat", SF_FORMAT_MAT5},
    {"mpc", SF_FORMAT_MPC2K},
    {"paf", SF_FORMAT_PAF},
    {"pvf", SF_FORMAT_PVF},
    {"raw", SF_FORMAT_RAW},
    {"pcm", SF_FORMAT_RAW},
    {"rf64", SF_FORMAT_RF64},
    {"sd2", SF_FORMAT_SD2},
    {"sds", SF_FORMAT_SDS},
    {"sf", SF_FORMAT_IRCAM},
    {"ircam", SF_FORMAT_IRCAM},
    {"voc", SF_FORMAT_VOC},
    {"w64", SF_FORMAT_W64},
    {"nist", SF_FORMAT_NIST},
    {"sph", SF_FORMAT_NIST},
    {"wve", SF_FORMAT_WVE},
    {"xi", SF_FORMAT_XI},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"mp1", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_I},
    {"mp2", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_II},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

// Extensions of sound formats libsndfile does not write.
constexpr const char* kForeignExtensions[] = {"aac", "ac3",  "amr", "ape", "dts",  "m4a", "m4b", "mka",
                                              "mp4", "mpc8", "spx", "tta", "webm", "wma", "wv"};

// Lossless subtypes from the most precise down: where none holds IN's values exactly.
constexpr int kLosslessByPrecision[] = {SF_FORMAT_DOUBLE, SF_FORMAT_FLOAT,  SF_FORMAT_PCM_32, SF_FORMAT_PCM_24,
                                        SF_FORMAT_PCM_16, SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8};

std::string LowerExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return "";
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool Writable(int format, int channels, int sampleRate)
{
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    return Sndfile() && Sndfile()->formatCheck(&info) == SF_TRUE;
}

std::string FormatName(int format, int command)
{
    SF_FORMAT_INFO info{};
    info.format = format;
    if (!Sndfile() || Sndfile()->command(nullptr, command, &info, sizeof info) != 0 || info.name == nullptr)
        return "format " + std::to_string(format);
    return info.name;
}

// The first subtype the container takes of `candidates`; 0 for none.
template <typename Candidates>
int FirstTaken(int major, const Candidates& candidates, int channels, int sampleRate)
{
    for (int subtype : candidates) {
        if (Writable(major | subtype, channels, sampleRate))
            return subtype;
    }
    return 0;
}

// Any subtype the container takes, in libsndfile's own order: containers of codecs only.
int AnySubtype(int major, int channels, int sampleRate)
{
    int count = 0;
    if (Sndfile())
        Sndfile()->command(nullptr, SFC_GET_FORMAT_SUBTYPE_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        Sndfile()->command(nullptr, SFC_GET_FORMAT_SUBTYPE, &info, sizeof info);
        if (Writable(major | info.format, channels, sampleRate))
            return info.format;
    }
    return 0;
}

// The container's subtype for IN's: IN's own, an exact one, the most precise lossless one, or
// (containers of codecs only) a codec. 0 when the container takes none.
int ChooseSubtype(int major, int codec, int inputSubtype, int channels, int sampleRate)
{
    if (codec != 0)
        return Writable(major | codec, channels, sampleRate) ? codec : 0;
    if (Writable(major | inputSubtype, channels, sampleRate))
        return inputSubtype;
    if (int exact = FirstTaken(major, *TraitsOfSubtype(inputSubtype).exactSubtypes, channels, sampleRate))
        return exact;
    if (int lossless = FirstTaken(major, kLosslessByPrecision, channels, sampleRate))
        return lossless;
    return AnySubtype(major, channels, sampleRate);
}

bool HoldsExactly(int outputSubtype, int inputSubtype)
{
    const std::vector<int>& exact = *TraitsOfSubtype(inputSubtype).exactSubtypes;
    return outputSubtype == inputSubtype || std::find(exact.begin(), exact.end(), outputSubtype) != exact.end();
}

}  // namespace

std::string ContainerName(int format)
{
    return FormatName(format & SF_FORMAT_TYPEMASK, SFC_GET_FORMAT_INFO);
}

std::string SubtypeName(int format)
{
    return FormatName(format & SF_FORMAT_SUBMASK, SFC_GET_FORMAT_INFO);
}

bool ReencodesEverySample(int format)
{
    return TraitsOfSubtype(format).reencodesEverySample;
}

namespace {

// The format for OUT's extension; 0 (IN's own) when the extension names none.
bool FormatForExtension(const std::string& outPath, int inputFormat, int channels, int sampleRate, int& format,
                        std::vector<std::string>& notes, std::string& error)
{
    format = inputFormat;
    const std::string extension = LowerExtension(outPath);
    const auto named = std::find_if(std::begin(kWritableExtensions), std::end(kWritableExtensions),
                                    [&](const NamedFormat& f) { return extension == f.extension; });
    if (named == std::end(kWritableExtensions)) {
        if (std::find(std::begin(kForeignExtensions), std::end(kForeignExtensions), extension) !=
            std::end(kForeignExtensions)) {
            error = outPath + ": ." + extension + " names a format libsndfile cannot write";
            return false;
        }
        return true;  // no format named: IN's own
    }
    const int major = named->format & SF_FORMAT_TYPEMASK;
    const int codec = named->format & SF_FORMAT_SUBMASK;
    const int inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
    if (major == (inputFormat & SF_FORMAT_TYPEMASK) && (codec == 0 || codec == inputSubtype))
        return true;  // IN's own container: IN's own format, byte order included
    if (!Sndfile()) {
        error = outPath + ": writing ." + extension + " needs libsndfile, which " + SndfileMissing();
        return false;
    }
    const int subtype = ChooseSubtype(major, codec, inputSubtype, channels, sampleRate);
    if (subtype == 0) {
        error = outPath + ": " + ContainerName(major) + " cannot be written with " + std::to_string(channels) +
                (channels == 1 ? " channel" : " channels") + " at " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    format = major | subtype;
    if (!HoldsExactly(subtype, inputSubtype) && !ReencodesEverySample(subtype))
        notes.push_back(outPath + ": " + ContainerName(major) + " as " + SubtypeName(subtype) + ", which holds " +
                        SubtypeName(inputSubtype) + " samples with less precision");
    return true;
}

}  // namespace

bool WrittenWithoutSeeking(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_AU:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG:
        return true;
    default:
        return false;
    }
}

bool ChooseOutputFormat(const std::string& outPath, int inputFormat, int channels, int sampleRate, bool inputBlocksKept,
                        OutputFormat& chosen, std::string& error)
{
    chosen = OutputFormat{};
    if (!FormatForExtension(outPath, inputFormat, channels, sampleRate, chosen.format, chosen.notes, error))
        return false;
    if (chosen.format == inputFormat && inputBlocksKept)
        chosen.notes.push_back(outPath + ": IMA ADPCM blocks that hold selected frames are encoded again (their "
                                         "other frames can change too); the others are copied as they were");
    else if (ReencodesEverySample(chosen.format))
        chosen.notes.push_back(outPath + ": " + SubtypeName(chosen.format) +
                               " re-encodes every sample: samples outside the selection can change too");
    return true;
}
