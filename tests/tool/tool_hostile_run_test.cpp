// odlflt run as a hostile user runs it: files whose headers lie, too little memory, outputs that
// are no regular file, signals, names at the system's limit, metadata, headerless files, NaN and
// over-range samples, and OUT names that say another format than IN's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

std::vector<std::string> GraphicRun(const std::string& in, const std::string& out, std::vector<std::string> extra = {})
{
    std::vector<std::string> args{"run", "graphic", in, "-o", out, "--preset", "4", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

bool WriteFloats(const std::string& path, int format, int channels, const std::vector<float>& values)
{
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = 44100;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    sf_writef_float(file, values.data(), static_cast<sf_count_t>(values.size()) / channels);
    return sf_close(file) == 0;
}

// A sine of `count` values, which interleaved is a sound of two sines.
std::vector<float> Sine(size_t count)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(0.5 * std::sin(0.01 * static_cast<double>(i)));
    return values;
}

std::vector<float> ReadFloats(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> values(static_cast<size_t>(info.frames) * info.channels);
    values.resize(static_cast<size_t>(sf_readf_float(file, values.data(), info.frames)) * info.channels);
    sf_close(file);
    return values;
}

bool IsWaitingForAPartner(pid_t pid)
{
    return WaitingIn(pid) == "wait_for_partner";
}

struct LyingHeaderCase {
    const char* name;
    int subtype;
};

class LyingHeader : public testing::TestWithParam<LyingHeaderCase> {};

// A FLAC file of 2205 frames whose STREAMINFO claims 536 870 911: the claim costs nothing.
TEST_P(LyingHeader, CostsNoMemoryAndTheRealFramesAreWhatComesBack)
{
    ScratchFolder folder;
    const std::string path = folder.Path("lying.flac");
    ASSERT_TRUE(WriteFixture(path, MakeFixture(SF_FORMAT_FLAC | GetParam().subtype, 2, 2205)));
    // The same frames with an honest header, for the memory a run of them takes. (A child's peak
    // starts from its parent's, which the address sanitizer's quarantine makes large: the two
    // runs are compared.)
    ToolOutcome honest = RunTool(GraphicRun(path, folder.Path("honest.flac")));
    ASSERT_EQ(honest.exitStatus, 0) << honest.err;
    std::string bytes = ReadWholeFile(path);
    ASSERT_EQ(bytes.substr(0, 4), "fLaC");
    // The 36-bit total of samples: the low four bits of byte 21 and bytes 22 to 25.
    const uint64_t claimed = 536870911;
    bytes[21] = static_cast<char>((bytes[21] & 0xF0) | ((claimed >> 32) & 0x0F));
    for (int i = 0; i < 4; ++i)
        bytes[22 + i] = static_cast<char>((claimed >> (24 - 8 * i)) & 0xFF);
    WriteWholeFile(path, bytes);

    ToolOutcome outcome = RunTool(GraphicRun(path, folder.Path("out.flac")));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_LT(outcome.peakResidentKilobytes, honest.peakResidentKilobytes + 64 * 1024);
    EXPECT_EQ(ReadFixture(folder.Path("out.flac")).samples.size(), 2u * 2205);
}

INSTANTIATE_TEST_SUITE_P(Depths, LyingHeader,
                         testing::Values(LyingHeaderCase{"SixteenBit", SF_FORMAT_PCM_16},
                                         LyingHeaderCase{"TwentyFourBit", SF_FORMAT_PCM_24}),
                         [](const testing::TestParamInfo<LyingHeaderCase>& info) { return info.param.name; });

// A WAV one frame longer than the host's 32-bit byte positions hold (2^29 stereo frames), its
// data there in full (a sparse file of 2 GiB): refused from its header and size before a sample
// is read, so at no cost in memory.
TEST(ToolLength, AFileTooLongForTheHostIsRefusedBeforeItIsRead)
{
    ScratchFolder folder;
    const std::string path = folder.Path("long.wav");
    const uint32_t dataBytes = uint32_t{1} << 31;
    std::string header = "RIFF";
    const auto word = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    word(36 + dataBytes, 4);
    header += "WAVEfmt ";
    word(16, 4), word(1, 2), word(2, 2), word(44100, 4), word(44100 * 4, 4), word(4, 2), word(16, 2);
    header += "data";
    word(dataBytes, 4);
    WriteWholeFile(path, header);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(header.size() + dataBytes)), 0);

    ToolOutcome outcome = RunTool(GraphicRun(path, folder.Path("out.wav")));
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.err.find("long.wav: too long: the host holds at most 536870911 frames"), std::string::npos)
        << outcome.err;
    EXPECT_LT(outcome.peakResidentKilobytes, 100 * 1024);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"long.wav"}));
}

