// IMA ADPCM WAV written back as such by a run: the blocks that hold selected frames encoded
// again, held against the same run's 16-bit result, the others copied from the input as it was
// read, however the input's file changes meanwhile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdio.h>
#include <unistd.h>

#include <cmath>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

constexpr int kRate = 44100;
// Frames after an edge of the selection that the encoding takes to follow the jump there.
constexpr int64_t kSettling = 64;

// Two channels that differ (so that a swap shows): a low tone each and a high one that the
// process cuts by 12 dB (so that a block written back unfiltered shows).
bool WriteImaStereo(const std::string& path, int32_t frames, double phase)
{
    SF_INFO info{};
    info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    info.channels = 2;
    info.samplerate = kRate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<short> samples(2 * static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate + phase;
        samples[2 * i] = static_cast<short>(6000 * std::sin(2 * M_PI * 440 * t) + 3000 * std::sin(2 * M_PI * 6000 * t));
        samples[2 * i + 1] =
            static_cast<short>(5000 * std::sin(2 * M_PI * 700 * t) - 3000 * std::sin(2 * M_PI * 7000 * t));
    }
    sf_writef_short(file, samples.data(), frames);
    return sf_close(file) == 0;
}

// Frames per block, from the format chunk (libsndfile picks the block size by rate).
int32_t FramesPerBlock(const std::string& path)
{
    const std::string bytes = ReadWholeFile(path);
    const size_t fmt = bytes.find("fmt ");
    if (fmt == std::string::npos || bytes.size() < fmt + 28)
        return 0;
    return static_cast<uint8_t>(bytes[fmt + 26]) | static_cast<uint8_t>(bytes[fmt + 27]) << 8;
}

