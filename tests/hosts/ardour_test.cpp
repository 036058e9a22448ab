// The LV2 plug-ins in Ardour, headless, as its own command-line tools run them: ardour7-lua makes a
// session with tracks of a plug-in of ours each, set as a built-in preset at 16-bit precision,
// and a dry track beside them; the recording goes on each of the first as a region, one after the
// other on the timeline, a click on the dry one; ardour7-export renders the master bus with the
// dummy back end as a float WAV, where each track has a stretch of the timeline to itself. Ardour compensates
// the latency the plug-in reports, so the recording keeps its place against the click, and comes
// out as `odlflt run` of the same preset moved earlier by the kernel's linear-phase delay, to the
// sample (within 1 at float precision); and the latency Ardour sees is the one the plug-in means
// to report.
#include <gtest/gtest.h>
#include <math.h>
#include <signal.h>
#include <stdlib.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "host_runs.h"
#include "scratch_folder.h"
#include "tool_process.h"

namespace {

// Ardour gives a region a fade of 64 frames at each end unless the region's fades are off.
constexpr int32_t kArdourFadeFrames = 64;
const char kSessionName[] = "eq";
// Runs of ardour7-export at most, and of them hung ones: a case takes two minutes at the most.
constexpr int kExportAttempts = 10, kMostHangs = 3;
// An export of a second takes two seconds or so; one that has not ended in 30 has hung.
constexpr int kExportSeconds = 30, kSessionSeconds = 120;
constexpr int kTimedOut = 124;
// Makings of a session at most, each exported as above.
constexpr int kSessionAttempts = 3;  // the exit status of timeout(1) when it stopped the program

// timeout(1) stopped the program: with its TERM (status 124), or, when the program ignored that
// for the 5 s of -k (a hung Ardour waits in its own handler), with a KILL to the whole process
// group, timeout itself among them.
bool TimedOut(const ToolOutcome& run)
{
    return run.exitStatus == kTimedOut || run.signal == SIGKILL;
}

// The runs of ardour7-export that ended by its own faults, and were made again.
struct FailedExports {
    std::atomic<int32_t> aborted{0}, hung{0}, misaligned{0};
    std::atomic<int32_t> remade{0};  // sessions made again, none of whose exports rendered right
    // No session is made again after this: a making and its exports take five minutes at the
    // most (ardour7-lua's two, three hung exports and aborted ones), which keeps the suite inside
    // its ten.
    std::chrono::steady_clock::time_point remakeUntil;
};

struct ArdourCase {
    EqPluginKind kind;
    size_t row;  // the preset's row in its process's table (from 1); 0: the ports' defaults
    int32_t rate;
    bool fades;  // the region keeps Ardour's fades (compared outside their reach) or has none
    int32_t precision = kEqPrecisionSixteen;  // float: within 1 of odlflt run, not equal
};

// Every built-in preset of every process and the Parametric EQ's defaults, mono and stereo, at
// both rates.
std::vector<ArdourCase> Cases()
{
    std::vector<ArdourCase> cases;
    for (int32_t rate : {44100, 48000})
        for (EqProcess process : {EqProcess::Parametric, EqProcess::Graphic, EqProcess::Paragraphic})
            for (size_t row = process == EqProcess::Parametric ? 0 : 1; row <= EqProcessViewOf(process).presets.size();
                 ++row)
                for (int32_t channels : {1, 2})
                    cases.push_back({{process, channels}, row, rate, false});
    // A region as Ardour makes it, fades and all.
    cases.push_back({{EqProcess::Parametric, 1}, 4, 44100, true});
    cases.push_back({{EqProcess::Graphic, 2}, 2, 48000, true});
    // The precision for mixing.
    cases.push_back({{EqProcess::Parametric, 2}, 3, 48000, false, kEqPrecisionFloat});
    cases.push_back({{EqProcess::Graphic, 1}, 1, 44100, false, kEqPrecisionFloat});
    cases.push_back({{EqProcess::Paragraphic, 2}, 8, 44100, false, kEqPrecisionFloat});
    return cases;
}

// The tracks of one session: cases of one rate, a track each. A session of a few tracks costs
// little more than one of a single track (starting Ardour twice is most of it), but the longer an
// export runs, the likelier ardour7-export aborts as it lets go of its export graph (measured: of
// 16 tracks it aborted every run, of 8 in a third of the sessions ten runs in a row; of 4, the
// aborts are met by its re-runs as for a single track).
constexpr size_t kTracksPerSession = 4;
struct ArdourSession {
    int32_t rate;
    std::vector<size_t> cases;  // indices in the case table, in track order
};

std::vector<ArdourSession> Sessions(const std::vector<ArdourCase>& cases)
{
    std::vector<ArdourSession> sessions;
    for (int32_t rate : {44100, 48000}) {
        std::vector<size_t> atRate;
        for (size_t i = 0; i < cases.size(); ++i)
            if (cases[i].rate == rate)
                atRate.push_back(i);
        const size_t count = (atRate.size() + kTracksPerSession - 1) / kTracksPerSession;
        // Dealt round, so that each session has a share of each process.
        for (size_t s = 0; s < count; ++s) {
            sessions.push_back({rate, {}});
            for (size_t k = s; k < atRate.size(); k += count)
                sessions.back().cases.push_back(atRate[k]);
        }
    }
    return sessions;
}

std::string Describe(const ArdourCase& c)
{
    const EqProcessView& view = EqProcessViewOf(c.kind.process);
    return EqPluginLabel(c.kind) + " " + (c.row ? "\"" + view.presets[c.row - 1].name + "\"" : "at its defaults") +
           " at " + std::to_string(c.rate) + " Hz" + (c.fades ? " with Ardour's region fades" : "") +
           (c.precision == kEqPrecisionFloat ? " at float precision" : "");
}

// The name of the track of the session's `k`-th case (from 0).
std::string TrackName(size_t k)
{
    return "eq" + std::to_string(k + 1);
}

// The ardour7-lua script that makes the session in `folder` at the session's rate: for each case a
// track of its channels, its plug-in first on it, its preset loaded through Ardour's preset list,
// and its precision; a dry track. It prints each track's latency as Ardour sees it once it is the
// one in `latencies`, or after ten seconds.
std::string SessionScript(const ArdourSession& session, const std::vector<ArdourCase>& cases, const std::string& folder,
                          const std::vector<int32_t>& latencies)
{
    std::ostringstream script;
    script << "assert(create_session([==[" << folder << "]==], '" << kSessionName << "', " << session.rate
           << "), 'no session')\n"
           << "local tracks = {}\n"
           << "local function add_eq(name, channels, uri, preset, precision_index, precision)\n"
           << "  local track = Session:new_audio_track(channels, channels, nil, 1, name, "
              "ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()\n"
           << "  tracks[#tracks + 1] = {track, channels}\n"
           << "  local eq = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, '')\n"
           << "  assert(not eq:isnil(), 'Ardour does not find ' .. uri)\n"
           << "  assert(track:add_processor_by_index(eq, 0, nil, true) == 0, 'the plug-in does not go on the track')\n"
           << "  if preset then\n"
           << "    local plugin = eq:to_insert():plugin(0)\n"
           << "    local found = plugin:preset_by_label(preset)\n"
           << "    assert(found and plugin:load_preset(found), 'Ardour does not load ' .. preset)\n"
           << "  end\n"
           << "  assert(ARDOUR.LuaAPI.set_processor_param(eq, precision_index, precision), 'no precision')\n"
           << "  return eq\n"
           << "end\n"
           << "local eqs = {}\n";
    for (size_t k = 0; k < session.cases.size(); ++k) {
        const ArdourCase& c = cases[session.cases[k]];
        // Ardour numbers a plug-in's parameters by its control ports alone, which follow the audio.
        const int32_t precision = EqPortsOf(c.kind).precision - 2 * c.kind.channels;
        const std::string preset =
            c.row ? "[==[" + EqProcessViewOf(c.kind.process).presets[c.row - 1].name + "]==]" : "nil";
        script << "eqs[" << k + 1 << "] = {add_eq('" << TrackName(k) << "', " << c.kind.channels << ", '"
               << EqPluginUri(c.kind) << "', " << preset << ", " << precision << ", " << c.precision << "), "
               << latencies[k] << "}\n";
    }
    script << "local dry = Session:new_audio_track(1, 1, nil, 1, 'dry', ARDOUR.PresentationInfo.max_order, "
              "ARDOUR.TrackMode.Normal, true):front()\n"
           // Ardour wires a new track's outputs to the master bus on a thread of its own: a session
           // saved before that has a track that sends nothing to the export. Waited for, ten
           // seconds at most a track.
           << "local function wired(track, channels)\n"
           << "  for c = 0, channels - 1 do\n"
           << "    if not track:output():audio(c):connected() then return false end\n"
           << "  end\n"
           << "  return true\n"
           << "end\n"
           << "tracks[#tracks + 1] = {dry, 1}\n"
           << "for _, entry in ipairs(tracks) do\n"
           << "  for i = 1, 400 do\n"
           << "    if wired(entry[1], entry[2]) then break end\n"
           << "    ARDOUR.LuaAPI.usleep(25000)\n"
           << "  end\n"
           << "  if not wired(entry[1], entry[2]) then print('unwired ' .. entry[1]:name()) end\n"
           << "end\n"
           // A new kernel is designed on Ardour's worker, and its latency reported from the next
           // run: waited for, ten seconds at most a track.
           << "for k, entry in ipairs(eqs) do\n"
           << "  for i = 1, 400 do\n"
           << "    if entry[1]:signal_latency() == entry[2] then break end\n"
           << "    ARDOUR.LuaAPI.usleep(25000)\n"
           << "  end\n"
           << "  print('latency ' .. k .. ' ' .. entry[1]:signal_latency())\n"
           << "end\n"
           << "Session:save_state('', false, false, false, false, false)\n"
           << "close_session()\n";
    return script.str();
}

// Replaces the first `from` in `text` with `to`; false when there is none.
bool ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// Where the sounds lie on the session's timeline. Ardour's export now and then starts some frames
// off on a busy machine (16 late, seen with plug-ins of no latency too), so a click on a track of
// its own, without a plug-in, marks where the export starts; the recording follows it, late
// enough for the frames a linear-phase kernel sends ahead of it.
constexpr size_t kClickFrame = 1024, kRecordingFrame = 4096, kClickFrames = 64;
constexpr double kClick = 16384.0;  // on the 16-bit scale
// Between one track's recording and the next: room for the first's kernel to ring out (the
// longest rings a few thousand frames; the Paragraphic EQ's notches, on the 16-bit grid, some
// thousands) and for the second's to start ahead of it.
constexpr long long kSlotGap = 16384;

struct Recording {
    std::string path;
    SoundSamples samples;
};

// A track's recording and where it starts on the timeline.
struct Placement {
    const Recording* recording;
    long long position;
    bool fades;
};

// The tracks' recordings one after the other from kRecordingFrame, kSlotGap apart.
std::vector<Placement> PlaceOneAfterAnother(const std::vector<std::pair<const Recording*, bool>>& tracks)
{
    std::vector<Placement> placements;
    long long position = kRecordingFrame;
    for (const auto& [recording, fades] : tracks) {
        placements.push_back({recording, position, fades});
        position += static_cast<long long>(recording->samples.Frames()) + kSlotGap;
    }
    return placements;
}

// The position of the tag that opens with `opening` and holds `attribute`, and ends with "/>"
// (an empty element); npos when there is none.
size_t FindEmptyElement(const std::string& text, const std::string& opening, const std::string& attribute)
{
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
        const size_t end = text.find('>', at);
        if (end != std::string::npos && text[end - 1] == '/' &&
            text.substr(at, end - at).find(attribute) != std::string::npos)
            return at;
    }
    return std::string::npos;
}

