/*
 * Makes test recordings, builds the command lines that run audio hosts over them, and works out
 * the delay to expect in what the hosts write. Settings start in PresetControls as an ordered list
 * of symbol and value strings, and each HostRun's function turns that list, with the file paths,
 * into one program's arguments without starting it. Some hosts match controls by position, so the
 * order of the list matters as much as its symbols. Samples in memory stay on the 16-bit scale;
 * only ReadSound and WriteSound convert them to and from libsndfile's ±1.0 range. Failures come
 * back as text, a zero count, false or an empty result.
 */
#include "host_runs.h"

#include <sndfile.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "tool_process.h"

namespace {

std::string Uri(EqPluginKind kind)
{
    return EqPluginUri(kind);
}

// ffmpeg's filter options take ':' as a separator: a URI's colons are escaped twice, once for the
// filter graph and once for the option.
std::string FfmpegEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        // The literal is two backslash characters, so "a:b" becomes a\\:b. The graph parser
        // reduces that to a\:b and the option parser to a:b; with a single level the colon would
        // end the option early.
        if (c == ':')
            escaped += "\\\\";
        escaped += c;
    }
    return escaped;
}

// Builds ffmpeg's control list, with "|" before every entry but the first. With byIndex the symbol
// is dropped for the position, so two controls give "c0=3.0|c1=1"; otherwise the same pair is
// written with its own symbols.
std::string Joined(const std::vector<std::pair<std::string, std::string>>& controls, bool byIndex)
{
    std::string joined;
    for (size_t k = 0; k < controls.size(); ++k)
        joined += (k ? "|" : "") + (byIndex ? "c" + std::to_string(k) : controls[k].first) + "=" + controls[k].second;
    return joined;
}

// The input control values alone, in port order; the output ports take their defaults.
std::vector<std::string> PositionalValues(const HostSettings& settings)
{
    std::vector<std::string> values;
    for (const auto& control : settings.controls)
        values.push_back(control.second);
    return values;
}

HostRun Lv2File(int32_t blockFrames)
{
    // The block size is captured by value because the returned function is called after this one
    // has ended.
    return {"lv2file at blocks of " + std::to_string(blockFrames), "lv2file", false,
            [blockFrames](EqPluginKind kind, const HostSettings& settings, const std::string&,
                          const std::string& inFloat, const std::string& out) {
                // This host is given the float file, so in16 is left unnamed in the parameters.
                // With a preset name, precision is passed separately; without one it arrives as
                // the last entry of the controls.
                std::vector<std::string> args = {"-i", inFloat, "-o", out, "-b", std::to_string(blockFrames)};
                // A preset by its name, then precision; or every control by its symbol.
                if (!settings.presetName.empty())
                    args.insert(args.end(), {"-P", settings.presetName, "-p", "precision:1"});
                else
                    for (const auto& control : settings.controls)
                        args.insert(args.end(), {"-p", control.first + ":" + control.second});
                args.push_back(Uri(kind));
                return args;
            }};
}

}  // namespace

std::string FindProgram(const std::string& name)
{
    const char* path = getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The test is <= so that an empty last entry is still visited: for "/bin:" the second pass
    // starts at 5, the string's size, and yields an empty folder, which stands for the current
    // directory as it does in a shell.
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "";
}

SoundSamples ReadSound(const std::string& path)
{
    SoundSamples sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return sound;
    // libsndfile delivers interleaved frames, so one buffer holds all the channels until they are
    // split below.
    std::vector<double> frames(static_cast<size_t>(info.frames * info.channels));
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    const sf_count_t got = sf_readf_double(file, frames.data(), info.frames);
    sf_close(file);
    sound.rate = info.samplerate;
    // Sized by the frames really read, not by the header's count, so a short read gives shorter
    // channels instead of trailing zeros.
    sound.channels.assign(static_cast<size_t>(info.channels), std::vector<double>(static_cast<size_t>(got)));
    // Sample c of frame f lies at f * channels + c: in a stereo file, frame 3 of the second
    // channel is element 7. Normalised reading turns a 16-bit 16384 into 0.5, and the factor 32768
    // restores 16384.
    for (sf_count_t f = 0; f < got; ++f)
        for (int c = 0; c < info.channels; ++c)
            sound.channels[static_cast<size_t>(c)][static_cast<size_t>(f)] =
                frames[static_cast<size_t>(f * info.channels + c)] * 32768.0;
    return sound;
}