// "Cut high frequencies above 4 kHz by 12 dB".
std::vector<std::string> CutHighs(const std::string& in, const std::string& out, std::vector<std::string> extra)
{
    std::vector<std::string> args{"run", "graphic", in, "-o", out, "--preset", "5", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

struct StereoSelection {
    const char* name;
    int32_t firstBlock;   // the selection starts this many blocks in...
    int32_t firstOffset;  // ...plus this many frames
    int32_t lastBlock;    // and ends on frame lastOffset of this block
    int32_t lastOffset;
    const char* channel;
};

class ImaStereoRun : public testing::TestWithParam<StereoSelection> {};

// Decoded, each selected channel of each touched block is the process's 16-bit result but for
// the encoding's own error; the block a selection ends on by its first frame is touched too (that
// frame is stored exactly, in the block's header). Every other channel part comes back exactly.
TEST_P(ImaStereoRun, TouchedBlocksDecodeToTheRunsSixteenBitResult)
{
    const StereoSelection& c = GetParam();
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav"), out = folder.Path("out.wav"), exact = folder.Path("exact.flac");
    const int32_t blockFrames = 2041;  // libsndfile's stereo blocks at 44.1 kHz
    ASSERT_TRUE(WriteImaStereo(in, 8 * blockFrames, 0.0));
    ASSERT_EQ(FramesPerBlock(in), blockFrames);
    const int32_t first = c.firstBlock * blockFrames + c.firstOffset, last = c.lastBlock * blockFrames + c.lastOffset;
    const std::vector<std::string> selection{
        "--start", std::to_string(first), "--end", std::to_string(last), "--channel", c.channel};
    ToolOutcome outcome = RunTool(CutHighs(in, out, selection));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    outcome = RunTool(CutHighs(in, exact, selection));  // the same run into 16-bit FLAC
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;

    const std::vector<int16_t> input = ReadShorts(in), decoded = ReadShorts(out), result = ReadShorts(exact);
    ASSERT_EQ(decoded.size(), input.size());
    ASSERT_EQ(result.size(), input.size());
    const std::string channel = c.channel;
    double worst = 0, changed = 0;
    for (int ch = 0; ch < 2; ++ch) {
        const bool selected = channel == "both" || (channel == "left") == (ch == 0);
        for (size_t frame = 0; frame < input.size() / 2; ++frame) {
            const size_t i = 2 * frame + static_cast<size_t>(ch);
            const int64_t block = static_cast<int64_t>(frame) / blockFrames;
            const bool touched = selected && block >= c.firstBlock && block <= c.lastBlock;
            if (!touched) {
                ASSERT_EQ(decoded[i], input[i]) << "frame " << frame << " channel " << ch;
                continue;
            }
            if (frame % blockFrames == 0)
                ASSERT_EQ(decoded[i], result[i]) << "the first frame of block " << block << ", channel " << ch;
            // Where the sound jumps from the input to the filtered sound or back, the step takes
            // a few frames to follow.
            const int64_t at = static_cast<int64_t>(frame);
            // The selection's first frame, though, is already on its way to the result.
            if (at == first)
                ASSERT_LT(std::fabs(static_cast<double>(decoded[i]) - result[i]),
                          std::fabs(static_cast<double>(input[i]) - result[i]))
                    << "the selection's first frame, channel " << ch;
            if ((at >= first && at < first + kSettling) || (at > last && at <= last + kSettling))
                continue;
            worst = std::max(worst, std::fabs(static_cast<double>(decoded[i]) - result[i]));
            changed = std::max(changed, std::fabs(static_cast<double>(result[i]) - input[i]));
        }
    }
    // The encoding follows the filtered sound to within a sixth of what the process changed (a
    // block written back unfiltered, channels swapped, frames shifted by one or a step index
    // started afresh all land well past the bound).
    EXPECT_GT(changed, 2500);
    EXPECT_LT(worst, 500) << "changed by the process: " << changed;
}

INSTANTIATE_TEST_SUITE_P(Selections, ImaStereoRun,
                         testing::Values(StereoSelection{"BothChannelsEndingOnABlocksFirstFrame", 2, 100, 5, 0, "both"},
                                         StereoSelection{"LeftOnly", 1, 0, 3, 2040, "left"},
                                         StereoSelection{"RightOnly", 4, 1500, 6, 30, "right"},
                                         StereoSelection{"StartingOnABlocksLastFrame", 2, 2040, 4, 100, "both"}),
                         [](const testing::TestParamInfo<StereoSelection>& info) { return info.param.name; });

// The input replaced while the run works (an editor saves by rename, a recorder rotates its
// file): what the run writes comes from the input it read, never from the file now under its
// name. The run is held between reading and writing by its standard error, a full pipe.
TEST(ImaReadOnce, AnInputReplacedDuringTheRunDoesNotReachTheOutput)
{
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav"), other = folder.Path("other.wav"), out = folder.Path("out.wav");
    const int32_t blockFrames = 2041;
    ASSERT_TRUE(WriteImaStereo(in, 6 * blockFrames, 0.0));
    ASSERT_TRUE(WriteImaStereo(other, 6 * blockFrames, 0.37));
    const std::string original = ReadWholeFile(in);

    int ends[2];
    ASSERT_GT(MakeFullPipe(ends), 0u);
    ToolLaunch launch;
    launch.standardError = ends[1];
    std::string said;
    launch.whileRunning = [&](pid_t tool) {
        close(ends[1]);
        // The run says, once it has read IN, that the touched blocks are encoded again.
        EXPECT_TRUE(WaitFor([&] { return IsWritingToAFullPipe(tool); }));
        EXPECT_EQ(rename(other.c_str(), in.c_str()), 0);
        char bytes[4096];
        for (ssize_t got; (got = read(ends[0], bytes, sizeof bytes)) > 0;)
            said.append(bytes, static_cast<size_t>(got));
    };
    ToolOutcome outcome = RunTool(CutHighs(in, out, {"--start", "3000", "--end", "3100"}), launch);
    close(ends[0]);
    ASSERT_EQ(outcome.exitStatus, 0) << said;
    // Block 1 is encoded again; every other block is the original input's, byte for byte.
    const std::string output = ReadWholeFile(out);
    ASSERT_EQ(output.size(), original.size());
    const size_t dataStart = original.find("data") + 8, blockBytes = 2048;
    EXPECT_EQ(output.substr(dataStart, blockBytes), original.substr(dataStart, blockBytes));
    EXPECT_EQ(output.substr(dataStart + 2 * blockBytes), original.substr(dataStart + 2 * blockBytes));
}

}  // namespace