// A region as Ardour 7 writes one: `frames` of the sources `firstSource`... (a channel each) at
// `position`, with Ardour's fades at its ends or none; times in superclock ticks.
std::string RegionElement(const std::string& name, int id, int firstSource, size_t channels, long long frames,
                          long long position, long long ticksPerFrame, bool fades)
{
    const std::string fade = fades ? "1" : "0";
    std::string sources;
    for (size_t c = 0; c < channels; ++c) {
        const std::string n = std::to_string(c), source = std::to_string(firstSource + static_cast<int>(c));
        sources += " source-" + n + "=\"" + source + "\" master-source-" + n + "=\"" + source + "\"";
    }
    return "<Region name=\"" + name +
           "\" muted=\"0\" opaque=\"1\" locked=\"0\" video-locked=\"0\" automatic=\"0\" whole-file=\"0\" "
           "import=\"0\" external=\"0\" sync-marked=\"0\" left-of-split=\"0\" right-of-split=\"0\" hidden=\"0\" "
           "position-locked=\"0\" valid-transients=\"0\" start=\"a0\" length=\"a" +
           std::to_string(frames * ticksPerFrame) + "@a" + std::to_string(position * ticksPerFrame) +
           "\" sync-position=\"a0\" ancestral-start=\"a0\" ancestral-length=\"a0@a0\" stretch=\"1\" shift=\"1\" "
           "layering-index=\"0\" tags=\"\" reg-group=\"-1\" contents=\"0\" id=\"" +
           std::to_string(id) +
           "\" type=\"audio\" envelope-active=\"0\" default-fade-in=\"0\" default-fade-out=\"0\" fade-in-active=\"" +
           fade + "\" fade-out-active=\"" + fade +
           "\" scale-amplitude=\"1\" fx-latency=\"0\" fx-line=\"0\" fx-active=\"1\" channels=\"" +
           std::to_string(channels) + "\"" + sources + "/>";
}