// The length is that of the first channel, so every other channel must hold at least as many
// samples. The samples are interleaved into one buffer and written in a single call.
bool WriteSound(const std::string& path, const SoundSamples& sound, int format)
{
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = static_cast<int>(sound.channels.size());
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    // No clipping of floats, no scaling of integers beyond the normalisation: exact both ways.
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    std::vector<double> frames;
    for (size_t f = 0; f < sound.Frames(); ++f)
        for (const auto& channel : sound.channels)
            frames.push_back(channel[f] / 32768.0);
    const bool written = sf_writef_double(file, frames.data(), static_cast<sf_count_t>(sound.Frames())) ==
                         static_cast<sf_count_t>(sound.Frames());
    // The close comes first in the condition so that it happens even after a short write; its own
    // result counts too, since closing completes the file.
    return sf_close(file) == 0 && written;
}

SoundSamples StereoNoise(size_t frames, int peak, unsigned seed)
{
    SoundSamples sound;
    sound.rate = 44100;
    // One generator fills the first channel and then the second, so the channels differ while the
    // same seed repeats the same sound. Both ends of the range, -peak and peak, can occur.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-peak, peak);
    sound.channels.assign(2, std::vector<double>(frames));
    for (auto& channel : sound.channels)
        for (double& value : channel)
            value = sample(random);
    return sound;
}

std::string MakeSpeechOverMusic(const std::string& folder, int32_t rate, int32_t channels, const std::string& path)
{
    const std::string sox = FindProgram("sox"), espeak = FindProgram("espeak-ng");
    if (sox.empty() || espeak.empty())
        return "sox and espeak-ng make the recording: install them";
    // These two names don't depend on the rate or channels, so calls that run at the same time
    // need separate folders.
    const std::string speech = folder + "/speech.wav", music = folder + "/music.wav";
    const std::string r = std::to_string(rate), c = std::to_string(channels);
    const std::string speechAtRate = folder + "/speech" + r + "_" + c + ".wav";
    const std::string musicAtRate = folder + "/music" + r + "_" + c + ".wav";
    // The order matters, as each step reads files that earlier ones wrote. Both sources are first
    // brought to the same rate, channel count and one-second length, because sox mixes only inputs
    // whose rates agree. In the last step -D keeps dither noise out of the 16-bit result.
    const std::vector<std::vector<std::string>> steps = {
        {espeak, "-w", speech, "Seven quick frogs jumped over the lazy old dog in June."},
        {std::string(ODL_BIN_DIR) + "/make_sample_sound", music, "1.2"},
        {sox, speech, "-r", r, "-c", c, speechAtRate, "trim", "0", "1"},
        {sox, music, "-r", r, "-c", c, musicAtRate, "trim", "0", "1"},
        {sox, "-D", "-m", "-v", "0.7", speechAtRate, "-v", "0.6", musicAtRate, "-b", "16", path}};
    for (const std::vector<std::string>& step : steps) {
        const ToolOutcome outcome = RunProgram(step[0], {step.begin() + 1, step.end()});
        if (outcome.exitStatus != 0)
            return step[0] + " failed: " + outcome.err;
    }
    return "";
}

std::string EqDelaysOf(EqPluginKind kind, size_t row, int32_t rate, EqDelays& delays)
{
    // Cleared first, so a Paragraphic plug-in and a failed tap count both leave zero delays.
    delays = {};
    if (kind.process == EqProcess::Paragraphic)
        return "";
    std::string failure;
    const int32_t count = PresetTapCount(kind.process, row, rate, kind.channels, failure);
    if (count == 0)
        return failure;
    delays.taps = count;
    // A kernel of 127 taps has no block delay, while one of 128 has 127 frames. A Parametric
    // kernel adds half its length: 255 taps give 254 + 127, a Latency() of 381.
    delays.blockDelay = count >= kFirstBlockTapCount ? count - 1 : 0;
    delays.linearPhase = kind.process == EqProcess::Parametric ? (count - 1) / 2 : 0;
    return "";
}

std::vector<std::pair<std::string, std::string>> PresetControls(EqPluginKind kind, size_t row)
{
    const EqProcessView& view = EqProcessViewOf(kind.process);
    // Row 0 is the defaults and presets count from 1, so row 1 reads presets[0]. No range check is
    // made: row must not exceed the number of presets.
    const EqPayload& payload = row == 0 ? view.defaults : view.presets[row - 1].payload;
    std::vector<std::pair<std::string, std::string>> controls;
    for (const EqControl& control : view.controls) {
        char value[32];
        snprintf(value, sizeof value, "%.1f", EqPresetPortValue(control, payload));
        controls.emplace_back(control.symbol, value);
    }
    // Appended after the loop so that it is the last value, where the hosts that take controls by
    // position receive it.
    controls.emplace_back("precision", "1");
    return controls;
}

HostSettings PresetSettings(EqPluginKind kind, size_t row)
{
    // Row must be 1 or more: the defaults have no name, and row 0 would wrap the unsigned index.
    return {EqProcessViewOf(kind.process).presets[row - 1].name, PresetControls(kind, row)};
}