// A minute of float stereo is held as some 52 MB (its 16-bit samples and its own values beside
// them): memory cannot hold them in 48 MB of address space, so they go to disk, and the run
// comes to the same result as with any amount. The cache window holds what fits; the sample
// calls serve the rest.
TEST(ToolMemory, ALongSoundRunsInLessAddressSpaceThanItsSize)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs more address space than any limit leaves";
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav");
    ASSERT_TRUE(WriteFloats(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, Sine(2 * 44100 * 60)));
    ToolLaunch limited;
    limited.addressSpaceBytes = size_t{48} << 20;
    for (const char* process : {"graphic", "paragraphic"}) {
        const std::vector<std::string> args{"run", process, in, "-o", "", "--preset", "4", "--quiet"};
        std::vector<std::string> free = args, narrow = args;
        free[4] = folder.Path("free.wav");
        narrow[4] = folder.Path("narrow.wav");
        ToolOutcome unlimited = RunTool(free);
        ASSERT_EQ(unlimited.exitStatus, 0) << unlimited.err;
        ToolOutcome outcome = RunTool(narrow, limited);
        ASSERT_EQ(outcome.exitStatus, 0) << process << ": " << outcome.err;
        // (The files' PEAK chunks hold the time they were written.)
        EXPECT_TRUE(ReadFloats(folder.Path("narrow.wav")) == ReadFloats(folder.Path("free.wav"))) << process;
    }
}

// Memory does not follow the length: a long sound and its values stay on disk, and a run holds
// a few chunks of them. These sounds are put on disk as one of over 128 MiB would be, and seen
// through views of at most 1 MiB, so that the tool's whole peak (the kernel's high-water mark,
// read as it exits: nothing is sampled) is what it holds of its own beside a bounded window.
TEST(ToolMemory, MemoryDoesNotGrowWithTheLength)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer's shadow and quarantine are memory of its own";
    ScratchFolder folder;
    for (const char* process : {"graphic", "paragraphic"}) {
        long peak[2] = {};
        for (int k = 0; k < 2; ++k) {
            const std::string in = folder.Path("in.wav");
            ASSERT_TRUE(WriteFloats(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, Sine(2 * 44100 * (k == 0 ? 30 : 150))));
            ToolLaunch onDisk;
            onDisk.environment = {"ODL_STORE_DISK_FROM=1", "ODL_STORE_VIEW_LIMIT=" + std::to_string(1 << 20)};
            onDisk.highWaterAtExit = true;
            ToolOutcome outcome =
                RunTool({"run", process, in, "-o", folder.Path("out.wav"), "--preset", "2", "--quiet"}, onDisk);
            ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
            peak[k] = outcome.exitHighWaterKilobytes;
        }
        // Five times the length (held: 26 MB and 132 MB) within 8 MB of the same peak.
        EXPECT_GT(peak[0], 0);
        EXPECT_LT(peak[1], peak[0] + 8 * 1024)
            << process << ": 30 s: " << peak[0] << " kB, 150 s: " << peak[1] << " kB";
    }
}