// Channel `channel` of `file` in the session's audio files as a source.
std::string SourceElement(const std::string& file, int id, size_t channel)
{
    return "    <Source name=\"" + file + "\" type=\"audio\" flags=\"\" id=\"" + std::to_string(id) + "\" channel=\"" +
           std::to_string(channel) + "\" origin=\"\" gain=\"1\"/>\n";
}

// Puts `region` in the empty playlist of the track `track`.
bool FillPlaylist(std::string& session, const std::string& track, const std::string& region)
{
    const size_t at = FindEmptyElement(session, "<Playlist ", "name=\"" + track + "\"");
    if (at == std::string::npos)
        return false;
    const size_t end = session.find("/>", at);
    session.replace(end, 2, ">\n      " + region + "\n    </Playlist>");
    return true;
}

// Places the click on the track "dry" and each recording on its track (TrackName), the sounds
// copied into the session's audio files, and makes the span up to the last recording's end the
// session's range, which ardour7-export renders. Ardour's Lua has no import: the sources (a
// channel of a file each), the regions and the range go into the session file that ardour7-lua
// saved, as Ardour itself writes them. Answers what went wrong, or "".
std::string PlaceSounds(const std::string& folder, int32_t rate, const std::vector<Placement>& placements)
{
    const std::string audioFiles = folder + "/interchange/" + kSessionName + "/audiofiles/";
    SoundSamples click;
    click.rate = rate;
    click.channels.assign(1, std::vector<double>(kClickFrames));
    click.channels[0][0] = kClick;
    if (!WriteSound(audioFiles + "click.wav", click, SF_FORMAT_PCM_16))
        return "the click could not be written to " + audioFiles;
    const std::string sessionFile = folder + "/" + kSessionName + ".ardour";
    std::string session = ReadWholeFile(sessionFile);
    const std::string clockKey = "superclocks-per-second=\"";
    const size_t clockAt = session.find(clockKey);
    if (clockAt == std::string::npos)
        return "the session file has no tempo map";
    const long long ticksPerFrame = atoll(session.c_str() + clockAt + clockKey.size()) / rate;
    const int clickSource = 900010;
    std::string sources = "<Sources>\n" + SourceElement("click.wav", clickSource, 0);
    bool laidOut =
        FillPlaylist(session, "dry",
                     RegionElement("click", 900100, clickSource, 1, kClickFrames, kClickFrame, ticksPerFrame, false));
    // A file and a source a channel for each recording, in the order the tracks first use them.
    std::map<const Recording*, int> firstSources;
    long long end = 0;
    for (size_t k = 0; k < placements.size(); ++k) {
        const Placement& placed = placements[k];
        const size_t channels = placed.recording->samples.channels.size();
        auto [known, added] = firstSources.try_emplace(placed.recording, 900020 + 10 * static_cast<int>(k));
        if (added) {
            const std::string file = "recording" + std::to_string(k + 1) + ".wav";
            WriteWholeFile(audioFiles + file, ReadWholeFile(placed.recording->path));
            if (ReadSound(audioFiles + file).Frames() != placed.recording->samples.Frames())
                return "the recording could not be written to " + audioFiles;
            for (size_t c = 0; c < channels; ++c)
                sources += SourceElement(file, known->second + static_cast<int>(c), c);
        }
        const long long frames = static_cast<long long>(placed.recording->samples.Frames());
        laidOut = laidOut && FillPlaylist(session, TrackName(k),
                                          RegionElement("recording" + std::to_string(k + 1),
                                                        900101 + static_cast<int>(k), known->second, channels, frames,
                                                        placed.position, ticksPerFrame, placed.fades));
        end = std::max(end, placed.position + frames);
    }
    const std::string range = "<Locations>\n    <Location id=\"900900\" name=\"session\" start=\"a0\" end=\"a" +
                              std::to_string(end * ticksPerFrame) +
                              "\" flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\"/>\n  </Locations>";
    laidOut = laidOut && ReplaceFirst(session, "<Sources/>", sources + "  </Sources>") &&
              ReplaceFirst(session, "<Locations/>", range);
    if (!laidOut)
        return "the session file is not laid out as Ardour 7 saves a new session";
    WriteWholeFile(sessionFile, session);
    return "";
}