std::vector<HostRun> AllHostRuns()
{
    std::vector<HostRun> runs = {Lv2File(1), Lv2File(512), Lv2File(1000)};
    runs.push_back({"lv2apply", "lv2apply", false,
                    [](EqPluginKind kind, const HostSettings& settings, const std::string&, const std::string& inFloat,
                       const std::string& out) {
                        std::vector<std::string> args;
                        for (const auto& control : settings.controls)
                            args.insert(args.end(), {"-c", control.first, control.second});
                        args.insert(args.end(), {"-i", inFloat, "-o", out, Uri(kind)});
                        return args;
                    }});
    runs.push_back({"ffmpeg lv2", "ffmpeg", false,
                    [](EqPluginKind kind, const HostSettings& settings, const std::string& in16, const std::string&,
                       const std::string& out) {
                        // The controls go by symbol here. Input is the 16-bit file, but the output
                        // is float, so the plug-in's result is not rounded to 16 bits again on the
                        // way out.
                        const std::string filter =
                            "lv2=p=" + FfmpegEscaped(Uri(kind)) + ":c=" + Joined(settings.controls, false);
                        return std::vector<std::string>{"-nostdin", "-loglevel", "error", "-y",        "-i", in16,
                                                        "-af",      filter,      "-c:a",  "pcm_f32le", out};
                    }});
    runs.push_back({"ffmpeg ladspa", "ffmpeg", true,
                    [](EqPluginKind kind, const HostSettings& settings, const std::string& in16, const std::string&,
                       const std::string& out) {
                        // latency=1 has the filter remove the reported delay, which is why this
                        // entry is marked as compensating while the lv2 one is not. Controls go by
                        // index, c0 onwards.
                        const std::string filter = "ladspa=file=odlflt:plugin=" + EqPluginLabel(kind) +
                                                   ":latency=1:controls=" + Joined(settings.controls, true);
                        return std::vector<std::string>{"-nostdin", "-loglevel", "error", "-y",        "-i", in16,
                                                        "-af",      filter,      "-c:a",  "pcm_f32le", out};
                    }});
    // sox runs the mono plug-in once per channel (-r) and removes its latency (-l); -D keeps its
    // 16-bit writer from dithering.
    runs.push_back({"sox ladspa", "sox", true,
                    [](EqPluginKind kind, const HostSettings& settings, const std::string& in16, const std::string&,
                       const std::string& out) {
                        // The label must be that of the one-channel plug-in whatever kind was
                        // asked for, since sox applies it to each channel separately.
                        const EqPluginKind mono{kind.process, 1};
                        std::vector<std::string> args = {"-D", in16, out,         "ladspa",
                                                         "-l", "-r", "odlflt.so", EqPluginLabel(mono)};
                        for (const std::string& value : PositionalValues(settings))
                            args.push_back(value);
                        return args;
                    }});
    runs.push_back({"applyplugin", "applyplugin", false,
                    [](EqPluginKind kind, const HostSettings& settings, const std::string& in16, const std::string&,
                       const std::string& out) {
                        std::vector<std::string> args = {in16, out, "odlflt.so", EqPluginLabel(kind)};
                        for (const std::string& value : PositionalValues(settings))
                            args.push_back(value);
                        return args;
                    }});
    return runs;
}

int32_t PresetTapCount(EqProcess process, size_t row, int32_t rate, int32_t channels, std::string& failure)
{
    const std::string& id = EqProcessViewOf(process).id;
    const ToolOutcome taps = RunTool({"taps", id, "--preset", std::to_string(row), "--rate", std::to_string(rate),
                                      "--channels", std::to_string(channels)});
    // The tool's output is counted by lines, one per tap. A run that exits with 0 but prints
    // nothing is treated as a failure too, so callers can rely on 0 meaning an error; on success
    // `failure` is left untouched.
    const int32_t count = static_cast<int32_t>(SplitLines(taps.out).size());
    if (taps.exitStatus == 0 && count > 0)
        return count;
    failure = "odlflt taps " + id + " --preset " + std::to_string(row) + " failed: " + taps.err;
    return 0;
}

void RunInParallel(size_t count, const std::function<void(size_t)>& job, unsigned threads)
{
    std::atomic<size_t> next{0};
    // hardware_concurrency may answer 0 when it can't tell, so the default is at least two
    // workers.
    if (threads == 0)
        threads = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The shared atomic counter hands each index to exactly one worker, and a worker that
            // finishes early simply takes the next. Jobs run concurrently in no fixed order, so
            // they must not share unguarded state, and an exception escaping one would end the
            // process.
            for (size_t i = next++; i < count; i = next++)
                job(i);
        });
    // The workers hold references to the counter, count and job, so all must be joined before this
    // function returns.
    for (std::thread& worker : workers)
        worker.join();
}