// A store folder that cannot hold the sound is named, and nothing is written. (This sound is put
// on disk as a long one would be.)
TEST(ToolMemory, AStoreFolderThatCannotHoldTheSoundIsNamed)
{
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav");
    ASSERT_TRUE(WriteFloats(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, Sine(2 * 44100 * 20)));
    ToolLaunch launch;
    launch.environment = {"TMPDIR=" + folder.Path("missing"), "ODL_STORE_DISK_FROM=1"};
    ToolOutcome outcome = RunTool(GraphicRun(in, folder.Path("out.wav")), launch);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(SplitLines(outcome.err).size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("in.wav: TMPDIR (" + folder.Path("missing") + ") cannot hold this sound ("),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav"}));
}

// A 16-bit WAV written as one is read straight into OUT's own file, which serves as the sound's
// store at any length: TMPDIR, which need not even exist, holds nothing of it, and OUT's folder
// nothing but OUT, with the same samples as a run whose store is in memory.
TEST(ToolMemory, ASixteenBitWavIsStoredInOutsOwnFile)
{
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav");
    ASSERT_TRUE(WriteFloats(in, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, Sine(2 * 44100 * 20)));
    ASSERT_EQ(RunTool(GraphicRun(in, folder.Path("in-memory.flac"))).exitStatus, 0);
    ToolLaunch launch;
    launch.environment = {"TMPDIR=" + folder.Path("missing"), "ODL_STORE_DISK_FROM=1"};
    ToolOutcome outcome = RunTool(GraphicRun(in, folder.Path("out.wav")), launch);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_EQ(ReadShorts(folder.Path("out.wav")), ReadShorts(folder.Path("in-memory.flac")));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in-memory.flac", "in.wav", "out.wav"}));
    // With views of at most 16 KiB, as a small address space leaves, OUT is written block by
    // block from copies, and the process reaches most of the sound through the sample calls:
    // the same samples as the run in memory, into OUT's own file and into a FLAC file alike.
    ToolLaunch narrow = launch;
    narrow.environment.push_back("ODL_STORE_VIEW_LIMIT=16384");
    ASSERT_EQ(RunTool(GraphicRun(in, folder.Path("narrow.wav")), narrow).exitStatus, 0);
    ToolLaunch narrowFlac;
    narrowFlac.environment = {"ODL_STORE_VIEW_LIMIT=16384", "ODL_STORE_DISK_FROM=1"};
    ASSERT_EQ(RunTool(GraphicRun(in, folder.Path("narrow.flac")), narrowFlac).exitStatus, 0);
    EXPECT_EQ(ReadShorts(folder.Path("narrow.wav")), ReadShorts(folder.Path("in-memory.flac")));
    EXPECT_EQ(ReadShorts(folder.Path("narrow.flac")), ReadShorts(folder.Path("in-memory.flac")));
    unlink(folder.Path("narrow.wav").c_str());
    unlink(folder.Path("narrow.flac").c_str());

    // Where OUT's folder cannot hold the sound (here: ulimit -f), the message names that folder.
    launch.fileSizeBytes = 1 << 20;
    outcome = RunTool(GraphicRun(in, folder.Path("cut.wav")), launch);
    EXPECT_EQ(outcome.exitStatus, 1);
    const std::string outFolder = folder.Path("cut.wav").substr(0, folder.Path("cut.wav").size() - 8);
    EXPECT_NE(outcome.err.find("in.wav: the folder of OUT (" + outFolder + ") cannot hold this sound ("),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in-memory.flac", "in.wav", "out.wav"}));
}

struct CodecNoteCase {
    const char* name;
    const char* extension;
    int format;
    int channels;
    const char* says;  // the one line on standard error; "" for none
};

class OutputCodec : public testing::TestWithParam<CodecNoteCase> {};

// An output format that re-encodes every sample says so in one line; one that keeps them is quiet.
TEST_P(OutputCodec, SaysWhenItReencodesEverySample)
{
    ScratchFolder folder;
    const std::string extension = GetParam().extension;
    const std::string in = folder.Path("in." + extension);
    ASSERT_TRUE(WriteFixture(in, MakeFixture(GetParam().format, GetParam().channels, 8000)));
    ToolOutcome outcome = RunTool(GraphicRun(in, folder.Path("out." + extension), {"--start", "100", "--end", "100"}));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    if (*GetParam().says != '\0') {
        ASSERT_EQ(SplitLines(outcome.err).size(), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(GetParam().says), std::string::npos) << outcome.err;
    } else {
        EXPECT_EQ(outcome.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, OutputCodec,
    testing::Values(CodecNoteCase{"MsAdpcm", "wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, "re-encodes every sample"},
                    CodecNoteCase{"ImaAdpcm", "wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2,
                                  "blocks that hold selected frames are encoded again"},
                    CodecNoteCase{"Gsm610", "wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, "re-encodes every sample"},
                    CodecNoteCase{"Vorbis", "ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, "re-encodes every sample"},
                    CodecNoteCase{"MuLaw", "wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, ""},
                    CodecNoteCase{"Pcm24", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, ""}),
    [](const testing::TestParamInfo<CodecNoteCase>& info) { return info.param.name; });

// An IMA ADPCM file in blocks of another size than libsndfile writes at its rate (256 bytes at
// 44.1 kHz, where libsndfile writes 1024): it comes back with its own length, and every frame of
// the blocks that hold no selected frame as it was.
TEST(ToolImaAdpcm, ComesBackInItsOwnBlocksWithItsOwnLength)
{
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav"), out = folder.Path("out.wav");
    SoundFixture fixture = MakeFixture(SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 20 * 505);
    fixture.sampleRate = 8000;  // 256-byte blocks of 505 frames
    ASSERT_TRUE(WriteFixture(in, fixture));
    std::string bytes = ReadWholeFile(in);
    ASSERT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    const uint32_t rate = 44100, bytesPerSecond = 44100 * 256 / 505;
    for (int i = 0; i < 4; ++i) {
        bytes[24 + i] = static_cast<char>(rate >> (8 * i));
        bytes[28 + i] = static_cast<char>(bytesPerSecond >> (8 * i));
    }
    WriteWholeFile(in, bytes);
    const std::vector<int16_t> before = ReadShorts(in);
    ASSERT_EQ(before.size(), 20u * 505);

    ToolOutcome outcome = RunTool(GraphicRun(in, out, {"--start", "1100", "--end", "1200"}));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    const std::vector<int16_t> after = ReadShorts(out);
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    for (size_t frame = 0; frame < before.size(); ++frame) {
        const bool inTouchedBlock = frame >= 2 * 505 && frame < 3 * 505;
        if (!inTouchedBlock) {
            ASSERT_EQ(after[frame], before[frame]) << "frame " << frame;
        }
        changed += after[frame] != before[frame];
    }
    EXPECT_GT(changed, 0u);
    // Byte for byte, header included, but for the block encoded again.
    const std::string input = ReadWholeFile(in), output = ReadWholeFile(out);
    ASSERT_EQ(output.size(), input.size());
    const size_t dataStart = input.find("data") + 8, touchedBlock = dataStart + 2 * 256;
    EXPECT_EQ(output.substr(0, touchedBlock), input.substr(0, touchedBlock));
    EXPECT_EQ(output.substr(touchedBlock + 256), input.substr(touchedBlock + 256));
}

class ToolOutput : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFixture(in_, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 2000))); }

    // The result of a run into a plain new file, to compare others with.
    std::string ExpectedBytes()
    {
        const std::string reference = folder_.Path("reference.wav");
        EXPECT_EQ(RunTool(GraphicRun(in_, reference)).exitStatus, 0);
        std::string bytes = ReadWholeFile(reference);
        unlink(reference.c_str());
        return bytes;
    }

    ScratchFolder folder_;
    std::string in_ = folder_.Path("in.wav");
};

// A pipe another program reads stays a pipe and gets the file's bytes.
TEST_F(ToolOutput, APipeIsWrittenThroughNotReplaced)
{
    const std::string expected = ExpectedBytes();
    const std::string pipe = folder_.Path("pipe.wav");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_LT(expected.size(), 65536u);  // the pipe holds it all: nobody needs to read meanwhile
    ToolLaunch launch;
    launch.environment = {"TMPDIR=" + folder_.Path("")};
    ToolOutcome outcome = RunTool(GraphicRun(in_, pipe), launch);
    std::string received(expected.size() + 1, '\0');
    const ssize_t got = read(reader, received.data(), received.size());
    close(reader);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    received.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(received, expected);
    struct stat status {};
    ASSERT_EQ(lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", "pipe.wav"}));
}

// Every sample of a file, read until it ends (a stream's header gives no length).
std::vector<int32_t> ReadToTheEnd(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<int32_t> samples;
    if (!file)
        return samples;
    std::vector<int32_t> chunk(4096 * static_cast<size_t>(info.channels));
    for (sf_count_t got; (got = sf_readf_int(file, chunk.data(), 4096)) > 0;)
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(file);
    return samples;
}

// Everything a pipe holds once its writer is done (at most its buffer's 64 KiB).
std::string Drain(int reader)
{
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = read(reader, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<size_t>(got));
    return bytes;
}

// A format written from start to end (FLAC, AU, Ogg) goes straight into a pipe: no copy is made
// in TMPDIR, which need not even exist, and the stream holds the samples a file would. A WAV
// needs the copy, and says so where TMPDIR cannot have one.
TEST_F(ToolOutput, AFormatWrittenWithoutSeekingGoesStraightIntoAPipe)
{
    const std::string file = folder_.Path("file.flac");
    ASSERT_EQ(RunTool(GraphicRun(in_, file)).exitStatus, 0);
    const std::string missing = folder_.Path("missing");
    ToolLaunch launch;
    // (The sound itself is held in memory, as a short one is: TMPDIR serves no store here.)
    launch.environment = {"TMPDIR=" + missing, "ODL_STORE_DISK_FROM=4000000000"};
    for (const char* name : {"pipe.flac", "pipe.wav"}) {
        const std::string pipe = folder_.Path(name);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ToolOutcome outcome = RunTool(GraphicRun(in_, pipe), launch);
        const std::string received = Drain(reader);
        close(reader);
        unlink(pipe.c_str());
        if (std::string(name) == "pipe.wav") {
            EXPECT_EQ(outcome.exitStatus, 1);
            EXPECT_NE(outcome.err.find("a complete copy in TMPDIR (" + missing + ")"), std::string::npos)
                << outcome.err;
            EXPECT_EQ(received, "");
            continue;
        }
        ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
        WriteWholeFile(folder_.Path("received.flac"), received);
        EXPECT_EQ(ReadToTheEnd(folder_.Path("received.flac")), ReadToTheEnd(file));
    }
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"file.flac", "in.wav", "received.flac"}));
}

// A link stays a link: its target is what gets the result, whether it exists yet or not.
TEST_F(ToolOutput, ALinksTargetIsWrittenAndTheLinkStays)
{
    const std::string expected = ExpectedBytes();
    for (bool targetExists : {true, false}) {
        const std::string link = folder_.Path("link.wav"), target = folder_.Path("target.wav");
        if (targetExists)
            WriteWholeFile(target, "old");
        ASSERT_EQ(symlink("target.wav", link.c_str()), 0);
        ToolOutcome outcome = RunTool(GraphicRun(in_, link));
        ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
        struct stat status {};
        ASSERT_EQ(lstat(link.c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << "target existed: " << targetExists;
        EXPECT_EQ(ReadWholeFile(target), expected) << "target existed: " << targetExists;
        unlink(link.c_str());
        unlink(target.c_str());
    }
}

TEST_F(ToolOutput, AReplacedFileKeepsItsMode)
{
    const std::string out = folder_.Path("out.wav");
    for (mode_t mode : {0600, 0640, 0755}) {
        WriteWholeFile(out, "old");
        ASSERT_EQ(chmod(out.c_str(), mode), 0);
        ASSERT_EQ(RunTool(GraphicRun(in_, out)).exitStatus, 0);
        struct stat status {};
        ASSERT_EQ(stat(out.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
}

// A new OUT gets what the umask leaves of 0666, as a file made by any tool does.
TEST_F(ToolOutput, ANewFileGetsTheModeTheUmaskLeaves)
{
    const std::string out = folder_.Path("out.wav");
    const mode_t before = umask(022);
    for (mode_t mask : {022, 077, 002}) {
        umask(mask);
        ToolOutcome outcome = RunTool(GraphicRun(in_, out));
        ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
        struct stat status {};
        ASSERT_EQ(stat(out.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask) << "umask " << std::oct << mask;
        unlink(out.c_str());
    }
    umask(before);
}

// SIGTERM while a regular OUT is being written (its temporary file is there): the write stops,
// nothing of OUT is left, no temporary file either, and the tool ends by the signal. (Should the
// write have finished just before the signal, OUT is kept whole and the tool says so.)
TEST(ToolWriteStop, TerminateWhileWritingARegularFileLeavesNoTemporaryFile)
{
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav"), out = folder.Path("out.flac");
    ASSERT_TRUE(WriteFixture(in, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100 * 60)));
    // Hidden, beside OUT, under OUT's name: out of the way of a listing and of a glob of OUT's kind.
    auto partialThere = [&] {
        for (const std::string& name : folder.Entries())
            if (name.rfind(".out.flac.partial-", 0) == 0)
                return true;
        return false;
    };
    ToolLaunch launch;
    launch.whileRunning = [&](pid_t tool) {
        ASSERT_TRUE(WaitFor(partialThere)) << "the write never began";
        kill(tool, SIGTERM);
    };
    ToolOutcome outcome = RunTool(GraphicRun(in, out), launch);
    EXPECT_FALSE(partialThere());
    if (outcome.signal == SIGTERM) {
        EXPECT_NE(outcome.err.find("terminated while writing; " + out + " not written"), std::string::npos)
            << outcome.err;
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.wav"});
    } else {
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
        EXPECT_NE(outcome.err.find("was complete: it is kept"), std::string::npos) << outcome.err;
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.wav", "out.flac"}));
    }
}

// Whether a user with no rights of their own can run `program`: every folder above it searchable by
// others, and the program executable by them (a checkout in a private home folder is not).
bool OthersMayRun(const std::string& program)
{
    struct stat status {};
    if (stat(program.c_str(), &status) != 0 || !(status.st_mode & S_IXOTH))
        return false;
    for (std::string folder = program; folder.rfind('/') != std::string::npos && folder != "/";) {
        folder = folder.substr(0, folder.rfind('/'));
        if (folder.empty())
            break;
        if (stat(folder.c_str(), &status) != 0 || !(status.st_mode & S_IXOTH))
            return false;
    }
    return true;
}

// As cp refuses: a file the user may not write is left as it is. Root may write anything, so the
// tool runs as nobody there.
TEST_F(ToolOutput, AFileTheUserMayNotWriteIsRefused)
{
    const std::string out = folder_.Path("out.wav");
    WriteWholeFile(out, "keep me");
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    ToolLaunch launch;
    if (geteuid() == 0) {
        if (!OthersMayRun(ToolPath()))
            GTEST_SKIP() << "nobody may not reach " << ToolPath() << " (a folder above it is private)";
        launch.user = 65534;
        ASSERT_EQ(chmod(folder_.Path("").c_str(), 0777), 0);
    }
    ToolOutcome outcome = RunTool(GraphicRun(in_, out), launch);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.err.find("out.wav: cannot be written (Permission denied)"), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadWholeFile(out), "keep me");
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// A folder named as OUT is said to be one, and nothing is made in it.
TEST_F(ToolOutput, AFolderIsRefusedAsOneWithNothingMadeInIt)
{
    const std::string out = folder_.Path("out.wav");
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    ToolOutcome outcome = RunTool(GraphicRun(in_, out));
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.err, "odlflt: " + out + ": is a directory\n");
    EXPECT_EQ(FolderEntries(out), std::vector<std::string>{});
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", "out.wav"}));
}

// Names up to the system's 255 bytes are names like any other: the temporary name fits them.
TEST_F(ToolOutput, NamesAtTheSystemsLimitAreWritten)
{
    for (size_t length : {240, 250, 255}) {
        const std::string name = std::string(length - 4, 'n') + ".wav";
        ToolOutcome outcome = RunTool(GraphicRun(in_, folder_.Path(name)));
        ASSERT_EQ(outcome.exitStatus, 0) << length << ": " << outcome.err;
        EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", name}));
        unlink(folder_.Path(name).c_str());
    }
}

// Terminate while the tool waits: for its input, or for a reader of its output pipe. Either way
// it says so, leaves nothing behind and ends by the signal.
TEST_F(ToolOutput, TerminateLeavesNothingBehindAndEndsByTheSignal)
{
    ASSERT_EQ(mkdir(folder_.Path("tmp").c_str(), 0700), 0);
    const std::string inPipe = folder_.Path("in-pipe.wav"), outPipe = folder_.Path("out-pipe.wav");
    ASSERT_EQ(mkfifo(inPipe.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(outPipe.c_str(), 0600), 0);
    struct Case {
        std::string in, out;
        int signal;
        const char* says;
    } cases[] = {
        {inPipe, folder_.Path("out.wav"), SIGTERM, "terminated; "},
        {inPipe, folder_.Path("out.wav"), SIGHUP, "hung up; "},
        {in_, outPipe, SIGTERM, "terminated while writing"},
        {in_, outPipe, SIGINT, "interrupted while writing"},
    };
    for (const Case& c : cases) {
        ToolLaunch launch;
        launch.environment = {"TMPDIR=" + folder_.Path("tmp")};
        int silentWriter = -1;
        launch.whileRunning = [&](pid_t tool) {
            if (c.in == inPipe)
                silentWriter = open(inPipe.c_str(), O_WRONLY);  // returns once the tool reads
            else
                ASSERT_TRUE(WaitFor([&] { return IsWaitingForAPartner(tool); }));
            kill(tool, c.signal);
        };
        ToolOutcome outcome = RunTool(GraphicRun(c.in, c.out), launch);
        if (silentWriter >= 0)
            close(silentWriter);
        EXPECT_EQ(outcome.signal, c.signal) << c.says << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in-pipe.wav", "in.wav", "out-pipe.wav", "tmp"}));
        EXPECT_EQ(rmdir(folder_.Path("tmp").c_str()), 0) << "the temporary folder is not empty";
        mkdir(folder_.Path("tmp").c_str(), 0700);
    }
    rmdir(folder_.Path("tmp").c_str());
}

// libsndfile takes a file it does not recognise by some names (.gsm, .vox, .au) for headerless
// samples; written back so, nothing could open it.
TEST_F(ToolOutput, AHeaderlessFileIsRefused)
{
    for (const char* name : {"noise.gsm", "noise.vox", "noise.au"}) {
        WriteWholeFile(folder_.Path(name), std::string(4000, '\x5a'));
        ToolOutcome outcome = RunTool(GraphicRun(folder_.Path(name), folder_.Path("out.wav")));
        EXPECT_EQ(outcome.exitStatus, 1) << name;
        EXPECT_NE(outcome.err.find(std::string(name) + ": no sound-file header"), std::string::npos) << outcome.err;
        EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", name}));
        unlink(folder_.Path(name).c_str());
    }
}

struct ExtensionCase {
    const char* name;
    int inputFormat;
    const char* outputName;
    int expectedFormat;  // 0: refused
    const char* says;    // a part of standard error ("" for nothing at all)
};

class OutputExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(OutputExtension, ChoosesTheFormatItNames)
{
    const ExtensionCase& c = GetParam();
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav"), out = folder.Path(c.outputName);
    SoundFixture input = MakeFixture(c.inputFormat, 2, 3000);
    ASSERT_TRUE(WriteFixture(in, input));
    ToolOutcome outcome = RunTool(GraphicRun(in, out, {"--start", "1000", "--end", "1999"}));
    if (c.expectedFormat == 0) {
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"in.wav"});
        return;
    }
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    if (*c.says == '\0')
        EXPECT_EQ(outcome.err, "");
    else
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    SoundFixture output = ReadFixture(out);
    EXPECT_EQ(output.format & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK), c.expectedFormat);
    ASSERT_EQ(output.samples.size(), input.samples.size());
    // Lossless and as precise: outside the selection every sample is IN's own.
    if (*c.says == '\0') {
        for (size_t i = 0; i < 2000; ++i)
            ASSERT_EQ(output.samples[i], input.samples[i]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, OutputExtension,
                         testing::Values(ExtensionCase{"FlacOfWav24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "out.flac",
                                                       SF_FORMAT_FLAC | SF_FORMAT_PCM_24, ""},
                                         ExtensionCase{"AiffOfWav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "OUT.AIF",
                                                       SF_FORMAT_AIFF | SF_FORMAT_PCM_16, ""},
                                         ExtensionCase{"FlacOfWav32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, "out.flac",
                                                       SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "with less precision"},
                                         ExtensionCase{"WavOfFlac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "out.wav",
                                                       SF_FORMAT_WAV | SF_FORMAT_PCM_16, ""},
                                         ExtensionCase{"UnknownKeepsInputs", SF_FORMAT_WAV | SF_FORMAT_PCM_24,
                                                       "out.data", SF_FORMAT_WAV | SF_FORMAT_PCM_24, ""},
                                         ExtensionCase{"NoneKeepsInputs", SF_FORMAT_WAV | SF_FORMAT_PCM_24, "out",
                                                       SF_FORMAT_WAV | SF_FORMAT_PCM_24, ""},
                                         ExtensionCase{"ForeignIsRefused", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "out.m4a",
                                                       0, ".m4a names a format libsndfile cannot write"},
                                         ExtensionCase{"MonoOnlyIsRefusedForStereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                                       "out.xi", 0, "cannot be written with 2 channels"}),
                         [](const testing::TestParamInfo<ExtensionCase>& info) { return info.param.name; });

// Inside the selection every sample is the process's 16-bit result, however far beyond full scale
// the input was; outside it, the input's own values, NaN included. NaN enters the process as 0.
TEST(ToolFloatInput, OverRangeAndNaNSamplesInsideTheSelectionComeBackFiltered)
{
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav"), out = folder.Path("out.wav");
    std::vector<float> values(4000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(1.6 * std::sin(0.07 * static_cast<double>(i)));
    values[10] = values[2100] = values[2200] = std::nanf("");
    values[50] = INFINITY;
    values[3990] = std::nanf("");
    ASSERT_TRUE(WriteFloats(in, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, values));

    ToolOutcome outcome = RunTool(GraphicRun(in, out, {"--start", "20", "--end", "3979"}));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("in.wav: 4 samples are NaN"), std::string::npos) << outcome.err;
    const std::vector<float> back = ReadFloats(out);
    ASSERT_EQ(back.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if (i < 20 || i > 3979) {
            if (std::isnan(values[i]))
                EXPECT_TRUE(std::isnan(back[i])) << "sample " << i;
            else
                EXPECT_EQ(back[i], values[i]) << "sample " << i;
            continue;
        }
        const double scaled = static_cast<double>(back[i]) * 32767.0;
        ASSERT_FALSE(std::isnan(scaled)) << "sample " << i;
        ASSERT_LE(std::fabs(scaled), 32768.0) << "sample " << i;
        ASSERT_NEAR(scaled, std::nearbyint(scaled), 1e-2) << "sample " << i;
    }
}

// Cue points, sampler loops, broadcast information and texts come over from IN to OUT.
TEST(ToolMetadata, IsCarriedOver)
{
    ScratchFolder folder;
    const std::string in = folder.Path("in.wav"), out = folder.Path("out.wav");
    SF_INFO info{};
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    info.channels = 2;
    info.samplerate = 44100;
    SNDFILE* file = sf_open(in.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    SF_CUES cues{};
    cues.cue_count = 2;
    cues.cue_points[0] = SF_CUE_POINT{1, 100, 0x61746164, 0, 0, 100, "first"};
    cues.cue_points[1] = SF_CUE_POINT{2, 1500, 0x61746164, 0, 0, 1500, "second"};
    ASSERT_EQ(sf_command(file, SFC_SET_CUE, &cues, sizeof cues), SF_TRUE);
    SF_INSTRUMENT instrument{};
    instrument.basenote = 60;
    instrument.velocity_hi = instrument.key_hi = 127;
    instrument.loop_count = 1;
    instrument.loops[0] = {SF_LOOP_FORWARD, 200, 1200, 0};
    ASSERT_EQ(sf_command(file, SFC_SET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
    SF_BROADCAST_INFO broadcast{};
    std::strcpy(broadcast.description, "a take worth keeping");
    std::strcpy(broadcast.originator, "odlflt test");
    ASSERT_EQ(sf_command(file, SFC_SET_BROADCAST_INFO, &broadcast, sizeof broadcast), SF_TRUE);
    sf_set_string(file, SF_STR_TITLE, "Title");
    std::vector<short> samples(2 * 2000, 1000);
    sf_writef_short(file, samples.data(), 2000);
    ASSERT_EQ(sf_close(file), 0);

    ToolOutcome outcome = RunTool(GraphicRun(in, out));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    SF_INFO outInfo{};
    file = sf_open(out.c_str(), SFM_READ, &outInfo);
    ASSERT_NE(file, nullptr);
    SF_CUES outCues{};
    ASSERT_EQ(sf_command(file, SFC_GET_CUE, &outCues, sizeof outCues), SF_TRUE);
    ASSERT_EQ(outCues.cue_count, 2u);
    EXPECT_EQ(outCues.cue_points[1].position, 1500u);
    EXPECT_EQ(outCues.cue_points[0].position, 100u);
    SF_INSTRUMENT outInstrument{};
    ASSERT_EQ(sf_command(file, SFC_GET_INSTRUMENT, &outInstrument, sizeof outInstrument), SF_TRUE);
    EXPECT_EQ(outInstrument.loop_count, 1);
    EXPECT_EQ(outInstrument.loops[0].start, 200u);
    EXPECT_EQ(outInstrument.loops[0].end, 1200u);
    SF_BROADCAST_INFO outBroadcast{};
    ASSERT_EQ(sf_command(file, SFC_GET_BROADCAST_INFO, &outBroadcast, sizeof outBroadcast), SF_TRUE);
    EXPECT_STREQ(outBroadcast.description, "a take worth keeping");
    const char* title = sf_get_string(file, SF_STR_TITLE);
    EXPECT_STREQ(title ? title : "", "Title");
    sf_close(file);
}

}  // namespace