// How many frames late the export has the click (negative: early); its length when the click is
// nowhere before the recording.
int64_t ClickOffset(const SoundSamples& exported)
{
    for (size_t t = 0; t < exported.Frames() && t < kRecordingFrame / 2; ++t)
        if (exported.channels[0][t] != 0.0)
            return exported.channels[0][t] == kClick ? static_cast<int64_t>(t) - static_cast<int64_t>(kClickFrame)
                                                     : static_cast<int64_t>(exported.Frames());
    return static_cast<int64_t>(exported.Frames());
}

// Frames where the export's recording at `placed` is more than `tolerance` off the reference moved
// `shift` frames later, over the frames both have and the case's channels, leaving out `guard`
// frames at each end.
std::string Differences(const SoundSamples& exported, const Placement& placed, const SoundSamples& reference,
                        int32_t shift, size_t guard, double tolerance)
{
    if (exported.channels.size() < reference.channels.size() ||
        exported.Frames() < static_cast<size_t>(placed.position) + reference.Frames())
        return "the export has " + std::to_string(exported.channels.size()) + " channels and " +
               std::to_string(exported.Frames()) + " frames for " + std::to_string(reference.Frames()) + " after " +
               std::to_string(placed.position);
    int32_t wrong = 0;
    std::ostringstream first;
    for (size_t c = 0; c < reference.channels.size(); ++c) {
        for (size_t u = guard; u + guard < reference.Frames(); ++u) {
            const int64_t t = placed.position + static_cast<int64_t>(u) + shift;
            if (t >= static_cast<int64_t>(exported.Frames()))
                continue;
            const double got = exported.channels[c][static_cast<size_t>(t)];
            if (fabs(got - reference.channels[c][u]) > tolerance && ++wrong <= 3)
                first << " channel " << c << " frame " << u << ": " << got << " for " << reference.channels[c][u]
                      << ";";
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " samples differ:" + first.str();
}

// A program run with the environment a headless Ardour needs: a home of its own (it writes its
// configuration and caches there), no display, the bundle on LV2_PATH; stopped after `seconds`.
ToolOutcome RunArdourTool(const std::string& program, const std::string& home, int seconds,
                          std::vector<std::string> args)
{
    std::vector<std::string> line = {"-k",
                                     "5",
                                     std::to_string(seconds),
                                     "/usr/bin/env",
                                     "-u",
                                     "DISPLAY",
                                     "-u",
                                     "LD_PRELOAD",
                                     "HOME=" + home,
                                     "XDG_CONFIG_HOME=" + home + "/.config",
                                     "XDG_CACHE_HOME=" + home + "/.cache",
                                     std::string("LV2_PATH=") + ODL_LV2_PATH,
                                     program};
    line.insert(line.end(), args.begin(), args.end());
    return RunProgram(FindProgram("timeout"), line);
}

// Renders the session to `out`, again where ardour7-export failed by its own faults: it often
// aborts as it ends ("free(): invalid pointer" or "double free or corruption" as its export
// handler lets go of the format), and now and then on a busy machine hangs as it starts (its main
// thread waits for the butler, which waits in its transport work) or starts off the session's
// start; a session without a plug-in or a region aborts and hangs as well. Answers what went
// wrong, or "".
std::string ExportSession(const std::string& home, const std::string& folder, const std::string& out,
                          FailedExports& failed, SoundSamples& exported)
{
    const std::string exporter = FindProgram("ardour7-export");
    std::string last;
    int runs = 0, hangs = 0;
    while (runs < kExportAttempts && hangs < kMostHangs) {
        ++runs;
        const ToolOutcome run =
            RunArdourTool(exporter, home, kExportSeconds, {"-b", "float", "-o", out, folder, kSessionName});
        last = "ardour7-export failed (" + std::to_string(run.exitStatus) + ", signal " + std::to_string(run.signal) +
               "): " + run.out + run.err;
        if (run.signal == SIGABRT || run.signal == SIGSEGV) {
            ++failed.aborted;
            continue;
        }
        if (TimedOut(run)) {
            ++failed.hung;
            ++hangs;
            continue;
        }
        if (run.exitStatus != 0)
            return last;
        exported = ReadSound(out);
        const int64_t offset = ClickOffset(exported);
        if (offset == 0)
            return "";
        last = "the export has the click " + std::to_string(offset) + " frames late";
        ++failed.misaligned;
    }
    return last + " (" + std::to_string(runs) + " runs)";
}

// What went wrong in a case of a session that was exported, or "": its latency as Ardour saw it
// (in `lua`, the output of the script that made the session) and its stretch of the export.
std::string CheckCase(const ArdourCase& c, const EqDelays& delays, size_t k, const Placement& placed,
                      const std::string& lua, const SoundSamples& exported, const std::string& scratch)
{
    const EqProcessView& view = EqProcessViewOf(c.kind.process);
    const std::string reference = scratch + "/reference" + std::to_string(k + 1) + ".wav";
    const ToolOutcome run = RunTool(
        {"run", view.id, placed.recording->path, "-o", reference, "--preset", std::to_string(c.row), "--quiet"});
    if (run.exitStatus != 0)
        return "odlflt run failed: " + run.err;
    std::string problems;
    const std::string seen = "latency " + std::to_string(k + 1) + " " + std::to_string(delays.Latency()) + "\n";
    if (lua.find(seen) == std::string::npos)
        problems = "Ardour sees a latency other than " + std::to_string(delays.Latency()) + ": " + lua + "; ";
    // A fade changes the frames the kernel reaches from it (the Paragraphic EQ's reach has no end),
    // which the FFT blocks' delay moves later.
    const size_t guard = c.fades ? static_cast<size_t>(kArdourFadeFrames + delays.taps + delays.blockDelay) : 0;
    const double tolerance = c.precision == kEqPrecisionFloat ? 1.0 : 0.0;
    return problems + Differences(exported, placed, ReadSound(reference), -delays.linearPhase, guard, tolerance);
}

// One session, from making it to the comparisons: what went wrong in each of its cases, or "".
std::vector<std::string> RunSession(const ArdourSession& session, const std::vector<ArdourCase>& cases,
                                    const std::map<std::pair<int32_t, int32_t>, Recording>& recordings,
                                    const std::string& scratch, FailedExports& failedExports)
{
    const std::string home = scratch + "/home";
    mkdir(scratch.c_str(), 0700);
    mkdir(home.c_str(), 0700);
    std::vector<std::string> problems(session.cases.size());
    const auto all = [&](const std::string& problem) {
        problems.assign(session.cases.size(), problem);
        return problems;
    };
    std::vector<EqDelays> delays(session.cases.size());
    std::vector<int32_t> latencies;
    std::vector<std::pair<const Recording*, bool>> tracks;
    for (size_t k = 0; k < session.cases.size(); ++k) {
        const ArdourCase& c = cases[session.cases[k]];
        if (std::string problem = EqDelaysOf(c.kind, c.row, c.rate, delays[k]); !problem.empty())
            return all(problem);
        latencies.push_back(delays[k].Latency());
        tracks.push_back({&recordings.at({c.rate, c.kind.channels}), c.fades});
    }
    const std::vector<Placement> placements = PlaceOneAfterAnother(tracks);
    const size_t end = static_cast<size_t>(placements.back().position) + placements.back().recording->samples.Frames();
    // What went wrong in making the session in `folder` and exporting it, or "".
    const auto makeAndExport = [&](const std::string& folder, ToolOutcome& made, SoundSamples& exported) {
        WriteWholeFile(scratch + "/make_session.lua", SessionScript(session, cases, folder, latencies));
        made = RunArdourTool(FindProgram("ardour7-lua"), home, kSessionSeconds, {scratch + "/make_session.lua"});
        if (made.exitStatus != 0 || made.signal != 0)
            return "ardour7-lua failed (" + std::to_string(made.exitStatus) + ", signal " +
                   std::to_string(made.signal) + "): " + made.out + made.err;
        if (made.out.find("unwired ") != std::string::npos)
            return "Ardour did not wire a track to the master bus: " + made.out;
        if (std::string problem = PlaceSounds(folder, session.rate, placements); !problem.empty())
            return problem;
        if (std::string problem = ExportSession(home, folder, scratch + "/export.wav", failedExports, exported);
            !problem.empty())
            return problem;
        if (exported.Frames() != end)
            return "the export has " + std::to_string(exported.Frames()) + " frames for the session's " +
                   std::to_string(end);
        return std::string();
    };
    // A session that no export of it renders right was made wrong by Ardour: made again, in a
    // folder of its own, while the suite has time for it. What the cases check (the latencies
    // Ardour sees and the samples of the export) is only checked of a session that exported.
    ToolOutcome made;
    SoundSamples exported;
    for (int attempt = 1;; ++attempt) {
        // Ardour names the session's interchange folder after the session's folder.
        const std::string making = scratch + "/making" + std::to_string(attempt), tried = making + "/" + kSessionName;
        mkdir(making.c_str(), 0700);
        const std::string problem = makeAndExport(tried, made, exported);
        if (problem.empty())
            break;
        if (attempt == kSessionAttempts || std::chrono::steady_clock::now() > failedExports.remakeUntil)
            return all(problem + " (session made " + std::to_string(attempt) + " times)");
        ++failedExports.remade;
        std::cout << "session " << tried << " made again: " << problem.substr(0, 300) << "\n" << std::flush;
    }
    for (size_t k = 0; k < session.cases.size(); ++k)
        problems[k] = CheckCase(cases[session.cases[k]], delays[k], k, placements[k], made.out, exported, scratch);
    return problems;
}

TEST(Ardour, ExportsEachPresetAsTheProcessRunsIt)
{
    if (FindProgram("ardour7-lua").empty() || FindProgram("ardour7-export").empty())
        GTEST_SKIP() << "ardour7-lua and ardour7-export (the Debian package ardour) are not installed";
    ScratchFolder folder;
    std::map<std::pair<int32_t, int32_t>, Recording> recordings;
    for (int32_t rate : {44100, 48000}) {
        for (int32_t channels : {1, 2}) {
            const std::string path =
                folder.Path("recording" + std::to_string(rate) + "_" + std::to_string(channels) + ".wav");
            ASSERT_EQ(MakeSpeechOverMusic(folder.Path(""), rate, channels, path), "");
            const Recording recording{path, ReadSound(path)};
            ASSERT_GT(recording.samples.Frames(), 40000u) << path;
            recordings[{rate, channels}] = recording;
        }
    }
    const std::vector<ArdourCase> cases = Cases();
    const std::vector<ArdourSession> sessions = Sessions(cases);
    std::vector<std::vector<std::string>> problems(sessions.size());
    FailedExports failedExports;
    failedExports.remakeUntil = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // Ardour's own faults grow with the load: half the processors' worth of it at once.
    RunInParallel(
        sessions.size(),
        [&](size_t s) {
            problems[s] =
                RunSession(sessions[s], cases, recordings, folder.Path("session" + std::to_string(s)), failedExports);
        },
        std::max(2u, std::thread::hardware_concurrency() / 2));
    std::cout << cases.size() << " cases in " << sessions.size() << " sessions exported; ardour7-export aborted "
              << failedExports.aborted << " times, hung " << failedExports.hung
              << " times and started off the session's start " << failedExports.misaligned
              << " times; sessions made again " << failedExports.remade << " times\n";
    for (size_t s = 0; s < sessions.size(); ++s)
        for (size_t k = 0; k < sessions[s].cases.size(); ++k)
            EXPECT_EQ(problems[s][k], "")
                << Describe(cases[sessions[s].cases[k]]) << " (session " << s << ", track " << k + 1 << ")";
}

}  // namespace
